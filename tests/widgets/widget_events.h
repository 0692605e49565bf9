// Serving the program's own connection in widget tests, as the main loop would: every pending
// event goes through DispatchEvent. Key presses and mapping changes are counted on the way.
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "support/input.h"
#include "support/xserver.h"

inline int widgetKeyPresses = 0;

inline void PumpWidgets() {
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == MappingNotify) XRefreshKeyboardMapping(&e.xmapping);
        if (e.type == KeyPress) ++widgetKeyPresses;
        DispatchEvent(&e);
    }
}

// Dispatches events until cond holds, for up to timeout_ms.
inline bool PumpUntil(const std::function<bool()> &cond, int timeout_ms = 15000) {
    return WaitFor(
        [&] {
            PumpWidgets();
            return cond();
        },
        timeout_ms);
}

// Dispatches what has arrived, then makes sure the program's own requests (grabs) reached the
// server before the next XTest step.
inline void SettleWidgets() {
    PumpWidgets();
    XSync(dpy, False);
    PumpWidgets();
}

// Where (x, y) of window w lies on the root window.
inline InputPoint RootOf(Window w, int x = 0, int y = 0) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, w, root, x, y, &rx, &ry, &child);
    return {rx, ry};
}

// Moves the pointer to (x, y) of window w, presses and releases the button there and dispatches
// what has arrived; whether every XTest request succeeded.
inline bool ClickWidget(Window w, int x, int y, unsigned button = Button1) {
    InputPoint at = RootOf(w, x, y);
    bool ok = MovePointer(at.x, at.y) && PressButton(button) && ReleaseButton(button);
    PumpWidgets();
    return ok;
}

// The same click with the first button, settling after the move, the press and the release,
// for widgets that grab the pointer on the press.
inline void ClickSettled(Window w, int x, int y) {
    InputPoint at = RootOf(w, x, y);
    MovePointer(at.x, at.y);
    SettleWidgets();
    PressButton(1);
    SettleWidgets();
    ReleaseButton(1);
    SettleWidgets();
}

inline bool Viewable(Window w) {
    XWindowAttributes wa;
    return XGetWindowAttributes(dpy, w, &wa) && wa.map_state == IsViewable;
}

// A plain light grey top-level window of the program's connection, mapped.
inline Window MakeTestTopLevel(int x, int y, int w, int h) {
    XSetWindowAttributes a;
    a.background_pixel = lgrey.pixel;
    Window top = XCreateWindow(dpy, root, x, y, unsigned(w), unsigned(h), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel, &a);
    XMapWindow(dpy, top);
    return top;
}

// A light grey override-redirect window of the program's connection, left unmapped so that the
// test maps its widgets first; no window manager moves or frames it.
inline Window MakeOverrideTestWindow(int x, int y, int w, int h) {
    XSetWindowAttributes a{};
    a.background_pixel = lgrey.pixel;
    a.override_redirect = True;
    return XCreateWindow(dpy, root, x, y, unsigned(w), unsigned(h), 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
}
