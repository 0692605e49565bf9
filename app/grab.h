// The passive, synchronous grab of the draw button on the root window, and which button it holds.
// Capture and its synthetic click read grabbedButton, so a new draw button in the preferences
// only counts once the grab holds it. Start with GrabDrawButton.
#pragma once

#include <X11/Xlib.h>

// The button the grab holds; 0 while none is held.
extern int grabbedButton;
// The lock modifiers whose combinations the grab also covers (0 unless the lock-keys preference
// was on when it was taken). Capture ignores these bits in a press's state.
extern unsigned grabbedLocks;

// Grabs `button` (1 to 5) without modifiers, and with the lock-keys preference also with every
// combination of the lock modifiers. An earlier grab is released only once the new one is held,
// so on failure (another client holds it: BadAccess, or a button outside 1 to 5) the old grab,
// grabbedButton and grabbedLocks stay as they were. Returns whether it is held. Called again with
// the same button it follows a changed lock-keys preference.
bool GrabDrawButton(int button);
// Lets go of the grab; grabbedButton becomes 0.
void ReleaseDrawButton();
// The preferences' hook: tries `button` and returns the button held afterwards (the old one when
// the new grab fails).
int MoveDrawButton(int button);
// The modifier bit that carries key symbol `sym` in the modifier map, or 0.
unsigned ModifierOfKeysym(KeySym sym);
// Lock, and the modifiers that carry Num_Lock and Scroll_Lock (found from the modifier map).
unsigned LockKeyModifiers();
// A short press replayed as a real click: the grab lets go, XTest clicks the grabbed button at
// root (rootx, rooty), the grab is taken again, so the injected press is never captured. The
// click lasts as long as the user's own, press to release, within kClickMinMs to kClickMaxMs:
// applications that open a menu on the press and choose on the release need the two apart.
constexpr unsigned long kClickMinMs = 30, kClickMaxMs = 100;
void XTestClickThroughGrab(int rootx, int rooty, Time pressed, Time released);
// A press of the draw button, still held, handed to the application as a real press: the stroke's
// grab ends (a release of our own, taken out of the queue), and with the passive grab let go a
// press goes to the window under the pointer, which then holds the button until the user lets go.
void XTestPressThroughGrab();
