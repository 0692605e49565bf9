// quorvat-tool's command line: help, version, unknown commands and bad option words; the
// installation the file commands take without -p, and their refusal of a directory that is none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tools/tool_run.h"

namespace {

struct Case {
    std::vector<std::string> args;
    int status;
    const char *out;  // text expected on standard output, or on standard error when status != 0
};

TEST(ToolCli, HelpVersionAndRefusals) {
    const Case cases[] = {
        {{"--help"}, 0, "export [-p DIR]"},
        {{"--help"}, 0, "${XDG_DATA_HOME:-~/.local/share}/quorvat"},
        {{"export", "--help"}, 0, "usage: quorvat-tool export [-p DIR] [-o FILE]"},
        {{"options", "-p", "/nowhere", "--help"}, 0, "usage: quorvat-tool options"},
        {{"show", "--help"}, 0, "usage: quorvat-tool show [-d DISPLAY]"},
        {{"list", "--", "--help"}, 2, "unexpected word --help"},
        {{"list", "--bogus"}, 2, "unknown option --bogus"},
        {{"--version"}, 0, "quorvat-tool 1."},
        {{}, 2, "usage: quorvat-tool"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"pause", "-x", "y"}, 2, "unknown option -x"},
        {{"pause", "-d"}, 2, "option -d needs a value"},
    };
    for (const Case &c : cases) {
        ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.size();
        const std::string &text = c.status ? r.err : r.out;
        EXPECT_NE(text.find(c.out), std::string::npos) << text;
    }
}

std::string MakeTemp() {
    char tmpl[] = "/tmp/quorvat-cli-XXXXXX";
    EXPECT_NE(mkdtemp(tmpl), nullptr);
    return tmpl;
}

// Each file command on a directory that is no installation: status 2 and one line naming it.
TEST(ToolCli, FileCommandsRefuseADirectoryThatIsNoInstallation) {
    std::string empty = MakeTemp(), missing = empty + "/missing", file = empty + "/file";
    close(creat(file.c_str(), 0644));
    const struct {
        std::string dir;
        const char *why;
    } dirs[] = {{missing, "it does not exist"}, {file, "it is not a directory"}, {empty, "it has no symbols, plugins or options"}};
    for (const auto &d : dirs) {
        for (std::vector<std::string> words : std::vector<std::vector<std::string>>{
                 {"export"}, {"check"}, {"list"}, {"options"}, {"options", "button=2"}, {"recognise"}}) {
            words.insert(words.begin() + 1, {"-p", d.dir});
            ToolResult r = RunTool(words);
            SCOPED_TRACE(words[0] + " " + d.dir);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "quorvat-tool " + words[0] + ": " + d.dir + " is not an installation directory (" + d.why + ")\n");
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_EQ(access((empty + "/options").c_str(), F_OK), -1) << "options wrote into the wrong directory";
    // Import makes an installation in a missing or empty directory, but not among other files.
    std::string text = empty + "/setup.txt";
    FILE *f = fopen(text.c_str(), "w");
    fputs("QuorvatSetup 1\n", f);
    fclose(f);
    EXPECT_EQ(RunTool({"import", "-p", file, text}).status, 2);
    EXPECT_EQ(RunTool({"import", "-p", empty, text}).status, 2) << "the directory holds other files";
    EXPECT_EQ(RunTool({"import", "-p", missing, text}).status, 0);
    EXPECT_EQ(RunTool({"list", "-p", missing}).status, 0) << "import made an installation";
    system(("rm -rf " + empty).c_str());
}

// Without -p: $QUORVAT, else an absolute $XDG_DATA_HOME/quorvat, else ~/.local/share/quorvat;
// -pDIR and -p DIR are the same.
TEST(ToolCli, FileCommandsFindTheInstallationWithoutPath) {
    std::string base = MakeTemp();
    for (const char *sub : {"/env", "/xdg", "/xdg/quorvat", "/home", "/home/.local", "/home/.local/share",
                            "/home/.local/share/quorvat"})
        mkdir((base + sub).c_str(), 0755);
    for (const char *inst : {"/env", "/xdg/quorvat", "/home/.local/share/quorvat"}) mkdir((base + inst + "/options").c_str(), 0755);
    ASSERT_EQ(RunTool({"options", "-p" + base + "/env", "button=1"}).status, 0);
    ASSERT_EQ(RunTool({"options", "-p", base + "/xdg/quorvat", "button=2"}).status, 0);
    ASSERT_EQ(RunTool({"options", "-p", base + "/home/.local/share/quorvat", "button=4"}).status, 0);
    const struct {
        std::vector<std::string> env;
        const char *button;
    } rows[] = {
        {{"QUORVAT=" + base + "/env", "XDG_DATA_HOME=" + base + "/xdg", "HOME=" + base + "/home"}, "button=1\n"},
        {{"QUORVAT=", "XDG_DATA_HOME=" + base + "/xdg", "HOME=" + base + "/home"}, "button=2\n"},
        {{"XDG_DATA_HOME=relative", "HOME=" + base + "/home"}, "button=4\n"},
        {{"HOME=" + base + "/home"}, "button=4\n"},
    };
    for (const auto &r : rows) {
        ToolResult t = RunTool({"options"}, r.env);
        SCOPED_TRACE(r.env[0]);
        EXPECT_EQ(t.status, 0) << t.err;
        EXPECT_EQ(t.out.rfind(r.button, 0), 0u) << t.out;
    }
    system(("rm -rf " + base).c_str());
}

}  // namespace
