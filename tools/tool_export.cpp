// quorvat-tool export -p DIR [-o FILE]: the installation as one text, on standard output or into
// FILE (written atomically). Every file left out is named on standard error; status 1 when one
// of them is ours but damaged (what is no Quorvat file at all, like a note, loses nothing).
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
    bool lost = false;
    for (const SetupProblem &s : skipped) {
        std::fprintf(stderr, "quorvat-tool export: %s/%s: left out, %s\n", w.dir.c_str(), s.path.c_str(), s.reason.c_str());
        lost = lost || !s.foreign;
    }
    if (w.out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0) return 1;
    } else if (!WriteFileAtomic(w.out, std::vector<uint8_t>(text.begin(), text.end()))) {
        std::fprintf(stderr, "quorvat-tool export: %s: %s\n", w.out.c_str(), std::strerror(errno));
        return 1;
    }
    return lost ? 1 : 0;
}
