// The symbol canvas on a private server, driven through XTest: the vector state machine as a
// table of input rows (capture, snapping, closing, hover, dragging with the pointer grabbed and
// confined, cursor changes), the 63-point limit, incremental drawing against a full repaint, and
// pixel-by-pixel icon editing in bitmap mode.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/cursor.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"
#include "../widgets/widget_events.h"

namespace {

constexpr int kLeft = 100, kTop = 60;  // the test window; the canvas sits at (16, 100) in it
constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000;

enum Op { Move, Press, Release, Click };
enum Shape { AnyCursor, Cross, Pointer };

struct Row {
    Op op;
    int x, y;          // canvas coordinates; far outside the canvas for the confinement row
    unsigned button;
    SymEditState state;
    int npoints;
    int pt, px, py;    // point pt must stand at (px, py); pt 0 checks nothing
    int onpt;          // -1 checks nothing
    Shape cursor;
};

// One capture from a blank symbol to a dragged point, row by row.
const Row kCaptureRows[] = {
    // op     x     y    b  state        n  pt px   py   onpt cursor
    {Click,   96,   96,  1, SymCapture,  1, 1, 96,  96,  -1,  AnyCursor},  // first point, already on the grid
    {Move,    130,  140, 1, SymCapture,  1, 0, 0,   0,   -1,  AnyCursor},  // the rubber band adds nothing
    {Click,   140,  100, 1, SymCapture,  2, 2, 144, 104, -1,  AnyCursor},  // remainder 4 snaps up
    {Click,   148,  104, 1, SymCapture,  3, 3, 152, 104, -1,  AnyCursor},  // 4 right of the last: a new point
    {Click,   148,  100, 1, SymCapture,  4, 4, 152, 104, -1,  AnyCursor},  // 4 left and above: same position
    {Click,   155,  107, 1, SymComplete, 4, 4, 152, 104, -1,  Cross},      // within 3 of the last: complete
    {Move,    60,   200, 1, SymComplete, 4, 0, 0,   0,   0,   Cross},
    {Click,   60,   200, 1, SymComplete, 4, 0, 0,   0,   0,   Cross},      // a press off the points: nothing
    {Move,    150,  102, 1, SymComplete, 4, 0, 0,   0,   3,   Pointer},    // 3 and 4 coincide: the lower index
    {Move,    97,   95,  1, SymComplete, 4, 0, 0,   0,   3,   Pointer},    // the mark stays until off all points
    {Move,    60,   200, 1, SymComplete, 4, 0, 0,   0,   0,   Cross},
    {Move,    99,   99,  1, SymComplete, 4, 0, 0,   0,   1,   Pointer},
    {Press,   99,   99,  3, SymDragging, 4, 0, 0,   0,   1,   Pointer},    // any button starts a drag
    {Move,    201,  59,  3, SymDragging, 4, 1, 200, 56,  1,   Pointer},
    {Move,    -500, 900, 3, SymDragging, 4, 1, 16,  264, 1,   Pointer},    // confined to the canvas: the corner
    {Release, 0,    0,   3, SymComplete, 4, 1, 16,  264, 1,   Pointer},
    {Move,    600,  600, 1, SymComplete, 4, 0, 0,   0,   -1,  AnyCursor},  // ungrabbed: the pointer leaves freely
};

class SymbolCanvasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        top = MakeOverrideTestWindow(kLeft, kTop, 400, 400);
        ed = new SymbolEditor{};
        canvas = MakeSymWindow(top);
        canvas->sym = &ed->sym;
        canvas->owner = ed;
        ed->wsym = canvas;
        preview = MakeIconWindow(top, 312, 340, &ed->sym, nullptr);
        ed->icon = preview;
        XMapWindow(dpy, canvas->window);
        XMapWindow(dpy, preview->window);
        XMapRaised(dpy, top);
        ASSERT_TRUE(PumpUntil([] { return Viewable(canvas->window); }));
        cross = CursorOf(dpy, xCursor);
        pointer = CursorOf(dpy, ptCursor);
        ASSERT_FALSE(cross == pointer) << "the two canvas cursors must look different";
    }
    void SetUp() override {
        ed->sym = QuorvatSymbol{};
        ed->state = SymEmpty;
        canvas->onpt = 0;
        DrawSymWindow(canvas, nullptr);
        PumpWidgets();
    }
    static bool Do(Op op, int x, int y, unsigned b) {
        bool ok = true;
        if (op != Release) ok = MovePointer(kLeft + 16 + x, kTop + 100 + y);
        if (op == Press || op == Click) ok = ok && PressButton(b);
        if (op == Release || op == Click) ok = ok && ReleaseButton(b);
        PumpWidgets();
        return ok;
    }
    // The canvas as the server shows it, pixel by pixel.
    static std::vector<uint32_t> Picture() {
        std::vector<uint32_t> px;
        XImage *im = XGetImage(dpy, canvas->window, 0, 0, kCanvasSize, kCanvasSize, AllPlanes, ZPixmap);
        for (int y = 0; im && y < kCanvasSize; ++y)
            for (int x = 0; x < kCanvasSize; ++x) px.push_back(uint32_t(XGetPixel(im, x, y)));
        if (im) XDestroyImage(im);
        return px;
    }
    // What the canvas shows now must be what a full repaint of it draws.
    static void ExpectSameAsRepaint(const char *otherwise) {
        std::vector<uint32_t> shown = Picture();
        DrawSymAsVector(canvas);
        PumpWidgets();
        if (shown != Picture()) {
            DumpWindowPng(dpy, canvas->window, "repaint");
            ADD_FAILURE() << otherwise;
        }
    }
    static void Clicks(std::initializer_list<std::pair<int, int>> pts) {
        for (auto [x, y] : pts) Do(Click, x, y, 1);
    }
    static Window top;
    static SymbolEditor *ed;
    static SymWindow *canvas;
    static IconWindow *preview;
    static CursorPicture cross, pointer;
};
Window SymbolCanvasTest::top = 0;
SymbolEditor *SymbolCanvasTest::ed = nullptr;
SymWindow *SymbolCanvasTest::canvas = nullptr;
IconWindow *SymbolCanvasTest::preview = nullptr;
CursorPicture SymbolCanvasTest::cross, SymbolCanvasTest::pointer;

