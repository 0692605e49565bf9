// quorvat-tool check.
#include <cstdio>

#include "tools/tool.h"

int ToolCheck(int argc, char **argv) {
    (void)argc;
    std::fprintf(stderr, "quorvat-tool %s: not built yet\n", argv[0]);
    return 2;
}
