// quorvat-tool: one function per command, each in tools/tool_<command>.cpp, called by the command
// table in tools/quorvat_tool.cpp with the words after the command name (argv[0] is the command).
// The file commands stand on core/ and store/ only; show, pause, resume and quit on the X base.
#pragma once

#include <string>
#include <vector>

struct KeyboardMap;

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

// The words of one command: options that take a value ("-p DIR" or "-pDIR") by their letter, the
// rest in order.
struct ToolWords {
    std::string dir;        // -p
    std::string out;        // -o
    std::string display;    // -d
    std::string tolerance;  // -t
    std::string cls;        // -c
    std::vector<std::string> rest;
};

// Reads argv[1..]: each letter of `letters` is an option with a value, anything else beginning
// with "-" is refused; after "--" every word is one of the rest. False (with a line on standard
// error naming the command) on a bad word.
bool ParseToolWords(int argc, char **argv, const char *letters, ToolWords *w);
// The installation without -p: $QUORVAT when set, else ${XDG_DATA_HOME:-~/.local/share}/quorvat.
std::string DefaultInstallation();
// Fills an empty w->dir with DefaultInstallation and returns 0 when it is an installation
// directory (one of symbols/, plugins/, options/ in it), else status 2 after one line saying so.
// `may_create` also lets through a directory that is missing or empty, for import to fill.
int ChooseInstallation(const char *command, ToolWords *w, bool may_create);
// Prints "quorvat-tool COMMAND: MESSAGE" on standard error and returns status 2 (bad usage).
int ToolUsageError(const char *command, const std::string &message);
// The keyboard map of `display` (empty: $DISPLAY) for hot keys; null when no display is reached,
// with `*failed` set (and a line on standard error) when a display named with -d cannot be opened.
const KeyboardMap *ToolKeyboardMap(const char *command, const std::string &display, bool *failed);
