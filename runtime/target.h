// Finding the application under the pointer: its top-level window and class text, the window to
// click and the window to type into. Pure queries of the window tree; start with GetXApp.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

constexpr int kClassTextSize = 100;  // class texts come from other clients: 99 characters at most
typedef XChar ClassText[kClassTextSize];

extern const XChar *labelRoot;  // "Desktop", the class text of the bare root window

// The application of `win`, a child of the root (or the root): the client window that a window
// manager marked with WM_STATE, found under its frames and wrappers, with the client's class text
// in cname; without any WM_STATE, the window of `win`'s subtree that carries a class text; 0 when
// there is no class. None, the root and a full-screen input-only window (a window manager's
// guard over minimised windows) are the desktop: the root with "Desktop". The whole search asks
// the server at most kAppRoundTrips questions.
constexpr int kAppRoundTrips = 64;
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

// Where a stroke lands, from the lookup down to the commands: the application, its click and key
// windows with the pointer inside them, the press, and the time of the event that ran the action.
struct QuorvatTarget {
    ClassText cname;
    Window top;          // the application's window; the root for the desktop; None for nothing
    Window click, key;   // None where there is none
    int clickx, clicky;  // the pointer in the click window
    int winx, winy;      // in the key window when there is one, else in the click window
    int rootx, rooty;    // the press, root coordinates
    Time pressTime;      // the press
    Time time;           // the release (CurrentTime until it came)
    bool own;            // a window of this program
};
// Fills the target's application for the root child `pressed` (None: the bare desktop) pressed
// at root (rootx, rooty), as GetXApp finds it; a window without a class anywhere is still the
// application (its client, or `pressed`), with an empty class text: one without a plugin. The
// click and key windows stay None, but for the desktop (the root).
void FindTargetApplication(Window pressed, int rootx, int rooty, QuorvatTarget *t);
// Fills the click and key windows under the press inside the target's application.
void FindTargetWindows(QuorvatTarget *t);
// The deepest viewable window under the pointer inside `win` that takes button presses or
// releases, with the pointer's position in it; 0 when there is none.
Window GetXAppClick(Window win, int *winx, int *winy);
// As GetXAppClick, for windows that take button presses.
Window GetXAppKey(Window win, int *winx, int *winy);
