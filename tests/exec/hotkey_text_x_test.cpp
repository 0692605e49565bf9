// Hot keys by their text against the server's keyboard map: which stroke a text resolves to, and
// the bundled plugins' hot keys on the US, German and French layouts as xkbcomp loads them, read
// again after each change as the program reads a changed map.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "exec/hotkey_text.h"
#include "exec/keys.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "support/layouts.h"
#include "support/xserver.h"

namespace {

class HotKeyText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        BuildCharToKeycode();
    }
    static unsigned Key(KeySym s) { return XKeysymToKeycode(dpy, s); }
    // Loads a layout and takes the change in as the program's MappingNotify handler does.
    static void UseLayout(const std::string &name) {
        // Xlib asks for the keyboard map's change events after its first lookup, in a request it
        // only sends with the next flush: without this one the first change would go unseen.
        XSync(dpy, False);
        ASSERT_TRUE(LoadXkbLayout(name)) << name;
        XSync(dpy, False);
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MappingNotify) XRefreshKeyboardMapping(&e.xmapping);
        }
        BuildCharToKeycode();
    }
};

TEST_F(HotKeyText, TextsResolveToTheKeysThatGiveThem) {
    struct Row {
        const char *text;
        unsigned storedCode, storedState;  // what the command holds
        bool resolves;
        unsigned code, state;
    } rows[] = {
        {"Control-l", 0, 0, true, Key(XK_l), ControlMask},
        {"Alt-Left", 0, 0, true, Key(XK_Left), Mod1Mask},
        {"Shift-Insert", 0, 0, true, Key(XK_Insert), ShiftMask},
        {"Control-Shift-c", 0, 0, true, Key(XK_c), ControlMask | ShiftMask},
        {"Control-w", Key(XK_z), ControlMask, true, Key(XK_w), ControlMask},  // a stale code
        {"Control-Z", 0, 0, true, Key(XK_z), ControlMask | ShiftMask},         // a shifted symbol
        {"exclam", 0, 0, true, Key(XK_1), ShiftMask},
        // A stroke that gives the text is kept, Lock and all.
        {"Control-w", Key(XK_w), ControlMask | LockMask, true, Key(XK_w), ControlMask | LockMask},
        {"Control-Cyrillic_ve", 33, 4, false, 33, 4},  // the map has no such symbol
        {"Control-nosuchkey", 33, 4, false, 33, 4},
        {"Control-", 33, 4, false, 33, 4},
        {"", 33, 4, false, 33, 4},
    };
    for (const Row &r : rows) {
        unsigned code = r.storedCode, state = r.storedState;
        EXPECT_EQ(ResolveHotKeyText(r.text, &code, &state), r.resolves) << r.text;
        EXPECT_EQ(code, r.code) << r.text;
        EXPECT_EQ(state, r.state) << r.text;
        if (r.resolves) {
            EXPECT_TRUE(HotKeyGivesText(code, state, r.text)) << r.text;
        }
    }
    EXPECT_FALSE(HotKeyGivesText(Key(XK_w), ControlMask | ShiftMask, "Control-w"));
    EXPECT_FALSE(HotKeyGivesText(Key(XK_w), 0, "Control-w"));
}

TEST_F(HotKeyText, OnlyAOneKeyHotKeyWithXTestDeliveryFollowsItsText) {
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    user = &opts;
    QuorvatCmd cmd{};
    cmd.type = CmdHotKey;
    cmd.nkeys = 1;
    cmd.keycode[0] = uint16_t(Key(XK_z));
    cmd.keystate[0] = ControlMask;
    cmd.text = const_cast<XChar *>("Control-w");
    unsigned code = 0, state = 0;
    EXPECT_FALSE(HotKeyByText(&cmd, &code, &state)) << "every flag off: the stored keys";
    SetBehaviour(&opts, BehaveXTest, true);
    EXPECT_TRUE(HotKeyByText(&cmd, &code, &state));
    EXPECT_EQ(code, Key(XK_w));
    cmd.nkeys = 0;  // written by hand with its text only
    EXPECT_TRUE(HotKeyByText(&cmd, &code, &state));
    EXPECT_EQ(code, Key(XK_w));
    cmd.nkeys = 2;
    EXPECT_FALSE(HotKeyByText(&cmd, &code, &state)) << "two keys are not one stroke's text";
    cmd.nkeys = 1;
    cmd.type = CmdMenu;
    EXPECT_FALSE(HotKeyByText(&cmd, &code, &state));
    user = nullptr;
}

