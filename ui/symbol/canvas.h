// The symbol editor's 280 by 280 canvas: in the vector steps the polyline is drawn by clicks,
// closed on its last point and reshaped by dragging its squares; in the bitmap step each click
// turns one icon pixel on or off. Start with SymWindowButtonPress in canvas.cpp.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "core/records.h"
#include "core/simplify.h"
#include "runtime/base_winobj.h"

struct SymbolEditor;

constexpr int kCanvasX = 16, kCanvasY = 100, kCanvasSize = 280;
constexpr int kHitDistance = 3;  // a pointer this close on both axes is on a point

// A press on the empty canvas that turns into a drag records the path freehand.
enum FreehandMode : int32_t { FreeNone = 0, FreePending = 1, FreeDrawing = 2 };
constexpr int kFreehandPoints = 8192;  // once full, each further position replaces the last

struct FreehandDrag {
    int32_t mode;
    int32_t pressx, pressy;
    std::vector<PathPoint> path;  // pointer positions on the canvas, unsnapped
};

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
    Pixmap back;            // the vector picture is drawn here and then copied, so it never flickers
    GC dotgc;               // copy mode, dotted: the third lines
    FreehandDrag drag;
};

// The canvas in parent, unmapped; the caller sets sym and owner and maps it.
SymWindow *MakeSymWindow(Window parent);
void DrawSymWindow(void *swin, XEvent *event);
void DrawSymAsVector(SymWindow *swin);
void DrawSymAsBitmap(SymWindow *swin);
void SymWindowButtonPress(void *swin, XEvent *event);
void SymWindowButtonRelease(void *swin, XEvent *event);
void SymWindowMotionNotify(void *swin, XEvent *event);
// Makes the path (canvas pixels) the symbol's vector: simplified to at most 63 vertices, each
// snapped to the grid, repeated points dropped. Returns the number of points.
int SetFreehandVector(QuorvatSymbol *sym, const std::vector<PathPoint> &path);
// The first point (1 to npoints) that (px, py) is on, or 0.
int SymPointAt(const QuorvatSymbol *sym, int px, int py);
