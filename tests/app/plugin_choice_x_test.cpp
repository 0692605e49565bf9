// A plugin chosen from the plugins menu stays current with application tracking running: the
// menu closes under the pointer over the desktop or over another application, in the first menu
// of the chain and in the "more..." menu, and only a later move of the pointer switches again.
#include <gtest/gtest.h>

#include "app/apptrack.h"
#include "support/probe.h"
#include "tests/ui/main_fixture.h"
#include "widgets/button.h"
#include "widgets/menu.h"

namespace {

using namespace mainfix;

std::vector<QuorvatPlugin *> all;
QuorvatPlugin *probePlugin = nullptr;

class PluginChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartMainWindow(0);
        all = {DefaultPlugin};
        // P01.p to P44.p, then Probe.probe: the menu's order by name is the registry's.
        for (int k = 1; k < 45; ++k) {
            char cls[16];
            snprintf(cls, sizeof cls, "P%02d.p", k);
            all.push_back(TestPlugin(cls, k % 3));
        }
        probePlugin = TestPlugin("Probe.probe", 1);
        all.push_back(probePlugin);
        SetRegistry(all);
        InstallPluginsMenu(app);
        CreateAppTrack();
    }
    void TearDown() override {
        ReleaseButton(1);
        XUngrabPointer(dpy, CurrentTime);
        PumpWidgets();
    }
    static XMenu *First() { return static_cast<XMenu *>(app->txt->menu); }
    static void OpenPulldown() {
        InputPoint at = RootOf(app->txt->window, 40, 12);
        ASSERT_TRUE(MovePointer(at.x, at.y));
        ASSERT_TRUE(PressButton(1));
        ASSERT_TRUE(PumpUntil([] { return Viewable(First()->window); }));
    }
    static InputPoint Row(XMenu *m, int i) { return {m->x + 10, m->y + i * m->itemheight + m->itemheight / 2 + 4}; }
    static void ToRow(XMenu *m, int i) {
        InputPoint p = Row(m, i);
        ASSERT_TRUE(MovePointer(p.x, p.y));
        PumpWidgets();
    }
    // Releases on the row and checks that its plugin is chosen and is still current once every
    // event the closing menus caused has been handled.
    static void ChooseAndStay(XMenu *m, int i, QuorvatPlugin *want) {
        ToRow(m, i);
        ASSERT_TRUE(ReleaseButton(1));
        EXPECT_TRUE(PumpUntil([] { return !Viewable(First()->window); }));
        EXPECT_FALSE(PumpUntil([&] { return app->plugin != want; }, 300))
            << "the crossing of the closing menu switched to " << app->plugin->classname;
        EXPECT_EQ(app->plugin, want);
    }
    static void SwitchTo(QuorvatPlugin *p) {
        UpdateQuorvatApp(app, p->classname, nullptr);
        PumpWidgets();
    }
};

TEST_F(PluginChoice, AChoiceReleasedOverTheDesktopStays) {
    SwitchTo(all[1]);
    OpenPulldown();
    XMenu *first = First();
    ASSERT_GT(first->y + first->height, app->height + 10) << "the lower rows lie below the main window";
    ChooseAndStay(first, 18, all[17]);

    OpenPulldown();
    ToRow(first, 0);
    XMenu *second = first->items[0]->submenu;
    ASSERT_TRUE(PumpUntil([&] { return Viewable(second->window); }));
    ChooseAndStay(second, 17, all[19 + 16]);
}

TEST_F(PluginChoice, AChoiceReleasedOverAnotherApplicationStaysUntilThePointerMovesOn) {
    SwitchTo(all[1]);
    Probe p("probe", "Probe", "probe", 0, 380, 400, 200);
    ASSERT_TRUE(p.Map());
    ASSERT_TRUE(PumpUntil([&] {
        XWindowAttributes wa;
        return XGetWindowAttributes(dpy, p.window(), &wa) && (wa.all_event_masks & EnterWindowMask);
    })) << "tracking follows the new window";
    OpenPulldown();
    XMenu *first = First();
    ASSERT_GT(Row(first, 19).y, 390) << "the last row lies over the application";
    ChooseAndStay(first, 19, all[18]);

    ASSERT_TRUE(MovePointer(800, 700));
    EXPECT_TRUE(PumpUntil([] { return app->plugin == DefaultPlugin; })) << "moving to the desktop switches";
    ASSERT_TRUE(MovePointer(100, 500));
    EXPECT_TRUE(PumpUntil([] { return app->plugin == probePlugin; })) << "and back into the application";
}

}  // namespace