TEST_F(SymbolCanvasTest, CaptureCloseHoverAndDragFollowTheRows) {
    int line = 0;
    for (const Row &r : kCaptureRows) {
        SCOPED_TRACE("row " + std::to_string(++line));
        ASSERT_TRUE(Do(r.op, r.x, r.y, r.button));
        EXPECT_EQ(ed->state, r.state);
        EXPECT_EQ(ed->sym.npoints, r.npoints);
        if (r.pt) {
            EXPECT_EQ(ed->sym.x[r.pt], r.px);
            EXPECT_EQ(ed->sym.y[r.pt], r.py);
        }
        if (r.onpt >= 0) {
            EXPECT_EQ(canvas->onpt, r.onpt);
        }
        if (r.cursor != AnyCursor) {
            EXPECT_TRUE(ShownCursor(dpy) == (r.cursor == Cross ? cross : pointer));
        }
    }
    // After the drag the pointer is free again: another client can grab it.
    Display *other = OpenTestDisplay();
    EXPECT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime), GrabSuccess);
    XCloseDisplay(other);
}

TEST_F(SymbolCanvasTest, CompletingRightAfterTheFirstPointGivesOnePoint) {
    Clicks({{40, 40}, {41, 42}});
    EXPECT_EQ(ed->state, SymComplete);
    EXPECT_EQ(ed->sym.npoints, 1);
}

