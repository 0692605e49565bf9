// Keys through XTest reach the window under the pointer, not the one that had the focus, through
// the real binary: without a window manager by setting the focus, and through a stand-in EWMH
// window manager (a thread of the test holding the redirect) that is asked with
// _NET_ACTIVE_WINDOW, source 2 and the release's time; when it refuses, no key goes anywhere and
// the feedback label says so.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "app/feedback.h"
#include "core/state.h"
#include "store/options_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/standin_wm.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

// A viewable child of the root named `text` (the feedback label names itself by what it shows).
bool LabelShown(Display *d, const std::string &text) {
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    bool shown = false;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &children, &n)) return false;
    for (unsigned i = 0; i < n && !shown; ++i) {
        XWindowAttributes wa;
        shown = XGetWindowAttributes(d, children[i], &wa) && wa.map_state == IsViewable &&
                WindowName(d, children[i]) == text;
    }
    if (children) XFree(children);
    return shown;
}

class FocusKeysE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        f5 = XKeysymToKeycode(d, XK_F5);
        QuorvatAction *hot = DiagonalAction(CmdHotKey, "F5");
        hot->cmds[0]->nkeys = 1;
        hot->cmds[0]->keycode[0] = uint8_t(f5);
        hot->cmds[0]->keystate[0] = 0;
        WriteTestPlugin("Probe.probe", {hot});
    }
    void TearDown() override {
        q.Kill();
        XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
        XCloseDisplay(d);
    }
    void Start(int32_t flags) {
        WriteBehaviourOptions(flags);
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    bool GotF5(Probe &p, int ms = 15000) {
        return p.WaitForEvent([&](const ProbeEvent &e) { return e.type == KeyPress && e.keycode == f5; }, ms);
    }
    void FocusOn(Probe &p) {
        XSetInputFocus(d, p.window(), RevertToPointerRoot, CurrentTime);
        XSync(d, False);
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    unsigned f5 = 0;
};

TEST_F(FocusKeysE2E, WithoutAWindowManagerTheWindowUnderThePointerGetsTheFocusAndTheKeys) {
    Start(BehaveXTest);
    Probe a("probe", "Probe", "focused", 50, 100, 300, 300);
    Probe b("probe", "Probe", "pointed", 450, 100, 300, 300);
    ASSERT_TRUE(a.Map());
    ASSERT_TRUE(b.Map());
    FocusOn(a);
    DrawStroke(d, 500, 150, 10, 10, 20);
    EXPECT_TRUE(GotF5(b)) << "the key reaches the window under the pointer";
    EXPECT_FALSE(GotF5(a, 200)) << "and not the one that had the focus";
}

TEST_F(FocusKeysE2E, AnEwmhWindowManagerIsAskedAsAPagerAsksWithTheReleaseTime) {
    Start(BehaveXTest);
    Probe a("probe", "Probe", "focused", 50, 100, 300, 300);
    Probe b("probe", "Probe", "pointed", 450, 100, 300, 300);
    ASSERT_TRUE(a.Map());
    ASSERT_TRUE(b.Map());
    StandInWm wm(true);
    FocusOn(a);
    DrawStroke(d, 500, 150, 10, 10, 20);
    EXPECT_TRUE(GotF5(b));
    EXPECT_FALSE(GotF5(a, 200));
    auto requests = wm.Requests("_NET_ACTIVE_WINDOW");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].window, b.window());
    EXPECT_EQ(requests[0].l[0], 2) << "source indication: a pager";
    EXPECT_NE(requests[0].l[1], 0) << "the release's own time, never CurrentTime";
}

TEST_F(FocusKeysE2E, WhenTheWindowManagerRefusesNoKeyGoesElsewhereAndTheLabelSaysSo) {
    Start(BehaveXTest);
    Probe a("probe", "Probe", "focused", 50, 100, 300, 300);
    Probe b("probe", "Probe", "pointed", 450, 100, 300, 300);
    ASSERT_TRUE(a.Map());
    ASSERT_TRUE(b.Map());
    StandInWm wm(false);
    FocusOn(a);
    DrawStroke(d, 500, 150, 10, 10, 20);
    EXPECT_TRUE(WaitFor([&] { return LabelShown(d, labelFocusRefused); })) << "the feedback label tells of the refusal";
    EXPECT_FALSE(GotF5(a, 300)) << "the focused window gets nothing";
    EXPECT_FALSE(GotF5(b, 0));
    EXPECT_EQ(wm.Requests("_NET_ACTIVE_WINDOW").size(), 1u);
}

}  // namespace
