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

#include <string>

// The window managers of real desktops, for the tests that run one behaviour under each:
//   StartWindowManager("openbox", &why)  twm, openbox, i3 (focus_follows_mouse no), mutter and
//                kwin (each in a D-Bus session of its own) or xfwm4; returns once it runs (twm:
//                SubstructureRedirect held; the others: _NET_SUPPORTING_WM_CHECK names a live
//                window). False, with the reason in *why, when its program is not installed.
//   StopWindowManager()  ends it, with its D-Bus session, and waits for the redirect to be free.
//   EwmhActive(d)        the root's _NET_ACTIVE_WINDOW (None when unset).
bool StartWindowManager(const std::string &name, std::string *why);
void StopWindowManager();
Window EwmhActive(Display *display);

void StartTwm();
void StopTwm();
bool TwmRunning();
Window FrameOf(Display *display, Window window);
void SendDeleteWindow(Display *display, Window window);