TEST_F(SymbolCanvasTest, TheSixtyFourthClickIsIgnoredButTheLastPointStillCloses) {
    ed->state = SymCapture;
    ed->sym.npoints = kMaxSymbolPoints;
    for (int i = 1; i <= kMaxSymbolPoints; ++i) {
        ed->sym.x[i] = uint16_t(16 + 4 * i - (4 * i) % 8);
        ed->sym.y[i] = 200;
    }
    canvas->lastx = ed->sym.x[kMaxSymbolPoints];
    canvas->lasty = 200;
    Do(Click, 100, 40, 1);
    EXPECT_EQ(ed->sym.npoints, kMaxSymbolPoints);
    EXPECT_EQ(ed->state, SymCapture);
    Do(Click, ed->sym.x[kMaxSymbolPoints] + 2, 198, 1);
    EXPECT_EQ(ed->state, SymComplete);
    EXPECT_EQ(ed->sym.npoints, kMaxSymbolPoints);
}

TEST_F(SymbolCanvasTest, ClosingAClosedShapeOnItsFirstPointWorks) {
    Clicks({{40, 40}, {200, 40}, {120, 200}, {40, 40}});  // back at point 1: a new point 4
    EXPECT_EQ(ed->state, SymCapture);
    Clicks({{41, 41}});  // on points 1 and 4 alike: the last point closes the vector
    EXPECT_EQ(ed->state, SymComplete);
    EXPECT_EQ(ed->sym.npoints, 4);
}

// Inverting draws every step twice over; what stays on screen must equal a full repaint.
TEST_F(SymbolCanvasTest, IncrementalDrawingLeavesTheSamePictureAsARepaint) {
    Do(Move, 30, 250, 1);
    Clicks({{40, 40}, {200, 56}, {230, 230}, {64, 210}, {120, 120}});
    Do(Move, 180, 20, 1);   // rubber band wanders, then closes on the last point
    Do(Move, 20, 180, 1);
    Clicks({{121, 119}});
    ASSERT_EQ(ed->state, SymComplete);
    EXPECT_PIXEL(dpy, canvas->window, 37, 37, kBlack);     // the square of point 1
    EXPECT_PIXEL(dpy, canvas->window, 40, 40, kWhite);     // where its segment starts, inverted
    EXPECT_PIXEL(dpy, canvas->window, 120, 120, kBlack);   // the last point; lines end short of it
    struct Drag { int from_x, from_y, to_x, to_y; } drags[] = {
        {40, 40, 72, 24},      // point 1: only the segment to point 2 moves
        {121, 121, 150, 160},  // the last point: only the segment from point 4
        {230, 230, 250, 100},  // a middle point: both of its segments
    };
    for (const Drag &d : drags) {
        Do(Move, 8, 270, 1);  // off every point first, so the mark moves to the next one
        Do(Move, d.from_x, d.from_y, 1);
        Do(Press, d.from_x, d.from_y, 1);
        Do(Move, (d.from_x + d.to_x) / 2, d.to_y, 1);
        Do(Move, d.to_x, d.to_y, 1);
        Do(Release, 0, 0, 1);
    }
    EXPECT_EQ(ed->sym.x[1], 72);
    EXPECT_EQ(ed->sym.y[5], 160);
    EXPECT_EQ(ed->sym.x[3], 248);
    ExpectSameAsRepaint("the canvas after drawing and dragging differs from its repaint");
}

TEST_F(SymbolCanvasTest, AnExposureDuringCaptureLeavesNoStaleRubberBand) {
    Clicks({{40, 40}, {200, 56}});
    Do(Move, 120, 230, 1);
    XClearArea(dpy, canvas->window, 0, 0, 0, 0, True);  // as when a window over it goes away
    PumpWidgets();
    Do(Move, 201, 57, 1);
    Clicks({{201, 57}});
    ASSERT_EQ(ed->state, SymComplete);
    ExpectSameAsRepaint("a line of the rubber band stayed on the canvas");
}

