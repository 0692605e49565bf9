// Hot keys fitted to the keyboard by the real tools, with the French layout loaded by xkbcomp on
// the private server (w on key 52, z on 25): quorvat-tool import gives texts the keys of this
// keyboard and refuses a hot key without keys when no display is reached; check warns of codes
// recorded elsewhere; quorvat-session's first run fits the bundle's hot keys as it copies them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "store/plugin_file.h"
#include "store/store_fixture.h"
#include "support/layouts.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/xserver.h"
#include "tools/tool_run.h"

namespace {

const std::string kText =
    "QuorvatSetup 1\n"                            // 1
    "plugin \"App.app.qla\"\n"                    // 2
    "  classname \"App.app\"\n"                   // 3
    "  action \"Keys\"\n"                         // 4
    "    command HotKey\n"                        // 5
    "      text \"Control-w\"\n"                  // 6
    "      nkeys 1\n"                             // 7
    "      key 0 25 4\n"                          // 8: recorded on a US keyboard
    "    end\n"                                   // 9
    "    command HotKey\n"                        // 10
    "      text \"Control-l\"\n"                  // 11: written by hand, no keys
    "    end\n"                                   // 12
    "  end\n"                                     // 13
    "end\n";

// The key records of the action's commands, as (code, state) pairs.
std::vector<std::pair<unsigned, unsigned>> Keys(const std::string &plugin) {
    std::vector<uint8_t> bytes = ReadRaw(plugin);
    QuorvatPlugin pin{};
    EXPECT_TRUE(ParsePluginActions(bytes.data(), bytes.size(), &pin, false)) << plugin;
    std::vector<std::pair<unsigned, unsigned>> keys;
    for (int a = 0; a < pin.nactions; ++a)
        for (uint32_t c = 0; c < pin.actions[a]->ncmds; ++c)
            if (pin.actions[a]->cmds[c]->type == CmdHotKey)
                keys.push_back({pin.actions[a]->cmds[c]->keycode[0], pin.actions[a]->cmds[c]->keystate[0]});
    return keys;
}

class HotKeyTools : public StoreTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadXkbLayout("fr")); }
    static void TearDownTestSuite() { LoadXkbLayout("us"); }
    void TearDown() override {
        unlink((root + "/setup.txt").c_str());
        StoreTest::TearDown();
    }
    std::string TextFile() {
        std::string file = root + "/setup.txt";
        WriteRaw(file, std::vector<uint8_t>(kText.begin(), kText.end()));
        return file;
    }
};

TEST_F(HotKeyTools, ImportTakesTheDisplaysKeysAndRefusesAKeylessHotKeyWithoutADisplay) {
    std::string file = TextFile();
    ToolResult none = RunTool({"import", "-p", root, file}, {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, file + ":10: HotKey \"Control-l\" has no 'key' line, and no X display was reached to find its keys "
                              "(set DISPLAY, or give nkeys 1 and key 0 CODE STATE)\n");
    EXPECT_FALSE(Exists(Path("plugins", "App.app.qla")));

    ToolResult bad = RunTool({"import", "-p", root, "-d", ":999", file});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "quorvat-tool import: cannot open display :999\n");

    ToolResult r = RunTool({"import", "-p", root, file});  // $DISPLAY: the private server
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Keys(Path("plugins", "App.app.qla")), (std::vector<std::pair<unsigned, unsigned>>{{52, 4}, {46, 4}}));
    ToolResult out = RunTool({"export", "-p", root});
    EXPECT_NE(out.out.find("      text \"Control-w\"\n      checked 0\n      nkeys 1\n      key 0 52 4"), std::string::npos) << out.out;
    EXPECT_EQ(RunTool({"check", "-p", root, "-d", TestDisplayName()}).out, "") << "the keys give their texts here";
}

TEST_F(HotKeyTools, CheckWarnsOfCodesThatGiveAnotherTextHereAndKeepsItsStatus) {
    std::string file = TextFile();
    std::string withKeys = kText;
    withKeys.replace(withKeys.find("      text \"Control-l\"\n"), 0, "      nkeys 1\n      key 0 46 4\n");
    WriteRaw(file, std::vector<uint8_t>(withKeys.begin(), withKeys.end()));
    ASSERT_EQ(RunTool({"import", "-p", root, file}, {"PATH=/usr/bin:/bin"}).status, 0) << "US codes, kept";
    ToolResult r = RunTool({"check", "-p", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "plugins/App.app.qla: warning: hot key \"Control-w\" of action \"Keys\" is stored as key 25, which "
                     "gives \"Control-z\" on this display\n");
    EXPECT_EQ(RunTool({"check", "-p", root}, {"PATH=/usr/bin:/bin"}).out, "") << "without a display nothing to compare";
}

TEST_F(HotKeyTools, TheFirstSessionFitsTheBundledHotKeysToTheKeyboard) {
    std::string home = root + "/home", mine = home + "/.local/share/quorvat";
    testsupport::SpawnOptions o;
    o.argv = {std::string(QUORVAT_BUILD_DIR) + "/quorvat-session", "-d", TestDisplayName()};
    o.env = {"HOME=" + home, "PATH=/usr/bin:/bin"};
    o.stdout_path = o.stderr_path = testsupport::OutputDir() + "/hotkey-session.out";
    pid_t pid = testsupport::Spawn(o);
    ASSERT_GT(pid, 0);
    Display *d = OpenTestDisplay();
    EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }, 10000));
    testsupport::EndChild(pid);
    XCloseDisplay(d);
    std::string bundle = std::string(QUORVAT_BUNDLE_DIR) + "/plugins/";
    std::vector<std::pair<unsigned, unsigned>> firefox = Keys(mine + "/plugins/firefox-esr.Navigator.qla"), want = Keys(bundle + "firefox-esr.Navigator.qla");
    ASSERT_FALSE(want.empty());
    for (auto &k : want)
        if (k == std::make_pair(25u, 4u)) k.first = 52;  // Close Tab: w is on key 52 here
    EXPECT_EQ(firefox, want);
    EXPECT_EQ(ReadRaw(mine + "/plugins/Default.qla"), ReadRaw(bundle + "Default.qla")) << "nothing to fit: copied as it is";
    EXPECT_EQ(RunTool({"check", "-p", mine}).out, "") << "every bundled hot key gives its text on this keyboard";
    testsupport::SpawnOptions rm;
    rm.argv = {"rm", "-rf", home};
    int status;
    testsupport::WaitChild(testsupport::Spawn(rm), 10000, &status);
}

}  // namespace
