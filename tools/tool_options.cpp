// quorvat-tool options -p DIR [NAME=VALUE ...]: shows the preferences of DIR (the defaults when
// it has no options file), or sets the given ones and writes options/default.user. Every word is
// checked before anything is written.
#include <sys/stat.h>

#include <cstdio>

#include "core/state.h"
#include "store/file_names.h"
#include "store/options_file.h"
#include "store/options_text.h"
#include "tools/tool.h"

int ToolOptions(int argc, char **argv) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "p", &w)) return 2;
    if (int status = ChooseInstallation(argv[0], &w, false)) return status;
    QuorvatPath = w.dir;
    QuorvatUserOptions *opts = GetUserOptions();
    if (w.rest.empty()) {
        std::fputs(OptionsAsLines(opts).c_str(), stdout);
        return 0;
    }
    bool ok = true;
    for (const std::string &word : w.rest) {
        std::string error;
        if (!SetOptionWord(opts, word, &error)) {
            std::fprintf(stderr, "quorvat-tool options: %s\n", error.c_str());
            ok = false;
        }
    }
    if (!ok) return 1;
    mkdir(StoreDirectory(optionDirectory).c_str(), 0777);  // a fresh directory may lack it
    return SaveUserOptions(opts, kUserOptionsFileName) ? 0 : 1;
}
