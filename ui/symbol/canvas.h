// The symbol editor's 280 by 280 canvas: in the vector steps the polyline is drawn by clicks,
// closed on its last point and reshaped by dragging its squares; in the bitmap step each click
// turns one icon pixel on or off. Start with SymWindowButtonPress in canvas.cpp.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct SymbolEditor;

constexpr int kCanvasX = 16, kCanvasY = 100, kCanvasSize = 280;
constexpr int kHitDistance = 3;  // a pointer this close on both axes is on a point

struct SymWindow {
    WindowObj *wobj;
    QuorvatSymbol *sym;     // the editor's working copy
    SymbolEditor *owner;    // its state picks the mode; its icon preview follows bitmap edits
    Window window;
    GC gc;                  // copy mode
    GC linegc;              // invert mode: drawing twice restores the picture
    int32_t x, y, width, height;
    int32_t onpt;           // complete state: the point under the pointer, 0 when none
    int32_t lastx, lasty;   // capture: where the rubber band ends
};

// The canvas in parent, unmapped; the caller sets sym and owner and maps it.
SymWindow *MakeSymWindow(Window parent);
void DrawSymWindow(void *swin, XEvent *event);
void DrawSymAsVector(SymWindow *swin);
void DrawSymAsBitmap(SymWindow *swin);
void SymWindowButtonPress(void *swin, XEvent *event);
void SymWindowButtonRelease(void *swin, XEvent *event);
void SymWindowMotionNotify(void *swin, XEvent *event);
// The first point (1 to npoints) that (px, py) is on, or 0.
int SymPointAt(const QuorvatSymbol *sym, int px, int py);