// Menu letters made on a US keyboard ("wz": keys 25 and 52 with Alt) on a French one, where w and
// z trade places: with XTest delivery each letter takes its key here; with every flag off, or a text
// that does not match the keys one for one, the stored keys.
TEST_F(HotKeyText, MenuLettersFollowTheLayoutWithXTestDelivery) {
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    user = &opts;
    QuorvatCmd cmd{};
    cmd.type = CmdMenu;
    cmd.nkeys = 2;
    cmd.keycode[0] = 25, cmd.keystate[0] = Mod1Mask;
    cmd.keycode[1] = 52, cmd.keystate[1] = Mod1Mask;
    cmd.text = const_cast<XChar *>("wz");
    UseLayout("fr");
    unsigned code = 0, state = 0;
    EXPECT_FALSE(MenuKeyByText(&cmd, 0, &code, &state)) << "every flag off";
    SetBehaviour(&opts, BehaveXTest, true);
    ASSERT_TRUE(MenuKeyByText(&cmd, 0, &code, &state));
    EXPECT_EQ(code, 52u);
    EXPECT_EQ(state, unsigned(Mod1Mask));
    ASSERT_TRUE(MenuKeyByText(&cmd, 1, &code, &state));
    EXPECT_EQ(code, 25u);
    cmd.text = const_cast<XChar *>("w");
    EXPECT_FALSE(MenuKeyByText(&cmd, 0, &code, &state)) << "letters and keys do not match one for one";
    UseLayout("us");
    user = nullptr;
}

// Every hot key of the bundle, by plugin: its text and stored stroke.
struct BundledHotKey {
    std::string plugin, text;
    unsigned code, state;
};

std::vector<BundledHotKey> BundledHotKeys() {
    std::ifstream in(std::string(QUORVAT_SOURCE_DIR) + "/share/quorvat/bundle.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText(text, &files, &errors);
    EXPECT_TRUE(errors.empty());
    std::vector<BundledHotKey> keys;
    for (SetupFile &f : files) {
        if (f.dir != "plugins") continue;
        QuorvatPlugin pin{};
        EXPECT_TRUE(ParsePluginActions(f.bytes.data(), f.bytes.size(), &pin, false)) << f.name;
        for (int a = 0; a < pin.nactions; ++a)
            for (uint32_t c = 0; c < pin.actions[a]->ncmds; ++c) {
                const QuorvatCmd *cmd = pin.actions[a]->cmds[c];
                if (cmd->type == CmdHotKey && cmd->nkeys == 1)
                    keys.push_back({pin.classname, cmd->text, cmd->keycode[0], cmd->keystate[0]});
            }
    }
    return keys;
}

// The bundle's codes were recorded on a US keyboard. On a German one every browser key still gives
// its text; on a French one Close Tab's code gives Control-z and the terminal's quit Control-Shift-a,
// and their texts resolve to the keys of w and q there.
TEST_F(HotKeyText, BundledHotKeysOnGermanAndFrenchLayouts) {
    std::vector<BundledHotKey> keys = BundledHotKeys();
    ASSERT_GE(keys.size(), 25u);
    struct Layout {
        const char *name;
        std::map<std::string, std::string> stale;  // text -> what its stored code gives there
    } layouts[] = {
        {"us", {}},
        {"de", {}},
        {"fr", {{"Control-w", "Control-z"}, {"Control-Shift-q", "Control-Shift-a"}}},
    };
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.name);
        UseLayout(l.name);
        std::map<std::string, std::string> stale;
        for (const BundledHotKey &k : keys) {
            unsigned code = k.code, state = k.state;
            ASSERT_TRUE(ResolveHotKeyText(k.text.c_str(), &code, &state)) << k.plugin << " " << k.text;
            XChar gives[kKeyStrokeBufSize];
            EXPECT_STREQ(KeyStrokeToString(gives, code, state), k.text.c_str()) << k.plugin;
            if (HotKeyGivesText(k.code, k.state, k.text.c_str())) {
                EXPECT_EQ(code, k.code) << "a code that gives its text is kept";
                continue;
            }
            stale[k.text] = KeyStrokeToString(gives, k.code, k.state);
            if (k.text == "Control-w") {
                EXPECT_EQ(code, 52u) << "w on a French keyboard";
            }
        }
        EXPECT_EQ(stale, l.stale);
    }
    UseLayout("us");
}

}  // namespace
