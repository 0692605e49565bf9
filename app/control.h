// The main window toward the desktop and other clients: its process id and icon properties, and
// the control messages of quorvat-tool (show, pause, resume, quit; runtime/control_message.h).
// Pausing lets the draw button's grab go, so strokes reach the applications, until resume.
#pragma once

#include <X11/Xlib.h>

constexpr const char *kPausedTitle = "Quorvat (paused)";
constexpr const char *kTitle = "Quorvat";

// Sets _NET_WM_PID, WM_CLIENT_MACHINE and _NET_WM_ICON on `window` and routes its client
// messages through QuorvatControlMessage. Called once, after the main window is made.
void InstallMainWindowControl(Window window);
// The main window's client-message handler: control messages, else the window manager's close.
void QuorvatControlMessage(void *obj, XEvent *event);
// 1 while paused.
int QuorvatPaused();
// The preferences' draw-button hook: moves the grab at once, or while paused only changes the
// button that resume takes. Returns the button the program holds (or will hold at resume).
int ChangeDrawButton(int button);
