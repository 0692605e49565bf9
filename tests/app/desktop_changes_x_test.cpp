// Following the desktop in-process on a real server: another client's keyboard map change
// rebuilds the key table, our own XTest bindings are told apart from it, and a new root size
// reaches Xlib's screen and the full-screen overlay.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "app/apptrack.h"
#include "app/desktop_changes.h"
#include "app/gesture.h"
#include "app/grab.h"
#include "app/x_errors.h"
#include "core/state.h"
#include "exec/keys.h"
#include "exec/xtest.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/xserver.h"

namespace {

QuorvatDraw *draw = nullptr;

class DesktopChangesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        user = new QuorvatUserOptions{};
        DefaultUserOptions(user);
        BuildCharToKeycode();
        draw = MakeQuorvatDraw();
        CreateAppTrack();
        FollowDesktopChanges(draw);
        // As in the program: windows that vanish while tracking looks at them are no failure.
        XSetErrorHandler(QuorvatXErrorHandler);
        XSync(dpy, False);
    }
    // Dispatches what has arrived, as the main loop does; returns the MappingNotify events seen.
    std::vector<XMappingEvent> Pump() {
        std::vector<XMappingEvent> seen;
        XSync(dpy, False);
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MappingNotify) seen.push_back(e.xmapping);
            DispatchEvent(&e);
        }
        return seen;
    }
    // Binds `sym` to key code k from another client, as xmodmap does.
    static void Rebind(Display *o, KeyCode k, KeySym lower, KeySym upper) {
        KeySym syms[2] = {lower, upper};
        XChangeKeyboardMapping(o, k, 2, syms, 1);
        XSync(o, False);
    }
};

TEST_F(DesktopChangesTest, AnotherClientsKeyMapChangeRebuildsTheKeyTable) {
    Display *o = OpenTestDisplay();
    KeyCode ka = XKeysymToKeycode(o, XK_a), kb = XKeysymToKeycode(o, XK_b);
    unsigned code, state;
    ASSERT_EQ(CharToKeycode('a', &code, &state), ka);
    Rebind(o, ka, XK_b, XK_B);
    Rebind(o, kb, XK_a, XK_A);
    EXPECT_TRUE(WaitFor([&] {
        for (const XMappingEvent &m : Pump()) EXPECT_FALSE(IsOwnKeymapChange(&m));
        return CharToKeycode('a', &code, &state) == kb;
    })) << "the table still types a on its old key";
    EXPECT_EQ(CharToKeycode('B', &code, &state), ka);
    EXPECT_EQ(state, unsigned(ShiftMask));
    Rebind(o, ka, XK_a, XK_A);
    Rebind(o, kb, XK_b, XK_B);
    EXPECT_TRUE(WaitFor([&] {
        Pump();
        return CharToKeycode('a', &code, &state) == ka;
    }));
    XCloseDisplay(o);
}

// A burst of another client's changes costs no rebuild while it lasts; the table is built once,
// at its next use, and holds the last map.
TEST_F(DesktopChangesTest, AFloodOfKeyMapChangesRebuildsTheKeyTableOnceAtItsNextUse) {
    Display *o = OpenTestDisplay();
    KeyCode ka = XKeysymToKeycode(o, XK_a), kb = XKeysymToKeycode(o, XK_b);
    unsigned code, state;
    ASSERT_EQ(CharToKeycode('a', &code, &state), ka);
    unsigned builds = keyTableBuilds;
    int seen = 0;
    for (int i = 0; i < 200; ++i) {
        KeySym syms[2] = {KeySym(i % 2 ? XK_a : XK_b), KeySym(i % 2 ? XK_A : XK_B)};
        XChangeKeyboardMapping(o, kb, 2, syms, 1);
        XFlush(o);
        if (i % 20 == 0) seen += int(Pump().size());
    }
    XSync(o, False);
    EXPECT_TRUE(WaitFor([&] { return (seen += int(Pump().size())) >= 200; })) << seen << " of 200 changes seen";
    EXPECT_EQ(keyTableBuilds, builds) << "rebuilt while the changes came";
    EXPECT_EQ(CharToKeycode('a', &code, &state), ka) << "the last change gave b's key an a as well";
    EXPECT_EQ(CharToKeycode('b', &code, &state), 0u) << "b has no key any more";
    EXPECT_EQ(keyTableBuilds, builds + 1);
    Rebind(o, kb, XK_b, XK_B);
    XCloseDisplay(o);
    Pump();
}

