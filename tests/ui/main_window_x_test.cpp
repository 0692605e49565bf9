// The main window on a real server: its layout read back from the server, the icon grid's pixels
// (icons, names, the selection), scrolling by whole rows, the pointer buttons (selection and
// double click by a table of presses, the popup menu by real input) and the window manager's close.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "exec/execute.h"
#include "support/wm.h"
#include "tests/ui/main_fixture.h"
#include "ui/action/action_editor.h"
#include "ui/main/clipboard.h"
#include "widgets/logo.h"
#include "widgets/menu.h"
#include "widgets/scrollbar.h"

namespace {

using namespace mainfix;

struct Geometry {
    int x, y, w, h;
};

Geometry GeometryOf(Window w) {
    Window r;
    int x, y;
    unsigned width, height, bw, depth;
    XGetGeometry(dpy, w, &r, &x, &y, &width, &height, &bw, &depth);
    return {x, y, int(width), int(height)};
}

class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartMainWindow(19);
        char arg0[] = "quorvat";
        char *argv[] = {arg0, nullptr};
        CreateActionEditor(1, argv);
    }
    void SetUp() override { Show(DefaultPlugin); }
    void TearDown() override {
        ReleaseButton(1);
        ReleaseButton(3);
        if (act) XUnmapWindow(dpy, act->window);
        editingPlugin = 0;
        XUnmapWindow(dpy, app->popup->window);
        XUngrabPointer(dpy, CurrentTime);
        MovePointer(1000, 760);
        PumpWidgets();
    }
    // Makes p current from the top, as a fresh switch does, and waits for the repaint.
    static void Show(QuorvatPlugin *p) {
        app->plugin = nullptr;
        app->sbar->pos = 0;
        SetRegistry({DefaultPlugin, p});
        UpdateQuorvatApp(app, p->classname, nullptr);
        DrawQuorvatApp(app);
        PumpWidgets();
    }
    static int Pitch() { return QuorvatAppRowPitch(app); }
};

TEST_F(MainWindow, LayoutFollowsTheFontAndTheLogo) {
    const int mb = app->mbar->height, logoh = logoImage->height, pitch = 2 * txtCharht + 40;
    ASSERT_EQ(Pitch(), pitch);
    EXPECT_EQ(app->width, 468);
    EXPECT_EQ(app->height, 3 * pitch + 36 + logoh + 4 + mb);
    Geometry win = GeometryOf(app->window);
    EXPECT_EQ(win.w, app->width);
    EXPECT_EQ(win.h, app->height);
    const int y0 = 4 + mb + logoh + 2;
    EXPECT_EQ(app->icony, y0 + 26);
    EXPECT_EQ(app->iconx, 8);
    struct Part {
        const char *name;
        Window w;
        Geometry want;
    } parts[] = {
        {"menu bar", app->mbar->window, {0, 0, 468, mb}},
        {"logo", app->logo->window, {4, mb, 460, logoh + 4}},
        {"name pulldown", app->txt->window, {4, y0, 460, 24}},
        {"scrollbar", app->sbar->window, {468 - 15 - 4, app->icony, 15, app->height - 4 - app->icony}},
    };
    for (const Part &p : parts) {
        Geometry g = GeometryOf(p.w);
        EXPECT_TRUE(g.x == p.want.x && g.y == p.want.y && g.w == p.want.w && g.h == p.want.h)
            << p.name << " at " << g.x << "," << g.y << " " << g.w << "x" << g.h;
        EXPECT_TRUE(Viewable(p.w)) << p.name;
    }
    EXPECT_STREQ(app->txt->label, "Default");
    EXPECT_PIXEL(dpy, app->window, 4, app->icony + 10, Rgb(dgrey));  // the panel's sunken bevel
    EXPECT_PIXEL(dpy, app->window, 6, app->height - 8, kWhite);
    XClassHint hint;
    ASSERT_TRUE(XGetClassHint(dpy, app->window, &hint));
    EXPECT_STREQ(hint.res_class, "Quorvat");
    EXPECT_STREQ(hint.res_name, "Application");
    XFree(hint.res_name);
    XFree(hint.res_class);
    XSizeHints size;
    long supplied;
    ASSERT_TRUE(XGetWMNormalHints(dpy, app->window, &size, &supplied));
    EXPECT_TRUE(size.min_width == 468 && size.max_width == 468 && size.min_height == app->height &&
                size.max_height == app->height);
}

