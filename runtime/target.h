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
// The click window (one that takes button presses or releases) and the key window (one that takes
// presses) under the root position (rootx, rooty) inside `top`, each with the position inside it;
// None where there is none. One descent along the windows that hold the position, with a bounded
// number of round trips, so neither the window count nor a moving pointer changes the answer.
struct EventWindows {
    Window click, key;
    int clickx, clicky, keyx, keyy;
};
void FindEventWindows(Window top, int rootx, int rooty, EventWindows *out);
// The deepest viewable window under the pointer inside `win` that takes button presses or
// releases, with the pointer's position in it; 0 when there is none.
Window GetXAppClick(Window win, int *winx, int *winy);
// As GetXAppClick, for windows that take button presses.
Window GetXAppKey(Window win, int *winx, int *winy);
