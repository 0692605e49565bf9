// Menus, menu bars and pulldown buttons on a private server, driven by XTest through the same
// pointer grabs the program uses: tracking rows and highlight pixels, the submenu arrow, the
// cascade's open/close and release order, menu bar entry boundaries, dragging and releases.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widgets/menu.h"
#include "widget_events.h"

namespace {

constexpr uint32_t kWhite = 0xffffff, kLgrey = 0xc0c0c0, kDgrey = 0x707070;
constexpr int kTopX = 40, kTopY = 40;

std::vector<std::string> calls;
XButton *pulldownButton = nullptr;

void Record(XMenu *, void *arg) { calls.push_back(static_cast<const char *>(arg)); }
void ChooseIntoButton(XMenu *, void *arg) {
    calls.push_back(static_cast<const char *>(arg));
    UpdatePulldownButton(pulldownButton, static_cast<const char *>(arg));
}

XMenu *Menu(std::vector<const char *> labels, std::vector<XMenu *> subs = {}, XMenuAction act = Record) {
    XMenuItem **items = MakeMenuItemArray(int(labels.size()));
    for (size_t i = 0; i < labels.size(); ++i) {
        items[i] = MakeMenuItem(labels[i], act, const_cast<char *>(labels[i]));
        if (i < subs.size()) items[i]->submenu = subs[i];
    }
    return MakeMenu(root, 0, 0, labelFontinfo, items, int(labels.size()));
}

bool PointerFree() {
    Display *d = OpenTestDisplay();
    bool free = XGrabPointer(d, DefaultRootWindow(d), False, ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                             0, 0, CurrentTime) == GrabSuccess;
    XUngrabPointer(d, CurrentTime);
    XCloseDisplay(d);
    return free;
}

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 760);
        top = MakeTestTopLevel(kTopX, kTopY, 400, 200);
        plain = Menu({"First", "Second", "Third"});
        deep = Menu({"Deep"});
        middle = Menu({"One", "Two"}, {nullptr, deep});
        cascade = Menu({"Alpha", "Beta", "Gamma"}, {nullptr, middle});
    }
    void SetUp() override { calls.clear(); }
    void TearDown() override {
        ReleaseButton(3);
        ReleaseButton(1);
        MovePointer(1000, 760);
        SettleWidgets();
    }
    // Opens a menu as the main window's popup does: the right button is down, then the grab.
    static void Open(XMenu *m, int x, int y) {
        MovePointer(x - 5, y - 5);
        PressButton(3);
        PopUpMenu(x, y, m);
        XGrabPointer(dpy, m->window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
        SettleWidgets();
    }
    static void In(XMenu *m, int x, int y) {
        MovePointer(m->x + x, m->y + y);
        SettleWidgets();
    }
    static void Row(XMenu *m, int i) { In(m, 10, i * m->itemheight + m->itemheight / 2 + 4); }
    static inline Window top = 0;
    static inline XMenu *plain, *deep, *middle, *cascade;
};

TEST_F(MenuTest, TrackingRowsAndHighlight) {
    Open(plain, 300, 300);
    ASSERT_TRUE(Viewable(plain->window));
    int ih = plain->itemheight, h = plain->height, w = plain->width;
    ASSERT_EQ(h, 3 * ih + 6);
    struct RowCase {
        int x, y, selected;
    } rows[] = {
        {10, 0, -1},     {10, 1, 0},      {10, 2, 0},      {10, ih + 3, 0}, {10, ih + 4, 1},
        {10, h - 3, 2},  {10, h - 2, -1}, {10, h - 1, -1}, {10, 2, 0},      {-1, 2, -1},
        {w - 1, 2, 0},   {w, 2, -1},      {10, 2 * ih + 4, 2},
    };
    for (const RowCase &r : rows) {
        In(plain, r.x, r.y);
        EXPECT_EQ(plain->selected, r.selected) << "at " << r.x << "," << r.y;
        // Top edge of each row's highlight, away from the sides: white when that row is lit,
        // dark grey when the row above is (its highlight reaches 2 pixels into this one).
        for (int k = 0; k < 3; ++k) {
            uint32_t want = k == r.selected ? kWhite : r.selected >= 0 && k - 1 == r.selected ? kDgrey : kLgrey;
            EXPECT_PIXEL(dpy, plain->window, w - 6, k * ih + 2, want) << "row " << k << " at y " << r.y;
        }
    }
    ReleaseButton(3);
    SettleWidgets();
    EXPECT_EQ(calls, std::vector<std::string>{"Third"});
    EXPECT_FALSE(Viewable(plain->window));
}

