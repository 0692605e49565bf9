// Running an action: its commands in order, key strokes to the application, programs, sounds
// and web addresses as child processes.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/target.h"

// The main window, for "system:showquorvat"; set by the main window once it exists.
extern Window QuorvatAppWindow;

constexpr size_t kTypedFileLimit = 16384;  // a Text command types at most this much of its file
constexpr size_t kStopCheckEvery = 64;     // characters typed between looks for the user's stop

// The focus as the caller knows it now (None: ask the server); only the next command may use it,
// any command clears it, as does a call with None once the caller's knowledge is stale.
void SetKnownFocus(Window focus);

// What the caller holds back until the action's first requests are queued (the stroke's overlays
// going, whose repaint would otherwise delay the keys): run once, after the first command or
// before the action first waits on the server, a child or the clock. RunHeldBack runs it now.
void HoldBackUntilActionStarts(void (*fn)());
void RunHeldBack();

// Called while an action waits (system:wait, typing's pauses and its looks for the user's stop)
// with what the X connection brought meanwhile queued: capture lets a press that came go on, so
// its motion arrives as drawn instead of merged behind a frozen pointer.
void SetWhileActionWaits(void (*fn)());
// Sleeps `ms`, reading the X connection meanwhile and calling that function for what arrived.
void WaitReadingInput(long ms);

// The action's commands in order, for the target (null: no window, as from a menu).
int ExecuteAction(QuorvatPlugin *pin, QuorvatAction *sa, const QuorvatTarget *target);
int ExecuteCommand(QuorvatPlugin *pin, QuorvatCmd *cmd, const QuorvatTarget *target);
// Whether keys of the last action were held back because the target's window did not get the
// input focus (XTest delivery only: its keys would have gone to another window).
bool KeysRefused();
