// quorvat-tool export -p DIR [-o FILE]: the installation as one text, on standard output or into
// FILE (written atomically). Files the store cannot read are named on standard error, status 1.
#include <cstdio>
#include <cstring>

#include "store/atomic_file.h"
#include "store/setup_text.h"
#include "tools/tool.h"

int ToolExport(int argc, char **argv) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "po", &w)) return 2;
    if (!w.rest.empty()) return ToolUsageError(argv[0], "unexpected word " + w.rest[0]);
    if (int status = ChooseInstallation(argv[0], &w, false)) return status;
    std::vector<SetupProblem> skipped;
    std::string text = ExportSetup(w.dir, &skipped);
    for (const SetupProblem &s : skipped)
        std::fprintf(stderr, "quorvat-tool export: %s/%s: left out, %s\n", w.dir.c_str(), s.path.c_str(), s.reason.c_str());
    if (w.out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0) return 1;
    } else if (!WriteFileAtomic(w.out, std::vector<uint8_t>(text.begin(), text.end()))) {
        std::fprintf(stderr, "quorvat-tool export: %s: %s\n", w.out.c_str(), std::strerror(errno));
        return 1;
    }
    return skipped.empty() ? 0 : 1;
}
