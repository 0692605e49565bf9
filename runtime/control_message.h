// The client messages that quorvat-tool sends to a running Quorvat's main window (show, pause,
// resume, quit): a ClientMessage of type _QUORVAT_CONTROL whose first word is the command.
// The sender finds the main window by its class hint; the receiver is in app/control.cpp.
#pragma once

#include <X11/Xlib.h>

constexpr const char *kControlAtomName = "_QUORVAT_CONTROL";
enum ControlCommand : long { ControlShow = 1, ControlPause = 2, ControlResume = 3, ControlQuit = 4 };

// The first window of the tree (root's children and theirs, which covers reparenting window
// managers) whose class hint is "Quorvat" / "Application"; None when there is none.
Window FindQuorvatMainWindow(Display *d);
// Sends `cmd` to `w` and flushes; false when the request could not be made.
bool SendControlMessage(Display *d, Window w, ControlCommand cmd);
