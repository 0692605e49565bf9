// Menus that open on a click, on a private server with XTest: a click on a bar entry, on a
// pulldown button or where a popup opened leaves the menu open; a click on an item chooses it, a
// press elsewhere, a second click on the entry or Escape closes it; arrow keys move, Right and
// Left cross entries and submenus, Return chooses; press, drag and release choose as before.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/xserver.h"
#include "widgets/menu.h"
#include "widget_events.h"

namespace {

std::vector<std::string> calls;

void Record(XMenu *, void *arg) { calls.push_back(static_cast<const char *>(arg)); }

XMenu *Menu(std::vector<const char *> labels, std::vector<XMenu *> subs = {}) {
    XMenuItem **items = MakeMenuItemArray(int(labels.size()));
    for (size_t i = 0; i < labels.size(); ++i) {
        items[i] = MakeMenuItem(labels[i], Record, const_cast<char *>(labels[i]));
        if (i < subs.size()) items[i]->submenu = subs[i];
    }
    return MakeMenu(root, 0, 0, labelFontinfo, items, int(labels.size()));
}

// Nothing of ours holds the pointer or the keyboard.
bool InputFree() {
    Display *d = OpenTestDisplay();
    bool pointer = XGrabPointer(d, DefaultRootWindow(d), False, ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                                0, 0, CurrentTime) == GrabSuccess;
    bool keys = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                GrabSuccess;
    XUngrabPointer(d, CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    XCloseDisplay(d);
    return pointer && keys;
}

class ClickMenu : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 760);
        top = MakeTestTopLevel(40, 40, 400, 300);
        deep = Menu({"Deep"});
        fileMenu = Menu({"New", "Open", "More"}, {nullptr, nullptr, deep});
        editMenu = Menu({"Cut"});
        XPulldown **entries = MakePulldownArray(2);
        entries[0] = MakePulldown("File", fileMenu);
        entries[1] = MakePulldown("Edit", editMenu);
        bar = MakeMenuBar(top, 10, 10, 0, labelFontinfo, entries, 2);
        XMapWindow(dpy, bar->window);
        ASSERT_TRUE(PumpUntil([] { return Viewable(bar->window); }));
    }
    void SetUp() override {
        calls.clear();
        SetMenusOpenOnClick(true);
    }
    void TearDown() override {
        SetMenusOpenOnClick(false);
        ReleaseButton(3);
        ReleaseButton(1);
        MovePointer(1000, 760);
        SettleWidgets();
    }
    static void At(int x, int y) {
        MovePointer(x, y);
        SettleWidgets();
    }
    static void ClickAt(int x, int y) {
        At(x, y);
        Click(1);
        SettleWidgets();
    }
    static InputPoint Entry(int k) { return RootOf(bar->window, bar->itemx[k] + 2, 5); }
    static void ClickEntry(int k) { ClickAt(Entry(k).x, Entry(k).y); }
    static InputPoint Row(XMenu *m, int i) { return {m->x + 10, m->y + i * m->itemheight + m->itemheight / 2 + 4}; }
    static void Key(KeySym k) {
        TypeKeysym(k);
        SettleWidgets();
    }
    static inline Window top = 0;
    static inline XMenuBar *bar;
    static inline XMenu *fileMenu, *editMenu, *deep;
};

TEST_F(ClickMenu, AClickOnAnEntryLeavesItsMenuOpenAndAClickOnAnItemChooses) {
    ClickEntry(0);
    EXPECT_TRUE(Viewable(fileMenu->window)) << "open after the release";
    EXPECT_EQ(bar->selected, 0);
    EXPECT_TRUE(calls.empty());
    ClickAt(Row(fileMenu, 1).x, Row(fileMenu, 1).y);
    EXPECT_EQ(calls, std::vector<std::string>{"Open"});
    EXPECT_FALSE(Viewable(fileMenu->window));
    EXPECT_EQ(bar->selected, -1);
    EXPECT_TRUE(InputFree());
}