TEST_F(MenuTest, SubmenuArrowSitsAtTheRightOfItsRow) {
    static const char *const rows[11] = {"###########", "#aa########", "#aaaa######", "#aaaaaa####",
                                         "#aa##aaaa##", "#aa####...#", "#aa##....##", "#aa....####",
                                         "#a...######", "#a.########", "###########"};
    int labelw = XTextWidth(labelFontinfo, "Alpha", 5);
    int betaw = XTextWidth(labelFontinfo, "Beta", 4) + 15;
    EXPECT_EQ(cascade->width, std::max({labelw, betaw, XTextWidth(labelFontinfo, "Gamma", 5)}) + 16);
    Open(cascade, 300, 300);
    int ih = cascade->itemheight, ax = cascade->width - 4 - 11, ay = ih + 3 + (ih - 11) / 2;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            char c = rows[y][x];
            uint32_t want = c == '.' ? 0x707070 : c == '#' ? 0xc0c0c0 : 0xe8e8e8;
            ASSERT_EQ(PixelAt(dpy, cascade->window, ax + x, ay + y), want) << "arrow (" << x << ", " << y << ")";
        }
    EXPECT_NE(PixelAt(dpy, cascade->window, ax + 1, 1 + 3 + (ih - 11) / 2), 0xe8e8e8u) << "no arrow on Alpha";
    In(cascade, -50, -50);
    ReleaseButton(3);
    SettleWidgets();
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuTest, ReleaseInDeepestSubmenuFiresItThenTheParents) {
    Open(cascade, 200, 300);
    Row(cascade, 1);
    ASSERT_TRUE(Viewable(middle->window));
    EXPECT_EQ(middle->x, 200 + cascade->width) << "against the right edge";
    EXPECT_EQ(middle->y, 300) << "level with the parent's top, not with the item";
    Row(middle, 1);
    ASSERT_TRUE(Viewable(deep->window));
    EXPECT_EQ(deep->x, middle->x + middle->width);
    Row(deep, 0);
    EXPECT_EQ(deep->selected, 0);
    MovePointer(1000, 760);
    SettleWidgets();
    EXPECT_EQ(deep->selected, -1) << "leaving every menu clears the deepest highlight";
    EXPECT_EQ(middle->selected, 1) << "the items that opened submenus stay lit";
    EXPECT_EQ(cascade->selected, 1);
    Row(deep, 0);
    ReleaseButton(3);
    SettleWidgets();
    EXPECT_EQ(calls, (std::vector<std::string>{"Deep", "Two", "Beta"}));
    EXPECT_FALSE(Viewable(cascade->window));
    EXPECT_FALSE(Viewable(middle->window));
    EXPECT_FALSE(Viewable(deep->window));
    EXPECT_EQ(cascade->submenu, nullptr);
    EXPECT_TRUE(PointerFree()) << "closing the menu ended its grab";
}

TEST_F(MenuTest, MovingToAnotherItemClosesTheWholeCascadeBelow) {
    Open(cascade, 200, 300);
    Row(cascade, 1);
    Row(middle, 1);
    ASSERT_TRUE(Viewable(deep->window));
    Row(cascade, 2);
    EXPECT_EQ(cascade->selected, 2);
    EXPECT_FALSE(Viewable(middle->window));
    EXPECT_FALSE(Viewable(deep->window));
    EXPECT_EQ(cascade->submenu, nullptr);
    EXPECT_EQ(middle->submenu, nullptr);
    ReleaseButton(3);
    SettleWidgets();
    EXPECT_EQ(calls, std::vector<std::string>{"Gamma"});
    Open(cascade, 200, 300);
    EXPECT_EQ(cascade->selected, -1);
    EXPECT_FALSE(Viewable(middle->window)) << "reopening shows no submenu";
}

