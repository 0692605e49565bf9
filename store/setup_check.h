// Checking an installation directory file by file with the store's own readers: which files are
// damaged, foreign, unreadable or unreachable, and why. quorvat-tool check prints the result.
#pragma once

#include <string>
#include <vector>

#include "store/setup_text.h"

// The problems of `dir` in the order the program meets them (directory listing order, which
// decides which of two plugins of one class is found); empty when every file is sound.
std::vector<SetupProblem> CheckInstallation(const std::string &dir);