// The bindings for characters the map lacks change only spare key codes, and are given back.
TEST_F(DesktopChangesTest, OurOwnXTestBindingsAreToldApartAndUndone) {
    SetBehaviour(user, BehaveXTest, true);
    Probe p("probe", "Probe", "probe", 100, 100, 200, 200);
    ASSERT_TRUE(p.Map());
    XSetInputFocus(dpy, p.window(), RevertToPointerRoot, CurrentTime);
    XTestTypeText("\xc3\xa9\xe2\x82\xac");  // é €
    ASSERT_TRUE(p.WaitForEvent([&](const ProbeEvent &) { return p.Count(KeyRelease) == 2; }));
    XTestReleaseBindings();
    std::vector<XMappingEvent> own;
    ASSERT_TRUE(WaitFor([&] {
        for (const XMappingEvent &m : Pump()) own.push_back(m);
        return own.size() >= 2;
    })) << "a binding and its undoing";
    for (const XMappingEvent &m : own) EXPECT_TRUE(IsOwnKeymapChange(&m)) << "key " << m.first_keycode << " count " << m.count << " request " << m.request;
    for (const ProbeEvent &e : p.events()) {
        if (e.type != KeyPress) continue;
        EXPECT_EQ(XkbKeycodeToKeysym(dpy, KeyCode(e.keycode), 0, 0), NoSymbol) << "a spare key";
    }
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    SetBehaviour(user, BehaveXTest, false);
}

// More characters without a key than spare key codes: they are typed in parts, each part on the
// spares, which are given back at the end.
TEST_F(DesktopChangesTest, XTestTypesMoreMissingCharactersThanThereAreSpares) {
    Display *o = OpenTestDisplay();
    int minKey, maxKey, per;
    XDisplayKeycodes(o, &minKey, &maxKey);
    KeySym *map = XGetKeyboardMapping(o, KeyCode(minKey), maxKey - minKey + 1, &per);
    std::vector<KeyCode> spare;
    for (int k = minKey; k <= maxKey; ++k) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(k - minKey) * per + i] == NoSymbol;
        if (empty) spare.push_back(KeyCode(k));
    }
    XFree(map);
    ASSERT_GT(spare.size(), 2u);
    KeySym filler = XK_F35, none = NoSymbol;
    for (size_t i = 2; i < spare.size(); ++i) XChangeKeyboardMapping(o, spare[i], 1, &filler, 1);
    XSync(o, False);

    SetBehaviour(user, BehaveXTest, true);
    Probe p("probe", "Probe", "probe", 100, 100, 200, 200);
    ASSERT_TRUE(p.Map());
    XSetInputFocus(dpy, p.window(), RevertToPointerRoot, CurrentTime);
    XTestTypeText("\xc3\xa0\xc3\xa9\xc3\xae\xc3\xb5\xc3\xbc");  // à é î õ ü
    EXPECT_TRUE(p.WaitForEvent([&](const ProbeEvent &) { return p.Count(KeyRelease) == 5; })) << p.Count(KeyRelease);
    for (const ProbeEvent &e : p.events())
        EXPECT_TRUE(e.type != KeyPress || e.keycode == spare[0] || e.keycode == spare[1]) << e.keycode;
    XTestReleaseBindings();
    for (KeyCode k : {spare[0], spare[1]}) {
        int n;
        KeySym *now = XGetKeyboardMapping(o, k, 1, &n);
        EXPECT_EQ(now[0], NoSymbol) << "spare " << int(k) << " is free again";
        XFree(now);
    }
    for (size_t i = 2; i < spare.size(); ++i) XChangeKeyboardMapping(o, spare[i], 1, &none, 1);
    XSync(o, False);
    XCloseDisplay(o);
    Pump();
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    SetBehaviour(user, BehaveXTest, false);
}

