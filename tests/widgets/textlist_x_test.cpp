// The text list on a private server: which string a click selects (a table of rows, including
// the strip below the last full row), the selection bar read back as inverted pixels, and
// scrolling through its scrollbar's callback.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/scrollbar.h"
#include "widgets/textlist.h"

namespace {

constexpr int kLeft = 100, kTop = 100, kListX = 10, kListY = 10, kListW = 150, kListH = 84;
constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000;

std::vector<std::string> selections;
void RecordSelect(void *, XChar *s) { selections.push_back(s); }

XChar *names[] = {(XChar *)"s0",  (XChar *)"s1",  (XChar *)"s2",  (XChar *)"s3",  (XChar *)"s4",
                  (XChar *)"s5",  (XChar *)"s6",  (XChar *)"s7",  (XChar *)"s8",  (XChar *)"s9",
                  (XChar *)"s10", (XChar *)"s11", (XChar *)"s12", (XChar *)"s13", (XChar *)"s14",
                  (XChar *)"s15", (XChar *)"s16", (XChar *)"s17", (XChar *)"s18", (XChar *)"s19"};

class TextListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        top = MakeOverrideTestWindow(kLeft, kTop, 200, 120);
        tl = MakeTextList(top, kListX, kListY, kListW, kListH, txtFontinfo);
        sb = MakeScrollbar(top, kListX + kListW, kListY, kListH);
        AttachScrollbar(tl, sb);
        tl->select = RecordSelect;
        XMapWindow(dpy, tl->window);
        XMapWindow(dpy, sb->window);
        XMapWindow(dpy, top);
        ASSERT_TRUE(PumpUntil([] { return Viewable(tl->window); }));
    }
    void SetUp() override { Show(0, 20, -1); }
    static void Show(int topIndex, int n, int selected) {
        tl->selected = selected;
        sb->pos = 0;
        SetListItems(tl, names, n);
        tl->top = topIndex;
        DrawTextList(tl, nullptr);
        PumpWidgets();
        selections.clear();
    }
    static void ClickAt(int y) {
        ASSERT_TRUE(MovePointer(kLeft + kListX + 100, kTop + kListY + y));
        ASSERT_TRUE(Click(1));  // synchronised: after XSync the press is in our queue
        PumpWidgets();
    }
    // The bar's pixels are inverted; its right end holds no text, so it reads black on white.
    static uint32_t BarPixel(int row) { return PixelAt(dpy, tl->window, kListW - 8, row * tl->itemheight + 10); }
    static Window top;
    static XTextList *tl;
    static XScrollbar *sb;
};
Window TextListTest::top = 0;
XTextList *TextListTest::tl = nullptr;
XScrollbar *TextListTest::sb = nullptr;

TEST_F(TextListTest, RowsFitTheFont) {
    ASSERT_EQ(tl->itemheight, txtFontinfo->max_bounds.ascent + txtFontinfo->max_bounds.descent);
    EXPECT_EQ(tl->visible, (kListH - 8) / tl->itemheight);
}

TEST_F(TextListTest, ClicksSelectByRow) {
    const int ih = tl->itemheight, vis = tl->visible;
    struct Row {
        const char *what;
        int top, n, selected, y, want;  // want -1: nothing selected, select not called
    } rows[] = {
        {"above the first row", 0, 20, -1, 2, 0},
        {"first pixel of row 0", 0, 20, -1, 4, 0},
        {"last pixel of row 0", 0, 20, -1, 3 + ih, 0},
        {"first pixel of row 1", 0, 20, -1, 4 + ih, 1},
        {"row 2 of a scrolled list", 7, 20, -1, 4 + 2 * ih + 1, 9},
        {"the strip below the last full row", 0, 20, -1, 4 + vis * ih + 1, vis},
        {"the strip with no string there", 0, vis, -1, 4 + vis * ih + 1, -1},
        {"a row past the last string", 0, 2, -1, 4 + 3 * ih, -1},
        {"the selected row again", 0, 20, 1, 4 + ih + 1, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Show(r.top, r.n, r.selected);
        ClickAt(r.y);
        if (r.want < 0) {
            EXPECT_TRUE(selections.empty());
            EXPECT_EQ(tl->selected, r.selected);
        } else {
            ASSERT_EQ(selections.size(), 1u);
            EXPECT_EQ(selections[0], names[r.want]);
            EXPECT_EQ(tl->selected, r.want);
        }
    }
}

TEST_F(TextListTest, SelectionBarMovesWithTheSelection) {
    ClickAt(4 + tl->itemheight + 1);
    EXPECT_EQ(BarPixel(1), kBlack);
    EXPECT_EQ(BarPixel(0), kWhite);
    EXPECT_PIXEL(dpy, tl->window, 3, tl->itemheight + 10, kWhite);  // the bar starts at x 4
    ClickAt(4 + 3 * tl->itemheight + 1);
    EXPECT_EQ(BarPixel(1), kWhite) << "the old bar is removed";
    EXPECT_EQ(BarPixel(3), kBlack);
    DrawTextList(tl, nullptr);  // an exposure paints the same
    PumpWidgets();
    EXPECT_EQ(BarPixel(1), kWhite);
    EXPECT_EQ(BarPixel(3), kBlack);
}

TEST_F(TextListTest, BarInTheStripIsRemovedByTheNextSelection) {
    int vis = tl->visible;
    ClickAt(4 + vis * tl->itemheight + 1);
    ASSERT_EQ(tl->selected, vis);
    EXPECT_EQ(BarPixel(vis), kBlack);
    ClickAt(5);
    EXPECT_EQ(BarPixel(vis), kWhite);
    EXPECT_EQ(BarPixel(0), kBlack);
}

TEST_F(TextListTest, FewerStringsKeepTheSelectionButDrawItOnlyWhileItExists) {
    Show(0, 20, 3);
    EXPECT_EQ(BarPixel(3), kBlack);
    SetListItems(tl, names, 3);
    EXPECT_EQ(tl->selected, 3);
    PumpWidgets();
    EXPECT_EQ(BarPixel(3), kWhite);
    ClickAt(4 + tl->itemheight + 1);
    EXPECT_EQ(BarPixel(1), kBlack);
    EXPECT_EQ(BarPixel(3), kWhite) << "a stale selection leaves no bar behind";
    SetListCount(tl, 20);
    PumpWidgets();
    EXPECT_EQ(BarPixel(1), kBlack);
}

TEST_F(TextListTest, ScrollPositionPicksTheFirstRow) {
    int ih = tl->itemheight;
    ListScrollUp(tl, 100);
    EXPECT_EQ(tl->top, 100 / ih);
    ListScrollUp(tl, 21 * ih);  // beyond the last string: ignored
    EXPECT_EQ(tl->top, 100 / ih);
    sb->pos = 1000;  // the scrollbar clamps to its end and reports the last page
    UpdateScrollbar(sb);
    EXPECT_EQ(tl->top, int(sb->pos * (20.0 * ih / (kListH - 26))) / ih);
    EXPECT_GT(tl->top, 10);
}

}  // namespace
