// The command line as a table of argument words and what they select, and the choice of the
// installation directory between -p, $QUORVAT and the working directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cmdline.h"

namespace {

struct Row {
    std::vector<std::string> words;  // after the program name
    int ok;
    const char *display, *path, *name;
};

// One row per line: the words, whether they parse, then the display, path and name taken.
const Row kRows[] = {
    {{}, 1, nullptr, nullptr, nullptr},
    {{"-d", ":7"}, 1, ":7", nullptr, nullptr},
    {{"-display", ":7"}, 1, ":7", nullptr, nullptr},
    {{"-dpy", ":7"}, 1, ":7", nullptr, nullptr},
    {{"-p", "/opt/q"}, 1, nullptr, "/opt/q", nullptr},
    {{"-path", "/opt/q"}, 1, nullptr, "/opt/q", nullptr},
    {{"-n", "anything"}, 1, nullptr, nullptr, "anything"},
    {{"-d", ":1", "-d", ":2"}, 1, ":2", nullptr, nullptr},
    {{"-p", "/a", "-d", ":3", "-n", "x"}, 1, ":3", "/a", "x"},
    {{"-d", "-p"}, 1, "-p", nullptr, nullptr},
    {{"display"}, 0, nullptr, nullptr, nullptr},
    {{""}, 0, nullptr, nullptr, nullptr},
    {{"-x"}, 0, nullptr, nullptr, nullptr},
    {{"-"}, 0, nullptr, nullptr, nullptr},
    {{"-D", ":1"}, 0, nullptr, nullptr, nullptr},
    {{"-d"}, 0, nullptr, nullptr, nullptr},
    {{"-path"}, 0, nullptr, nullptr, nullptr},
    {{"-n"}, 0, nullptr, nullptr, nullptr},
    {{"-d", ":1", "stray"}, 0, nullptr, nullptr, nullptr},
};

// The whole words beside the letters, and the fault named for each refused command line.
TEST(ParseCommandLine, WholeWordsAndTheFaultNamed) {
    const struct {
        std::vector<std::string> words;
        int ok;
        bool iconic, help, version;
        const char *fault;
    } rows[] = {
        {{"-iconic"}, 1, true, false, false, ""},
        {{"-iconic", "-d", ":1"}, 1, true, false, false, ""},
        {{"--help"}, 1, false, true, false, ""},
        {{"--version"}, 1, false, false, true, ""},
        {{"-d", "-iconic"}, 1, false, false, false, ""},
        {{"-i"}, 0, false, false, false, "unknown option '-i'"},
        {{"-iconicx"}, 0, false, false, false, "unknown option '-iconicx'"},
        {{"-help"}, 0, false, false, false, "unknown option '-help'"},
        {{"word"}, 0, false, false, false, "unexpected word 'word'"},
        {{"-p"}, 0, false, false, false, "option '-p' needs a value"},
    };
    for (const auto &row : rows) {
        std::vector<std::string> words = {"quorvat"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        std::vector<char *> argv;
        for (std::string &w : words) argv.push_back(w.data());
        CommandLine cl;
        SCOPED_TRACE(words[1]);
        EXPECT_EQ(ParseCommandLine(int(words.size()), argv.data(), &cl), row.ok);
        EXPECT_EQ(cl.fault, row.fault);
        if (!row.ok) continue;
        EXPECT_EQ(cl.iconic, row.iconic);
        EXPECT_EQ(cl.help, row.help);
        EXPECT_EQ(cl.version, row.version);
    }
}

std::string Words(const Row &row) {
    std::string s;
    for (const std::string &w : row.words) s += "[" + w + "]";
    return s.empty() ? "(none)" : s;
}

std::string Or(const char *s) { return s ? s : "(null)"; }

std::string Cwd() { return std::filesystem::current_path().string(); }

}  // namespace

TEST(ParseCommandLine, Table) {
    for (const Row &row : kRows) {
        std::vector<std::string> words = {"quorvat"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        std::vector<char *> argv;
        for (std::string &w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        CommandLine cl;
        int ok = ParseCommandLine(int(words.size()), argv.data(), &cl);
        SCOPED_TRACE(Words(row));
        EXPECT_EQ(ok, row.ok);
        if (!row.ok) continue;
        EXPECT_EQ(Or(cl.display), Or(row.display));
        EXPECT_EQ(Or(cl.path), Or(row.path));
        EXPECT_EQ(Or(cl.name), Or(row.name));
    }
}

TEST(ResolveQuorvatPath, OptionOverEnvironmentOverWorkingDirectory) {
    EXPECT_EQ(ResolveQuorvatPath("/from/option", "/from/env"), "/from/option");
    EXPECT_EQ(ResolveQuorvatPath(nullptr, "/from/env"), "/from/env");
    EXPECT_EQ(ResolveQuorvatPath(nullptr, nullptr), Cwd());
    EXPECT_EQ(ResolveQuorvatPath("relative/dir", nullptr), "relative/dir");
}

TEST(ResolveQuorvatPath, ExactlyDotBecomesTheAbsoluteWorkingDirectory) {
    EXPECT_EQ(ResolveQuorvatPath(".", "/from/env"), Cwd());
    EXPECT_EQ(ResolveQuorvatPath(nullptr, "."), Cwd());
    EXPECT_EQ(ResolveQuorvatPath("./", nullptr), "./");
}

TEST(ResolveQuorvatPath, EmptyValuesCountAsAbsent) {
    EXPECT_EQ(ResolveQuorvatPath("", "/from/env"), "/from/env");
    EXPECT_EQ(ResolveQuorvatPath(nullptr, ""), Cwd());
}

TEST(ResolveQuorvatPath, DeepWorkingDirectoryIsStillAbsolute) {
    std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::path deep = std::filesystem::temp_directory_path() /
                                 ("quorvat-deep-" + std::to_string(getpid()));
    std::filesystem::path top = deep;
    for (int i = 0; i < 12; ++i) deep /= std::string(40, char('a' + i));
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    std::string resolved = ResolveQuorvatPath(nullptr, nullptr);
    std::filesystem::current_path(start);
    std::filesystem::remove_all(top);
    EXPECT_GT(resolved.size(), 256u);
    EXPECT_EQ(resolved, deep.string());
}
