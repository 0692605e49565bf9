// Plugins for the end-to-end tests, written with the store code into QuorvatPath's plugins/.
//
//   DiagonalAction(CmdRun, "touch F")   an action whose symbol is the down-right diagonal that
//                                       DrawStroke(d, x, y, 10, 10, n) draws, with one command
//   WriteTestPlugin("XTerm.xterm", {a})  plugins/<class>.qla, display name = class; a gtest
//                                       failure when it cannot be written; it frees the
//                                       actions it is given, so each goes to one plugin only
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "core/strutil.h"
#include "store/plugin_file.h"

inline QuorvatAction *DiagonalAction(QuorvatCmdType type, const std::string &text) {
    auto *a = new QuorvatAction{};
    a->sym.npoints = 2;
    a->sym.x[1] = a->sym.y[1] = 16;
    a->sym.x[2] = a->sym.y[2] = 264;
    FieldCopy(a->name, "diagonal");
    auto *c = new QuorvatCmd{};
    c->type = type;
    c->text = StrDup(text.c_str());
    a->cmds[a->ncmds++] = c;
    return a;
}

inline void WriteTestPlugin(const std::string &cls, const std::vector<QuorvatAction *> &actions = {}) {
    QuorvatPlugin p{};
    FieldCopy(p.appname, cls.c_str());
    FieldCopy(p.classname, cls.c_str());
    for (QuorvatAction *a : actions) p.actions[p.nactions++] = a;
    const bool written = UnLoadPlugin(&p, p.classname) != nullptr;
    FreePluginActions(&p);
    ASSERT_TRUE(written) << "writing the plugin " << cls;
}