// Near the right or bottom edge a menu opens to the other side of the pointer, so it stays on
// the screen and a click (press and release in place) chooses nothing; a submenu without room
// on the right opens on the left of its parent.
TEST_F(MenuTest, MenusNearTheScreenEdgesStayOnIt) {
    int sw = DisplayWidth(dpy, screen), sh = DisplayHeight(dpy, screen);
    struct Case {
        int x, y;
        int wantx, wanty;  // -1: x - width, y - height
    } cases[] = {{300, 300, 300, 300}, {sw - 4, 300, -1, 300}, {300, sh - 4, 300, -1}, {sw - 4, sh - 4, -1, -1}};
    for (const Case &c : cases) {
        Open(cascade, c.x, c.y);
        EXPECT_EQ(cascade->x, c.wantx < 0 ? c.x - cascade->width : c.wantx) << c.x << "," << c.y;
        EXPECT_EQ(cascade->y, c.wanty < 0 ? c.y - cascade->height : c.wanty) << c.x << "," << c.y;
        MovePointer(c.x, c.y);  // where the press that opened it was
        SettleWidgets();
        EXPECT_EQ(cascade->selected, -1);
        ReleaseButton(3);
        SettleWidgets();
        EXPECT_TRUE(calls.empty()) << "a click where the menu opened chooses nothing";
        EXPECT_FALSE(Viewable(cascade->window));
    }
    Open(cascade, sw - cascade->width - 10, sh - 10);
    Row(cascade, 1);  // "Beta" opens its submenu
    ASSERT_TRUE(PumpUntil([] { return Viewable(middle->window); }));
    EXPECT_EQ(middle->x, cascade->x - middle->width) << "no room on the right: on the left";
    EXPECT_LE(middle->y + middle->height, sh);
    ReleaseButton(3);
    SettleWidgets();
    calls.clear();
}

TEST_F(MenuTest, ReleaseOutsideAfterLeavingFiresNothing) {
    Open(plain, 300, 300);
    Row(plain, 1);
    In(plain, plain->width + 40, 10);
    EXPECT_EQ(plain->selected, -1);
    ReleaseButton(3);
    SettleWidgets();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Viewable(plain->window));
    EXPECT_TRUE(PointerFree());
}

class MenuBarTest : public MenuTest {
protected:
    static void SetUpTestSuite() {
        MenuTest::SetUpTestSuite();
        fileMenu = Menu({"New", "Open"});
        editMenu = Menu({"Cut"});
        XPulldown **entries = MakePulldownArray(2);
        entries[0] = MakePulldown("File", fileMenu);
        entries[1] = MakePulldown("Edit", editMenu);
        bar = MakeMenuBar(top, 10, 10, 0, labelFontinfo, entries, 2);
        XMapWindow(dpy, bar->window);
        ASSERT_TRUE(PumpUntil([] { return Viewable(bar->window); }));
        origin = RootOf(bar->window);
    }
    static void OnBar(int x, int y = 5) {
        MovePointer(origin.x + x, origin.y + y);
        SettleWidgets();
    }
    static inline XMenuBar *bar;
    static inline XMenu *fileMenu, *editMenu;
    static inline InputPoint origin;
};

TEST_F(MenuBarTest, LayoutOfANaturalWidthBar) {
    int w0 = XTextWidth(labelFontinfo, "File", 4), w1 = XTextWidth(labelFontinfo, "Edit", 4);
    EXPECT_EQ(bar->itemx[0], 8);
    EXPECT_EQ(bar->itemx[1], 8 + w0 + 16);
    EXPECT_EQ(bar->width, 8 + (w0 + 16) + (w1 + 16));
    EXPECT_EQ(bar->height, bar->itemheight + 6);
    EXPECT_PIXEL(dpy, bar->window, 0, 0, kWhite);
    EXPECT_PIXEL(dpy, bar->window, bar->width - 1, bar->height - 1, kDgrey);
}

TEST_F(MenuBarTest, EntryBoundariesAndReleaseOnTheBar) {
    int end0 = bar->itemx[0] + bar->itemwidth[0], end1 = bar->itemx[1] + bar->itemwidth[1];
    struct RowCase {
        int x, selected;
    } rows[] = {{bar->itemx[0] - 8, 0}, {end0 + 7, 0}, {end0 + 8, 1}, {bar->itemx[1] - 8, 1},
                {end1 + 7, 1},          {end1 + 8, -1}};
    for (const RowCase &r : rows) {
        calls.clear();
        OnBar(r.x);
        PressButton(1);
        SettleWidgets();
        EXPECT_EQ(bar->selected, r.selected) << "press at x " << r.x;
        EXPECT_EQ(Viewable(fileMenu->window), r.selected == 0) << "x " << r.x;
        EXPECT_EQ(Viewable(editMenu->window), r.selected == 1) << "x " << r.x;
        if (r.selected >= 0) {
            XMenu *m = bar->items[r.selected]->menu;
            EXPECT_EQ(m->x, origin.x + bar->itemx[r.selected] - 8);
            EXPECT_EQ(m->y, origin.y + bar->itemheight + 4);
            EXPECT_PIXEL(dpy, bar->window, bar->itemx[r.selected] - 8, 2, kWhite) << "entry highlighted";
        }
        ReleaseButton(1);
        SettleWidgets();
        EXPECT_EQ(bar->selected, -1);
        EXPECT_FALSE(Viewable(fileMenu->window));
        EXPECT_FALSE(Viewable(editMenu->window));
        EXPECT_TRUE(calls.empty()) << "a release on the bar chooses nothing";
        EXPECT_PIXEL(dpy, bar->window, bar->itemx[0] - 8 + 2, 2, kLgrey) << "highlight erased";
    }
}