TEST_F(MainWindow, GridShowsEighteenOfNineteenInRowsAndScrollsByWholeRows) {
    for (int n = 0; n < 18; ++n) EXPECT_EQ(ActionInCell(n), n) << "cell " << n;
    int x, y;
    QuorvatAppCellOrigin(app, 7, &x, &y);
    EXPECT_EQ(x, 8 + 72);
    EXPECT_EQ(y, app->icony + 8 + Pitch());
    // A click in the trough below the thumb moves it a page, which the short range clamps to the
    // end: one row further down.
    InputPoint bar = RootOf(app->sbar->window, 7, app->sbar->height - 20);
    ASSERT_TRUE(MovePointer(bar.x, bar.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(PumpUntil([] { return app->icontop == 6; })) << "icontop " << app->icontop;
    for (int n = 0; n < 13; ++n) EXPECT_EQ(ActionInCell(n), n + 6) << "cell " << n;
    EXPECT_EQ(ActionInCell(13), -1) << "nothing past the last action";

    // A plugin whose actions fit is shown from its first action whatever the scroll was.
    QuorvatPlugin *small = TestPlugin("Small.small", 5);
    SetRegistry({DefaultPlugin, small});
    UpdateQuorvatApp(app, "Small.small", nullptr);
    DrawQuorvatApp(app);
    EXPECT_EQ(app->icontop, 0);
    EXPECT_EQ(ActionInCell(0), 0);
    EXPECT_EQ(ActionInCell(5), -1);
}

TEST_F(MainWindow, NamesAreCentredAndLongOnesSplitInTwoLines) {
    QuorvatPlugin *p = TestPlugin("Names.names", 3);
    FieldCopy(p->actions[0]->name, "ab");
    FieldCopy(p->actions[1]->name, "Open New Window");
    FieldCopy(p->actions[2]->name, "abcdefghijkl");
    Show(p);
    struct Case {
        int cell;
        const char *line1, *line2;
    } cases[] = {{0, "ab", ""}, {1, "Open", " New Window"}, {2, "abcdef", "ghijkl"}};
    for (const Case &c : cases) {
        int x, y;
        QuorvatAppCellOrigin(app, c.cell, &x, &y);
        // The letters above each baseline, without the descenders that reach into the next line.
        const int asc = txtFontinfo->max_bounds.ascent, base1 = y + txtCharht + app->iconheight;
        for (auto [text, base] : {std::pair{c.line1, base1}, std::pair{c.line2, base1 + txtCharht}}) {
            Ink ink = InkIn(app->window, x - 4, base - asc, 72, asc + 1, kBlack);
            if (!*text) {
                EXPECT_EQ(ink.count, 0) << c.line1 << ": no second line";
                continue;
            }
            // Blanks have no ink: measure what a line's visible letters span.
            std::string s = text;
            size_t lead = s.find_first_not_of(' ');
            int w = XTextWidth(txtFontinfo, text, int(s.size()));
            int from = x + 32 - w / 2 + XTextWidth(txtFontinfo, text, int(lead));
            EXPECT_GT(ink.count, 0) << text;
            EXPECT_NEAR(ink.left, from, 3) << text;
            EXPECT_NEAR(ink.right, x + 32 - w / 2 + w - 1, 3) << text;
        }
    }
}

// Presses straight to the handler, with the time stamps that decide double clicks.
// | press               | time   | selected | highlighted cell | editor opens on |
TEST_F(MainWindow, PressesSelectDeselectAndDoubleClickOpensTheEditor) {
    struct Row {
        unsigned button;
        int cell;  // visible cell pressed; -1: the margin left of the grid
        Time time;
        int selected, lit, edits;
    } rows[] = {
        {1, 2, 100000, 2, 2, -1},   // select
        {1, 2, 100600, -1, -1, -1}, // 600 ms later: a single click on the selection clears it
        {1, 2, 101200, 2, 2, -1},
        {1, 4, 101300, 4, 4, 4},    // 100 ms: a double click, on another cell, selects and opens
        {1, 4, 101799, 4, 4, 4},    // 499 ms: a double click on the selection keeps and opens it
        {1, 4, 102300, -1, -1, -1}, // 501 ms: single again
        {3, 0, 103000, 0, 0, -1},   // the right button selects the cell under it, then pops up
        {1, 1, 103400, 1, 1, 1},    // right then left within 500 ms: a double click
        {3, -1, 104000, 1, 1, -1},  // a right press outside every cell leaves the selection
        {1, -1, 104600, 1, 1, -1},  // the margin left of the grid holds no cell
        {2, 3, 105500, 1, 1, -1},   // the middle button does nothing
        {3, 1, 106100, 1, 1, -1},   // a right press on the selected cell keeps it
    };
    int x0, y0;
    for (const Row &r : rows) {
        act->edit = nullptr;
        editingPlugin = 0;
        XEvent e{};
        e.xbutton.type = ButtonPress;
        e.xbutton.window = app->window;
        e.xbutton.button = r.button;
        e.xbutton.time = r.time;
        QuorvatAppCellOrigin(app, r.cell < 0 ? 0 : r.cell, &x0, &y0);
        e.xbutton.x = r.cell < 0 ? 3 : x0 + 30;
        e.xbutton.y = y0 + 10;
        InputPoint at = RootOf(app->window, e.xbutton.x, e.xbutton.y);
        e.xbutton.x_root = at.x, e.xbutton.y_root = at.y;
        QuorvatAppButtonPress(app, &e);
        if (r.button == 3) {
            EXPECT_TRUE(PumpUntil([] { return Viewable(app->popup->window); })) << "popup at " << r.time;
            XUnmapWindow(dpy, app->popup->window);
            XUngrabPointer(dpy, CurrentTime);
        }
        PumpWidgets();
        EXPECT_EQ(app->selected, r.selected) << "at " << r.time;
        for (int n = 0; n < 6; ++n) {
            QuorvatAppCellOrigin(app, n, &x0, &y0);
            EXPECT_PIXEL(dpy, app->window, x0 + 1, y0 - 1, n == r.lit ? kBlack : kWhite) << "cell " << n << " at " << r.time;
        }
        QuorvatAction *want = r.edits >= 0 ? DefaultPlugin->actions[r.edits] : nullptr;
        EXPECT_EQ(act->edit, want) << "at " << r.time;
        EXPECT_EQ(editingPlugin, want ? 1 : 0) << "at " << r.time;
    }
}

TEST_F(MainWindow, APressPastTheLastActionOrBelowTheGridDoesNothing) {
    QuorvatPlugin *p = TestPlugin("Fifteen.fifteen", 15);
    Show(p);
    int x, y;
    QuorvatAppCellOrigin(app, 15, &x, &y);  // fourth column of the last row
    InputPoint at = RootOf(app->window, x + 30, y + 10);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    ASSERT_TRUE(Click(1));
    QuorvatAppCellOrigin(app, 14, &x, &y);
    at = RootOf(app->window, x + 30, app->height - 6);  // the panel's last pixels, under row 3
    ASSERT_TRUE(MovePointer(at.x, at.y));
    ASSERT_TRUE(Click(1));
    PumpWidgets();
    EXPECT_EQ(app->selected, -1);
    QuorvatAppCellOrigin(app, 14, &x, &y);
    at = RootOf(app->window, x + 30, y + 10);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(PumpUntil([] { return app->selected == 14; }));
}

TEST_F(MainWindow, RealDoubleClickOpensTheEditorAndTheRightButtonMenuCopies) {
    int x, y;
    QuorvatAppCellOrigin(app, 3, &x, &y);
    InputPoint at = RootOf(app->window, x + 30, y + 10);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(PumpUntil([] { return act->edit == DefaultPlugin->actions[3]; }));
    EXPECT_TRUE(PumpUntil([] { return Viewable(act->window); })) << "the action editor is shown";
    EXPECT_EQ(editingPlugin, 1);
    XUnmapWindow(dpy, act->window);
    XSync(dpy, False);
    editingPlugin = 0;

    // Right press: the menu opens at the pointer and follows it; releasing on "Copy" copies.
    ASSERT_TRUE(PressButton(3));
    ASSERT_TRUE(PumpUntil([] { return Viewable(app->popup->window); }));
    EXPECT_EQ(app->popup->x, at.x);
    EXPECT_EQ(app->popup->y, at.y);
    ASSERT_EQ(app->popup->nitems, 8);
    const char *labels[] = {"Cut", "Copy", "Paste", "Delete", "Edit", "Export", "New", "Edit Symbol"};
    for (int k = 0; k < 8; ++k) EXPECT_STREQ(app->popup->items[k]->label, labels[k]);
    int ih = app->popup->itemheight;
    ASSERT_TRUE(MovePointer(at.x + 10, at.y + ih + ih / 2 + 4));
    ASSERT_TRUE(PumpUntil([] { return app->popup->selected == 1; }));
    ASSERT_TRUE(ReleaseButton(3));
    EXPECT_TRUE(PumpUntil([] { return !Viewable(app->popup->window); }));
    EXPECT_EQ(app->validcut, 1);
    EXPECT_STREQ(app->cut.name, "a3");
    EXPECT_EQ(app->selected, 3) << "a right press on the selected cell keeps it";
}

// The popup acts on the cell that was right-clicked, not on an earlier selection.
TEST_F(MainWindow, DeleteFromThePopupRemovesTheRightClickedAction) {
    QuorvatPlugin *p = TestPlugin("Nine.nine", 9);
    Show(p);
    int x, y;
    QuorvatAppCellOrigin(app, 0, &x, &y);
    InputPoint first = RootOf(app->window, x + 30, y + 10);
    ASSERT_TRUE(MovePointer(first.x, first.y));
    PumpWidgets();
    AppLastClick -= 1000;  // no double click with a press of an earlier test
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(PumpUntil([] { return app->selected == 0; }));
    QuorvatAppCellOrigin(app, 8, &x, &y);
    InputPoint at = RootOf(app->window, x + 30, y + 10);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    PumpWidgets();
    AppLastClick -= 1000;  // no double click with the left press before
    ASSERT_TRUE(PressButton(3));
    ASSERT_TRUE(PumpUntil([] { return Viewable(app->popup->window); }));
    EXPECT_EQ(app->selected, 8);
    int ih = app->popup->itemheight;
    ASSERT_TRUE(MovePointer(app->popup->x + 10, app->popup->y + 3 * ih + ih / 2 + 2));  // "Delete"
    ASSERT_TRUE(PumpUntil([] { return app->popup->selected == 3; }));
    ASSERT_TRUE(ReleaseButton(3));
    ASSERT_TRUE(PumpUntil([p] { return p->nactions == 8; }));
    EXPECT_STREQ(p->actions[0]->name, "a0");
    EXPECT_STREQ(p->actions[7]->name, "a7");
}

TEST_F(MainWindow, TheWindowManagersCloseHidesTheWindowAndShowQuorvatRaisesIt) {
    Display *wm = OpenTestDisplay();
    SendDeleteWindow(wm, app->window);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(app->window); }));
    EXPECT_EQ(QuorvatAppWindow, app->window) << "system:showquorvat raises this window";
    XCloseDisplay(wm);
    XMapRaised(dpy, app->window);
    EXPECT_TRUE(PumpUntil([] { return Viewable(app->window); }));
}

