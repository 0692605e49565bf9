// Key-stroke capture in a text field, typed through XTest: a bare modifier records nothing and
// leaves the shown text, and the next key shows the readable stroke with the state it came with.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/hotkey_field.h"

namespace {

// One field for the whole suite: widgets live as long as the program, so none is destroyed.
class HotKeyFieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        Window top = MakeTestTopLevel(100, 100, 300, 60);
        txt = MakeTextEditor(top, 10, 10, 200, 24);
        SetHandler(txt->wobj, KeyPress, ActionHotKeyPress);
        XMapWindow(dpy, txt->window);
        PumpUntil([] { return Viewable(txt->window); });
    }
    void SetUp() override {
        TextEditorInit(txt, "Alt-F5");
        ASSERT_TRUE(MovePointer(200, 122));
        ASSERT_TRUE(PumpUntil([] {
            Window f;
            int revert;
            XGetInputFocus(dpy, &f, &revert);
            return f == txt->window;
        }));
    }
    void WaitForPresses(int n) {
        ASSERT_TRUE(PumpUntil([&] { return widgetKeyPresses >= n; }));
    }
    static TextEditor *txt;
};
TextEditor *HotKeyFieldTest::txt = nullptr;

// What is shown is what is stored: a tap of Shift after Control-a keeps Control-a in both.
TEST_F(HotKeyFieldTest, ABareModifierAfterAStrokeRecordsNothing) {
    int before = widgetKeyPresses;
    ASSERT_TRUE(TypeKeysym(XK_a, {XK_Control_L}));
    WaitForPresses(before + 2);
    ASSERT_EQ(std::string(txt->buffer), "Control-a");
    ASSERT_TRUE(KeyDown(XK_Shift_L));
    ASSERT_TRUE(KeyUp(XK_Shift_L));
    WaitForPresses(before + 3);
    EXPECT_EQ(std::string(txt->buffer), "Control-a");
    EXPECT_EQ(txt->keycode, XKeysymToKeycode(dpy, XK_a));
    EXPECT_EQ(txt->keystate, ControlMask);
}

// The cursor stands after the stroke, not over its first letter.
TEST_F(HotKeyFieldTest, TheCursorStandsAfterTheStroke) {
    TextEditorUpdate(txt, "");
    int before = widgetKeyPresses;
    ASSERT_TRUE(TypeKeysym(XK_F5, {XK_Alt_L}));
    WaitForPresses(before + 2);
    ASSERT_EQ(std::string(txt->buffer), "Alt-F5");
    EXPECT_EQ(txt->index, txt->len);
    int cx = XTextWidth(txtFontinfo, txt->buffer, txt->len) + 3;
    EXPECT_PIXEL(dpy, txt->window, cx + 3, 12, 0x000000) << "the solid cursor after the text";
}

TEST_F(HotKeyFieldTest, ControlThenXShowsTheStrokeAndRecordsXWithControl) {
    int before = widgetKeyPresses;
    ASSERT_TRUE(TypeKeysym(XK_x, {XK_Control_L}));
    WaitForPresses(before + 2);
    EXPECT_EQ(std::string(txt->buffer), "Control-x");
    EXPECT_EQ(txt->len, 9);
    EXPECT_EQ(txt->keycode, XKeysymToKeycode(dpy, XK_x));
    EXPECT_EQ(txt->keystate, ControlMask);
}

TEST_F(HotKeyFieldTest, NumLockAndModeSwitchLeaveTheText) {
    int before = widgetKeyPresses;
    ASSERT_TRUE(TypeKeysym(XK_Num_Lock));
    ASSERT_TRUE(TypeKeysym(XK_Num_Lock));  // back off again for the other tests
    WaitForPresses(before + 2);
    EXPECT_EQ(std::string(txt->buffer), "Alt-F5");
    EXPECT_NE(txt->keycode, XKeysymToKeycode(dpy, XK_Num_Lock));
}

}  // namespace