// A press that arrives without a motion to its place (a fast click) still draws its segment.
TEST_F(SymbolCanvasTest, APressAwayFromTheRubberBandStillDrawsItsSegment) {
    Clicks({{40, 40}});
    Do(Move, 120, 200, 1);
    XEvent press{};
    press.type = ButtonPress;
    press.xbutton.window = canvas->window;
    press.xbutton.button = Button1;
    press.xbutton.x = 200;
    press.xbutton.y = 56;
    SymWindowButtonPress(canvas, &press);
    EXPECT_EQ(ed->sym.npoints, 2);
    Do(Move, 201, 57, 1);
    Clicks({{201, 57}});
    ASSERT_EQ(ed->state, SymComplete);
    ExpectSameAsRepaint("the segment to the new point is missing or a rubber band stayed");
}

TEST_F(SymbolCanvasTest, EditingSymbolsForgetsTheirSignature) {
    static XChar stale[] = "ab";
    ed->sym.signature = stale;
    Clicks({{40, 40}});
    EXPECT_EQ(ed->sym.signature, nullptr);
    Clicks({{41, 41}});
    ed->sym.signature = stale;
    Do(Move, 40, 40, 1);
    Do(Press, 40, 40, 1);
    Do(Move, 100, 100, 1);
    Do(Release, 0, 0, 1);
    EXPECT_EQ(ed->sym.signature, nullptr);
}

TEST_F(SymbolCanvasTest, ADragOnTheEmptyCanvasRecordsTheVectorFreehand) {
    struct Case {
        const char *what;
        std::vector<InputPoint> path;  // canvas coordinates
        int minPoints, maxPoints;
    };
    std::vector<InputPoint> circle, wiggle;
    for (int i = 0; i <= 80; ++i)
        circle.push_back({140 + int(std::lround(90 * std::sin(i * M_PI / 40))), 140 - int(std::lround(90 * std::cos(i * M_PI / 40)))});
    for (int i = 0; i <= 400; ++i) wiggle.push_back({20 + i * 240 / 400, i % 2 ? 40 : 240});  // 400 corners
    Case cases[] = {
        {"a circle", circle, 8, 40},
        {"more corners than a vector holds", wiggle, 20, kMaxSymbolPoints},
        {"a straight line", {{30, 30}, {60, 60}, {90, 90}, {120, 120}, {150, 150}}, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<InputPoint> screen;
        for (InputPoint p : c.path) screen.push_back({kLeft + 16 + p.x, kTop + 100 + p.y});
        ASSERT_TRUE(DragPath(Button1, screen));
        PumpWidgets();
        EXPECT_EQ(ed->state, SymComplete);
        EXPECT_TRUE(ShownCursor(dpy) == cross);
        int n = ed->sym.npoints;
        EXPECT_GE(n, c.minPoints);
        EXPECT_LE(n, c.maxPoints);
        EXPECT_EQ(ed->sym.x[1], grid(c.path.front().x));
        EXPECT_EQ(ed->sym.y[1], grid(c.path.front().y));
        EXPECT_EQ(ed->sym.x[n], grid(c.path.back().x));
        EXPECT_EQ(ed->sym.y[n], grid(c.path.back().y));
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(ed->sym.x[i], grid(ed->sym.x[i])) << "point " << i << " is snapped";
            EXPECT_EQ(ed->sym.y[i], grid(ed->sym.y[i])) << "point " << i << " is snapped";
            if (i > 1) {
                EXPECT_FALSE(ed->sym.x[i] == ed->sym.x[i - 1] && ed->sym.y[i] == ed->sym.y[i - 1]) << i;
            }
        }
        ExpectSameAsRepaint("the freehand path stayed on the canvas");
    }
}

TEST_F(SymbolCanvasTest, APressAndReleaseWithoutADragKeepsClickByClick) {
    Do(Move, 40, 40, 1);
    Do(Press, 40, 40, 1);
    Do(Move, 42, 43, 1);  // within the hit distance: no drag yet
    Do(Release, 0, 0, 1);
    EXPECT_EQ(ed->state, SymCapture);
    EXPECT_EQ(ed->sym.npoints, 1);
    Clicks({{200, 40}, {201, 41}});
    EXPECT_EQ(ed->state, SymComplete);
    EXPECT_EQ(ed->sym.npoints, 2);
}