// With the hints on, the panel says how to start (in the free last row) until a stroke is
// recognised, and an empty plugin says how to add an action; with them off the panel is as ever.
TEST_F(MainWindow, TheGuideSaysHowToStartAndWhatAnEmptyPluginNeeds) {
    uint32_t hint = Rgb(dgrey);
    int top = app->icony + 2, bottom = app->height - app->border - 2, w = app->width - 2 * app->border - 20;
    int lastRow = app->icony + 8 + 2 * Pitch();
    auto inkMiddle = [&] { return InkIn(app->window, app->border + 2, lastRow - Pitch(), w, Pitch(), hint); };
    auto inkLastRow = [&] { return InkIn(app->window, app->border + 2, lastRow, w, bottom - lastRow, hint); };
    QuorvatPlugin *empty = TestPlugin("Empty.app", 0), *three = TestPlugin("Three.app", 3);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "hints on" : "hints off");
        SetBehaviour(user, BehaveGuide, on);
        Show(empty);
        EXPECT_EQ(inkMiddle().count > 0, on) << "No actions yet";
        EXPECT_EQ(inkLastRow().count > 0, on) << "Hold the right button and draw";
        Show(three);
        EXPECT_EQ(inkMiddle().count, 0);
        Ink right = inkLastRow();
        EXPECT_EQ(right.count > 0, on);
        if (!on) continue;
        user->button = Button2;
        DrawQuorvatApp(app);
        Ink middle = inkLastRow();
        EXPECT_LT(middle.left, right.left) << "\"the middle button\" is the longer line";
        user->button = Button3;
        Show(TestPlugin("Full.app", 13));
        EXPECT_EQ(InkIn(app->window, app->border + 2, top, w, bottom - top, hint).count, 0)
            << "no hint over a third row of actions";
        Show(three);
        QuorvatAppStrokeRecognised();
        PumpWidgets();
        EXPECT_EQ(inkLastRow().count, 0) << "gone after the first recognised stroke";
    }
    SetBehaviour(user, BehaveGuide, false);
}

