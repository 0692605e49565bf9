// What the program asks of the window manager about an application's window, the way a pager
// asks: the input focus before keys typed through XTest (which go where the focus is), and the
// window commands close, minimize, maximize and raise. Start with FocusTarget.
#pragma once

#include <X11/Xlib.h>

// A window manager on a busy machine can take well over 100 ms to move the focus; the wait ends
// as soon as the focus comes, so only a refusal costs the whole of it.
constexpr int kFocusWaitMillis = 400;

// The running window manager's EWMH support of `atom` (listed in the root's _NET_SUPPORTED, with
// a live _NET_SUPPORTING_WM_CHECK window); false where no such window manager runs.
bool WmSupports(Atom atom);
// Whether keys go to `win`: the input focus is `win` or inside it, or PointerRoot (the keys follow
// the pointer, as the user's focus model has it).
bool FocusInside(Window win);
// Gives `win` (an application's client window) the input focus unless it holds it already:
// through an EWMH window manager with _NET_ACTIVE_WINDOW, source indication 2 and `time` (the
// user's own event that chose the window); else, where no EWMH window manager runs, with
// XSetInputFocus. Returns once the focus is inside `win`, true; false when it has not come after
// kFocusWaitMillis (the window manager refused). `beforeWait`, when given, runs before the
// request, once it is known that the focus has to move.
bool FocusTarget(Window win, Time time, void (*beforeWait)() = nullptr);
// Asks `win` to close: _NET_CLOSE_WINDOW through an EWMH window manager, else WM_DELETE_WINDOW
// when the window takes it. A client is never killed; false when nothing could be asked.
bool CloseTarget(Window win, Time time);
// Iconifies `win` (WM_CHANGE_STATE to IconicState, which every ICCCM window manager takes).
bool MinimizeTarget(Window win);
// Toggles `win`'s _NET_WM_STATE maximised, horizontally and vertically; false without EWMH.
bool MaximizeTarget(Window win);
// Raises `win` (its frame, when a window manager frames it) to the top: _NET_RESTACK_WINDOW
// where supported, else a configure request of the window itself.
bool RaiseTarget(Window win);
