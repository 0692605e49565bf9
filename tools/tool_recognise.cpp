// quorvat-tool recognise: strokes from standard input, one a line as "x,y x,y ..." in screen
// pixels, each answered with the name of the action that capture would run for it, or "-".
// The choice is ChooseStrokeAction, the function capture calls; no display is needed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "core/recognise.h"
#include "core/stroke_buffer.h"
#include "core/state.h"
#include "store/examples_file.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/stroke_choice.h"
#include "tools/tool.h"

namespace {

// "low", "medium", "high" or the stored values 2, 3, 4; 0 when it is none of them.
int32_t ParseTolerance(const std::string &t) {
    if (t == "low" || t == "2") return kToleranceLow;
    if (t == "medium" || t == "3") return kToleranceMedium;
    if (t == "high" || t == "4") return kToleranceHigh;
    return 0;
}

// The positions of a line kept as capture keeps motion positions, and how far they went.
struct StrokeLine {
    int npts = 0;
    StrokeThinning thin{};
    int16_t x[kStrokePoints], y[kStrokePoints];
    int firstx = 0, firsty = 0, moved = 0;
};

void Keep(StrokeLine *s, int x, int y) {
    if (s->npts == 1 && !s->thin.tail) s->firstx = x, s->firsty = y;
    KeepStrokePoint(&s->thin, &s->npts, s->x, s->y, x, y);
    if (s->npts > 1) s->moved = std::max({s->moved, std::abs(x - s->firstx), std::abs(y - s->firsty)});
}

bool ParseStroke(const std::string &line, StrokeLine *s) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        char *end = nullptr;
        long x = std::strtol(word.c_str(), &end, 10);
        if (*end != ',') return false;
        char *rest = end + 1;
        long y = std::strtol(rest, &end, 10);
        if (end == rest || *end || x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return false;
        Keep(s, int(x), int(y));
    }
    return true;
}

// Capture takes a press that moved less than the sensitivity from the first motion for a click.
bool IsClick(const StrokeLine &s, int32_t sensitivity) { return s.moved < sensitivity; }

}  // namespace

int ToolRecognise(int argc, char **argv) {
    ToolWords a;
    a.cls = defaultPluginClassname;
    if (!ParseToolWords(argc, argv, "ptc", &a)) return 2;
    if (!a.rest.empty()) return ToolUsageError(argv[0], "unexpected word " + a.rest[0]);
    if (int status = ChooseInstallation(argv[0], &a, false)) return status;
    QuorvatPath = a.dir;
    user = GetUserOptions();
    int32_t tolerance = a.tolerance.empty() ? user->tolerance : ParseTolerance(a.tolerance);
    if (!tolerance) return ToolUsageError(argv[0], "tolerance is low, medium, high, 2, 3 or 4");
    LoadPlugins();
    LoadSymbolExamples();  // shape matching compares the library symbols' examples too
    QuorvatPlugin *pin = FindPlugin(a.cls.c_str());
    DefaultPlugin = FindPlugin(defaultPluginClassname);
    if (!pin) pin = DefaultPlugin;
    if (!pin) {
        std::fprintf(stderr, "quorvat-tool %s: no plugin for %s and no Default plugin in %s\n", argv[0],
                     a.cls.c_str(), a.dir.c_str());
        return 1;
    }
    int status = 0;
    std::string line;
    for (int n = 1; std::getline(std::cin, line); ++n) {
        StrokeLine s;
        QuorvatAction *action = nullptr;
        if (!ParseStroke(line, &s)) {
            std::fprintf(stderr, "quorvat-tool %s: line %d: points are written x,y\n", argv[0], n);
            status = 1;
        } else if (!IsClick(s, user->sensitivity)) {
            QuorvatPlugin *from = pin;
            action = ChooseStrokeAction(&from, s.npts, s.x, s.y, tolerance, user);
        }
        std::printf("%s\n", action ? action->name : "-");
    }
    return status;
}
