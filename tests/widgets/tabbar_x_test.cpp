// The tab bar on a private server: the first exposure, selection by press as a table of rows,
// dragging along the row, and the natural width. Input is XTest; the frames are read as pixels.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/tabbar.h"

namespace {

constexpr uint32_t kWhite = 0xffffff, kLgrey = 0xc0c0c0;
constexpr int kTopX = 100, kTopY = 100, kBarX = 10, kBarY = 10;

struct Call {
    XTabBar *tbar;
    int tab;
    int click;
    bool operator==(const Call &) const = default;
};
std::vector<Call> calls;
int tabIndex[3] = {0, 1, 2};

void RecordTab(XTabBar *tbar, void *arg, int click) {
    calls.push_back({tbar, *static_cast<int *>(arg), click});
}

// The text font with every glyph 10 pixels wide, so the labels measure 40, 30 and 20.
XFontStruct *TenPixelFont() {
    static XFontStruct font = *txtFontinfo;
    font.per_char = nullptr;
    font.min_bounds.width = font.max_bounds.width = 10;
    return &font;
}

XTabBar *NewBar(Window parent, int y, int width, int n) {
    static const XChar *labels[3] = {"abcd", "abc", "ab"};
    XTabItem **items = MakeTabItemArray(n);
    for (int k = 0; k < n; ++k) items[k] = MakeTabItem(labels[k], RecordTab, &tabIndex[k]);
    return MakeTabBar(parent, kBarX, y, width, 100, TenPixelFont(), items, n);
}

class TabBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        top = MakeTestTopLevel(kTopX, kTopY, 400, 260);
        bar = NewBar(top, kBarY, 300, 3);
        XMapWindow(dpy, bar->window);
        PumpUntil([] { return !calls.empty(); });
        firstCalls = calls;
    }
    void SetUp() override {
        ASSERT_TRUE(MovePointer(1000, 700));
        PumpWidgets();
        if (bar->selected != 0) {
            XEvent e{};
            e.type = ButtonPress;
            e.xbutton.x = bar->itemx[0];
            e.xbutton.y = 4;
            TabBarTrackMouse(bar, &e);
        }
        calls.clear();
    }
    // A click at (x, y) of the bar, through the server.
    void ClickBar(int x, int y) {
        ASSERT_TRUE(MovePointer(kTopX + kBarX + x, kTopY + kBarY + y));
        ASSERT_TRUE(Click(1));
        PumpUntil([] { return false; }, 50);  // nothing to wait for when nothing should happen
    }
    static Window top;
    static XTabBar *bar;
    static std::vector<Call> firstCalls;
};
Window TabBarTest::top = 0;
XTabBar *TabBarTest::bar = nullptr;
std::vector<Call> TabBarTest::firstCalls;

TEST_F(TabBarTest, FirstExposureShowsTabZeroRaisedAndAsksForItsPage) {
    ASSERT_FALSE(firstCalls.empty());
    EXPECT_EQ(firstCalls[0], (Call{bar, 0, 0}));
    EXPECT_EQ(bar->selected, 0);
    int ih = bar->itemheight;
    EXPECT_PIXEL(dpy, bar->window, bar->itemx[0], 2, kWhite);       // tab top
    EXPECT_PIXEL(dpy, bar->window, 0, ih + 10, kWhite);              // page left edge
    EXPECT_PIXEL(dpy, bar->window, bar->itemx[2], ih + 2, kWhite);   // page top right of the tab
    EXPECT_PIXEL(dpy, bar->window, bar->itemx[1], 2, kLgrey);        // no frame on tab 1
}

// Presses from tab 0 selected: x, y in the bar, then the selection and the calls expected.
struct PressRow {
    int x, y;
    int selected;
    std::vector<int> clicked;  // tabs whose action ran with click 1
};

TEST_F(TabBarTest, PressesSelectByTheTabRow) {
    const int ih = bar->itemheight;
    const int x1 = bar->itemx[1];
    const std::vector<PressRow> rows = {
        {x1 + 5, ih + 1, 0, {}},   // below the tab row, over tab 1's label
        {x1 - 9, 4, 0, {}},        // last column of tab 0, already selected
        {x1 - 8, 4, 1, {1}},       // first column of tab 1
        {bar->itemx[2] + 25, ih, 2, {2}},
        {bar->itemx[2] + 29, 4, 0, {}},  // past the last tab
    };
    for (const PressRow &r : rows) {
        SCOPED_TRACE("press at " + std::to_string(r.x) + "," + std::to_string(r.y));
        SetUp();
        ClickBar(r.x, r.y);
        EXPECT_EQ(bar->selected, r.selected);
        std::vector<Call> want;
        for (int t : r.clicked) want.push_back({bar, t, 1});
        EXPECT_EQ(calls, want);
    }
}

TEST_F(TabBarTest, PressingTheSelectedTabAgainCallsNothing) {
    ClickBar(bar->itemx[1], 4);
    ASSERT_EQ(bar->selected, 1);
    calls.clear();
    ClickBar(bar->itemx[1] + 3, 6);
    EXPECT_TRUE(calls.empty());
    EXPECT_PIXEL(dpy, bar->window, bar->itemx[1], 2, kWhite);
    EXPECT_PIXEL(dpy, bar->window, bar->itemx[0], 2, kLgrey);  // tab 0's frame erased
}

TEST_F(TabBarTest, DraggingAlongTheRowCallsEachNewlyCrossedTab) {
    const int bx = kTopX + kBarX, by = kTopY + kBarY + 5;
    std::vector<InputPoint> path;
    for (int x = bar->itemx[0]; x <= bar->itemx[2] + 10; x += 6) path.push_back({bx + x, by});
    ASSERT_TRUE(DragPath(1, path));
    ASSERT_TRUE(PumpUntil([] { return calls.size() >= 2; }));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(calls, (std::vector<Call>{{bar, 1, 1}, {bar, 2, 1}}));
    EXPECT_EQ(bar->selected, 2);
}

TEST_F(TabBarTest, WidthZeroTakesTheNaturalWidth) {
    XTabBar *two = NewBar(top, 140, 0, 2);
    EXPECT_EQ(two->width, 102);
    EXPECT_EQ(two->itemx[0], 8);
    EXPECT_EQ(two->itemx[1], 64);
    EXPECT_EQ(two->itemwidth[0], 40);
    EXPECT_EQ(two->itemwidth[1], 30);
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, two->window, &wa);
    EXPECT_EQ(wa.width, 102);
}

// Tab 1 of two ends at x + w = 102; the page's top edge runs on to its right only when at
// least two pixels remain before W - 1. Otherwise (W - 2, ih + 3) keeps the page's right edge.
TEST_F(TabBarTest, PageTopEdgeRightOfTheTabNeedsRoom) {
    const int dgreyRgb = 0x707070;
    struct Row {
        int width;
        uint32_t at102;
    } rows[] = {{104, uint32_t(dgreyRgb)}, {105, kWhite}};
    int y = 140;
    for (const Row &r : rows) {
        SCOPED_TRACE("width " + std::to_string(r.width));
        XTabBar *two = NewBar(top, y, r.width, 2);
        y += 10;
        two->selected = 1;  // painted from scratch with tab 1 selected
        XMapWindow(dpy, two->window);
        calls.clear();
        ASSERT_TRUE(PumpUntil([] { return !calls.empty(); }));
        ASSERT_EQ(two->itemx[1] - 8 + two->itemwidth[1] + 16, 102);
        EXPECT_PIXEL(dpy, two->window, 102, two->itemheight + 3, r.at102);
        XUnmapWindow(dpy, two->window);
    }
}

}  // namespace
