// quorvat-tool options.
#include <cstdio>

#include "tools/tool.h"

int ToolOptions(int argc, char **argv) {
    (void)argc;
    std::fprintf(stderr, "quorvat-tool %s: not built yet\n", argv[0]);
    return 2;
}
