// The plugins menu on a real server: the chains of 20 items with "more..." (and with the hints,
// screen-tall ones ending in it), choosing through the name pulldown and the cascade with real
// input, a class registered twice, a renamed plugin, and the rebuild after a deletion.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <array>

#include "store/plugin_file.h"
#include "tests/ui/main_fixture.h"
#include "ui/main/workflows.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/menu.h"

namespace {

using namespace mainfix;

// Default and P01.p, P02.p, ...: registry order and the menu's order by name agree.
std::vector<QuorvatPlugin *> Numbered(int n) {
    std::vector<QuorvatPlugin *> all{DefaultPlugin};
    for (int k = 1; k < n; ++k) {
        char cls[16];
        snprintf(cls, sizeof cls, "P%02d.p", k);
        all.push_back(TestPlugin(cls, 1));
    }
    return all;
}

// The chain as text: one entry per menu, its labels joined by "|".
std::vector<std::string> Chain(XMenu *menu) {
    std::vector<std::string> menus;
    while (menu) {
        std::string labels;
        XMenu *next = nullptr;
        for (int k = 0; k < menu->nitems; ++k) {
            labels += (k ? "|" : "") + std::string(menu->items[k]->label);
            if (menu->items[k]->submenu) next = menu->items[k]->submenu;
        }
        menus.push_back(labels);
        menu = next;
    }
    return menus;
}

std::string Labels(const std::vector<QuorvatPlugin *> &all, size_t from, size_t to, bool more) {
    std::string s = more ? "more..." : "";
    for (size_t k = from; k < to; ++k) s += (s.empty() ? "" : "|") + std::string(all[k]->appname);
    return s;
}

class PluginsMenu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartMainWindow(2); }
    void TearDown() override {
        ReleaseButton(1);
        XUngrabPointer(dpy, CurrentTime);
        MovePointer(1000, 760);
        PumpWidgets();
    }
    static XMenu *Installed() { return static_cast<XMenu *>(app->txt->menu); }
    // Presses on the name pulldown and keeps the button down: the first menu opens under it.
    static void OpenPulldown() {
        InputPoint at = RootOf(app->txt->window, 40, 12);
        ASSERT_TRUE(MovePointer(at.x, at.y));
        ASSERT_TRUE(PressButton(1));
        ASSERT_TRUE(PumpUntil([] { return Viewable(Installed()->window); }));
    }
    static void ToRow(XMenu *m, int i) {
        ASSERT_TRUE(MovePointer(m->x + 10, m->y + i * m->itemheight + m->itemheight / 2 + 4));
        PumpWidgets();
    }
};

TEST_F(PluginsMenu, ChainsHoldTwentyItemsJoinedByMore) {
    struct Case {
        int plugins;
        std::vector<std::array<size_t, 3>> menus;  // first plugin, end, with "more..."
    } cases[] = {
        {1, {{0, 1, 0}}},
        {20, {{0, 20, 0}}},
        {21, {{0, 19, 1}, {19, 21, 0}}},
        {39, {{0, 19, 1}, {19, 39, 0}}},
        {45, {{0, 19, 1}, {19, 38, 1}, {38, 45, 0}}},
    };
    for (const Case &c : cases) {
        std::vector<QuorvatPlugin *> all = Numbered(c.plugins);
        SetRegistry(all);
        std::vector<std::string> want;
        for (const auto &m : c.menus) want.push_back(Labels(all, m[0], m[1], m[2] != 0));
        XMenu *first = MakePluginsMenu();
        EXPECT_EQ(Chain(first), want) << c.plugins << " plugins";
        // Each plugin item names the record itself, so a later rename shows without copying.
        EXPECT_EQ(first->items[first->nitems - 1]->arg, all[c.menus[0][1] - 1]);
        EXPECT_EQ(first->items[first->nitems - 1]->label, all[c.menus[0][1] - 1]->appname);
    }
    SetRegistry({});
    EXPECT_EQ(MakePluginsMenu(), nullptr) << "an empty registry has no menu";
}

