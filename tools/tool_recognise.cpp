// quorvat-tool recognise: a placeholder until the recogniser's command replaces this file.
#include <cstdio>

#include "tools/tool.h"

int ToolRecognise(int argc, char **argv) {
    (void)argc;
    std::fprintf(stderr, "quorvat-tool %s: not built yet\n", argv[0]);
    return 2;
}
