// Finding the application under the pointer: its top-level window and class text, the window to
// click and the window to type into. Pure queries of the window tree; start with GetXApp.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

constexpr int kClassTextSize = 100;  // class texts come from other clients: 99 characters at most
typedef XChar ClassText[kClassTextSize];

extern const XChar *labelRoot;  // "Desktop", the class text of the bare root window

// The window in `win`'s subtree that carries the class text (written to cname), or 0.
Window GetXApp(Window win, ClassText &cname);
// The deepest viewable window under the pointer inside `win` that takes button presses or
// releases, with the pointer's position in it; 0 when there is none.
Window GetXAppClick(Window win, int *winx, int *winy);
// As GetXAppClick, for windows that take button presses.
Window GetXAppKey(Window win, int *winx, int *winy);