// With the hints a menu is as tall as the screen allows and "more..." ends it: on the test
// server's 768 px, 46 plugins take one cascade, and choosing through it still works.
TEST_F(PluginsMenu, WithTheHintsMenusFillTheScreenAndEndInMore) {
    SetBehaviour(user, BehaveGuide, true);
    int sh = DisplayHeight(dpy, screen);
    ASSERT_EQ(sh, 768);
    size_t per = size_t(MenuItemsWithin(labelFontinfo, sh));
    ASSERT_GE(per, 24u) << "46 plugins must fit two menus";
    struct Case {
        size_t plugins;
        std::vector<std::array<size_t, 3>> menus;  // first plugin, end, with "more..."
    } cases[] = {
        {20, {{0, 20, 0}}},
        {per, {{0, per, 0}}},
        {per + 1, {{0, per - 1, 1}, {per - 1, per + 1, 0}}},
        {46, {{0, per - 1, 1}, {per - 1, 46, 0}}},
    };
    for (const Case &c : cases) {
        std::vector<QuorvatPlugin *> all = Numbered(int(c.plugins));
        SetRegistry(all);
        std::vector<std::string> want;
        for (const auto &m : c.menus) {
            std::string labels = Labels(all, m[0], m[1], false);
            want.push_back(m[2] ? labels + "|more..." : labels);
        }
        XMenu *first = MakePluginsMenu();
        EXPECT_EQ(Chain(first), want) << c.plugins << " plugins";
        for (XMenu *m = first; m; m = m->items[m->nitems - 1]->submenu) EXPECT_LE(m->height, sh);
    }
    std::vector<QuorvatPlugin *> all = Numbered(46);
    SetRegistry(all);
    InstallPluginsMenu(app);
    OpenPulldown();
    XMenu *first = Installed();
    EXPECT_GE(first->y, 0);
    EXPECT_LE(first->y + first->height, sh);
    ToRow(first, first->nitems - 1);
    XMenu *second = first->items[first->nitems - 1]->submenu;
    ASSERT_TRUE(PumpUntil([&] { return Viewable(second->window); }));
    ASSERT_TRUE(MovePointer(second->x + 10, first->y + (first->nitems - 1) * first->itemheight + first->itemheight / 2 + 4));
    PumpWidgets();
    ToRow(second, second->nitems - 1);
    ASSERT_TRUE(ReleaseButton(1));
    EXPECT_TRUE(PumpUntil([&] { return app->plugin == all[45]; })) << "the last plugin, in the second menu";
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(second->window) && !Viewable(first->window); }));
    SetBehaviour(user, BehaveGuide, false);
}

TEST_F(PluginsMenu, ChoosingInTheCascadeSelectsThatPlugin) {
    std::vector<QuorvatPlugin *> all = Numbered(21);
    SetRegistry(all);
    InstallPluginsMenu(app);
    OpenPulldown();
    XMenu *first = Installed();
    ToRow(first, 3);
    ASSERT_TRUE(ReleaseButton(1));
    EXPECT_TRUE(PumpUntil([&] { return app->plugin == all[2]; })) << "the third plugin";
    EXPECT_STREQ(app->txt->label, all[2]->appname);
    EXPECT_FALSE(Viewable(first->window));

    OpenPulldown();
    ToRow(first, 0);  // "more..." opens the rest to the right
    XMenu *second = first->items[0]->submenu;
    ASSERT_TRUE(PumpUntil([&] { return Viewable(second->window); }));
    EXPECT_EQ(second->x, first->x + first->width);
    ToRow(second, 1);
    ASSERT_TRUE(ReleaseButton(1));
    EXPECT_TRUE(PumpUntil([&] { return app->plugin == all[20]; })) << "the last plugin, in the second menu";
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(second->window) && !Viewable(first->window); }));
}

