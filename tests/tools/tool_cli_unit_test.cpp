// quorvat-tool's command line: help, version, unknown commands and bad option words.
#include <gtest/gtest.h>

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
        {{"--help"}, 0, "export -p DIR"},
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

}  // namespace
