// The command line: -d display, -p installation directory, -n name (accepted, no effect).
// Only the letter after "-" counts, so -display, -dpy and -d are the same option.
#pragma once

#include <string>

struct CommandLine {
    const char *display = nullptr;  // null: the default display
    const char *path = nullptr;     // null: $QUORVAT, else the working directory
    const char *name = nullptr;
};

// Fills `cl`; returns 0 when the words call for the usage text.
int ParseCommandLine(int argc, char **argv, CommandLine *cl);
// Prints the usage text on standard error and exits with status 1.
[[noreturn]] void usage();
constexpr const char *defaultQuorvatPath = ".";
// The installation directory: -p over $QUORVAT over ".", and "." becomes the absolute working
// directory (it stays "." when that cannot be read). An empty -p or $QUORVAT counts as absent.
std::string ResolveQuorvatPath(const char *path_option, const char *env_value);
// Prints one line on standard error when `dir` holds none of symbols/, plugins/ and options/
// (a mistyped -p starts an empty Quorvat otherwise silently); returns 1 then, else 0.
int WarnIfNotInstallationDirectory(const std::string &dir);
