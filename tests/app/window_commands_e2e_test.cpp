// The window commands of Run ("system:close", "system:minimize", "system:maximize",
// "system:raise") through the real binary, over the window under the pointer: without a window
// manager the ICCCM forms and plain requests, through a stand-in EWMH window manager its
// messages. None of them starts a program.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "core/state.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/standin_wm.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

class WindowCommandsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
    }
    void TearDown() override {
        q.Kill();
        XCloseDisplay(d);
    }
    void Start(const std::string &command) {
        WriteBehaviourOptions(0);
        WriteTestPlugin("Probe.probe", {DiagonalAction(CmdRun, command)});
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    void TakesDelete(Probe &p) {
        Atom del = XInternAtom(p.display(), "WM_DELETE_WINDOW", False);
        XSetWMProtocols(p.display(), p.window(), &del, 1);
        XSync(p.display(), False);
    }
    bool GotDelete(Probe &p) {
        Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
        return p.WaitForEvent([&](const ProbeEvent &e) { return e.type == ClientMessage && Atom(e.data0) == del; });
    }
    // Whether `over` lies above `under` among the root's children.
    bool StackedAbove(Window over, Window under) {
        Window r, parent, *children = nullptr;
        unsigned n = 0;
        int io = -1, iu = -1;
        if (XQueryTree(d, DefaultRootWindow(d), &r, &parent, &children, &n))
            for (unsigned i = 0; i < n; ++i) {
                if (children[i] == over) io = int(i);
                if (children[i] == under) iu = int(i);
            }
        if (children) XFree(children);
        return io > iu && iu >= 0;
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
};

TEST_F(WindowCommandsE2E, CloseAsksTheWindowItselfWithoutAWindowManagerAndStartsNothing) {
    Start("system:close");
    Probe p("probe", "Probe", "closing", 200, 150, 400, 300);
    TakesDelete(p);
    ASSERT_TRUE(p.Map());
    DrawStroke(d, 250, 200, 10, 10, 20);
    EXPECT_TRUE(GotDelete(p)) << "WM_DELETE_WINDOW, as a window manager's close sends it";
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));
    EXPECT_EQ(q.Stderr().find("Error in System Command"), std::string::npos) << "no program was started";
    EXPECT_TRUE(q.Running());
}

TEST_F(WindowCommandsE2E, CloseGoesThroughAnEwmhWindowManager) {
    Start("system:close");
    Probe p("probe", "Probe", "closing", 200, 150, 400, 300);
    TakesDelete(p);
    ASSERT_TRUE(p.Map());
    StandInWm wm(false);
    DrawStroke(d, 250, 200, 10, 10, 20);
    ASSERT_TRUE(WaitFor([&] { return !wm.Requests("_NET_CLOSE_WINDOW").empty(); }));
    auto m = wm.Requests("_NET_CLOSE_WINDOW")[0];
    EXPECT_EQ(m.window, p.window());
    EXPECT_NE(m.l[0], 0) << "the release's time";
    EXPECT_EQ(m.l[1], 2) << "source indication: a pager";
}

TEST_F(WindowCommandsE2E, MinimizeAndMaximizeAskTheWindowManager) {
    for (const char *command : {"system:minimize", "system:maximize"}) {
        SCOPED_TRACE(command);
        Start(command);
        Probe p("probe", "Probe", "window", 200, 150, 400, 300);
        ASSERT_TRUE(p.Map());
        StandInWm wm(false);
        DrawStroke(d, 250, 200, 10, 10, 20);
        bool minimize = std::string(command) == "system:minimize";
        const char *type = minimize ? "WM_CHANGE_STATE" : "_NET_WM_STATE";
        ASSERT_TRUE(WaitFor([&] { return !wm.Requests(type).empty(); }));
        auto m = wm.Requests(type)[0];
        EXPECT_EQ(m.window, p.window());
        if (minimize) {
            EXPECT_EQ(m.l[0], IconicState);
        } else {
            EXPECT_EQ(m.l[0], 2) << "toggle";
            EXPECT_EQ(Atom(m.l[1]), XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
            EXPECT_EQ(Atom(m.l[2]), XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        }
        q.Kill();
    }
}

TEST_F(WindowCommandsE2E, RaiseBringsTheWindowUnderThePointerToTheTop) {
    Start("system:raise");
    Probe under("probe", "Probe", "under", 200, 150, 400, 300);
    Probe over("other", "Other", "over", 500, 150, 400, 300);
    ASSERT_TRUE(under.Map());
    ASSERT_TRUE(over.Map());
    ASSERT_TRUE(StackedAbove(over.window(), under.window()));
    DrawStroke(d, 250, 200, 10, 10, 20);
    EXPECT_TRUE(WaitFor([&] { return StackedAbove(under.window(), over.window()); }));
}

}  // namespace
