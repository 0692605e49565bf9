// Hold to pass through the real binary: with the preference, a press of the draw button held still
// for half a second reaches the application as a real press, and the rest of that press (moves,
// release) is the application's: no trail, no gesture. Without it the press stays the program's
// until the release.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "core/state.h"
#include "store/options_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

TEST(HoldToPassE2E, APressHeldStillGoesToTheApplicationOnlyWithThePreference) {
    Display *d = OpenTestDisplay();
    TempInstallDir dir;
    QuorvatPath = dir.path();
    WriteTestPlugin("Probe.probe", {DiagonalAction(CmdRun, "touch " + dir.Sub("stroke"))});
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "hold to pass on" : "off");
        WriteBehaviourOptions(on ? BehaveHoldToPass : 0);
        QuorvatProcess q;
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        Probe p("probe", "Probe", "context menu on press", 300, 200, 400, 400, Button3MotionMask);
        ASSERT_TRUE(p.Map());
        ASSERT_TRUE(MovePointer(350, 250));
        ASSERT_TRUE(PressButton(3));
        auto pressed = [](const ProbeEvent &e) { return e.type == ButtonPress && e.button == 3 && !e.send_event; };
        if (!on) {
            EXPECT_FALSE(p.WaitForEvent(pressed, 900)) << "the press stays the program's while held";
            ASSERT_TRUE(ReleaseButton(3));
            continue;
        }
        EXPECT_TRUE(p.WaitForEvent(pressed)) << "a real press reaches the application while the button is held";
        for (int k = 1; k <= 20; ++k) ASSERT_TRUE(MovePointer(350 + 10 * k, 250 + 10 * k));
        EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == MotionNotify && (e.state & Button3Mask); }))
            << "the drag is the application's";
        EXPECT_FALSE(StrokeOverlayShown(d)) << "no trail";
        ASSERT_TRUE(ReleaseButton(3));
        EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease && e.button == 3; }));
        ASSERT_TRUE(WaitForQuorvatCaughtUp(d));
        EXPECT_FALSE(FileExists(dir.Sub("stroke"))) << "no gesture ran";
        ASSERT_TRUE(MovePointer(350, 250));
        DrawStroke(d, 350, 250, 10, 10, 20);
        EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("stroke")); })) << "the next stroke is a gesture again";
    }
    XCloseDisplay(d);
}

}  // namespace
