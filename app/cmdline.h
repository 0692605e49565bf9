// The command line: -d display, -p installation directory, -n name (accepted, no effect).
// Only the letter after "-" counts, so -display, -dpy and -d are the same option. The whole words
// -iconic, --help and --version stand beside them.
#pragma once

#include <cstdio>
#include <string>

struct CommandLine {
    const char *display = nullptr;  // null: the default display
    const char *path = nullptr;     // null: $QUORVAT, else the working directory
    const char *name = nullptr;
    bool iconic = false;   // hold the draw button without showing the main window
    bool help = false;     // print the usage on standard output and exit 0
    bool version = false;  // print the version on standard output and exit 0
    std::string fault;     // what was wrong when parsing failed ("unknown option '-x'")
};

// Fills `cl`; returns 0 when the words call for the usage text, with the reason in cl->fault.
int ParseCommandLine(int argc, char **argv, CommandLine *cl);
// Prints the usage text on standard error and exits with status 1.
[[noreturn]] void usage();
// The usage text and, for --help, the words beyond it and where the installation comes from.
void PrintUsage(FILE *to, bool full);
// "quorvat VERSION".
const char *QuorvatVersionLine();
constexpr const char *defaultQuorvatPath = ".";
// The installation directory: -p over $QUORVAT over ".", and "." becomes the absolute working
// directory (it stays "." when that cannot be read). An empty -p or $QUORVAT counts as absent.
std::string ResolveQuorvatPath(const char *path_option, const char *env_value);
// Prints one line on standard error when `dir` holds none of symbols/, plugins/ and options/
// (a mistyped -p starts an empty Quorvat otherwise silently); returns 1 then, else 0.
int WarnIfNotInstallationDirectory(const std::string &dir);
