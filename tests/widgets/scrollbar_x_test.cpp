// The scrollbar on a private server: thumb size and position read back as pixels, and the
// press loop driven by real XTest presses, as a table of rows (arrows, trough, thumb, the
// initial delay, another button stepping once), with drags steered from the scroll callback.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/scrollbar.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLeft = 100, kTop = 100, kBarX = 10, kBarY = 10, kBarH = 100;
constexpr uint32_t kWhite = 0xffffff, kGrey = 0xa8a8a8, kLgrey = 0xc0c0c0, kDgrey = 0x707070;

struct Call {
    int ypos;
    Clock::time_point at;
};
std::vector<Call> calls;
std::function<void(int)> onCall;  // steers the pointer from inside the press loop

void RecordScroll(void *, int ypos) {
    calls.push_back({ypos, Clock::now()});
    if (onCall) onCall(int(calls.size()));
}

class ScrollbarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        top = MakeOverrideTestWindow(kLeft, kTop, 120, 140);
        sb = MakeScrollbar(top, kBarX, kBarY, kBarH);
        sb->scroll = RecordScroll;
        XMapWindow(dpy, sb->window);
        XMapWindow(dpy, top);
        ASSERT_TRUE(PumpUntil([] { return Viewable(sb->window); }));
    }
    void SetUp() override {
        onCall = nullptr;
        Reset(148, 0);
    }
    void TearDown() override {
        onCall = nullptr;
        ReleaseButton(1);
        ReleaseButton(2);
        PumpWidgets();
    }
    static void Reset(int range, int pos) {
        sb->range = range;
        sb->pos = pos;
        DrawScrollbar(sb, nullptr);
        PumpWidgets();
        calls.clear();
    }
    // Presses at y of the bar and hands the press to the bar, which runs its loop. With
    // releaseFirst the button is up again before the loop's first poll: a short click.
    static void PressAt(int y, unsigned button, bool releaseFirst, const std::vector<int> &dragTo = {}) {
        ASSERT_TRUE(MovePointer(kLeft + kBarX + 7, kTop + kBarY + y));
        ASSERT_TRUE(PressButton(button));
        if (!dragTo.empty()) {
            ASSERT_TRUE(MovePointer(kLeft + kBarX + 7, kTop + kBarY + dragTo[0]));
        }
        if (releaseFirst) {
            ASSERT_TRUE(ReleaseButton(button));
        }
        PumpWidgets();
        if (!releaseFirst) {
            ASSERT_TRUE(ReleaseButton(button));
        }
        PumpWidgets();
    }
    static Window top;
    static XScrollbar *sb;
};
Window ScrollbarTest::top = 0;
XScrollbar *ScrollbarTest::sb = nullptr;

TEST_F(ScrollbarTest, NewBarHasAQuarterPageAndASmallThumb) {
    Window w = sb->window;
    XScrollbar *fresh = MakeScrollbar(top, 40, 10, kBarH);
    fresh->scroll = RecordScroll;
    XMapWindow(dpy, fresh->window);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(fresh->window) && !calls.empty(); }));
    EXPECT_EQ(fresh->range, 400);
    EXPECT_EQ(fresh->page, 25);
    EXPECT_EQ(fresh->size, 13) << "74 x 74 / 400 = 13.69, truncated";
    EXPECT_EQ(calls.back().ypos, 0);
    EXPECT_PIXEL(dpy, fresh->window, 7, 20, kLgrey);
    EXPECT_PIXEL(dpy, fresh->window, 7, 26, kGrey);
    XDestroyWindow(dpy, fresh->window);
    ReleaseWindowObj(fresh->wobj);
    (void)w;
}

TEST_F(ScrollbarTest, ThumbSizeAndPositionAreDrawnAndReported) {
    Reset(148, 100);  // clamped to the end of the track
    DrawScrollbar(sb, nullptr);
    PumpWidgets();
    EXPECT_EQ(sb->size, 37);
    EXPECT_EQ(sb->pos, 37);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().ypos, 74);
    Window w = sb->window;
    EXPECT_PIXEL(dpy, w, 0, 0, kDgrey);    // sunken frame
    EXPECT_PIXEL(dpy, w, 7, 2, kWhite);    // tip of the up arrow
    EXPECT_PIXEL(dpy, w, 7, 97, kDgrey);   // tip of the down arrow
    EXPECT_PIXEL(dpy, w, 7, 49, kGrey);    // trough above the thumb
    EXPECT_PIXEL(dpy, w, 2, 50, kWhite);   // raised bevel of the thumb, rows 50 to 86
    EXPECT_PIXEL(dpy, w, 7, 68, kLgrey);
    EXPECT_PIXEL(dpy, w, 12, 86, kDgrey);
    EXPECT_PIXEL(dpy, w, 7, 87, kGrey);
}

