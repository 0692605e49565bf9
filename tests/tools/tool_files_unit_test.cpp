// quorvat-tool's options and list commands on real directories, and the manual pages, which must
// render without a single groff warning.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

#include "store/store_fixture.h"
#include "tools/tool_run.h"

namespace {

class ToolFiles : public StoreTest {};

TEST_F(ToolFiles, OptionsShowsTheDefaultsAndWritesOnlyWhenAValueIsSet) {
    ToolResult shown = RunTool({"options", "-p", root});
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out,
              "button=3\nsensitivity=4\ntolerance=3\nsplash=1\nshowactions=1\nbrowser=netscape %s\nsound=play %s\n"
              "xtest=0\nlock_keys=0\ndefault_fallback=0\ndownload_offer=1\nfeedback=0\nhold_to_pass=0\nclick_menus=0\n"
              "guide=0\n");
    EXPECT_FALSE(Exists(Path("options", "default.user"))) << "showing writes nothing";

    struct Row {
        std::vector<std::string> words;
        int status;
        const char *err;  // a part of the error, or "" when it succeeds
    };
    const Row rows[] = {
        {{"button=7"}, 1, "button takes a number from 1 to 5"},
        {{"xtest=1", "feedback=yes"}, 1, "feedback takes 0 or 1"},
        {{"colour=red"}, 1, "unknown preference 'colour'"},
        {{"sound"}, 1, "'sound' is not NAME=VALUE"},
        {{"browser=" + std::string(128, 'b')}, 1, "browser takes at most 127 bytes"},
    };
    for (const Row &r : rows) {
        std::vector<std::string> words = {"options", "-p", root};
        words.insert(words.end(), r.words.begin(), r.words.end());
        ToolResult t = RunTool(words);
        EXPECT_EQ(t.status, r.status) << r.err;
        EXPECT_NE(t.err.find(r.err), std::string::npos) << t.err;
        EXPECT_FALSE(Exists(Path("options", "default.user"))) << "a refused word writes nothing: " << r.err;
    }

    ASSERT_EQ(RunTool({"options", "-p", root, "button=2", "xtest=1", "download_offer=0", "browser=xdg-open %s"}).status, 0);
    std::vector<uint8_t> file = ReadRaw(Path("options", "default.user"));
    ASSERT_EQ(file.size(), 305u);
    Blob b(0);
    b.b = file;
    EXPECT_EQ(b.Get32(13), 2u);
    EXPECT_EQ(b.Get32(33), 0x31765651u) << "the behaviour tag";
    EXPECT_EQ(b.Get32(37), 1u | 8u) << "XTest on, and the download offer's flag set to turn it off";
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&file[49])), "xdg-open %s");
    ToolResult again = RunTool({"options", "-p", root});
    EXPECT_NE(again.out.find("button=2\n"), std::string::npos);
    EXPECT_NE(again.out.find("download_offer=0\n"), std::string::npos);
}

TEST(ToolList, NamesEachPluginWithItsClassAndActionsThenTheSymbols) {
    ToolResult r = RunTool({"list", "-p", QUORVAT_BUNDLE_DIR});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Plugins (7):\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("XTerm  (class \"XTerm.xterm\", plugins/XTerm.xterm.qla)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[down] HotKey \"Shift-Insert\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Symbols (12):\n  L-down-right\n  M\n"), std::string::npos) << "in the editor's byte order";
}

TEST(ManualPages, RenderWithoutWarnings) {
    for (const char *page : {"quorvat.1", "quorvat-tool.1", "quorvat-session.1"}) {
        testsupport::SpawnOptions o;
        std::string err = testsupport::OutputDir() + "/groff-" + page + ".err";
        o.argv = {"groff", "-ww", "-z", "-man", std::string(QUORVAT_SOURCE_DIR) + "/docs/man/" + page};
        o.stderr_path = err;
        int status = -1;
        ASSERT_TRUE(testsupport::WaitChild(testsupport::Spawn(o), 10000, &status)) << page;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << page;
        EXPECT_EQ(testsupport::ReadWholeFile(err), "") << page;
    }
}

}  // namespace
