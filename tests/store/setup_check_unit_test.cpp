// quorvat-tool check on damaged, foreign and unreachable files built from the byte tables: each
// is listed once with its reason, sound files not at all, and the status says whether any was found.
#include <gtest/gtest.h>

#include <map>

#include "store/setup_check.h"
#include "store_fixture.h"
#include "tools/tool_run.h"

namespace {

// Symbol file: header 0..12, name 13, npoints 45. Plugin file: header, appname 13, classname 77,
// nactions 663; then action records of 1012 bytes (ncmds at 496).
Blob SymbolFile(const char *name, size_t size = 441) {
    Blob b(size);
    b.Text(0, "QuorvatSymbol");
    b.Text(13, name);
    b.U8(45, 2);
    return b;
}

Blob PluginFile(const char *classname, uint8_t nactions, size_t size = 1177) {
    Blob b(size);
    b.Text(0, "QuorvatPlugin");
    b.Text(13, classname);
    b.Text(77, classname);
    b.U8(663, nactions);
    return b;
}

class SetupCheck : public StoreTest {
protected:
    void Put(const char *sub, const std::string &name, const Blob &b) { WriteRaw(Path(sub, name), b.b); }
};

TEST_F(SetupCheck, ListsEachDamagedForeignOrUnreachableFileWithItsReason) {
    Put("symbols", "circle.qls", SymbolFile("circle"));
    Put("symbols", "short.qls", SymbolFile("short", 440));
    Blob foreign = SymbolFile("x");
    foreign.Text(0, "QuorvatSymbox");
    Put("symbols", "foreign.qls", foreign);
    Put("symbols", "slash.qls", SymbolFile("a/b"));
    Blob many = SymbolFile("many");
    many.U8(45, 64);
    Put("symbols", "many.qls", many);
    Put("symbols", ".qvtmp-circle.qls-1", SymbolFile("circle"));
    Put("plugins", "Ed.qla", PluginFile("Ed.Ed", 0));
    Put("plugins", "Ed2.qla", PluginFile("Ed.Ed", 0));
    Put("plugins", "cut.qla", PluginFile("Cut.Cut", 0, 1176));
    Put("plugins", "lazy.qla", PluginFile("Lazy.Lazy", 2));
    Put("plugins", "slash.qla", PluginFile("a/b", 0));
    Blob opts(304);
    opts.Text(0, "QuorvatOption");
    Put("options", "default.user", opts);

    std::map<std::string, std::string> got;
    for (const SetupProblem &p : CheckInstallation(root)) got[p.path] += p.reason;
    const std::map<std::string, std::string> want = {
        {"symbols/short.qls", "damaged: 440 bytes, fewer than the 441"},
        {"symbols/foreign.qls", "foreign: does not start with \"QuorvatSymbol\""},
        {"symbols/slash.qls", "unreachable: the symbol name \"a/b\" is not a plain file name"},
        {"symbols/many.qls", "damaged: 64 points, at most 63"},
        {"symbols/.qvtmp-circle.qls-1", "leftover: an unfinished temporary file"},
        {"plugins/cut.qla", "damaged: 1176 bytes, fewer than the 1177"},
        {"plugins/lazy.qla", "damaged: action 1 of 2 is incomplete"},
        {"plugins/slash.qla", "unreachable: the class name \"a/b\" is not a plain file name"},
        {"options/default.user", "damaged: 304 bytes, fewer than the 305"},
    };
    // Which of the two Ed.Ed files is unreachable depends on the listing order, as in the program.
    std::string second;
    bool edFirst = false;
    for (const std::string &n : Listing(root + "/plugins")) {
        if (n == "Ed.qla" || n == "Ed2.qla") {
            second = n == "Ed.qla" ? "plugins/Ed2.qla" : "plugins/Ed.qla";
            edFirst = true;
            break;
        }
    }
    ASSERT_TRUE(edFirst);
    for (const auto &[path, reason] : want) {
        ASSERT_TRUE(got.count(path)) << path;
        EXPECT_NE(got[path].find(reason), std::string::npos) << path << ": " << got[path];
    }
    ASSERT_TRUE(got.count(second));
    EXPECT_NE(got[second].find("unreachable: the class \"Ed.Ed\" is already held by"), std::string::npos) << got[second];
    EXPECT_EQ(got.size(), want.size() + 1) << "circle.qls and the first Ed.Ed are sound";

    ToolResult r = RunTool({"check", "-p", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("symbols/short.qls: damaged: 440 bytes"), std::string::npos) << r.out;
}

TEST_F(SetupCheck, ASoundInstallationPassesAndAMissingDirectoryIsNamed) {
    Put("symbols", "circle.qls", SymbolFile("circle"));
    Put("plugins", "Ed.Ed.qla", PluginFile("Ed.Ed", 0));
    EXPECT_EQ(RunTool({"check", "-p", root}).status, 0);
    rmdir(Path("options", "").c_str());
    ToolResult r = RunTool({"check", "-p", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("options/: missing"), std::string::npos) << r.out;
    mkdir(Path("options", "").c_str(), 0755);
}

}  // namespace
