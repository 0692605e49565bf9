// The icon window on a private server: the icon's corner pixels at (4, 4) and (35, 35), the two
// frames (passive grey lines, clickable raised bevel), a repaint after the icon changes, and
// which clicks call the action, as a table of rows driven through XTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"

namespace {

constexpr int kLeft = 100, kTop = 100;
constexpr int kPassiveX = 10, kClickX = 70, kY = 10;
constexpr uint32_t kWhite = 0xffffff, kLgrey = 0xc0c0c0, kDgrey = 0x707070;

int actionCalls = 0;
int CountAction(void *) { return ++actionCalls; }

class IconWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        top = MakeOverrideTestWindow(kLeft, kTop, 200, 100);
        passive = MakeIconWindow(top, kPassiveX, kY, &sym, nullptr);
        passive->action = CountAction;  // never called: a passive icon window takes no clicks
        clickable = MakeIconWindow(top, kClickX, kY, &sym, &sym);
        clickable->action = CountAction;
        XMapWindow(dpy, passive->window);
        XMapWindow(dpy, clickable->window);
        XMapWindow(dpy, top);
        ASSERT_TRUE(PumpUntil([] { return Viewable(passive->window) && Viewable(clickable->window); }));
    }
    void SetUp() override { ShowIcon({}); }
    static void ShowIcon(std::initializer_list<std::pair<int, int>> bits) {
        for (uint32_t &w : sym.icon) w = 0;
        for (auto [x, y] : bits) iconSet(&sym, x, y);
        DrawIconWindow(passive, nullptr);
        DrawIconWindow(clickable, nullptr);
        PumpWidgets();
    }
    static QuorvatSymbol sym;
    static Window top;
    static IconWindow *passive, *clickable;
};
QuorvatSymbol IconWindowTest::sym{};
Window IconWindowTest::top = 0;
IconWindow *IconWindowTest::passive = nullptr, *IconWindowTest::clickable = nullptr;

TEST_F(IconWindowTest, BlankIconShowsOnlyTheFrame) {
    Window p = passive->window, c = clickable->window;
    for (int x : {0, 20, 39}) EXPECT_PIXEL(dpy, p, x, 0, kDgrey);
    for (int y : {1, 20, 39}) EXPECT_PIXEL(dpy, p, 0, y, kDgrey);
    for (int xy : {4, 20, 35, 39}) EXPECT_PIXEL(dpy, p, xy, xy, kWhite);
    EXPECT_PIXEL(dpy, c, 0, 0, kWhite);
    EXPECT_PIXEL(dpy, c, 39, 39, kDgrey);
    for (int xy : {4, 20, 35}) EXPECT_PIXEL(dpy, c, xy, xy, kLgrey);
}

TEST_F(IconWindowTest, IconCornersLandAtFourAndThirtyFive) {
    const uint32_t kBlue = RgbOf(blue);
    struct Row { int bx, by, px, py; } rows[] = {{0, 0, 4, 4}, {31, 31, 35, 35}, {31, 0, 35, 4}};
    for (auto r : rows) {
        SCOPED_TRACE("bit (" + std::to_string(r.bx) + ", " + std::to_string(r.by) + ")");
        ShowIcon({{r.bx, r.by}});  // each row repaints from the changed symbol
        for (IconWindow *iw : {passive, clickable}) {
            EXPECT_PIXEL(dpy, iw->window, r.px, r.py, kBlue);
            uint32_t bg = iw == passive ? kWhite : kLgrey;
            EXPECT_PIXEL(dpy, iw->window, r.px == 4 ? 5 : 34, r.py, bg);
            EXPECT_PIXEL(dpy, iw->window, r.px, r.py == 4 ? 5 : 34, bg);
        }
    }
}

TEST_F(IconWindowTest, ReleasesCallTheActionOfAClickableOneOnly) {
    struct Row {
        const char *what;
        int x;  // press position, relative to the parent
        unsigned button;
        int releaseDx;  // where the release happens, relative to the press
        int want;
    } rows[] = {
        {"clickable, inside", kClickX + 20, 1, 0, 1},
        {"clickable, released outside", kClickX + 20, 1, 80, 1},
        {"clickable, right button", kClickX + 20, 3, 0, 1},
        {"clickable, middle button released outside", kClickX + 20, 2, -60, 1},
        {"passive", kPassiveX + 20, 1, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        actionCalls = 0;
        ASSERT_TRUE(MovePointer(kLeft + r.x, kTop + kY + 20));
        ASSERT_TRUE(PressButton(r.button));
        PumpWidgets();
        EXPECT_EQ(actionCalls, 0) << "a press does nothing";
        ASSERT_TRUE(MovePointer(kLeft + r.x + r.releaseDx, kTop + kY + 20));
        ASSERT_TRUE(ReleaseButton(r.button));
        PumpWidgets();
        EXPECT_EQ(actionCalls, r.want);
    }
}

}  // namespace
