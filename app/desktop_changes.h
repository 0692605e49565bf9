// Following the desktop while Quorvat runs: a changed keyboard map (a layout switch, xmodmap)
// rebuilds the key table, and a changed root window size (RandR, a monitor plugged in) reaches
// the full-screen overlays and capture's screen bounds. Start with FollowDesktopChanges.
#pragma once

#include <X11/Xlib.h>

struct QuorvatDraw;

// Registers the MappingNotify handler on the default object and the root's ConfigureNotify on
// the drawing record's object; selects structure events on the root. After CreateAppTrack.
void FollowDesktopChanges(QuorvatDraw *draw);
// MappingNotify: Xlib's mapping is refreshed; the key table is rebuilt unless only our own
// temporary XTest bindings changed; a new modifier map moves the lock combinations of the grab.
void QuorvatMappingNotify(void *owner, XEvent *event);
// ConfigureNotify of the root window itself: the screen's size in Xlib and the overlays follow.
void QuorvatRootConfigure(void *owner, XEvent *event);
