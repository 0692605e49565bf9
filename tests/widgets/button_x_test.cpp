// Buttons and check boxes on a private server, driven by XTest: the press/release table (where
// the release lands decides the call), a disabled button, the label's place and colours read
// back from the window, and the check box's look and toggles.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widgets/button.h"
#include "widget_events.h"

namespace {

constexpr int kTopX = 100, kTopY = 100, kBx = 20, kBy = 20, kBw = 80;
constexpr uint32_t kWhite = 0xffffff, kLgrey = 0xc0c0c0, kDgrey = 0x707070, kGrey = 0xa8a8a8, kBlack = 0;

std::vector<void *> calls;
std::vector<std::pair<void *, int>> boxCalls;
void Record(void *arg) { calls.push_back(arg); }
void RecordBox(void *arg, int on) { boxCalls.push_back({arg, on}); }
void DisableSelf(void *arg) { static_cast<XButton *>(arg)->state = ButtonDisabled; }

struct Ink {
    int minx = 1 << 20, maxx = -1, miny = 1 << 20, maxy = -1;
    int count = 0;
};

// Where the pixels of one colour are in a window.
Ink InkOf(Window w, int width, int height, uint32_t rgb) {
    Ink ink;
    XImage *img = XGetImage(dpy, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((XGetPixel(img, x, y) & 0xffffff) == rgb) {
                ink.minx = std::min(ink.minx, x), ink.maxx = std::max(ink.maxx, x);
                ink.miny = std::min(ink.miny, y), ink.maxy = std::max(ink.maxy, y);
                ++ink.count;
            }
    XDestroyImage(img);
    return ink;
}

class ButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(900, 700);
        top = MakeTestTopLevel(kTopX, kTopY, 300, 200);
    }
    void SetUp() override {
        calls.clear();
        boxCalls.clear();
        button = MakeButtonSized(this, top, "Next", Record, kBx, kBy, kBw);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(button->window); }));
    }
    void TearDown() override {
        ReleaseButton(1);
        MovePointer(900, 700);
        SettleWidgets();
        XUnmapWindow(dpy, button->window);
        SettleWidgets();
    }
    // Root position of a point of the button.
    static void At(int x, int y) { MovePointer(kTopX + kBx + x, kTopY + kBy + y); }
    static inline Window top = 0;
    XButton *button = nullptr;
};

TEST_F(ButtonTest, ReleasePositionDecidesTheCall) {
    struct Row {
        int rx, ry;  // release point, button coordinates
        bool called;
    } rows[] = {
        {10, 10, true}, {1, 1, true},   {79, 23, true},  // inside, including the last inner pixel
        {0, 10, false}, {10, 0, false},                  // row 0 and column 0 count as outside
        {80, 10, false}, {10, 24, false},                // x = width, y = height
        {150, 100, false},                               // well away
    };
    for (const Row &r : rows) {
        calls.clear();
        At(10, 10);
        PressButton(1);
        SettleWidgets();
        ASSERT_EQ(button->state, ButtonPressed);
        EXPECT_PIXEL(dpy, button->window, 0, 0, kDgrey) << "drawn sunken while held";
        At(r.rx, r.ry);
        ReleaseButton(1);
        SettleWidgets();
        EXPECT_EQ(button->state, ButtonUpState) << r.rx << "," << r.ry;
        EXPECT_EQ(calls.size(), r.called ? 1u : 0u) << "release at " << r.rx << "," << r.ry;
        if (r.called && !calls.empty()) {
            EXPECT_EQ(calls[0], button) << "arg is the button";
        }
        EXPECT_PIXEL(dpy, button->window, 0, 0, kWhite) << "raised again";
    }
}

