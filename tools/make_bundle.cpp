// make_bundle DIR: writes the starter symbols (DIR/symbols/*.qls) and the Default plugin
// (DIR/plugins/Default.qla) of the bundled installation through the store code. It refuses to
// write anything when a vector leaves the canvas grid or two symbols could be confused.
// The tables below are the bundle; every run writes the same bytes. Start at main.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/state.h"
#include "core/strutil.h"
#include "store/plugin_file.h"
#include "store/symbol_file.h"
#include "widgets/icon.h"

namespace {

struct Point {
    uint16_t x, y;
};

struct SymbolPlan {
    const char *name;
    std::vector<Point> points;  // canvas pixels, drawing order
};

// Canvas pixels, snapped to multiples of 8 from 16 to 264 as the symbol editor stores them.
const std::vector<SymbolPlan> kSymbols = {
    {"right", {{16, 136}, {264, 136}}},
    {"left", {{264, 136}, {16, 136}}},
    {"down", {{136, 16}, {136, 264}}},
    {"up", {{136, 264}, {136, 16}}},
    {"L-down-right", {{16, 16}, {16, 264}, {264, 264}}},
    {"zigzag", {{16, 16}, {264, 16}, {16, 264}, {264, 264}}},
    {"square", {{16, 16}, {16, 264}, {264, 264}, {264, 16}, {16, 16}}},
    {"triangle", {{136, 16}, {264, 264}, {16, 264}, {136, 16}}},
    {"circle",
     {{136, 16}, {80, 32}, {32, 80}, {16, 136}, {32, 192}, {80, 248}, {136, 264}, {192, 248}, {248, 192},
      {264, 136}, {248, 80}, {192, 32}, {136, 16}}},
    {"check", {{16, 152}, {96, 264}, {264, 16}}},
    {"N", {{16, 264}, {16, 16}, {264, 264}, {264, 16}}},
    {"M", {{16, 264}, {16, 16}, {136, 168}, {264, 16}, {264, 264}}},
};

struct CommandSpec {
    QuorvatCmdType type;
    const char *text;
};

struct ActionPlan {
    const char *name;
    const char *symbol;
    std::vector<CommandSpec> cmds;
};

// Only commands that leave the user's applications alone: no keys, no typed text.
const std::vector<ActionPlan> kDefaultActions = {
    {"Show Quorvat", "up", {{CmdRun, "system:showquorvat"}}},
    {"Terminal", "L-down-right", {{CmdRun, "xterm"}}},
};

bool OnGrid(uint16_t v) { return v >= 16 && v <= 264 && v % 8 == 0; }

bool BuildSymbol(const SymbolPlan &plan, QuorvatSymbol *sym) {
    *sym = QuorvatSymbol{};
    FieldCopy(sym->name, plan.name);
    if (StrCmp(sym->name, plan.name) != 0 || plan.points.size() < 2 ||
        plan.points.size() > size_t(kMaxSymbolPoints)) {
        std::fprintf(stderr, "make_bundle: symbol %s: bad name or point count\n", plan.name);
        return false;
    }
    for (const Point &p : plan.points) {
        if (!OnGrid(p.x) || !OnGrid(p.y)) {
            std::fprintf(stderr, "make_bundle: symbol %s: point (%u, %u) is off the grid\n", plan.name, p.x, p.y);
            return false;
        }
        ++sym->npoints;
        sym->x[sym->npoints] = p.x;
        sym->y[sym->npoints] = p.y;
    }
    VectorToBitmap(sym);
    return true;
}

// Every symbol needs a signature of its own that no other symbol accepts either: the matcher
// exchanges neighbouring letters of a drawn stroke, so the exact shape of one symbol must not
// reach another, whichever of the two comes first in a plugin.
bool CheckDistinct(std::vector<QuorvatSymbol> &syms) {
    bool ok = true;
    for (QuorvatSymbol &s : syms) {
        const XChar *sig = SymbolSignature(&s);
        std::printf("%-14s %s\n", s.name, sig);
        if (!sig[0]) {
            std::fprintf(stderr, "make_bundle: symbol %s has an empty signature\n", s.name);
            ok = false;
        }
    }
    for (size_t i = 0; i < syms.size(); ++i)
        for (size_t j = 0; j < syms.size(); ++j) {
            if (i == j) continue;
            if (StrCmp(syms[i].name, syms[j].name) == 0 ||
                SignatureMatch(SymbolSignature(&syms[j]), SymbolSignature(&syms[i]))) {
                std::fprintf(stderr, "make_bundle: drawing %s would also give %s\n", syms[i].name, syms[j].name);
                ok = false;
            }
        }
    return ok;
}

const QuorvatSymbol *FindSymbol(const std::vector<QuorvatSymbol> &syms, const char *name) {
    for (const QuorvatSymbol &s : syms)
        if (StrCmp(s.name, name) == 0) return &s;
    return nullptr;
}

bool BuildDefaultPlugin(const std::vector<QuorvatSymbol> &syms, QuorvatPlugin *pin) {
    FieldCopy(pin->appname, defaultPluginClassname);
    FieldCopy(pin->classname, defaultPluginClassname);
    for (const ActionPlan &plan : kDefaultActions) {
        const QuorvatSymbol *sym = FindSymbol(syms, plan.symbol);
        if (!sym) {
            std::fprintf(stderr, "make_bundle: action %s: no symbol %s\n", plan.name, plan.symbol);
            return false;
        }
        QuorvatAction *act = new QuorvatAction{};
        CopyQuorvatSymbol(&act->sym, sym);
        FieldCopy(act->name, plan.name);
        for (const CommandSpec &c : plan.cmds) {
            QuorvatCmd *cmd = new QuorvatCmd{};
            cmd->type = c.type;
            cmd->text = StrDup(c.text);
            act->cmds[act->ncmds++] = cmd;
        }
        pin->actions[pin->nactions++] = act;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s installation-directory\n", argv[0]);
        return 2;
    }
    QuorvatPath = argv[1];
    std::vector<QuorvatSymbol> syms(kSymbols.size());
    for (size_t i = 0; i < kSymbols.size(); ++i)
        if (!BuildSymbol(kSymbols[i], &syms[i])) return 1;
    if (!CheckDistinct(syms)) return 1;
    for (QuorvatSymbol &s : syms) {
        QuorvatSymbol copy{};
        CopyQuorvatSymbol(&copy, &s);
        if (!SaveLibrarySymbol(&copy, s.name)) return 1;
    }
    QuorvatPlugin *pin = new QuorvatPlugin{};
    if (!BuildDefaultPlugin(syms, pin) || !UnLoadPlugin(pin, pin->classname)) return 1;
    return 0;
}
