// Hot keys fitted to a keyboard at import and copy, and listed by check when their stored keys no
// longer give their text. The keyboard is a small fake here: on it, w sits on key 52 and z on 25,
// as on a French keyboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/hotkey_fit.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "store_fixture.h"

namespace {

const std::map<std::string, std::pair<unsigned, unsigned>> kFrench = {
    {"Control-w", {52, 4}}, {"Control-z", {25, 4}}, {"Control-l", {46, 4}}, {"Alt-Left", {113, 8}}};

bool FakeGives(unsigned code, unsigned state, const XChar *text) {
    auto it = kFrench.find(text);
    return it != kFrench.end() && it->second == std::make_pair(code, state);
}
bool FakeResolve(const XChar *text, unsigned *code, unsigned *state) {
    auto it = kFrench.find(text);
    if (it == kFrench.end()) return false;
    if (!FakeGives(*code, *state, text)) *code = it->second.first, *state = it->second.second;
    return true;
}
std::string FakeName(unsigned code, unsigned state) {
    for (const auto &[text, stroke] : kFrench)
        if (stroke == std::make_pair(code, state)) return text;
    return "";
}
const KeyboardMap kFake{FakeResolve, FakeGives, FakeName};

// A plugin text with one HotKey command per (text, key lines) pair; the first command opens on line 5.
std::string PluginText(const std::vector<std::pair<std::string, std::string>> &hotkeys) {
    std::string t = "QuorvatSetup 1\nplugin \"App.app.qla\"\n  classname \"App.app\"\n  action \"Keys\"\n";
    for (const auto &[text, key] : hotkeys)
        t += "    command HotKey\n      text \"" + text + "\"\n      " + (key.empty() ? "checked 0" : key) + "\n    end\n";
    return t + "  end\nend\n";
}

struct Parsed {
    std::vector<SetupError> errors;
    QuorvatPlugin pin{};
};
Parsed Parse(const std::string &text, const KeyboardMap *keys) {
    Parsed p;
    std::vector<SetupFile> files;
    ParseSetupText(text, &files, &p.errors, keys);
    if (p.errors.empty()) {
        EXPECT_TRUE(ParsePluginActions(files.at(0).bytes.data(), files[0].bytes.size(), &p.pin, false));
    }
    return p;
}

TEST(HotKeyFit, ImportGivesTextsTheKeysOfTheKeyboardItReaches) {
    struct Row {
        const char *text, *key;  // key: the command's key lines ("" for none)
        unsigned nkeys, code, state;
    } rows[] = {
        {"Control-l", "", 1, 46, 4},                         // written by hand: keys found
        {"Control-w", "nkeys 1\n      key 0 25 4", 1, 52, 4},  // recorded on a US keyboard
        {"Control-z", "nkeys 1\n      key 0 25 4", 1, 25, 4},  // already right: kept
        {"Control-nosuch", "nkeys 1\n      key 0 33 4", 1, 33, 4},  // no such key here: kept
        {"Alt-Left", "nkeys 2\n      key 0 113 8\n      key 1 114 8", 2, 113, 8},  // not one stroke
    };
    for (const Row &r : rows) {
        Parsed p = Parse(PluginText({{r.text, r.key}}), &kFake);
        ASSERT_TRUE(p.errors.empty()) << r.text << ": " << p.errors[0].message;
        const QuorvatCmd *c = p.pin.actions[0]->cmds[0];
        EXPECT_EQ(c->nkeys, r.nkeys) << r.text;
        EXPECT_EQ(c->keycode[0], r.code) << r.text;
        EXPECT_EQ(c->keystate[0], r.state) << r.text;
        EXPECT_STREQ(c->text, r.text) << "export keeps writing the text beside the keys";
    }
}

TEST(HotKeyFit, AHotKeyLeftWithoutKeysIsAFaultAtItsCommandLine) {
    Parsed none = Parse(PluginText({{"Alt-Left", "nkeys 1\n      key 0 113 8"}, {"Control-l", ""}}), nullptr);
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors[0].line, 10) << "the second command's line";
    EXPECT_EQ(none.errors[0].message,
              "HotKey \"Control-l\" has no 'key' line, and no X display was reached to find its keys (set DISPLAY, or "
              "give nkeys 1 and key 0 CODE STATE)");
    Parsed unknown = Parse(PluginText({{"Control-nosuch", ""}}), &kFake);
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].line, 5);
    EXPECT_NE(unknown.errors[0].message.find("its text names no key of this display's keyboard map"), std::string::npos);
    EXPECT_TRUE(Parse(PluginText({{"", ""}}), nullptr).errors.empty()) << "a hot key without a text names nothing to find";
    Parsed exported = Parse(PluginText({{"Control-l", "nkeys 0"}}), nullptr);
    EXPECT_TRUE(exported.errors.empty()) << "export's form of a command without keys comes back as it was";
}

class HotKeyFitFiles : public StoreTest {
protected:
    std::vector<uint8_t> Plugin(const std::string &text) {
        std::vector<SetupFile> files;
        std::vector<SetupError> errors;
        ParseSetupText(text, &files, &errors);
        EXPECT_TRUE(errors.empty());
        return files.at(0).bytes;
    }
};

TEST_F(HotKeyFitFiles, ACopiedPluginTakesTheKeyboardsKeysAndCheckListsStaleOnes) {
    std::vector<uint8_t> us = Plugin(PluginText({{"Control-w", "nkeys 1\n      key 0 25 4"},
                                                 {"Control-l", "nkeys 1\n      key 0 46 4"},
                                                 {"Control-q", "nkeys 1\n      key 0 24 4"}}));
    WriteRaw(Path("plugins", "App.app.qla"), us);
    std::vector<SetupProblem> stale = CheckHotKeys(root, &kFake);
    ASSERT_EQ(stale.size(), 2u);
    EXPECT_EQ(stale[0].path, "plugins/App.app.qla");
    EXPECT_EQ(stale[0].reason, "hot key \"Control-w\" of action \"Keys\" is stored as key 25, which gives \"Control-z\" on this display");
    EXPECT_EQ(stale[1].reason, "hot key \"Control-q\" of action \"Keys\" is stored as key 24, which gives no named key on this display");

    std::vector<uint8_t> fitted = FitPluginFileHotKeys(us, &kFake);
    ASSERT_NE(fitted, us);
    WriteRaw(Path("plugins", "App.app.qla"), fitted);
    stale = CheckHotKeys(root, &kFake);
    ASSERT_EQ(stale.size(), 1u) << "Control-w now has the key of w";
    EXPECT_NE(stale[0].reason.find("Control-q"), std::string::npos);
    EXPECT_EQ(FitPluginFileHotKeys(fitted, &kFake), fitted) << "nothing left to fit: the same bytes";
    std::vector<uint8_t> cut(fitted.begin(), fitted.end() - 3);
    EXPECT_EQ(FitPluginFileHotKeys(cut, &kFake), cut) << "a damaged file is copied as it is";
}

}  // namespace
