// The symbol chooser on a private server: its size and scroll range, the grid of icons from the
// library, scrolling by whole rows, selection and double click through XTest as a table of
// presses, the OK action, name splitting and the check of a choice against the library.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "ui/symbol/symbol_display.h"
#include "widgets/dialog.h"
#include "widgets/icon.h"
#include "widgets/scrollbar.h"
#include "../widgets/widget_events.h"

namespace {

constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000;

int CellH() { return 40 + 2 * txtCharht; }
int CellX(int k) { return 8 + 72 * k; }
int CellY(int r) { return 8 + CellH() * r; }

std::vector<XDialog *> okCalls;
void RecordOK(void *dlog) { okCalls.push_back(static_cast<XDialog *>(dlog)); }

// A library of n symbols named s0, s1, ...; symbol i has icon pixel (i mod 32, 0) set.
void MakeLibrary(int n, const char *first_name = nullptr) {
    allSymbols = new QuorvatSymbolList{};
    for (int i = n - 1; i >= 0; --i) {
        auto *sym = new QuorvatSymbol{};
        std::string name = i == 0 && first_name ? first_name : "s" + std::to_string(i);
        snprintf(sym->name, sizeof sym->name, "%s", name.c_str());
        iconSet(sym, i % 32, 0);
        allSymbols = new QuorvatSymbolList{nullptr, sym, allSymbols};
    }
}

class SymbolDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        MakeLibrary(0);
        MakeSymbolSelectDialog();
        d = static_cast<SymbolDisplay *>(symselect->arg);
    }
    void SetUp() override {
        okCalls.clear();
        symselect->yes->action = RecordOK;
        d->selected = -1;
        d->top = 0;
        d->sbar->pos = 0;
        MakeLibrary(17);
        Show();
    }
    void TearDown() override { XUnmapWindow(dpy, symselect->window); PumpWidgets(); }
    static void Show() {
        PopUpDialog(symselect, "Select Symbol", 400, 360);
        ASSERT_TRUE(PumpUntil([] { return Viewable(d->window); }));
        DrawSymbolDisplay(d, nullptr);
        PumpWidgets();
    }
    static bool PressAt(int x, int y, unsigned button = Button1) { return ClickWidget(d->window, x, y, button); }
    static bool PressCell(int i, unsigned button = Button1) {
        return PressAt(CellX(i % 4) + 30, CellY(i / 4) + 10, button);
    }
    // The highlight inverts the cell's white strip above the icon to black.
    static bool Highlighted(int i) {
        return PixelAt(dpy, d->window, CellX(i % 4) + 1, CellY(i / 4) - 1) == kBlack;
    }
    static SymbolDisplay *d;
};
SymbolDisplay *SymbolDisplayTest::d = nullptr;

TEST_F(SymbolDisplayTest, SizeAndTheDialogAroundIt) {
    EXPECT_EQ(d->width, 311);
    EXPECT_EQ(d->height, 4 * CellH() + 8);
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, d->sbar->window, &wa);
    EXPECT_EQ(wa.x, 292);
    EXPECT_EQ(wa.y, 4);
    EXPECT_EQ(wa.height, d->height - 8);
    EXPECT_EQ(symselect->width, d->width + 8);
    EXPECT_EQ(symselect->show, d->window);
    EXPECT_PIXEL(dpy, d->window, 1, 1, RgbOf(lgrey));
    EXPECT_PIXEL(dpy, d->window, 150, d->height - 10, kWhite);
}

TEST_F(SymbolDisplayTest, EmptyLibraryShowsOnlyTheWhiteAreaAndIgnoresPresses) {
    MakeLibrary(0);
    DrawSymbolDisplay(d, nullptr);
    PumpWidgets();
    EXPECT_EQ(d->count, 0);
    EXPECT_EQ(d->sbar->range, 0);
    EXPECT_PIXEL(dpy, d->window, CellX(0) + 16, CellY(0), kWhite);
    PressCell(0);
    EXPECT_EQ(d->selected, -1);
    EXPECT_TRUE(okCalls.empty());
}