TEST_F(MenuBarTest, DraggingAlongTheBarSwitchesMenus) {
    OnBar(bar->itemx[0] + 2);
    PressButton(1);
    SettleWidgets();
    ASSERT_TRUE(Viewable(fileMenu->window));
    OnBar(bar->itemx[1] + 2);
    EXPECT_EQ(bar->selected, 1);
    EXPECT_FALSE(Viewable(fileMenu->window));
    EXPECT_TRUE(Viewable(editMenu->window));
    OnBar(bar->itemx[1] + 2, bar->height);  // the bar's lower edge: nothing happens
    EXPECT_EQ(bar->selected, 1);
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuBarTest, ReleaseInTheMenuChoosesItsItem) {
    OnBar(bar->itemx[0] + 2);
    PressButton(1);
    SettleWidgets();
    MovePointer(fileMenu->x + 10, fileMenu->y + fileMenu->itemheight + 10);
    SettleWidgets();
    EXPECT_EQ(fileMenu->selected, 1);
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_EQ(calls, std::vector<std::string>{"Open"});
    EXPECT_FALSE(Viewable(fileMenu->window));
    EXPECT_EQ(bar->selected, -1);
}

// The bar shifts a motion below it into the open menu's coordinates for tracking; the event the
// handler was given stays as the server sent it, for whatever reads it after.
TEST_F(MenuBarTest, TrackingIntoTheMenuLeavesTheEventAsItCame) {
    OnBar(bar->itemx[0] + 2);
    PressButton(1);
    SettleWidgets();
    ASSERT_TRUE(Viewable(fileMenu->window));
    XEvent e{};
    e.type = MotionNotify;
    e.xmotion.window = bar->window;
    e.xmotion.x = bar->itemx[0] + 2;
    e.xmotion.y = bar->itemheight + 4 + fileMenu->itemheight + 10;  // row 1 of the menu
    e.xmotion.x_root = origin.x + e.xmotion.x;
    e.xmotion.y_root = origin.y + e.xmotion.y;
    XEvent sent = e;
    MenuBarMotionNotify(bar, &e);
    EXPECT_EQ(fileMenu->selected, 1);
    EXPECT_EQ(e.xmotion.x, sent.xmotion.x);
    EXPECT_EQ(e.xmotion.y, sent.xmotion.y);
    ReleaseButton(1);
    SettleWidgets();
}

TEST_F(MenuTest, PulldownButtonOpensOverItselfAndTakesTheChoice) {
    static XMenu *choices = Menu({"Default", "Emacs.Application", "XTerm.XTerm"}, {}, ChooseIntoButton);
    XButton *b = MakeButtonSized(nullptr, top, "Default", nullptr, 20, 120, 160);
    pulldownButton = b;
    b->menu = choices;
    choices->pulldown = b;
    SetHandler(b->wobj, Expose, DrawPulldownButton);
    SetHandler(b->wobj, ButtonPress, PulldownButtonPress);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(b->window); }));
    DrawPulldownButton(b, nullptr);
    XSync(dpy, False);
    EXPECT_PIXEL(dpy, b->window, 160 - 24, 12 - 4, kWhite) << "marker's raised bevel";
    EXPECT_PIXEL(dpy, b->window, 160 - 9, 12 + 3, kDgrey);
    InputPoint o = RootOf(b->window);
    MovePointer(o.x + 30, o.y + 10);
    PressButton(1);
    SettleWidgets();
    ASSERT_TRUE(Viewable(choices->window));
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_TRUE(calls.empty()) << "a click without moving chooses nothing";
    EXPECT_FALSE(Viewable(choices->window));
    EXPECT_EQ(b->state, 1) << "the button itself never goes down";
    PressButton(1);
    SettleWidgets();
    ASSERT_TRUE(Viewable(choices->window));
    EXPECT_EQ(choices->x, o.x);
    EXPECT_EQ(choices->y, o.y);
    Row(choices, 2);
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_EQ(calls, std::vector<std::string>{"XTerm.XTerm"});
    EXPECT_STREQ(b->label, "XTerm.XTerm");
    EXPECT_EQ(b->label_width, XTextWidth(labelFontinfo, "XTerm.XTerm", 11));
    EXPECT_TRUE(PointerFree());
}

}  // namespace
