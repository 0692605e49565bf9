// scripts/check-layers on small trees, one fault or allowed include each, and on the repository
// itself, which must pass: an include up a layer fails the suite as well as scripts/test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/spawn.h"
#include "tools/tool_run.h"

namespace {

ToolResult RunCheck(const std::string &root) {
    return RunProgram({std::string(QUORVAT_SOURCE_DIR) + "/scripts/check-layers", "--root", root});
}

// A tree of the given files (path: text); every file named by a quoted include is made empty, so
// only the rule decides.
ToolResult CheckTree(const std::map<std::string, std::string> &files) {
    namespace fs = std::filesystem;
    std::string root = testsupport::OutputDir() + "/tree";
    fs::remove_all(root);
    auto put = [&](const std::string &path, const std::string &text) {
        fs::create_directories(fs::path(root + "/" + path).parent_path());
        std::ofstream(root + "/" + path) << text;
    };
    for (const auto &[path, text] : files) {
        put(path, text);
        for (size_t at = text.find("#include \""); at != std::string::npos; at = text.find("#include \"", at + 1)) {
            size_t from = at + 10, to = text.find('"', from);
            std::string named = text.substr(from, to - from);
            // A bare name is the including file's neighbour.
            if (named.find('/') == std::string::npos) named = fs::path(path).parent_path().string() + "/" + named;
            if (!files.count(named)) put(named, "");
        }
    }
    return RunCheck(root);
}

TEST(CheckLayers, FailsOnEachKindOfFaultNamingFileAndLine) {
    struct Row {
        const char *file, *text;
        const char *fault;  // the line it prints, or "" when the tree passes
    };
    const Row rows[] = {
        {"core/a.cpp", "// a\n#include \"widgets/menu.h\"\n",
         "core/a.cpp:2: \"widgets/menu.h\": core/ includes widgets/, which it may not (it may include nothing of the program)"},
        {"runtime/a.cpp", "#include \"store/b.h\"\n",
         "runtime/a.cpp:1: \"store/b.h\": runtime/ includes store/, which it may not (it may include core/)"},
        {"exec/a.cpp", "#include \"store/b.h\"\n#include \"runtime/c.h\"\n#include \"core/d.h\"\n", ""},
        {"store/a.h", "#pragma once\n#include <X11/Xlib.h>\n", "store/a.h:2: <X11/Xlib.h> is an X header; store/ includes none"},
        {"runtime/a.h", "#include <X11/Xlib.h>\n", ""},
        {"ui/symbol/a.cpp", "#include \"ui/main/b.h\"\n",
         "ui/symbol/a.cpp:1: \"ui/main/b.h\": ui/symbol may not include ui/main: the ui/ folders run "
         "ui/plugin < ui/prefs < ui/symbol < ui/action < ui/main"},
        {"ui/main/a.cpp", "#include \"ui/action/b.h\"\n#include \"ui/plugin/c.h\"\n#include \"widgets/d.h\"\n", ""},
        {"ui/odd/a.cpp", "#include \"ui/main/b.h\"\n", "ui/odd/a.cpp:1: \"ui/main/b.h\": ui/odd is not in the order of the ui/ folders"},
        {"widgets/images/a.cpp", "#include \"pictures.h\"\n", ""},
        {"widgets/a.cpp", "#include \"widgets/gone.h\"\n#include \"app/x.h\"\n", "widgets/a.cpp:2: \"app/x.h\": widgets/ includes app/"},
        {"app/a.cpp", "#include \"tests/support/x.h\"\n", "app/a.cpp:1: \"tests/support/x.h\": tests/support/x.h is in no layer"},
        {"tools/tool_control.h", "#include \"runtime/control_message.h\"\n", ""},
        {"tools/tool_list.cpp", "#include \"runtime/control_message.h\"\n",
         "tools/tool_list.cpp:1: \"runtime/control_message.h\": tools/ includes runtime/, which it may not (it may include core/, store/)"},
        {"widgets/a.h", "extern void (*MenuClosedHook)(int menu);\n",
         "widgets/a.h:1: the hook MenuClosedHook is not among the named hooks of scripts/check-layers"},
        {"ui/prefs/a.h", "extern int (*DrawButtonChangeHook)(int button);\n", ""},
    };
    for (const Row &r : rows) {
        ToolResult c = CheckTree({{r.file, r.text}});
        if (!*r.fault) {
            EXPECT_EQ(c.status, 0) << r.file << ":\n" << c.out;
            continue;
        }
        EXPECT_EQ(c.status, 1) << r.file;
        EXPECT_NE(c.out.find(r.fault), std::string::npos) << "wanted: " << r.fault << "\nprinted:\n" << c.out;
    }
}

TEST(CheckLayers, TopicsOfCoreThatIncludeEachOtherAreACircle) {
    ToolResult c = CheckTree({{"core/a.cpp", "#include \"core/a.h\"\n#include \"core/b.h\"\n"},
                              {"core/b.cpp", "#include \"core/b.h\"\n\n#include \"core/a.h\"\n"}});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("core/b.cpp:3: includes core/a, which includes it back: the circle core/a -> core/b -> core/a"),
              std::string::npos) << c.out;
    // The same pair in a folder that may have them, and a chain without a way back, pass.
    EXPECT_EQ(CheckTree({{"widgets/a.cpp", "#include \"widgets/b.h\"\n"}, {"widgets/b.cpp", "#include \"widgets/a.h\"\n"}}).status, 0);
    EXPECT_EQ(CheckTree({{"core/a.cpp", "#include \"core/b.h\"\n"}, {"core/b.cpp", "#include \"core/c.h\"\n"}}).status, 0);
}

TEST(CheckLayers, AnUnknownIncludeIsAFaultSoATypoCannotHideAnArrow) {
    namespace fs = std::filesystem;
    std::string root = testsupport::OutputDir() + "/typo";
    fs::create_directories(root + "/core");
    std::ofstream(root + "/core/a.cpp") << "#include \"core/missing.h\"\n";
    ToolResult c = RunCheck(root);
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("core/a.cpp:1: \"core/missing.h\" names no file of the repository"), std::string::npos) << c.out;
}

TEST(CheckLayers, TheRepositoryPasses) {
    ToolResult c = RunCheck(QUORVAT_SOURCE_DIR);
    EXPECT_EQ(c.status, 0) << c.out;
    EXPECT_NE(c.out.find("point down the layers"), std::string::npos) << c.out;
}

}  // namespace