// The first point wears a dot, the last an arrowhead the way the vector runs, and the lines
// at the thirds of its box show faintly where the signature counts crossings.
TEST_F(SymbolCanvasTest, MarksShowTheStartTheDirectionAndTheThirdLines) {
    const uint32_t kBlue = RgbOf(blue), kGrey = RgbOf(lgrey);
    Clicks({{40, 40}, {200, 40}, {200, 200}, {201, 201}});
    ASSERT_EQ(ed->state, SymComplete);
    EXPECT_PIXEL(dpy, canvas->window, 40, 46, kBlue);    // the dot around point 1
    EXPECT_PIXEL(dpy, canvas->window, 37, 37, kBlack);   // its square stays
    EXPECT_PIXEL(dpy, canvas->window, 200, 209, kBlue);  // the arrowhead below the last point
    EXPECT_PIXEL(dpy, canvas->window, 206, 190, kWhite); // nothing on the other side
    EXPECT_PIXEL(dpy, canvas->window, 120, 120, kWhite);
    // Grid box 3..23 on both axes: thirds at cells 9 and 15, between cells at pixels 84 and 132.
    auto dotted = [&](int x0, int y0, int dx, int dy) {
        int grey = 0, white = 0;
        for (int k = 0; k < 60; ++k) {
            uint32_t p = PixelAt(dpy, canvas->window, x0 + k * dx, y0 + k * dy);
            grey += p == kGrey;
            white += p == kWhite;
        }
        return grey >= 25 && white >= 25;
    };
    EXPECT_TRUE(dotted(84, 100, 0, 1)) << DumpWindowPng(dpy, canvas->window, "marks");
    EXPECT_TRUE(dotted(132, 100, 0, 1));
    EXPECT_TRUE(dotted(60, 84, 1, 0));
    EXPECT_TRUE(dotted(60, 132, 1, 0));
    EXPECT_PIXEL(dpy, canvas->window, 85, 110, kWhite);
    // Dragging the last point turns the arrowhead and moves the lines with the box.
    Do(Move, 200, 200, 1);
    Do(Press, 200, 200, 1);
    Do(Move, 120, 200, 1);
    Do(Release, 0, 0, 1);
    EXPECT_PIXEL(dpy, canvas->window, 116, 208, kBlue);  // pointing down and left now
    EXPECT_PIXEL(dpy, canvas->window, 200, 209, kWhite);
    ExpectSameAsRepaint("the marks did not follow the dragged point");
}

TEST_F(SymbolCanvasTest, BitmapPressesToggleTheNearestCell) {
    const uint32_t kBlue = RgbOf(blue);
    ed->state = SymBitmap;
    DrawSymWindow(canvas, nullptr);
    struct Press { int x, y, cx, cy; bool on; } rows[] = {
        {5, 5, 0, 0, true},        // the margin hits the border cell
        {20, 20, 1, 1, true},      // halfway snaps up
        {19, 19, 0, 0, false},     // the same cell again: off
        {279, 0, 31, 0, true},
        {140, 141, 16, 16, true},
    };
    for (const Press &p : rows) {
        SCOPED_TRACE("press at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        Do(Click, p.x, p.y, 1);
        EXPECT_EQ(iconGet(&ed->sym, p.cx, p.cy) != 0, p.on);
        EXPECT_PIXEL(dpy, canvas->window, 16 + 8 * p.cx, 16 + 8 * p.cy, p.on ? kBlue : kWhite);
        EXPECT_PIXEL(dpy, preview->window, 4 + p.cx, 4 + p.cy, p.on ? kBlue : kWhite);
    }
    EXPECT_EQ(ed->sym.npoints, 0) << "bitmap presses never touch the vector";
    EXPECT_EQ(ed->state, SymBitmap);
    // The grid lines stay grey around the cells.
    EXPECT_PIXEL(dpy, canvas->window, 12, 12, RgbOf(lgrey));
    EXPECT_PIXEL(dpy, canvas->window, 268, 100, RgbOf(lgrey));
}

}  // namespace
