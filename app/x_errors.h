// The X error handler of the running program: the errors that normal use produces pass in silence,
// any other is printed once on standard error with its request, and the program goes on.
#pragma once

#include <X11/Xlib.h>

// Installed after start-up has made every window; returns 0 like every Xlib error handler.
int QuorvatXErrorHandler(Display *display, XErrorEvent *event);
