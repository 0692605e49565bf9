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
#include "core/state.h"
#include "exec/keys.h"
#include "exec/xtest.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"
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

// The bindings for characters the map lacks change only spare key codes, and are undone.
TEST_F(DesktopChangesTest, OurOwnXTestBindingsAreToldApartAndUndone) {
    SetBehaviour(user, BehaveXTest, true);
    Probe p("probe", "Probe", "probe", 100, 100, 200, 200);
    ASSERT_TRUE(p.Map());
    XSetInputFocus(dpy, p.window(), RevertToPointerRoot, CurrentTime);
    XTestTypeText("\xc3\xa9\xe2\x82\xac");  // é €
    ASSERT_TRUE(p.WaitForEvent([&](const ProbeEvent &) { return p.Count(KeyRelease) == 2; }));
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
