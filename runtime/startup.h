// Start-up and the main loop: the body of main.
#pragma once

#include <X11/Xlib.h>

[[noreturn]] void QuorvatMain(int argc, char **argv);
// Reads and dispatches events for ever.
[[noreturn]] void QuorvatEventLoop();
// The X error handler of the running program: every protocol error is ignored.
int QuorvatXErrorHandler(Display *display, XErrorEvent *event);
