// Child processes: splitting command lines into words, starting programs without a shell, and
// reaping them. The sound, browser and help-page launchers are built on StartChild.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "core/records.h"

// Splits `line` at white space (no quoting, no escaping) into `args`; returns the word count.
int ParseArgs(const XChar *line, std::vector<std::string> *args);
// The words of `cmdline` with its first "%s" replaced, inside its word, by `subst`: however many
// blanks `subst` holds, it stays part of one argument. Without "%s", `subst` is left out.
std::vector<std::string> CommandWords(const std::string &cmdline, const std::string &subst);
// Forks and executes words[0] on the search path with all words as arguments. The child has
// default signal dispositions and no descriptor above 2; if it cannot execute, it prints `failmsg` and
// the reason on standard error and exits with 255. Returns the child's id, 0 if fork failed.
pid_t StartChild(const std::vector<std::string> &words, const char *failmsg);
// Reaps every finished child as it ends, so a long session leaves no zombie.
void InstallChildReaper();
// Start the sound command or the browser command on `name`; return the child's process id at once.
int PlaySoundFile(const XChar *name);
int LaunchBrowserURL(const XChar *cmdurl);
// Opens "file:" + installation directory + "/" + `path` in the browser.
int LaunchQuorvatFileURL(const XChar *path);