// The menu lists Default first, then the others by name whatever their case; the registry
// (which decides what a gesture uses) keeps its own order.
TEST_F(PluginsMenu, DefaultComesFirstThenNamesWithoutRegardToCase) {
    QuorvatPlugin *z = TestPlugin("Zed.z", 1, "zed"), *b = TestPlugin("Bee.b", 1, "Bee"),
                  *a = TestPlugin("Aye.a", 1, "aye"), *c = TestPlugin("Cee.c", 1, "Cee");
    SetRegistry({z, b, DefaultPlugin, a, c});
    InstallPluginsMenu(app);
    EXPECT_EQ(Chain(Installed()), std::vector<std::string>{"Default|aye|Bee|Cee|zed"});
    EXPECT_EQ(allPlugins->plugin, z);
    OpenPulldown();
    ToRow(Installed(), 2);
    ASSERT_TRUE(ReleaseButton(1));
    EXPECT_TRUE(PumpUntil([&] { return app->plugin == b; })) << "the row chooses the plugin it shows";
}

TEST_F(PluginsMenu, AClassRegisteredTwiceIsListedTwiceAndChoosesTheFirst) {
    QuorvatPlugin *a = TestPlugin("Twice.twice", 3, "Twice one");
    QuorvatPlugin *b = TestPlugin("Twice.twice", 1, "Twice two");
    SetRegistry({DefaultPlugin, a, b});
    InstallPluginsMenu(app);
    EXPECT_EQ(Chain(Installed()), std::vector<std::string>{"Default|Twice one|Twice two"});
    OpenPulldown();
    ToRow(Installed(), 2);
    ASSERT_TRUE(ReleaseButton(1));
    EXPECT_TRUE(PumpUntil([&] { return app->plugin == a; }));
    EXPECT_STREQ(app->txt->label, "Twice one");
}

TEST_F(PluginsMenu, ARebuildShowsANewNameAndGivesTheOldChainBack) {
    std::vector<QuorvatPlugin *> all = Numbered(45);
    SetRegistry(all);
    InstallPluginsMenu(app);
    XMenu *old = Installed();
    Window oldThird = old->items[0]->submenu->items[0]->submenu->window;
    int objects = nWindowObjects;
    FieldCopy(all[40]->appname, "P40 renamed");  // keeps its place by name
    InstallPluginsMenu(app);
    EXPECT_EQ(nWindowObjects, objects) << "three menus out, three in";
    EXPECT_EQ(Chain(Installed())[2], Labels(all, 38, 45, false));
    EXPECT_NE(Chain(Installed())[2].find("|P40 renamed|"), std::string::npos);
    XErrorTrap trap(dpy);
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, oldThird, &wa);
    EXPECT_NE(trap.Sync(), 0) << "the old chain's windows are gone";
}

TEST_F(PluginsMenu, RebuildsGiveTheOldRecordsBack) {
    SetRegistry(Numbered(200));
    InstallPluginsMenu(app);
    XSync(dpy, False);
    long before = long(mallinfo2().uordblks);
    for (int k = 0; k < 300; ++k) InstallPluginsMenu(app);
    XSync(dpy, False);
    long grown = long(mallinfo2().uordblks) - before;
    EXPECT_LT(grown, 64 * 1024) << "300 rebuilds of 11 menus kept " << grown << " bytes";
}

TEST_F(PluginsMenu, DeletingAPluginRebuildsTheChainAndShowsDefault) {
    QuorvatPlugin *doomed = TestPlugin("Doomed.doomed", 2);
    SetRegistry({DefaultPlugin, doomed});
    ASSERT_NE(UnLoadPlugin(doomed, doomed->classname), nullptr);
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "Doomed.doomed", nullptr);
    ASSERT_EQ(app->plugin, doomed);
    if (!confirm) confirm = MakeDialog("Confirm", ConfirmDeleteSymbolMsg, DialogYes, 300, 50);
    mbPluginDelete(nullptr, app);
    YesDeletePlugin(confirm);
    EXPECT_EQ(Chain(Installed()), std::vector<std::string>{"Default"});
    EXPECT_EQ(app->plugin, DefaultPlugin);
    EXPECT_STREQ(app->txt->label, "Default");
}

}  // namespace
