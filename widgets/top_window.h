// The top-level windows of the editors and the preferences dialog, made in one call: the window
// with its properties, a text graphics context, the logo banner and the three handlers.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XLogo;

struct TopWindowPlan {
    int width, height;
    const char *title;    // the window name, "Quorvat: ..."
    const char *resname;  // WM_CLASS resource name; the class is "Quorvat"
    const XChar *banner;  // the logo banner's title; not copied
    bool fixedsize;       // ask the window manager for exactly width by height
    EventHandler draw, message, key;  // Expose, ClientMessage, KeyPress
};

struct TopWindow {
    WindowObj *wobj;
    Window window;
    GC gc;
    XLogo *logo;
};

// Hidden, at (0, 0), selecting Expose and KeyPress; the banner spans the top 16 pixels in.
TopWindow MakeTopWindow(void *owner, const TopWindowPlan &plan, int argc, char **argv);
// Maps and raises the window. After PlaceTopWindowsBesideMain(true), a hidden window first moves
// beside the main window (to its right, kept on the screen) instead of standing over it, and to
// the same place at every showing.
void ShowTopWindow(Window window);
void PlaceTopWindowsBesideMain(bool on);