TEST_F(SymbolDisplayTest, SeventeenSymbolsScrollByWholeRows) {
    const uint32_t kBlue = RgbOf(blue);
    EXPECT_EQ(d->count, 17);
    EXPECT_EQ(d->sbar->range, 5 * CellH());
    EXPECT_PIXEL(dpy, d->window, CellX(1) + 16 + 1, CellY(0), kBlue);   // symbol 1: pixel (1, 0)
    EXPECT_PIXEL(dpy, d->window, CellX(1) + 16, CellY(0), kWhite);
    // The thumb moved to one and a half rows of content: the display shows whole rows only.
    XScrollbar *sb = d->sbar;
    double share = double(sb->height - 26) / double(sb->range);
    sb->pos = int(1.5 * CellH() * share + 0.5);
    UpdateScrollbar(sb);
    PumpWidgets();
    EXPECT_EQ(d->top, 4);
    EXPECT_PIXEL(dpy, d->window, CellX(0) + 16 + 4, CellY(0), kBlue);   // symbol 4 comes first
    EXPECT_PIXEL(dpy, d->window, CellX(0) + 16 + 16, CellY(3), kBlue);  // symbol 16, last row
    EXPECT_PIXEL(dpy, d->window, CellX(1) + 16 + 17, CellY(3), kWhite); // nothing after it
    PressCell(13);                                                      // page index 13: symbol 17
    EXPECT_EQ(d->selected, -1) << "a press past the last symbol is ignored";
    PressCell(12);
    EXPECT_EQ(d->selected, 16);
}

TEST_F(SymbolDisplayTest, ALibraryBeyondFiveHundredTwelveShowsItsFirstSymbols) {
    MakeLibrary(600);
    DrawSymbolDisplay(d, nullptr);
    PumpWidgets();
    EXPECT_EQ(d->count, kMaxDisplaySymbols);
    EXPECT_EQ(d->sbar->range, kMaxDisplaySymbols / 4 * CellH());
    EXPECT_STREQ(d->syms[kMaxDisplaySymbols - 1]->name, "s511");
}

// Presses in order; "slow" moves the last press time back so the press is no double click.
struct PressRow {
    int cell;          // -1: the strip right of the scrollbar; -2, -3: the margin left of and
                       // above the first cell
    unsigned button;
    bool slow;
    int selected;      // afterwards
    int ok_calls;      // in total
};

const PressRow kPressRows[] = {
    // cell btn slow  selected ok
    {2,    1,  true,  2,       0},  // select
    {2,    1,  true,  -1,      0},  // the same again, later: deselect
    {5,    1,  true,  5,       0},
    {7,    1,  true,  7,       0},  // another symbol: the highlight moves
    {7,    3,  true,  7,       0},  // the right button never selects
    {7,    1,  false, 7,       1},  // but counts for the double click: chosen
    {1,    1,  true,  1,       1},
    {3,    1,  false, 3,       2},  // two symbols quickly: the second is chosen
    {-1,   1,  true,  3,       2},  // right of the scrollbar: ignored
    {-2,   1,  true,  0,       2},  // the margin left of the grid belongs to the first column
    {-3,   1,  true,  -1,      2},  // and the one above it to the first row: cell 0 again
    {3,    1,  true,  3,       2},
};

TEST_F(SymbolDisplayTest, PressesSelectAndDoubleClicksChoose) {
    int line = 0;
    for (const PressRow &r : kPressRows) {
        SCOPED_TRACE("row " + std::to_string(++line));
        if (r.slow) SymLastClick -= 1000;
        if (r.cell == -1) {
            PressAt(d->width - 2, 20, r.button);
        } else if (r.cell == -2) {
            PressAt(5, 20, r.button);
        } else if (r.cell == -3) {
            PressAt(30, 5, r.button);
        } else {
            PressCell(r.cell, r.button);
        }
        EXPECT_EQ(d->selected, r.selected);
        EXPECT_EQ(int(okCalls.size()), r.ok_calls);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(Highlighted(i), i == r.selected) << "cell " << i;
        if (!okCalls.empty()) {
            EXPECT_EQ(okCalls.back(), symselect);
        }
    }
    EXPECT_EQ(SymbolDisplayChoice(symselect), d->syms[3]);
}

TEST_F(SymbolDisplayTest, OkButtonRunsTheOwnersActionWithTheDialog) {
    SymLastClick -= 1000;
    PressCell(6);
    ASSERT_TRUE(ClickWidget(symselect->yes->window, 10, 10));
    ASSERT_TRUE(PumpUntil([] { return !okCalls.empty(); }));
    EXPECT_EQ(okCalls[0], symselect);
    EXPECT_EQ(SymbolDisplayChoice(symselect)->name, std::string("s6"));
}