TEST_F(ClickMenu, APressElsewhereTheOpenEntryOrEscapeCloses) {
    struct Case {
        const char *how;
        void (*close)();
    } cases[] = {
        {"press elsewhere", [] { ClickAt(900, 700); }},
        {"the open entry again", [] { ClickEntry(0); }},
        {"Escape", [] { Key(XK_Escape); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ClickEntry(0);
        ASSERT_TRUE(Viewable(fileMenu->window));
        c.close();
        EXPECT_FALSE(Viewable(fileMenu->window));
        EXPECT_EQ(bar->selected, -1);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(InputFree());
    }
}

TEST_F(ClickMenu, AnotherEntryTakesOverByPointerOrByKey) {
    ClickEntry(0);
    At(Entry(1).x, Entry(1).y);
    EXPECT_TRUE(Viewable(editMenu->window)) << "moving along the bar opens the next menu";
    EXPECT_FALSE(Viewable(fileMenu->window));
    Key(XK_Left);
    EXPECT_EQ(bar->selected, 0);
    EXPECT_TRUE(Viewable(fileMenu->window));
    Key(XK_Right);
    EXPECT_EQ(bar->selected, 1);
    Key(XK_Escape);
    EXPECT_FALSE(Viewable(editMenu->window));
    EXPECT_TRUE(InputFree());
}

TEST_F(ClickMenu, ArrowKeysAndReturnChooseAlsoInASubmenu) {
    struct Case {
        std::vector<KeySym> keys;
        std::vector<std::string> chosen;
    } cases[] = {
        {{XK_Down, XK_Down, XK_Return}, {"Open"}},
        {{XK_Up, XK_Up, XK_Up, XK_Return}, {"New"}},         // Up from nothing starts at the last
        {{XK_Up, XK_Right, XK_Return}, {"Deep", "More"}},    // the deepest first, as a release
        {{XK_Up, XK_Right, XK_Left, XK_Up, XK_Return}, {"Open"}},
    };
    for (const Case &c : cases) {
        calls.clear();
        ClickEntry(0);
        ASSERT_TRUE(Viewable(fileMenu->window));
        At(900, 700);  // out of the way: the pointer highlights nothing
        for (KeySym k : c.keys) Key(k);
        EXPECT_EQ(calls, c.chosen);
        EXPECT_FALSE(Viewable(fileMenu->window));
        EXPECT_FALSE(Viewable(deep->window));
        EXPECT_TRUE(InputFree());
    }
}

TEST_F(ClickMenu, PressDragReleaseStillChoosesOrCloses) {
    At(Entry(0).x, Entry(0).y);
    PressButton(1);
    SettleWidgets();
    At(Row(fileMenu, 0).x, Row(fileMenu, 0).y);
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_EQ(calls, std::vector<std::string>{"New"});
    EXPECT_FALSE(Viewable(fileMenu->window));

    calls.clear();
    At(Entry(0).x, Entry(0).y);
    PressButton(1);
    SettleWidgets();
    At(900, 700);
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Viewable(fileMenu->window)) << "a drag released outside closes";
    EXPECT_TRUE(InputFree());
}

// The main window's popup: the right press opens it and grabs; its release where it opened
// leaves it open, then a left click on an item chooses.
TEST_F(ClickMenu, APopupClickedOpenStaysUntilAnItemIsClicked) {
    static XMenu *popup = Menu({"Cut", "Copy", "Paste"});
    At(300, 300);
    PressButton(3);
    PopUpMenu(300, 300, popup);
    XGrabPointer(dpy, popup->window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
                 None, None, CurrentTime);
    SettleWidgets();
    ReleaseButton(3);
    SettleWidgets();
    EXPECT_TRUE(Viewable(popup->window));
    At(Row(popup, 2).x, Row(popup, 2).y);
    EXPECT_EQ(popup->selected, 2);
    Click(1);
    SettleWidgets();
    EXPECT_EQ(calls, std::vector<std::string>{"Paste"});
    EXPECT_FALSE(Viewable(popup->window));
    EXPECT_TRUE(InputFree());
}

TEST_F(ClickMenu, APulldownButtonClickedOpenStaysUntilAnItemIsClicked) {
    static XMenu *choices = Menu({"Default", "Emacs.Application", "XTerm.XTerm"});
    XButton *b = MakeButtonSized(nullptr, top, "Default", nullptr, 20, 200, 160);
    b->menu = choices;
    choices->pulldown = b;
    SetHandler(b->wobj, Expose, DrawPulldownButton);
    SetHandler(b->wobj, ButtonPress, PulldownButtonPress);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(b->window); }));
    InputPoint o = RootOf(b->window, 30, 10);
    ClickAt(o.x, o.y);
    EXPECT_TRUE(Viewable(choices->window));
    Key(XK_Escape);
    EXPECT_FALSE(Viewable(choices->window));
    EXPECT_TRUE(InputFree());
    ClickAt(o.x, o.y);
    EXPECT_TRUE(Viewable(choices->window));
    EXPECT_TRUE(calls.empty());
    ClickAt(Row(choices, 2).x, Row(choices, 2).y);
    EXPECT_EQ(calls, std::vector<std::string>{"XTerm.XTerm"});
    EXPECT_FALSE(Viewable(choices->window));
    EXPECT_TRUE(InputFree());
}

}  // namespace