TEST_F(ScrollbarTest, ShortContentFillsTheTrackAndPinsThePosition) {
    struct Row { int range, pos, size, ypos; } rows[] = {
        {50, 20, 74, 0}, {0, 5, 74, 0}, {148, -5, 37, 0}, {148, 20, 37, 40},
    };
    for (auto r : rows) {
        SCOPED_TRACE("range " + std::to_string(r.range) + " pos " + std::to_string(r.pos));
        Reset(r.range, r.pos);
        UpdateScrollbar(sb);
        EXPECT_EQ(sb->size, r.size);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].ypos, r.ypos);
    }
}

TEST_F(ScrollbarTest, RangeChangeKeepsThePositionClamped) {
    Reset(148, 30);
    UpdateScrollbarRange(sb, 740);  // thumb 7 pixels, the same pos is allowed
    EXPECT_EQ(sb->pos, 30);
    EXPECT_EQ(calls.back().ypos, 300);
    UpdateScrollbarRange(sb, 100);  // thumb 54 pixels, pos at most 20
    EXPECT_EQ(sb->pos, 20);
}

// A bar 100 high: track 74, range 148 gives thumb 37 and ratio 1/2, so ypos = 2 x pos; page 25.
TEST_F(ScrollbarTest, PressesFollowTheTable) {
    struct Row {
        const char *what;
        int pos, y;
        unsigned button;
        int wantPos;
        size_t wantCalls;
    } rows[] = {
        {"up arrow, y 11", 10, 11, 1, 9, 1},
        {"up arrow at the top", 0, 0, 1, 0, 1},
        {"trough above, y 12", 30, 12, 1, 5, 1},
        {"down arrow, y 89", 10, 89, 1, 11, 1},
        {"trough below, y 88", 0, 88, 1, 25, 1},
        {"trough below the thumb", 0, 51, 1, 25, 1},
        {"trough above the thumb", 30, 42, 1, 5, 1},
        {"trough below, clamped", 30, 88, 1, 37, 1},
        {"thumb, no movement", 10, 30, 1, 10, 0},
        {"middle button, up arrow", 10, 5, 2, 9, 1},
        {"middle button, trough", 0, 70, 2, 25, 1},
        {"middle button, thumb", 10, 30, 2, 10, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Reset(148, r.pos);
        // Button 1 is released before the loop's first poll; another button is held throughout,
        // so only the loop's test of the first button ends it.
        PressAt(r.y, r.button, r.button == 1);
        EXPECT_EQ(sb->pos, r.wantPos);
        ASSERT_EQ(calls.size(), r.wantCalls);
        if (r.wantCalls) {
            EXPECT_EQ(calls.back().ypos, 2 * r.wantPos);
        }
    }
}

TEST_F(ScrollbarTest, HeldArrowWaitsThenRepeats) {
    Reset(148, 0);
    onCall = [](int n) {
        if (n == 6) ReleaseButton(1);
    };
    PressAt(95, 1, false);
    ASSERT_EQ(calls.size(), 6u) << "one step at the press, then five repeats until the release";
    EXPECT_EQ(sb->pos, 6);
    auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(calls[1].at - calls[0].at);
    EXPECT_GE(delay.count(), 250) << "the repeat starts after 25 polls 10 ms apart";
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].ypos, 2 * int(i + 1));
}

// Drags start on the thumb at pos 10, pressed at y 30: miny 20, maxy 70. Each row moves the
// pointer once per callback and gives the position after each move.
TEST_F(ScrollbarTest, DragsFollowTheTable) {
    struct Row {
        const char *what;
        std::vector<int> moves, wantPos;
    } rows[] = {
        {"down and back", {40, 35, 30}, {20, 15, 10}},
        {"above miny snaps to 0", {45, 19, 25}, {25, 0, 6}},
        {"past maxy grows only by the distance past it", {75, 80, 72, 60}, {15, 25, 27, 15}},
        {"past the end is clamped", {70, 200}, {37, 37}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Reset(148, 10);
        const Row *row = &r;
        onCall = [row](int n) {
            if (size_t(n) < row->moves.size()) MovePointer(kLeft + kBarX + 7, kTop + kBarY + row->moves[size_t(n)]);
            else ReleaseButton(1);
        };
        PressAt(30, 1, false, r.moves);
        ASSERT_EQ(calls.size(), r.wantPos.size());
        for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].ypos, 2 * r.wantPos[i]) << "move " << i;
        onCall = nullptr;
    }
}

}  // namespace