TEST_F(SymbolDisplayTest, SelectionIsAPositionAndAChoiceMustStillBeInTheLibrary) {
    SymLastClick -= 1000;
    PressCell(1);
    QuorvatSymbol *shown = SymbolDisplayChoice(symselect);
    ASSERT_NE(shown, nullptr);
    // The library changes while the chooser is open: the shown record is gone from it.
    allSymbols = allSymbols->next->next;
    EXPECT_EQ(SymbolDisplayChoice(symselect), nullptr);
    // A new symbol saved at the front: the redraw highlights what now stands at position 1.
    auto *fresh = new QuorvatSymbol{};
    snprintf(fresh->name, sizeof fresh->name, "new");
    allSymbols = new QuorvatSymbolList{nullptr, fresh, allSymbols};
    DrawSymbolDisplay(d, nullptr);
    PumpWidgets();
    EXPECT_TRUE(Highlighted(1));
    EXPECT_STREQ(SymbolDisplayChoice(symselect)->name, "s2");
}

// With the hints the chooser lists the library by name, ignoring case, and a new action starts
// from the symbol shown first; without them both keep the library's order (newest first).
TEST_F(SymbolDisplayTest, WithTheHintsTheChooserIsSortedByNameIgnoringCase) {
    QuorvatUserOptions opts{};
    QuorvatUserOptions *saved = user;
    user = &opts;
    const char *library[] = {"zed", "Apple", "mine", "banana", "apple"};
    allSymbols = new QuorvatSymbolList{};
    for (int i = 4; i >= 0; --i) {
        auto *sym = new QuorvatSymbol{};
        snprintf(sym->name, sizeof sym->name, "%s", library[i]);
        allSymbols = new QuorvatSymbolList{nullptr, sym, allSymbols};
    }
    struct Case { bool hints; std::vector<std::string> shown; } cases[] = {
        {false, {"zed", "Apple", "mine", "banana", "apple"}},
        {true, {"Apple", "apple", "banana", "mine", "zed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hints ? "hints on" : "hints off");
        SetBehaviour(&opts, BehaveGuide, c.hints);
        d->selected = -1;
        DrawSymbolDisplay(d, nullptr);
        PumpWidgets();
        std::vector<std::string> shown;
        for (int i = 0; i < d->count; ++i) shown.push_back(d->syms[i]->name);
        EXPECT_EQ(shown, c.shown);
        ASSERT_NE(FirstChooserSymbol(), nullptr);
        EXPECT_EQ(std::string(FirstChooserSymbol()->name), c.shown[0]);
        // A press still picks by position on the page as drawn.
        SymLastClick -= 1000;
        PressCell(2);
        ASSERT_NE(SymbolDisplayChoice(symselect), nullptr);
        EXPECT_EQ(std::string(SymbolDisplayChoice(symselect)->name), c.shown[2]);
        EXPECT_TRUE(Highlighted(2));
    }
    allSymbols = new QuorvatSymbolList{};
    EXPECT_EQ(FirstChooserSymbol(), nullptr);
    user = saved;
}

// Black text pixels in a row band of cell 0.
int TextPixels(int top, int height) {
    Window w = static_cast<SymbolDisplay *>(symselect->arg)->window;
    XImage *im = XGetImage(dpy, w, CellX(0) - 8, top, 88, unsigned(height), AllPlanes, ZPixmap);
    int n = 0;
    for (int y = 0; im && y < height; ++y)
        for (int x = 0; x < 88; ++x) n += XGetPixel(im, x, y) == black.pixel;
    if (im) XDestroyImage(im);
    return n;
}

TEST_F(SymbolDisplayTest, WideNamesTakeTwoLines) {
    int h = txtCharht;
    int line1 = CellY(0) + 33, line2 = CellY(0) + h + 33;
    struct Name { const char *text; bool two; } names[] = {
        {"ab", false},
        {"Open the Window", true},
        {"Zigzagzigzagzigzag", true},
    };
    for (const Name &n : names) {
        SCOPED_TRACE(n.text);
        MakeLibrary(1, n.text);
        DrawSymbolDisplay(d, nullptr);
        PumpWidgets();
        EXPECT_GT(TextPixels(line1, h), 0);
        EXPECT_EQ(TextPixels(line2, h) > 0, n.two);
    }
}

}  // namespace
