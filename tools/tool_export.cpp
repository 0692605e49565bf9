// quorvat-tool export.
#include <cstdio>

#include "tools/tool.h"

int ToolExport(int argc, char **argv) {
    (void)argc;
    std::fprintf(stderr, "quorvat-tool %s: not built yet\n", argv[0]);
    return 2;
}
