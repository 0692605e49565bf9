// The Default fallback and the download offer through the real binary, with the options file
// written with or without the flags; a file whose reserved fields hold another writer's garbage
// behaves as the defaults.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <unistd.h>

#include <string>

#include "core/state.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/main_menu.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

// An action that touches `path` on a stroke to the right.
QuorvatAction *RightwardTouch(const std::string &path) {
    QuorvatAction *a = DiagonalAction(CmdRun, "touch " + path);
    a->sym.y[1] = a->sym.y[2] = 140;
    return a;
}

bool DialogShown(Display *d) {
    return ShownOverrideWindow(d, [](const XWindowAttributes &wa) { return wa.width < 500; }) != None;
}

class BehaviourE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        // The Default plugin answers a stroke down and right.
        WriteTestPlugin("Default", {DiagonalAction(CmdRun, "touch " + dir.Sub("default"))});
    }
    void TearDown() override {
        q.Kill();
        XCloseDisplay(d);
    }
    void Start() {
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    bool Appears(const std::string &name, int ms = 15000) {
        return WaitFor([&] { return FileExists(dir.Sub(name)); }, ms);
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
};

TEST_F(BehaviourE2E, TheDefaultPluginFollowsAnApplicationsOwnActionsOnlyWithTheFallback) {
    for (bool fallback : {true, false}) {
        SCOPED_TRACE(fallback ? "fallback on" : "fallback off");
        unlink(dir.Sub("default").c_str());
        unlink(dir.Sub("own").c_str());
        WriteBehaviourOptions(fallback ? BehaveDefaultFallback : 0);
        // The application's plugin answers only a stroke to the right.
        WriteTestPlugin("Probe.probe", {RightwardTouch(dir.Sub("own"))});
        Start();
        Probe p("probe", "Probe", "probe", 300, 200, 500, 400);
        ASSERT_TRUE(p.Map());
        DrawStroke(d, 350, 250, 10, 0, 25);
        EXPECT_TRUE(Appears("own")) << "the application's own action comes first";
        EXPECT_FALSE(FileExists(dir.Sub("default")));
        DrawStroke(d, 350, 250, 10, 10, 20);
        if (fallback) EXPECT_TRUE(Appears("default")) << "no own match: the Default plugin's action";
        else EXPECT_FALSE(Appears("default", 500)) << "without the fallback nothing runs";
        q.Kill();
    }
}

TEST_F(BehaviourE2E, WithoutTheDownloadOfferANewApplicationUsesTheDefaultPluginAtOnce) {
    WriteBehaviourOptions(BehaveNoDownloadOffer);
    Start();
    Probe p("nameless", "Nameless", "nameless", 300, 200, 500, 400);
    ASSERT_TRUE(p.Map());
    DrawStroke(d, 350, 250, 10, 10, 20);
    EXPECT_TRUE(Appears("default")) << "the first stroke already runs the Default plugin's action";
    EXPECT_FALSE(DialogShown(d)) << "and no dialog asks";
}

// A click on "Plug-In" leaves its menu open only with the flag; a click on "New" then asks.
TEST_F(BehaviourE2E, MenusOpenOnAClickOnlyWithTheFlag) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "click menus on" : "click menus off");
        WriteBehaviourOptions(on ? BehaveClickMenus : 0);
        Start();
        Window main = q.WaitForMappedWindow("Quorvat");
        RootRect m = RootRectOf(d, main);
        ASSERT_TRUE(MovePointer(m.x + 20, m.y + 8));
        ASSERT_TRUE(Click(1));
        ASSERT_TRUE(WaitForQuorvatCaughtUp(d));
        Window menu = TopMenuOrDialog(d);
        if (!on) {
            EXPECT_EQ(menu, Window(None)) << "the click opened and closed the menu";
            q.Kill();
            continue;
        }
        ASSERT_NE(menu, Window(None)) << "the menu stays open after the click";
        RootRect mr = RootRectOf(d, menu);
        ASSERT_TRUE(MovePointer(mr.x + 20, mr.y + 12));  // "New..."
        ASSERT_TRUE(Click(1));
        EXPECT_TRUE(WaitFor([&] { return DialogShown(d); })) << "the item chosen by a click";
        q.Kill();
    }
}

// Garbage in temp1..temp4, written by the file's layout alone: the download offer comes as the
// Part says, and a missing match runs nothing, even where temp2 has every flag bit set.
TEST_F(BehaviourE2E, GarbageInTheReservedFieldsLeavesEveryFlagAtItsDefault) {
    const uint32_t garbage[][4] = {
        {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu},
        {0x31765650u, 0x7fffffffu, 12345u, 0u},  // one bit short of the tag
        {0x51567631u, 0xffu, 0u, 0u},            // the tag's bytes reversed
    };
    for (const auto &g : garbage) {
        SCOPED_TRACE(testing::Message() << std::hex << g[0]);
        unlink(dir.Sub("default").c_str());
        std::string bytes = OptionsFileBytes(TestOptions{});
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) bytes[size_t(33 + 4 * i + b)] = char((g[i] >> (8 * b)) & 0xff);
        dir.WriteFile("options/default.user", bytes);
        Start();
        Probe p("nameless", "Nameless", "nameless", 300, 200, 500, 400);
        ASSERT_TRUE(p.Map());
        DrawStroke(d, 350, 250, 10, 10, 20);
        EXPECT_TRUE(WaitFor([&] { return DialogShown(d); })) << "the download offer is shown";
        EXPECT_FALSE(Appears("default", 300)) << "and the first stroke runs nothing";
        q.Kill();
    }
}

}  // namespace
