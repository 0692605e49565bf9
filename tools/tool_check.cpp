// quorvat-tool check -p DIR: one line per damaged, foreign, unreadable or unreachable file with
// its reason; status 1 when there is any. With a display (-d, else $DISPLAY), a warning for each
// hot key whose stored keys no longer give its text there; warnings leave the status alone.
#include <cstdio>

#include "store/hotkey_fit.h"
#include "store/setup_check.h"
#include "tools/tool.h"

int ToolCheck(int argc, char **argv) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "pd", &w)) return 2;
    if (!w.rest.empty()) return ToolUsageError(argv[0], "unexpected word " + w.rest[0]);
    if (int status = ChooseInstallation(argv[0], &w, false)) return status;
    std::vector<SetupProblem> problems = CheckInstallation(w.dir);
    for (const SetupProblem &p : problems) std::printf("%s: %s\n", p.path.c_str(), p.reason.c_str());
    bool noDisplay = false;
    if (const KeyboardMap *keys = ToolKeyboardMap(argv[0], w.display, &noDisplay))
        for (const SetupProblem &p : CheckHotKeys(w.dir, keys))
            std::printf("%s: warning: %s\n", p.path.c_str(), p.reason.c_str());
    if (noDisplay) return 1;
    return problems.empty() ? 0 : 1;
}
