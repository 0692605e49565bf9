// A plugin chosen from the plugins menu stays current with application tracking running: the
// menu closes under the pointer over the desktop or over another application, in the first menu
// of the chain and in the "more..." menu, and only a later move of the pointer switches again.
#include <gtest/gtest.h>

#include "app/apptrack.h"
#include "app/x_errors.h"
#include "support/wm.h"
#include "ui/main/workflows.h"
#include "widgets/dialog.h"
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
    EXPECT_FALSE(PumpUntil([] { return app->plugin != all[18]; }, 300)) << "the bare desktop names no plugin";
    ASSERT_TRUE(MovePointer(100, 500));
    EXPECT_TRUE(PumpUntil([] { return app->plugin == probePlugin; })) << "entering the application switches";
}

// The help's recipe: Plug-In -> New over an application, then across the desktop and past a
// dialog of ours (framed by a window manager, so the crossing lands on a frame) to the menu bar.
TEST_F(PluginChoice, ANewPluginStaysCurrentOnTheWayToTheMainWindow) {
    XSetErrorHandler(QuorvatXErrorHandler);  // windows reparented by twm vanish under lookups
    StartTwm();
    {
        Probe p("fresh", "Fresh", "fresh", 600, 420, 200, 120);
        ASSERT_TRUE(p.Map());
        Window frame = FrameOf(p.display(), p.window());
        ASSERT_TRUE(PumpUntil([&] {
            XWindowAttributes wa;
            return XGetWindowAttributes(dpy, frame, &wa) && (wa.all_event_masks & EnterWindowMask);
        })) << "tracking follows the new frame";
        InputPoint in = RootOf(p.window(), 50, 50);
        ASSERT_TRUE(MovePointer(in.x, in.y));
        PumpWidgets();
        QuorvatPlugin *fresh = NewPluginForClass(app, "Fresh.fresh");
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(app->plugin, fresh) << "a plugin just created is the current one";
        static const XChar *const msgs[] = {"A dialog of ours", nullptr};
        XDialog *d = MakeDialog("Ours", msgs, DialogYes, 0, 0);
        PopUpDialog(d, "Ours", 700, 200);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(d->window); }));
        InputPoint dialogAt = RootOf(d->window, 20, 20);
        InputPoint bar = RootOf(app->mbar->window, 300, 4);
        for (InputPoint to : {InputPoint{1010, 750}, dialogAt, InputPoint{1010, 10}, bar}) {
            ASSERT_TRUE(MovePointer(to.x, to.y));
            EXPECT_FALSE(PumpUntil([&] { return app->plugin != fresh; }, 300))
                << "at " << to.x << "," << to.y << " the plugin became " << app->plugin->classname;
        }
        XUnmapWindow(dpy, d->window);
        PumpWidgets();
    }
    StopTwm();
}

}  // namespace
