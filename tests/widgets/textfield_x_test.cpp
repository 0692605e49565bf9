// The text field on a private server: the editing keys as a table of rows typed through XTest,
// the program-set text limit, the focus frame and the two cursor looks read back as pixels.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "widget_events.h"
#include "widgets/textfield.h"

namespace {

constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000, kLgrey = 0xc0c0c0;
constexpr int kTop = 100, kLeft = 100, kFieldX = 10, kFieldY = 10, kFieldW = 200;

// Xvfb's keymap has no Clear and no accented letters: put them on unused key codes, before
// either connection has read the keymap.
KeyCode MapSpareKey(KeySym sym) {
    int min, max, per;
    XDisplayKeycodes(dpy, &min, &max);
    KeySym *map = XGetKeyboardMapping(dpy, KeyCode(min), max - min + 1, &per);
    KeyCode found = 0;
    for (int k = max; k >= min && !found; --k) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && map[(k - min) * per + i] == NoSymbol;
        if (empty) found = KeyCode(k);
    }
    XFree(map);
    if (found) XChangeKeyboardMapping(dpy, found, 1, &sym, 1);
    XSync(dpy, False);
    return found;
}

KeyCode clearKey = 0, eacuteKey = 0;

bool Key(Display *d, KeyCode code, bool down) {
    bool ok = XTestFakeKeyEvent(d, code, down, CurrentTime);
    XSync(d, False);
    return ok;
}

// One key stroke with modifiers, through XTest, then waits until the field has handled it.
void Type(KeySym sym, const std::vector<KeySym> &mods) {
    Display *in = InputDisplay();
    KeyCode code = sym == XK_Clear ? clearKey : sym == XK_eacute ? eacuteKey : XKeysymToKeycode(in, sym);
    ASSERT_NE(code, 0) << XKeysymToString(sym);
    int before = widgetKeyPresses;
    for (KeySym m : mods) ASSERT_TRUE(Key(in, XKeysymToKeycode(in, m), true));
    ASSERT_TRUE(Key(in, code, true));
    ASSERT_TRUE(Key(in, code, false));
    for (size_t i = mods.size(); i > 0; --i) ASSERT_TRUE(Key(in, XKeysymToKeycode(in, mods[i - 1]), false));
    ASSERT_TRUE(PumpUntil([&] { return widgetKeyPresses >= before + 1 + int(mods.size()); }));
}

int completions = 0;
std::string completedText;
void CountComplete(TextEditor *txt) {
    ++completions;
    completedText = txt->buffer;
}

class TextFieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        clearKey = MapSpareKey(XK_Clear);
        eacuteKey = MapSpareKey(XK_eacute);
        MovePointer(1000, 700);
        top = MakeTestTopLevel(kLeft, kTop, 300, 60);
        txt = MakeTextEditor(top, kFieldX, kFieldY, kFieldW, 24);
        txt->complete = CountComplete;
        XMapWindow(dpy, txt->window);
        ASSERT_TRUE(PumpUntil([] { return Viewable(txt->window); }));
    }
    void EnterField() {
        ASSERT_TRUE(MovePointer(kLeft + kFieldX + 100, kTop + kFieldY + 12));
        ASSERT_TRUE(PumpUntil([this] {
            Window f;
            int revert;
            XGetInputFocus(dpy, &f, &revert);
            return f == txt->window;
        }));
    }
    static Window top;
    static TextEditor *txt;
};
Window TextFieldTest::top = 0;
TextEditor *TextFieldTest::txt = nullptr;

struct EditRow {
    std::string text;
    int cursor;
    KeySym key;
    std::vector<KeySym> mods;
    std::string result;
    int resultCursor;
    bool completes;
};