TEST_F(ButtonTest, LeavingAndComingBackWhileHeldStillCalls) {
    DragPath(1, {{kTopX + kBx + 10, kTopY + kBy + 10}, {kTopX + 250, kTopY + 150}, {kTopX + kBx + 30, kTopY + kBy + 12}});
    SettleWidgets();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, DisabledButtonIgnoresPressAndRelease) {
    button->state = ButtonDisabled;
    DrawButton(button, nullptr);
    At(10, 10);
    PressButton(1);
    SettleWidgets();
    EXPECT_EQ(button->state, ButtonDisabled);
    EXPECT_PIXEL(dpy, button->window, 0, 0, kWhite) << "still raised";
    ReleaseButton(1);
    SettleWidgets();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, LabelIsCentredAndGreyWhenDisabled) {
    XCharStruct ext;
    int dir, asc, desc;
    XTextExtents(labelFontinfo, "Next", 4, &dir, &asc, &desc, &ext);
    int x0 = (kBw - button->label_width) / 2, base = 24 / 2 + 4;
    for (int state : {ButtonUpState, ButtonPressed, ButtonDisabled}) {
        button->state = state;
        DrawButton(button, nullptr);
        XSync(dpy, False);
        Ink ink = InkOf(button->window, kBw, 24, state == ButtonDisabled ? kDgrey : kBlack);
        if (state == ButtonDisabled) {
            EXPECT_EQ(InkOf(button->window, kBw, 24, kBlack).count, 0) << "no black when disabled";
            // The dark grey of the bevel is in the ink too; look only inside the frame.
            ink = Ink{};
            XImage *img = XGetImage(dpy, button->window, 2, 2, kBw - 4, 20, AllPlanes, ZPixmap);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < kBw - 4; ++x)
                    if ((XGetPixel(img, x, y) & 0xffffff) == kDgrey) {
                        ink.minx = std::min(ink.minx, x + 2), ink.maxx = std::max(ink.maxx, x + 2);
                        ink.miny = std::min(ink.miny, y + 2), ink.maxy = std::max(ink.maxy, y + 2);
                    }
            XDestroyImage(img);
        }
        EXPECT_EQ(ink.minx, x0 + ext.lbearing) << "state " << state;
        EXPECT_EQ(ink.maxx, x0 + ext.rbearing - 1) << "state " << state;
        EXPECT_EQ(ink.miny, base - ext.ascent) << "state " << state;
        EXPECT_EQ(ink.maxy, base + ext.descent - 1) << "state " << state;
    }
    button->state = ButtonUpState;
    button->menu = button;  // any menu: the label is centred as if 16 pixels wider
    DrawButton(button, nullptr);
    XSync(dpy, False);
    EXPECT_EQ(InkOf(button->window, kBw, 24, kBlack).minx, (kBw - button->label_width - 16) / 2 + ext.lbearing);
    button->menu = nullptr;
}

TEST_F(ButtonTest, CallbackThatDisablesLeavesItGrey) {
    button->action = DisableSelf;
    At(10, 10);
    Click(1);
    SettleWidgets();
    EXPECT_EQ(button->state, ButtonDisabled);
    Ink grey = InkOf(button->window, kBw, 24, kBlack);
    EXPECT_EQ(grey.count, 0) << "label repainted in dark grey after the callback";
}

TEST_F(ButtonTest, LongLabelIsCutTo63) {
    std::string longLabel(70, 'W');
    XButton *b = MakeButton(nullptr, top, longLabel.c_str(), Record, 120, 80);
    EXPECT_EQ(StrLength(b->label), 63u);
    EXPECT_EQ(b->width, 64);
    EXPECT_EQ(b->height, 24);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(b->window); }));
    EXPECT_PIXEL(dpy, b->window, 0, 0, kWhite) << "frame still drawn over the clipped label";
    XUnmapWindow(dpy, b->window);
}

TEST_F(ButtonTest, CheckBoxStartsOnAndFlipsOnEveryPress) {
    XCheckBox *box = MakeCheckBox(nullptr, top, RecordBox, 200, 30);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(box->window) && PixelAt(dpy, box->window, 0, 0) == kDgrey; }));
    EXPECT_PIXEL(dpy, box->window, 5, 5, kGrey) << "on: filled grey";
    EXPECT_PIXEL(dpy, box->window, 11, 11, kWhite) << "on: sunken";
    EXPECT_GT(InkOf(box->window, 12, 12, kBlack).count, 6) << "on: a tick";
    struct Row {
        int on;
        uint32_t corner, inside;
    } rows[] = {{0, kWhite, kLgrey}, {1, kDgrey, kGrey}, {0, kWhite, kLgrey}};
    MovePointer(kTopX + 200 + 6, kTopY + 30 + 6);
    for (const Row &r : rows) {
        size_t before = boxCalls.size();
        Click(1);
        ASSERT_TRUE(PumpUntil([&] { return boxCalls.size() == before + 1; }));
        EXPECT_EQ(boxCalls.back().first, box);
        EXPECT_EQ(boxCalls.back().second, r.on);
        EXPECT_EQ(box->state, r.on);
        EXPECT_PIXEL(dpy, box->window, 0, 0, r.corner);
        EXPECT_PIXEL(dpy, box->window, 5, 5, r.inside);
        int ink = InkOf(box->window, 12, 12, kBlack).count;
        if (r.on) EXPECT_GT(ink, 6) << "a box that is on shows its tick";
        else EXPECT_EQ(ink, 0) << "a box that is off shows none";
    }
    XUnmapWindow(dpy, box->window);
}

}  // namespace
