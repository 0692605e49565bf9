// twm on the private server, for the tests that need frames, reparenting or WM_DELETE_WINDOW.
//
//   StartTwm()   starts twm with a configuration file of its own (RandomPlacement,
//                UsePPosition "on", NoGrabServer; frames and titles kept) and returns once twm
//                holds SubstructureRedirect on the root window. Does nothing if twm runs.
//   StopTwm()    ends twm and returns once the redirect is free again (windows go back to the
//                root). Also done at exit.
//   TwmRunning() whether our twm is alive.
//   FrameOf(d, w) the child of the root that contains w (twm's frame, or w itself unmanaged).
//   SendDeleteWindow(d, w)  the WM_DELETE_WINDOW message of a window manager's close, sent to w
//                from connection d and synchronised.
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

void StartTwm();
void StopTwm();
bool TwmRunning();
Window FrameOf(Display *display, Window window);
void SendDeleteWindow(Display *display, Window window);