TEST_F(TextFieldTest, EditingKeysFollowTheTable) {
    const std::string k63(63, 'q'), k64(64, 'q');
    const std::vector<EditRow> rows = {
        {"abc", 3, XK_BackSpace, {}, "ab", 2, false},
        {"abc", 0, XK_BackSpace, {}, "abc", 0, false},
        {"abc", 1, XK_Delete, {}, "ac", 1, false},
        {"abc", 3, XK_Delete, {}, "abc", 3, false},
        {"abc", 2, XK_Clear, {}, "", 0, false},
        {"abc", 2, XK_Left, {}, "abc", 1, false},
        {"abc", 0, XK_Left, {}, "abc", 0, false},
        {"abc", 2, XK_Right, {}, "abc", 3, false},
        {"abc", 3, XK_Right, {}, "abc", 3, false},
        {"abc", 2, XK_a, {XK_Control_L}, "abc", 0, false},
        {"abc", 2, XK_b, {XK_Control_L}, "abc", 1, false},
        {"abc", 0, XK_b, {XK_Control_L}, "abc", 0, false},
        {"abc", 0, XK_d, {XK_Control_L}, "bc", 0, false},
        {"abc", 3, XK_d, {XK_Control_L}, "abc", 3, false},
        {"abc", 1, XK_e, {XK_Control_L}, "abc", 3, false},
        {"abc", 1, XK_f, {XK_Control_L}, "abc", 2, false},
        {"abc", 3, XK_f, {XK_Control_L}, "abc", 3, false},
        {"abcd", 1, XK_k, {XK_Control_L}, "a", 1, false},
        {"abc", 1, XK_x, {}, "axbc", 2, false},
        {"abc", 3, XK_x, {XK_Shift_L}, "abcX", 4, false},
        {k63, 63, XK_x, {}, k63 + "x", 64, false},
        {k64, 64, XK_x, {}, k64, 64, false},
        {"abc", 3, XK_eacute, {}, "abc", 3, false},
        {"abc", 1, XK_Return, {}, "abc", 1, true},
        {"abc", 1, XK_End, {}, "abc", 1, true},
        {"abc", 1, XK_KP_Enter, {}, "abc", 1, false},
        {"abc", 1, XK_Tab, {}, "abc", 1, false},
        {"abc", 1, XK_F5, {}, "abc", 1, false},
    };
    EnterField();
    for (const EditRow &r : rows) {
        SCOPED_TRACE(std::string(XKeysymToString(r.key)) + " on \"" + r.text + "\" at " +
                     std::to_string(r.cursor));
        TextEditorInit(txt, r.text.c_str());
        txt->index = r.cursor;
        completions = 0;
        completedText.clear();
        Type(r.key, r.mods);
        EXPECT_EQ(std::string(txt->buffer), r.result);  // read as an owner does: up to the NUL
        EXPECT_EQ(txt->len, int(r.result.size()));
        EXPECT_EQ(txt->index, r.resultCursor);
        EXPECT_EQ(completions, r.completes ? 1 : 0);
        EXPECT_EQ(completedText, r.completes ? r.result : "");
    }
}

TEST_F(TextFieldTest, ProgramSetTextIsCutAt127AndPutsTheCursorAtTheEnd) {
    std::string longName(200, 'n');
    txt->keycode = 38;
    txt->keystate = 4;
    TextEditorInit(txt, longName.c_str());
    EXPECT_EQ(txt->len, 127);
    EXPECT_EQ(txt->index, 127);
    EXPECT_EQ(std::string(txt->buffer), longName.substr(0, 127));
    EXPECT_EQ(txt->keycode, 0);
    EXPECT_EQ(txt->keystate, 0);
    TextEditorUpdate(txt, "hello");
    EXPECT_EQ(txt->len, 5);
    EXPECT_EQ(txt->index, 5);
}

// The block's interior at (cx + 6, 12) tells the looks apart: inverted only when solid.
TEST_F(TextFieldTest, FocusFrameAndCursorFollowThePointerAndTheFocusStays) {
    MovePointer(1000, 700);
    ASSERT_TRUE(PumpUntil([] { return true; }));
    TextEditorUpdate(txt, "hello");
    PumpWidgets();
    int cx = XTextWidth(txtFontinfo, txt->buffer, 5) + 3;
    EXPECT_PIXEL(dpy, txt->window, cx, 4, kBlack);       // hollow outline
    EXPECT_PIXEL(dpy, txt->window, cx + 3, 12, kWhite);  // hollow interior
    EXPECT_PIXEL(dpy, txt->window, 100, 0, kLgrey);      // no focus frame

    EnterField();
    EXPECT_PIXEL(dpy, txt->window, 100, 0, kBlack);
    EXPECT_PIXEL(dpy, txt->window, 0, 12, kBlack);
    EXPECT_PIXEL(dpy, txt->window, cx + 3, 12, kBlack);  // solid

    ASSERT_TRUE(MovePointer(1000, 700));
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(dpy, txt->window, 100, 0) == kLgrey; }));
    EXPECT_PIXEL(dpy, txt->window, 0, 12, kLgrey);
    EXPECT_PIXEL(dpy, txt->window, cx + 3, 12, kWhite);  // hollow again
    EXPECT_PIXEL(dpy, txt->window, cx, 4, kBlack);
    Window f;
    int revert;
    XGetInputFocus(dpy, &f, &revert);
    EXPECT_EQ(f, txt->window);

    Type(XK_z, {});  // keys still reach the field with the pointer away
    EXPECT_STREQ(txt->buffer, "helloz");
    int cx6 = XTextWidth(txtFontinfo, txt->buffer, 6) + 3;
    EXPECT_PIXEL(dpy, txt->window, cx6 + 3, 12, kBlack);  // an edit leaves the cursor solid
}