// The same bitmap for up and down (a vertical line): the start dot and the arrowhead drawn over
// it tell the two apart, the head at the top for up and at the bottom for down.
TEST_F(MainWindow, TheIconsOfUpAndDownDifferByTheirStartDotAndArrowhead) {
    QuorvatPlugin *p = TestPlugin("Ways.ways", 0);
    for (auto [name, y1, y2] : {std::tuple{"up", 264, 16}, std::tuple{"down", 16, 264}}) {
        auto *a = new QuorvatAction{};
        a->sym.npoints = 2;
        a->sym.x[1] = a->sym.x[2] = 136;
        a->sym.y[1] = uint16_t(y1);
        a->sym.y[2] = uint16_t(y2);
        VectorToBitmap(&a->sym);
        FieldCopy(a->name, name);
        p->actions[p->nactions++] = a;
    }
    ASSERT_EQ(std::memcmp(p->actions[0]->sym.icon, p->actions[1]->sym.icon, sizeof p->actions[0]->sym.icon), 0);
    Show(p);
    int ux, uy, dx, dy;
    QuorvatAppCellOrigin(app, 0, &ux, &uy);
    QuorvatAppCellOrigin(app, 1, &dx, &dy);
    // The line runs down column 15 of the icon; its head is wider than the line, its dot too.
    auto wide = [](int x, int y, int row) { return InkIn(app->window, x + 16 + 11, y + row, 9, 1, Rgb(blue)).count; };
    EXPECT_GE(wide(ux, uy, 4), 3) << "up: the arrowhead at the top";
    EXPECT_GE(wide(ux, uy, 30), 3) << "up: the start dot at the bottom";
    EXPECT_GE(wide(dx, dy, 0), 3) << "down: the start dot at the top";
    EXPECT_GE(wide(dx, dy, 27), 3) << "down: the arrowhead at the bottom";
    int differ = 0;
    for (int row = 0; row < 32; ++row) differ += wide(ux, uy, row) != wide(dx, dy, row);
    EXPECT_GT(differ, 4) << "the two cells look different";
    DumpWindowPng(dpy, app->window, "up-and-down");
}

}  // namespace
