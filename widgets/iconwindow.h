// The icon window: the 32 by 32 icon of one symbol in a 40 by 40 window, passive (white, framed
// by two grey lines) or clickable (a raised button that calls action on every release).
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/base_winobj.h"

typedef int (*IconActionFn)(void *buttonarg);

constexpr int kIconWindowSize = 40;

struct IconWindow {
    WindowObj *wobj;
    QuorvatSymbol *sym;  // not copied, read at every repaint
    Window window;
    GC gc;
    IconActionFn action;  // set by the caller of a clickable icon window
    void *buttonarg;      // non-null makes the icon window clickable
};

// Unmapped. With buttonarg null the icon window is passive; otherwise set action before mapping.
IconWindow *MakeIconWindow(Window parent, int x, int y, QuorvatSymbol *sym, void *buttonarg);
void DrawIconWindow(void *iw, XEvent *event);
void IconWindowButtonRelease(void *iw, XEvent *event);
// The icon of sym with its top-left corner at (wx, wy), in the current foreground of gc.
void DrawSymbolIcon(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy);
