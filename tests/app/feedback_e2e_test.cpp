// The feedback label after strokes, through the real binary: off by default; when the
// behaviour is on, the action's name or "No match" near the release point for a moment, not
// after a click, gone at the next press, and never in the way of the pointer or the focus.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>

#include "core/state.h"
#include "core/strutil.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

Window ShownLabel(Display *d) {
    return ShownOverrideWindow(d, [](const XWindowAttributes &wa) { return wa.width < 500 && wa.height < 100; });
}

// The black pixels of the label in one read: it is up for less than a second, too short for a
// round trip per pixel on a busy machine.
int DarkPixels(Display *d, Window w, int width, int height) {
    XImage *img = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    int dark = 0;
    for (int y = 0; img && y < height; ++y)
        for (int x = 0; x < width; ++x) dark += (XGetPixel(img, x, y) & 0xffffff) == 0;
    if (img) XDestroyImage(img);
    return dark;
}

class FeedbackE2E : public ::testing::Test {
protected:
    void SetUp() override { d = OpenTestDisplay(); }
    void TearDown() override { XCloseDisplay(d); }

    void Start(bool feedback) {
        QuorvatPath = dir.path();
        ASSERT_NO_FATAL_FAILURE(WriteBehaviourOptions(feedback ? BehaveFeedback : 0));
        QuorvatAction *a = DiagonalAction(CmdRun, "true");
        FieldCopy(a->name, "Open the pod bay doors");
        WriteTestPlugin("Probe.probe", {a});
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        ASSERT_TRUE(probe.Map());
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    Probe probe{"probe", "Probe", "probe", 500, 100, 500, 600};
};

TEST_F(FeedbackE2E, OffByDefaultNothingIsShown) {
    Start(false);
    DrawStroke(d, 550, 150, 10, 10, 20);
    DrawStroke(d, 550, 150, 10, 0, 20);
    EXPECT_FALSE(WaitFor([&] { return ShownLabel(d) != None; }, 500));
}

TEST_F(FeedbackE2E, TheActionNameOrNoMatchShowsNearTheReleaseForAMoment) {
    Start(true);
    Window focusBefore;
    int revert;
    XGetInputFocus(d, &focusBefore, &revert);
    DrawStroke(d, 550, 150, 10, 10, 20);  // released at (750, 350)
    Window label = None;
    ASSERT_TRUE(WaitFor([&] { return (label = ShownLabel(d)) != None; }));
    auto shown = std::chrono::steady_clock::now();
    EXPECT_EQ(WindowName(d, label), "Open the pod bay doors");
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(d, label, &wa));
    EXPECT_GT(wa.x, 750);
    EXPECT_LT(wa.x, 750 + 40);
    EXPECT_GT(wa.y, 350);
    EXPECT_LT(wa.y, 350 + 40);
    int dark = DarkPixels(d, label, wa.width, wa.height);
    EXPECT_GT(dark, 20) << "the name is drawn: " << DumpWindowPng(d, label, "label");
    // Neither the focus nor the pointer: a click on the label reaches the application below.
    Window focusNow;
    XGetInputFocus(d, &focusNow, &revert);
    EXPECT_EQ(focusNow, focusBefore);
    probe.Clear();
    ASSERT_TRUE(MovePointer(wa.x + wa.width / 2, wa.y + wa.height / 2));
    ASSERT_TRUE(Click(Button1));
    EXPECT_TRUE(probe.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress; }));
    EXPECT_TRUE(WaitFor([&] { return ShownLabel(d) == None; }, 3000)) << "the label goes by itself";
    auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown);
    EXPECT_GT(gone.count(), 400);

    DrawStroke(d, 550, 150, 10, 0, 20);  // a horizontal stroke: nothing matches
    ASSERT_TRUE(WaitFor([&] { return (label = ShownLabel(d)) != None; }));
    EXPECT_EQ(WindowName(d, label), "No match");
}

TEST_F(FeedbackE2E, AClickShowsNothingAndANewPressTakesTheLabelAway) {
    Start(true);
    ASSERT_TRUE(MovePointer(600, 200));
    ASSERT_TRUE(Click(Button3));
    EXPECT_FALSE(WaitFor([&] { return ShownLabel(d) != None; }, 400)) << "a click is no stroke";
    DrawStroke(d, 550, 150, 10, 0, 20);
    ASSERT_TRUE(WaitFor([&] { return ShownLabel(d) != None; }));
    ASSERT_TRUE(MovePointer(560, 400));
    ASSERT_TRUE(PressButton(Button3));
    EXPECT_TRUE(WaitFor([&] { return ShownLabel(d) == None; }, 300)) << "gone while the button is held";
    ASSERT_TRUE(ReleaseButton(Button3));
}

}  // namespace
