// Running quorvat-tool from a test: the words after the program name, captured output and status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/spawn.h"

struct ToolResult {
    int status = -1;  // exit status, or -1 when the tool did not end by itself
    std::string out, err;
};

// Any program: argv[0] is looked up on the search path unless it holds a '/'.
inline ToolResult RunProgram(const std::vector<std::string> &argv, const std::vector<std::string> &env = {}) {
    static int serial = 0;
    std::string base = testsupport::OutputDir() + "/tool-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    testsupport::SpawnOptions o;
    o.argv = argv;
    o.env = env;
    o.stdout_path = base + ".out";
    o.stderr_path = base + ".err";
    ToolResult r;
    pid_t pid = testsupport::Spawn(o);
    int status = 0;
    if (pid > 0 && testsupport::WaitChild(pid, 60000, &status) && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    else if (pid > 0) testsupport::EndChild(pid);
    r.out = testsupport::ReadWholeFile(o.stdout_path);
    r.err = testsupport::ReadWholeFile(o.stderr_path);
    unlink(o.stdout_path.c_str());
    unlink(o.stderr_path.c_str());
    return r;
}

inline ToolResult RunTool(const std::vector<std::string> &words, const std::vector<std::string> &env = {}) {
    std::vector<std::string> argv = {QUORVAT_TOOL_BINARY};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProgram(argv, env);
}