// Caps Lock on would turn XTest's letters upper case; it is set aside for the text and back after.
TEST_F(DesktopChangesTest, XTestTextTypesTheRightCaseWithCapsLockOn) {
    SetBehaviour(user, BehaveXTest, true);
    Probe p("probe", "Probe", "probe", 100, 100, 200, 200);
    ASSERT_TRUE(p.Map());
    XSetInputFocus(dpy, p.window(), RevertToPointerRoot, CurrentTime);
    ASSERT_TRUE(TypeKeysym(XK_Caps_Lock));
    XTestTypeText("aB");
    ASSERT_TRUE(p.WaitForEvent([&](const ProbeEvent &) { return p.Count(KeyRelease) >= 3; }));
    std::vector<unsigned> states;
    for (const ProbeEvent &e : p.events())
        if (e.type == KeyPress && e.keycode != XKeysymToKeycode(dpy, XK_Shift_L)) states.push_back(e.state);
    EXPECT_EQ(states, (std::vector<unsigned>{0u, unsigned(ShiftMask)})) << "neither letter carries Lock";
    XkbStateRec st;
    XkbGetState(dpy, XkbUseCoreKbd, &st);
    EXPECT_TRUE(st.locked_mods & LockMask) << "Caps Lock is on again";
    TypeKeysym(XK_Caps_Lock);
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    SetBehaviour(user, BehaveXTest, false);
}

// Characters outside the key map type as themselves, capitals included, through their bindings as
// a client reading them now finds them.
TEST_F(DesktopChangesTest, XTestTypesCapitalsAndEveryKindOfCharacterAsThemselves) {
    SetBehaviour(user, BehaveXTest, true);
    Probe p("probe", "Probe", "probe", 100, 100, 200, 200);
    ASSERT_TRUE(p.Map());
    XSetInputFocus(dpy, p.window(), RevertToPointerRoot, CurrentTime);
    XTestTypeText("\xc3\x80\xc3\x9e\xc3\xa9\xe1\xba\x9e\xc3\x9f\xd0\x96\xce\xa9\xc7\x85\xf0\x9f\x98\x80");  // ÀÞéẞßЖΩǅ😀
    const std::vector<KeySym> want = {XK_Agrave, XK_THORN, XK_eacute, 0x1001e9e, XK_ssharp, 0x1000416, 0x10003a9, 0x10001c5, 0x101f600};
    ASSERT_TRUE(p.WaitForEvent([&](const ProbeEvent &) { return p.Count(KeyRelease) >= int(want.size()); }));
    Display *o = OpenTestDisplay();
    std::vector<KeySym> got;
    for (const ProbeEvent &e : p.events()) {
        KeySym sym = NoSymbol;
        unsigned consumed;
        if (e.type == KeyPress && XkbLookupKeySym(o, KeyCode(e.keycode), e.state, &consumed, &sym)) got.push_back(sym);
    }
    EXPECT_EQ(got, want);
    XCloseDisplay(o);
    XTestReleaseBindings();
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    SetBehaviour(user, BehaveXTest, false);
}

// The modifier map is kept between hot keys; another client's change to it reaches the next one.
TEST_F(DesktopChangesTest, AnXTestHotKeyPressesTheModifierWhereTheMapHasItNow) {
    SetBehaviour(user, BehaveXTest, true);
    Probe p("probe", "Probe", "probe", 100, 100, 200, 200);
    ASSERT_TRUE(p.Map());
    XSetInputFocus(dpy, p.window(), RevertToPointerRoot, CurrentTime);
    const unsigned c = XKeysymToKeycode(dpy, XK_c);
    auto firstPressed = [&] {
        p.Clear();
        XTestHotKey(c, ControlMask);
        bool whole = p.WaitForEvent([&](const ProbeEvent &) { return p.Count(KeyRelease) >= 2; });
        return whole && !p.events().empty() ? p.events()[0].keycode : 0u;
    };
    Display *o = OpenTestDisplay();
    auto control = [&](KeyCode remove, KeyCode add) {
        XModifierKeymap *m = XGetModifierMapping(o);
        if (remove) m = XDeleteModifiermapEntry(m, remove, ControlMapIndex);
        if (add) m = XInsertModifiermapEntry(m, add, ControlMapIndex);
        int status;
        while ((status = XSetModifierMapping(o, m)) == MappingBusy) XSync(o, False);
        XFreeModifiermap(m);
        return status == MappingSuccess;
    };
    XModifierKeymap *before = XGetModifierMapping(o);
    const KeyCode left = XKeysymToKeycode(dpy, XK_Control_L), right = XKeysymToKeycode(dpy, XK_Control_R);
    ASSERT_TRUE(control(0, right));  // both are Control, the left one first
    Pump();
    ASSERT_EQ(firstPressed(), left);
    ASSERT_TRUE(control(left, 0));
    ASSERT_TRUE(WaitFor([&] {
        for (const XMappingEvent &m : Pump())
            if (m.request == MappingModifier) return true;
        return false;
    }));
    EXPECT_EQ(firstPressed(), right) << "the key that is Control now";
    while (XSetModifierMapping(o, before) == MappingBusy) XSync(o, False);
    XFreeModifiermap(before);
    XSync(o, False);
    Pump();
    XCloseDisplay(o);
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    SetBehaviour(user, BehaveXTest, false);
}

