// quorvat-tool: one function per command, each in tools/tool_<command>.cpp, called by the command
// table in tools/quorvat_tool.cpp with the words after the command name (argv[0] is the command).
// The file commands stand on core/ and store/ only; show, pause, resume and quit on the X base.
#pragma once

#include <string>
#include <vector>

int ToolExport(int argc, char **argv);
int ToolImport(int argc, char **argv);
int ToolCheck(int argc, char **argv);
int ToolList(int argc, char **argv);
int ToolOptions(int argc, char **argv);
int ToolShow(int argc, char **argv);
int ToolPause(int argc, char **argv);
int ToolResume(int argc, char **argv);
int ToolQuit(int argc, char **argv);
int ToolAutostart(int argc, char **argv);
int ToolRecognise(int argc, char **argv);

// The words of one command: options that take a value ("-p DIR") by their letter, the rest in order.
struct ToolWords {
    std::string dir;      // -p
    std::string out;      // -o
    std::string display;  // -d
    std::vector<std::string> rest;
};

// Reads argv[1..]: each letter of `letters` is an option with a value, anything else beginning
// with "-" is refused. False (with a line on standard error naming the command) on a bad word.
bool ParseToolWords(int argc, char **argv, const char *letters, ToolWords *w);
// Prints "quorvat-tool COMMAND: MESSAGE" on standard error and returns status 2 (bad usage).
int ToolUsageError(const char *command, const std::string &message);
