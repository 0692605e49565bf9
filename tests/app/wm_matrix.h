// The window-manager matrix: the same behaviours through the real binary under one real window
// manager, named by kMatrixWm in the test file that includes this (one test binary per window
// manager, so they run in parallel, each with its own server). Missing window managers are
// skipped with one line. The behaviours: the client's plugin inside the frame, keys to the
// window under the pointer while another window has the focus, system:close, the replayed
// click's length and hold to pass.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/state.h"
#include "store/options_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/wm.h"
#include "support/xserver.h"

namespace {

class WmMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        running = StartWindowManager(kMatrixWm, &why);
        if (!running) printf("skipping the %s matrix: %s\n", kMatrixWm, why.c_str());
    }
    static void TearDownTestSuite() {
        if (running) StopWindowManager();
    }
    void SetUp() override {
        if (!running) GTEST_SKIP() << kMatrixWm << " is not available";
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        f5 = XKeysymToKeycode(d, XK_F5);
    }
    void TearDown() override {
        q.Kill();
        if (d) XCloseDisplay(d);
    }
    // The probe's plugin answers the down-right diagonal with `action`.
    void Start(int32_t flags, QuorvatAction *action) {
        WriteBehaviourOptions(flags);
        WriteTestPlugin("Probe.probe", {action});
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    QuorvatAction *F5Action() {
        QuorvatAction *hot = DiagonalAction(CmdHotKey, "F5");
        hot->cmds[0]->nkeys = 1;
        hot->cmds[0]->keycode[0] = uint8_t(f5);
        return hot;
    }
    // Maps a probe that takes the focus and WM_DELETE_WINDOW, and waits until it stands still.
    void Show(Probe &p) {
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(p.display(), p.window(), &hints);
        Atom del = XInternAtom(p.display(), "WM_DELETE_WINDOW", False);
        XSetWMProtocols(p.display(), p.window(), &del, 1);
        ASSERT_TRUE(p.Map());
        InputPoint last{-1, -1};
        WaitFor([&] {
            InputPoint now = p.RootOrigin();
            bool still = now.x == last.x && now.y == last.y;
            last = now;
            return still;
        });
    }
    InputPoint Inside(const Probe &p, int dx = 30, int dy = 30) {
        InputPoint o = p.RootOrigin();
        return {o.x + dx, o.y + dy};
    }
    bool HasFocus(const Probe &p) {
        Window f = None;
        int revert = 0;
        XGetInputFocus(d, &f, &revert);
        return f == p.window();
    }
    bool GotF5(Probe &p, int ms = 15000) {
        return p.WaitForEvent([&](const ProbeEvent &e) { return e.type == KeyPress && e.keycode == f5; }, ms);
    }
    bool Appears(const std::string &name) {
        return WaitFor([&] { return FileExists(dir.Sub(name)); });
    }

    static bool running;
    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    unsigned f5 = 0;
};

bool WmMatrix::running = false;

TEST_F(WmMatrix, AStrokeUsesThePluginOfTheClientInsideTheFrame) {
    Start(BehaveXTest, DiagonalAction(CmdRun, "touch " + dir.Sub("ran")));
    Probe p("probe", "Probe", "framed", 100, 100, 320, 320);
    Show(p);
    InputPoint at = Inside(p);
    DrawStroke(d, at.x, at.y, 10, 10, 20);
    EXPECT_TRUE(Appears("ran"));
}

TEST_F(WmMatrix, KeysReachTheWindowUnderThePointerNotTheFocusedOne) {
    Start(BehaveXTest, F5Action());
    Probe a("probe", "Probe", "focused", 40, 100, 320, 320);
    Probe b("probe", "Probe", "pointed", 560, 100, 320, 320);
    Show(a);
    Show(b);
    InputPoint inA = Inside(a, 100, 100);
    ASSERT_TRUE(MovePointer(inA.x, inA.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(WaitFor([&] { return HasFocus(a); })) << "the window manager gave the clicked window the focus";
    a.Clear();
    b.Clear();
    InputPoint inB = Inside(b);
    DrawStroke(d, inB.x, inB.y, 10, 10, 20);
    EXPECT_TRUE(GotF5(b)) << "the key reaches the window under the pointer";
    EXPECT_FALSE(GotF5(a, 300)) << "and not the window that had the focus";
}

TEST_F(WmMatrix, CloseAsksTheWindowUnderThePointerToClose) {
    Start(BehaveXTest, DiagonalAction(CmdRun, "system:close"));
    Probe p("probe", "Probe", "closing", 100, 100, 320, 320);
    Show(p);
    InputPoint at = Inside(p);
    DrawStroke(d, at.x, at.y, 10, 10, 20);
    Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    EXPECT_TRUE(p.WaitForEvent([&](const ProbeEvent &e) { return e.type == ClientMessage && Atom(e.data0) == del; }));
    EXPECT_TRUE(q.Running());
}

TEST_F(WmMatrix, APlainClickReachesTheApplicationAsAClickOfAtLeast30Ms) {
    Start(BehaveXTest, DiagonalAction(CmdRun, "true"));
    Probe p("probe", "Probe", "clicked", 100, 100, 320, 320);
    Show(p);
    InputPoint at = Inside(p);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    p.Clear();
    ASSERT_TRUE(Click(3));
    ASSERT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease && e.button == 3; }));
    unsigned long press = 0, release = 0;
    for (const ProbeEvent &e : p.events()) {
        if (e.type == ButtonPress && e.button == 3) press = e.time;
        if (e.type == ButtonRelease && e.button == 3) release = e.time;
    }
    EXPECT_NE(press, 0u);
    EXPECT_GE(release - press, 30u);
}

TEST_F(WmMatrix, APressHeldStillIsPassedToTheApplication) {
    Start(BehaveXTest | BehaveHoldToPass, DiagonalAction(CmdRun, "touch " + dir.Sub("ran")));
    Probe p("probe", "Probe", "held", 100, 100, 320, 320);
    Show(p);
    InputPoint at = Inside(p);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    p.Clear();
    ASSERT_TRUE(PressButton(3));
    EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress && e.button == 3; }));
    ASSERT_TRUE(ReleaseButton(3));
    EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease && e.button == 3; }));
    EXPECT_FALSE(FileExists(dir.Sub("ran")));
}

}  // namespace