// The lock combinations of the grab follow the preference when the grab is taken again, as the
// preferences' OK does; the plain grab stays throughout.
TEST_F(DesktopChangesTest, TheGrabCoversTheLockCombinationsOnlyWithThePreference) {
    Display *o = OpenTestDisplay();
    auto held = [&](unsigned mods) {
        XErrorTrap trap(o);
        XGrabButton(o, 3, mods, DefaultRootWindow(o), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None);
        XUngrabButton(o, 3, mods, DefaultRootWindow(o));
        return trap.Sync() == BadAccess;
    };
    const unsigned num = ModifierOfKeysym(XK_Num_Lock);
    ASSERT_EQ(num, unsigned(Mod2Mask)) << "Xvfb's map puts Num Lock on Mod2";
    ASSERT_TRUE(GrabDrawButton(3));
    EXPECT_TRUE(held(0));
    EXPECT_FALSE(held(LockMask));
    SetBehaviour(user, BehaveLockKeys, true);
    ASSERT_TRUE(GrabDrawButton(3));
    for (unsigned m : {0u, unsigned(LockMask), num, LockMask | num}) EXPECT_TRUE(held(m)) << "modifiers " << m;
    EXPECT_FALSE(held(ShiftMask));
    EXPECT_FALSE(held(ShiftMask | num)) << "Shift still passes the press through";
    // Num Lock moved to Mod3 by another client: the grab follows the modifier map.
    auto moveNumLock = [&](int from, int to) {
        XModifierKeymap *m = XGetModifierMapping(o);
        KeyCode k = XKeysymToKeycode(o, XK_Num_Lock);
        m = XDeleteModifiermapEntry(m, k, from);
        m = XInsertModifiermapEntry(m, k, to);
        int status;
        while ((status = XSetModifierMapping(o, m)) == MappingBusy) XSync(o, False);
        XFreeModifiermap(m);
        return status == MappingSuccess;
    };
    ASSERT_TRUE(moveNumLock(Mod2MapIndex, Mod3MapIndex));
    EXPECT_TRUE(WaitFor([&] {
        Pump();
        return held(Mod3Mask) && !held(Mod2Mask);
    })) << "the grab covers Mod3, where Num Lock now is";
    ASSERT_TRUE(moveNumLock(Mod3MapIndex, Mod2MapIndex));
    EXPECT_TRUE(WaitFor([&] {
        Pump();
        return held(Mod2Mask) && !held(Mod3Mask);
    }));
    SetBehaviour(user, BehaveLockKeys, false);
    ASSERT_TRUE(GrabDrawButton(3));
    EXPECT_TRUE(held(0));
    EXPECT_FALSE(held(num));
    ReleaseDrawButton();
    XCloseDisplay(o);
}

TEST_F(DesktopChangesTest, ANewRootSizeReachesTheScreenAndTheFullOverlay) {
    auto resize = [](int w, int h) {
        XEvent e{};
        e.xconfigure.type = ConfigureNotify;
        e.xconfigure.event = e.xconfigure.window = root;
        e.xconfigure.width = w;
        e.xconfigure.height = h;
        DispatchEvent(&e);
        XSync(dpy, False);
    };
    resize(1280, 1024);
    EXPECT_EQ(DisplayWidth(dpy, screen), 1280);
    EXPECT_EQ(DisplayHeight(dpy, screen), 1024);
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(dpy, draw->fullwindow, &wa));
    EXPECT_EQ(wa.width, 1280);
    EXPECT_EQ(wa.height, 1024);
    resize(1024, 768);
    ASSERT_TRUE(XGetWindowAttributes(dpy, draw->fullwindow, &wa));
    EXPECT_EQ(wa.width, 1024);
}

}  // namespace
