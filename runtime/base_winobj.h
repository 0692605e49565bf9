// Window objects: every window of ours (and the root) is bound to an owner record and a table
// of handlers indexed by X event type. DispatchEvent routes one event; the main loop calls it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

typedef void (*EventHandler)(void *obj, XEvent *event);

constexpr int kEventTypes = 35;  // core X event types are 2 to 34 (LASTEvent - 1)
static_assert(kEventTypes == GenericEvent, "one handler per core X event type, 2 to 34");

struct WindowObj {
    Window window;
    void *obj;                    // the owner, passed as first argument to every handler
    EventHandler eh[kEventTypes];
    uint64_t serial;              // allocation order; the latest entry for a window wins
};

extern WindowObj *defaultWindowObj;
extern int nWindowObjects;  // entries in use

// A new entry with every handler set to NoHandler. Entries never move, so owners keep pointers to them.
WindowObj *AllocWindowObj(Window window, void *obj);
// Gives an entry of a discarded window back for reuse by a later AllocWindowObj.
void ReleaseWindowObj(WindowObj *entry);
// Stores the handler for one event type; returns 0 (and stores nothing) for a type outside 0 to 34.
int SetHandler(WindowObj *entry, int type, EventHandler handler);
// The first entry in allocation order that serves the window, or null.
WindowObj *HasWindowObj(Window window);
// The latest entry that serves the window, else the default object.
WindowObj *FindWindowObj(Window window);
void NoHandler(void *obj, XEvent *event);
// Hides a window that the window manager asks to close; the window and its state stay.
void WMClientMessage(void *obj, XEvent *event);
// A top-level window's title, WM_CLASS (res_name, "Quorvat"), WM_COMMAND when argv is given,
// and WM_DELETE_WINDOW among its protocols, so that the window manager's close reaches
// WMClientMessage.
void SetTopLevelProperties(Window window, const char *title, const char *res_name, int argc, char **argv);
// Size hints that ask the window manager for exactly width by height: no resizing.
void SetFixedSizeHints(Window window, int width, int height);
long ButtonToMotionMask(int button);
// Routes one event to its handler; an event type outside the core range is reported and dropped.
// Pointer and key events on our own windows also leave where the pointer was (see below).
void DispatchEvent(XEvent *event);
// Whether the pointer stands exactly where it was at the last button, motion or key event on
// one of our own windows (never true before the first). A crossing there did not come from the
// user moving: one of our windows (a menu, a dialog) closed under the pointer.
bool PointerAtLastOwnEvent(int x_root, int y_root);
