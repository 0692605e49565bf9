// quorvat-tool import [-p DIR] [-d DISPLAY] [--replace] FILE: checks the whole text first and
// reports every fault as FILE:LINE: message, writing nothing when there is one; then writes every
// file as one transaction. Hot keys take the keys their text gives on the keyboard of the display
// it reaches (-d, else $DISPLAY). A plain import names the files it keeps that the text does not
// hold; --replace removes them in the same transaction, so the installation is exactly the text.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "store/setup_text.h"
#include "tools/tool.h"

int ToolImport(int argc, char **argv) {
    ToolWords w;
    bool replace = false;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--"); ++i) {
        if (std::strcmp(argv[i], "--replace")) continue;
        replace = true;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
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
    std::vector<std::string> foreign;
    std::vector<std::string> beside = FilesBesideSetup(w.dir, files, &foreign);
    std::string error;
    if (!WriteSetupFiles(w.dir, files, &error, replace ? beside : std::vector<std::string>{})) {
        std::fprintf(stderr, "quorvat-tool import: %s\n", error.c_str());
        return 1;
    }
    for (const std::string &rel : beside)
        std::printf(replace ? "quorvat-tool import: removed %s, which the text does not hold\n"
                            : "quorvat-tool import: kept %s, which the text does not hold (--replace removes it)\n",
                    rel.c_str());
    for (const std::string &rel : foreign) std::printf("quorvat-tool import: kept %s, not a Quorvat file\n", rel.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
