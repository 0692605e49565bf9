// The character-to-key table against the server's keyboard map, readable key strokes, and the
// synthetic press and release that SendHotKey delivers to an application.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "exec/keys.h"
#include "keys_literal_loop.h"
#include "runtime/base_display.h"
#include "support/probe.h"
#include "support/xserver.h"

namespace {

class Keys : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        BuildCharToKeycode();
    }
    static unsigned Key(KeySym s) { return XKeysymToKeycode(dpy, s); }
};

TEST_F(Keys, TableEqualsTheCharacterByCharacterSearch) {
    uint8_t codes[256], states[256];
    BuildCharToKeycodeLiterally(dpy, codes, states);
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(charTableKeycodes[n], codes[n]) << "character " << n;
        EXPECT_EQ(charTableKeystates[n], states[n]) << "character " << n;
    }
}

TEST_F(Keys, CharactersMapToTheirKeyAndState) {
    struct Row {
        XChar ch;
        KeySym key;  // NoSymbol: no key
        unsigned state;
    } rows[] = {
        {'a', XK_a, 0},       {'A', XK_a, ShiftMask}, {'7', XK_7, 0},
        {'&', XK_7, ShiftMask}, {' ', XK_space, 0},  {'\x01', XK_a, ControlMask},
        {'\xe9', NoSymbol, 0}, {'\x80', NoSymbol, 0},
    };
    for (const Row &r : rows) {
        unsigned code = 99, state = 99;
        unsigned want = r.key == NoSymbol ? 0 : Key(r.key);
        EXPECT_EQ(CharToKeycode(r.ch, &code, &state), want) << int(r.ch);
        EXPECT_EQ(code, want) << int(r.ch);
        EXPECT_EQ(state, r.state) << int(r.ch);
    }
    EXPECT_NE(Key(XK_a), 0u);
}

TEST_F(Keys, KeyStrokeShowsModifiersInFixedOrderThenTheKeyName) {
    struct Row {
        unsigned keycode, state;
        const char *text;
    } rows[] = {
        {Key(XK_x), ControlMask | ShiftMask, "Control-Shift-x"},
        {Key(XK_F5), Mod1Mask, "Alt-F5"},
        {Key(XK_a), LockMask, "a"},
        {Key(XK_a), 0xff, "Control-Mod2-Mod3-Mod4-Mod5-Alt-Shift-a"},
        {Key(XK_A), ShiftMask, "Shift-a"},
        {0, ControlMask, ""},
        {300, ControlMask, ""},
    };
    for (const Row &r : rows) {
        XChar buf[kKeyStrokeBufSize];
        EXPECT_STREQ(KeyStrokeToString(buf, r.keycode, r.state), r.text) << r.keycode;
    }
}

TEST_F(Keys, KeyWithoutNamedFirstSymbolGivesEmptyText) {
    int minKey, maxKey, per = 0;
    XDisplayKeycodes(dpy, &minKey, &maxKey);
    KeySym *map = XGetKeyboardMapping(dpy, KeyCode(minKey), maxKey - minKey + 1, &per);
    int unnamed = 0;
    for (int k = minKey; k <= maxKey && !unnamed; ++k)
        if (map[(k - minKey) * per] == NoSymbol) unnamed = k;
    XFree(map);
    ASSERT_NE(unnamed, 0) << "the server's keymap has no key without a symbol";
    XChar buf[kKeyStrokeBufSize];
    EXPECT_STREQ(KeyStrokeToString(buf, unsigned(unnamed), ControlMask), "");
}

TEST_F(Keys, SendHotKeyDeliversOnePressAndOneReleaseWithTheGivenFields) {
    Probe app("probe", "Probe", "keys", 50, 60, 200, 100);
    ASSERT_TRUE(app.Map());
    app.Clear();
    SendHotKey(app.window(), 11, 22, Key(XK_q), ControlMask | Mod1Mask, 61, 82);
    XSync(dpy, False);
    ASSERT_TRUE(app.WaitForEvent([](const ProbeEvent &e) { return e.type == KeyRelease; }));
    ASSERT_EQ(app.events().size(), 2u);
    int types[] = {KeyPress, KeyRelease};
    for (int i = 0; i < 2; ++i) {
        const ProbeEvent &e = app.events()[size_t(i)];
        EXPECT_EQ(e.type, types[i]);
        EXPECT_EQ(e.window, app.window());
        EXPECT_EQ(e.keycode, Key(XK_q));
        EXPECT_EQ(e.state, unsigned(ControlMask | Mod1Mask));
        EXPECT_TRUE(e.send_event);
        EXPECT_EQ(e.x, 11);
        EXPECT_EQ(e.y, 22);
        EXPECT_EQ(e.x_root, 61);
        EXPECT_EQ(e.y_root, 82);
    }
}

}  // namespace
