// The option words every quorvat-tool command shares: "-p DIR", "-o FILE", "-d DISPLAY".
#include <cstdio>
#include <cstring>

#include "tools/tool.h"

int ToolUsageError(const char *command, const std::string &message) {
    std::fprintf(stderr, "quorvat-tool %s: %s\n", command, message.c_str());
    return 2;
}

bool ParseToolWords(int argc, char **argv, const char *letters, ToolWords *w) {
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (a[0] != '-' || !a[1]) {
            w->rest.push_back(a);
            continue;
        }
        if (a[2] || !std::strchr(letters, a[1])) {
            ToolUsageError(argv[0], std::string("unknown option ") + a);
            return false;
        }
        if (i + 1 >= argc) {
            ToolUsageError(argv[0], std::string("option ") + a + " needs a value");
            return false;
        }
        std::string *slot = a[1] == 'p' ? &w->dir : a[1] == 'o' ? &w->out : &w->display;
        *slot = argv[++i];
    }
    return true;
}
