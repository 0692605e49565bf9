// The private X server of one test binary, and the small tools every X test needs.
//
//   TestDisplayName()   ":N" of a private `Xvfb -displayfd FD -nolisten tcp -noreset
//                       -screen 0 1024x768x24`, started on the first call and killed when the
//                       binary exits (it also dies with a crashed binary). $DISPLAY is set to it
//                       so that children and any XOpenDisplay(nullptr) reach it, never the
//                       user's display.
//   OpenTestDisplay()   a new connection to it (close it with XCloseDisplay).
//   InitQuorvatDisplayForTest()
//                       sets the globals dpy, screen, root, cmap of runtime/base_display.h to a
//                       connection of their own (once) and creates the shared resources as
//                       start-up does: colours, pictures, hand cursor, fonts, cursors, GCs, atoms.
//   WaitFor(cond, ms)   polls cond every few milliseconds until it holds or ms pass; cond does
//                       its own XSync. Returns whether it held. Use it instead of sleeping.
//   XErrorTrap          records the X errors of one connection while it lives (the global Xlib
//                       handler would otherwise exit the test); Sync() flushes and returns the
//                       first error code seen, or 0 (Success).
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>

const char *TestDisplayName();
Display *OpenTestDisplay();
void InitQuorvatDisplayForTest();
bool WaitFor(std::function<bool()> cond, int timeout_ms = 15000);

class XErrorTrap {
public:
    explicit XErrorTrap(Display *display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap &) = delete;
    XErrorTrap &operator=(const XErrorTrap &) = delete;
    // XSync, then the first error code received since construction or the last Sync, or 0.
    int Sync();
    // The request code of that error (valid when Sync returned non-zero).
    int RequestCode() const { return request_code_; }

private:
    static int Handler(Display *display, XErrorEvent *event);
    Display *display_;
    XErrorHandler previous_;
    XErrorTrap *outer_;
    int error_code_ = 0;
    int request_code_ = 0;
};
