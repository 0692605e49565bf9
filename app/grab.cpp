// The draw button's passive grab: taking it (checked for another client's grab), moving it to
// another button without a moment with no grab, and letting it go. With the lock-keys preference
// the grab also covers every combination of Lock, Num Lock's and Scroll Lock's modifiers.
#include "app/grab.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

#include "core/state.h"
#include "exec/xtest.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"

int grabbedButton = 0;
unsigned grabbedLocks = 0;

namespace {

bool grabRefused = false;

int CatchGrabError(Display *, XErrorEvent *e) {
    if (e->error_code == BadAccess) grabRefused = true;
    return 0;
}

// Whether modifier set `c` is one of the combinations that a grab with lock set `locks` covers.
bool Covers(unsigned locks, unsigned c) { return (c & ~locks) == 0; }

// Calls f for every combination of the lock bits, the empty one first.
template <typename F>
void ForEachCombination(unsigned locks, F f) {
    for (unsigned c = 0;; c = (c - locks) & locks) {
        f(c);
        if (c == locks) break;
    }
}

void Grab(int button, unsigned modifiers) {
    XGrabButton(dpy, unsigned(button), modifiers, root, False,
                unsigned(ButtonToMotionMask(button) | ButtonReleaseMask), GrabModeSync, GrabModeAsync,
                None, None);
}

// Lets go of the combinations of (button, locks) that the grab of (keepButton, keepLocks) does
// not cover.
void UngrabExcept(int button, unsigned locks, int keepButton, unsigned keepLocks) {
    ForEachCombination(locks, [&](unsigned c) {
        if (button != keepButton || !Covers(keepLocks, c)) XUngrabButton(dpy, unsigned(button), c, root);
    });
}

unsigned WantedLocks() { return HasBehaviour(user, BehaveLockKeys) ? LockKeyModifiers() : 0; }

}  // namespace

unsigned ModifierOfKeysym(KeySym sym) {
    KeyCode key = XKeysymToKeycode(dpy, sym);
    XModifierKeymap *map = key ? XGetModifierMapping(dpy) : nullptr;
    if (!map) return 0;
    unsigned mask = 0;
    for (int index = 0; index < 8 && !mask; ++index)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[index * map->max_keypermod + i] == key) mask = 1u << index;
    XFreeModifiermap(map);
    return mask;
}

// Shift, Control and Mod1 (Alt) never count as lock bits, whatever key a strange map puts there.
unsigned LockKeyModifiers() {
    unsigned locks = LockMask | ModifierOfKeysym(XK_Num_Lock) | ModifierOfKeysym(XK_Scroll_Lock);
    return locks & ~unsigned(ShiftMask | ControlMask | Mod1Mask);
}

// Another client's grab shows as BadAccess, which arrives asynchronously, so the requests are
// synchronised under a handler of our own.
bool GrabDrawButton(int button) {
    // 0 would grab every button, and the server has no others beyond 5.
    if (button < Button1 || button > Button5) return false;
    unsigned locks = WantedLocks();
    if (button == grabbedButton && locks == grabbedLocks) return true;
    grabRefused = false;
    XErrorHandler previous = XSetErrorHandler(CatchGrabError);
    // Grabbing a combination this client already holds replaces it; no moment without it.
    ForEachCombination(locks, [&](unsigned c) { Grab(button, c); });
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (grabRefused) {
        UngrabExcept(button, locks, grabbedButton, grabbedLocks);
        XFlush(dpy);
        return false;
    }
    if (grabbedButton) UngrabExcept(grabbedButton, grabbedLocks, button, locks);
    XFlush(dpy);
    grabbedButton = button;
    grabbedLocks = locks;
    return true;
}

void ReleaseDrawButton() {
    if (grabbedButton) UngrabExcept(grabbedButton, grabbedLocks, 0, 0);
    grabbedButton = 0;
    grabbedLocks = 0;
    XFlush(dpy);
}

int MoveDrawButton(int button) {
    GrabDrawButton(button);
    return grabbedButton;
}

void XTestPressThroughGrab() {
    int button = grabbedButton;
    unsigned locks = grabbedLocks;
    if (!button) return;
    UngrabExcept(button, locks, 0, 0);
    XTestButton(unsigned(button), false);
    XUngrabPointer(dpy, CurrentTime);
    XEvent e;
    while (XCheckTypedWindowEvent(dpy, root, ButtonRelease, &e)) {
    }
    XTestButton(unsigned(button), true);
    ForEachCombination(locks, [&](unsigned c) { Grab(button, c); });
    XFlush(dpy);
}

void XTestClickThroughGrab(int rootx, int rooty, Time pressed, Time released) {
    // Server times wrap around after 49 days; a release "before" its press is a short click.
    unsigned long held = released >= pressed ? released - pressed : 0;
    unsigned long hold = std::clamp(held, kClickMinMs, kClickMaxMs);
    int button = grabbedButton;
    unsigned locks = grabbedLocks;
    if (!button) return;
    UngrabExcept(button, locks, 0, 0);
    XTestClick(unsigned(button), rootx, rooty, hold);
    ForEachCombination(locks, [&](unsigned c) { Grab(button, c); });
    XFlush(dpy);
}