TEST_F(TextFieldTest, AnExposurePaintsTheHollowCursorAndNoFocusFrameEvenWithThePointerInside) {
    TextEditorUpdate(txt, "abc");
    EnterField();
    int cx = XTextWidth(txtFontinfo, txt->buffer, 3) + 3;
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(dpy, txt->window, cx + 3, 12) == kBlack; }));
    XClearArea(dpy, txt->window, 0, 0, 0, 0, True);
    ASSERT_TRUE(PumpUntil([&] { return PixelAt(dpy, txt->window, cx + 3, 12) == kWhite; }));
    EXPECT_PIXEL(dpy, txt->window, cx, 4, kBlack);
    EXPECT_PIXEL(dpy, txt->window, 100, 0, kLgrey);
    ASSERT_TRUE(MovePointer(1000, 700));
    PumpUntil([] { return false; }, 50);
}

// Two fields in one window: without the switch both show a cursor; with it only the one that
// holds the keyboard, whether the pointer gave it or the program, and none once the keyboard
// went to a window that is no field.
TEST_F(TextFieldTest, WithTheSwitchOnlyTheFieldWithTheKeyboardShowsACursor) {
    TextEditor *other = MakeTextEditor(top, kFieldX, kFieldY + 28, kFieldW, 24);
    XMapWindow(dpy, other->window);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(other->window); }));
    TextEditorUpdate(txt, "one");
    TextEditorUpdate(other, "two");
    PumpWidgets();
    auto outline = [](TextEditor *t) { return PixelAt(dpy, t->window, XTextWidth(txtFontinfo, t->buffer, t->len) + 3, 4); };
    EXPECT_EQ(outline(txt), kBlack);
    EXPECT_EQ(outline(other), kBlack);

    SetTextCursorFollowsFocus(true);
    TextEditorUpdate(txt, "one");
    TextEditorUpdate(other, "two");
    PumpWidgets();
    EXPECT_EQ(outline(txt), kWhite) << "no field holds the keyboard yet";
    EXPECT_EQ(outline(other), kWhite);

    EnterField();
    int cx = XTextWidth(txtFontinfo, txt->buffer, 3) + 3;
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(dpy, txt->window, cx + 3, 12) == kBlack; })) << "solid";
    EXPECT_EQ(outline(other), kWhite);

    ASSERT_TRUE(MovePointer(kLeft + kFieldX + 100, kTop + kFieldY + 28 + 12));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(dpy, other->window,
        XTextWidth(txtFontinfo, other->buffer, 3) + 6, 12) == kBlack; })) << "the second field's solid cursor";
    EXPECT_TRUE(PumpUntil([&] { return outline(txt) == kWhite && PixelAt(dpy, txt->window, cx + 3, 12) == kWhite; }))
        << "the first field's cursor is gone";

    ASSERT_TRUE(MovePointer(1000, 700));
    XSetInputFocus(dpy, txt->window, RevertToNone, CurrentTime);  // as a dialog gives it its field
    EXPECT_TRUE(PumpUntil([&] { return outline(txt) == kBlack; }));
    EXPECT_TRUE(PumpUntil([&] { return outline(other) == kWhite; }));

    XSetInputFocus(dpy, top, RevertToNone, CurrentTime);
    EXPECT_TRUE(PumpUntil([&] { return outline(txt) == kWhite; })) << "the keyboard left the fields";
    EXPECT_EQ(outline(other), kWhite);

    SetTextCursorFollowsFocus(false);
    XUnmapWindow(dpy, other->window);
    PumpWidgets();
}

}  // namespace
