// A finished gesture runs the first action of the plugin whose symbol it matches, seen through the
// Run commands of a recording script; a stroke that matches nothing runs nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/match.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "exec/plugin_match.h"
#include "recorder.h"
#include "runtime/base_display.h"
#include "support/symbol_points.h"
#include "support/xserver.h"

namespace {

using Words = std::vector<std::string>;
using Path = std::vector<std::pair<int, int>>;

struct Stroke {
    std::vector<int16_t> x, y;
    void LineTo(int tx, int ty) {  // one point per pixel along a horizontal or vertical line
        while (x.back() != tx || y.back() != ty) {
            x.push_back(int16_t(x.back() + (tx > x.back()) - (tx < x.back())));
            y.push_back(int16_t(y.back() + (ty > y.back()) - (ty < y.back())));
        }
    }
};

Stroke Draw(const Path &corners) {
    Stroke s{{int16_t(corners[0].first)}, {int16_t(corners[0].second)}};
    for (size_t i = 1; i < corners.size(); ++i) s.LineTo(corners[i].first, corners[i].second);
    return s;
}

class PluginMatchRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        InstallChildReaper();
    }
    ~PluginMatchRun() override {
        for (auto &c : cmds) delete[] c->text;
        for (auto &a : actions) delete[] a->sym.signature;
    }
    void Add(const QuorvatSymbol &sym, const std::string &word) {
        auto a = std::make_unique<QuorvatAction>();
        a->sym = sym;
        auto c = std::make_unique<QuorvatCmd>();
        c->type = CmdRun;
        c->text = StrDup(rec.Command(word).c_str());
        a->cmds[a->ncmds++] = c.get();
        pin.actions[pin.nactions++] = a.get();
        actions.push_back(std::move(a));
        cmds.push_back(std::move(c));
    }
    int Match(const Stroke &s) {
        return PluginMatch(&pin, int(s.x.size()), s.x.data(), s.y.data(), nullptr);
    }
    Recorder rec;
    QuorvatPlugin pin{};
    std::vector<std::unique_ptr<QuorvatAction>> actions;
    std::vector<std::unique_ptr<QuorvatCmd>> cmds;
};

TEST_F(PluginMatchRun, FirstMatchingActionRunsAndNoMatchRunsNothing) {
    Add(SymbolThrough({{16, 16}, {16, 256}, {256, 256}}), "first");    // "abcd"
    Add(SymbolThrough({{16, 16}, {256, 256}}), "second");              // "acbd"
    Add(SymbolThrough({{256, 256}, {256, 16}, {16, 16}}), "third");    // "badc"
    Stroke diagonal{{}, {}};
    for (int i = 0; i < 31; ++i) diagonal.x.push_back(int16_t(200 + i)), diagonal.y.push_back(int16_t(100 + i));
    // "acbd" reaches the first symbol by one exchange, so it wins over the exact second one.
    EXPECT_EQ(Match(diagonal), 1);
    // Each match starts its program and goes on: let the first one write before the next starts.
    ASSERT_TRUE(WaitFor([&] { return rec.Invocations().size() >= 1; }));
    EXPECT_EQ(Match(Draw({{300, 300}, {302, 200}})), 0);  // a thin upward stroke: "dddd"
    EXPECT_EQ(Match(Draw({{530, 530}, {530, 500}, {500, 500}})), 1);
    ASSERT_TRUE(WaitFor([&] { return rec.Invocations().size() >= 2; }));
    EXPECT_EQ(rec.Invocations(), (std::vector<Words>{{"first"}, {"third"}}));
}

}  // namespace
