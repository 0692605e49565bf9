// quorvat-tool check -p DIR: one line per damaged, foreign, unreadable or unreachable file with
// its reason; status 1 when there is any.
#include <cstdio>

#include "store/setup_check.h"
#include "tools/tool.h"

int ToolCheck(int argc, char **argv) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "p", &w)) return 2;
    if (!w.rest.empty()) return ToolUsageError(argv[0], "unexpected word " + w.rest[0]);
    if (int status = ChooseInstallation(argv[0], &w, false)) return status;
    std::vector<SetupProblem> problems = CheckInstallation(w.dir);
    for (const SetupProblem &p : problems) std::printf("%s: %s\n", p.path.c_str(), p.reason.c_str());
    return problems.empty() ? 0 : 1;
}
