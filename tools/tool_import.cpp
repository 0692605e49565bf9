// quorvat-tool import -p DIR FILE: checks the whole text first and reports every fault as
// FILE:LINE: message, writing nothing when there is one; then writes each file atomically. Hot keys
// take the keys their text gives on the keyboard of the display it reaches (-d, else $DISPLAY).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "store/setup_text.h"
#include "tools/tool.h"

int ToolImport(int argc, char **argv) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "pd", &w)) return 2;
    if (int status = ChooseInstallation(argv[0], &w, true)) return status;
    if (w.rest.size() != 1) return ToolUsageError(argv[0], "give one text file (- for standard input)");
    const std::string &file = w.rest[0];
    std::stringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), std::strerror(errno));
            return 1;
        }
        text << in.rdbuf();
    }
    bool noDisplay = false;
    const KeyboardMap *keys = ToolKeyboardMap(argv[0], w.display, &noDisplay);
    if (noDisplay) return 1;
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText(text.str(), &files, &errors, keys);
    for (const SetupError &e : errors) std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), e.line, e.message.c_str());
    if (!errors.empty()) return 1;
    std::string error;
    if (!WriteSetupFiles(w.dir, files, &error)) {
        std::fprintf(stderr, "quorvat-tool import: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
