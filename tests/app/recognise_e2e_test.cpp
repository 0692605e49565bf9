// Recognition through the real binary: strokes drawn like a hand from the bundled symbols, and
// from shapes that no action has, are drawn with XTest over the desktop at Medium and at High;
// the actions that run (seen through a recording script) must be the ones `quorvat-tool
// recognise` names for the same points, and at High every bound shape must be recognised.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/recognise.h"
#include "core/state.h"
#include "core/strutil.h"
#include "exec/recorder.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/symbol_file.h"
#include "support/hand_strokes.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

struct TableStroke {
    std::string shape;  // the bundled symbol it was drawn from, or "" for an unbound shape
    Points points;
};

const std::vector<Points> kUnbound = {
    {{16, 16}, {140, 264}, {264, 16}},
    {{16, 16}, {264, 140}, {16, 264}},
    {{16, 264}, {16, 16}, {264, 16}},
    {{16, 16}, {264, 16}, {100, 264}},
    {{16, 16}, {264, 264}},
};

// Positions as the program receives them: the press, then one per motion that moves.
Points Positions(const HandStroke &s) {
    Points p;
    for (size_t i = 0; i < s.x.size(); ++i)
        if (p.empty() || p.back() != std::make_pair(int(s.x[i]), int(s.y[i]))) p.push_back({s.x[i], s.y[i]});
    return p;
}

class RecogniseE2E : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        QuorvatUserOptions opts{};
        DefaultUserOptions(&opts);
        opts.splash = 0;
        opts.tolerance = GetParam();
        ASSERT_TRUE(SaveUserOptions(&opts, kUserOptionsFileName));
        QuorvatPath = QUORVAT_BUNDLE_DIR;
        LoadSymbols();
        auto actions = [&] {
            std::vector<QuorvatAction *> made;
            for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) {
                QuorvatAction *a = DiagonalAction(CmdRun, rec.Command(l->sym->name));
                a->sym = *l->sym;
                FieldCopy(a->name, l->sym->name);
                made.push_back(a);
            }
            return made;
        };
        for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) {
            bundled.push_back(Points{});
            for (int i = 1; i <= l->sym->npoints; ++i) bundled.back().push_back({l->sym->x[i], l->sym->y[i]});
            names.push_back(l->sym->name);
        }
        QuorvatPath = dir.path();
        WriteTestPlugin("Desktop", actions());
        WriteTestPlugin("Default", actions());
    }
    void TearDown() override { XCloseDisplay(d); }

    // Every bundled shape twice and the unbound ones once, right of the main window.
    std::vector<TableStroke> Table(int left) {
        std::mt19937 rng(20261218);
        std::vector<TableStroke> t;
        HandPlace place;
        place.minScale = 0.4;
        place.maxScale = 1.2;
        for (int round = 0; round < 2; ++round)
            for (size_t k = 0; k < bundled.size(); ++k) {
                place.x = left + double(rng() % 60);
                place.y = 60 + double(rng() % 60);
                t.push_back({names[k], Positions(DrawLikeAHand(bundled[k], rng, place))});
            }
        for (const Points &u : kUnbound) t.push_back({"", Positions(DrawLikeAHand(u, rng, place))});
        t.push_back({"zigzag", Slowly(bundled[Index("zigzag")], left, 60)});
        return t;
    }

    // A slow stroke through the symbol's points, one position per pixel: far more than the
    // point buffer holds, so it must be thinned over its whole length, not cut.
    Points Slowly(const Points &corners, int left, int top) {
        Points p;
        for (size_t i = 1; i < corners.size(); ++i) {
            auto [x0, y0] = corners[i - 1];
            auto [x1, y1] = corners[i];
            int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            for (int k = i == 1 ? 0 : 1; k <= n; ++k)
                p.push_back({left + x0 + (x1 - x0) * k / n, top + y0 + (y1 - y0) * k / n});
        }
        return p;
    }

    size_t Index(const std::string &name) {
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == name) return k;
        ADD_FAILURE() << "no bundled " << name;
        return 0;
    }

    // Runs quorvat-tool recognise on the lines; its exit status goes to *status.
    std::vector<std::string> Tool(const std::string &lines, std::vector<std::string> args, int *status) {
        std::string in = dir.Sub("strokes.txt"), out = dir.Sub("answers.txt");
        dir.WriteFile("strokes.txt", lines);
        testsupport::SpawnOptions o;
        o.argv = {QUORVAT_TOOL_BINARY, "recognise", "-p", dir.path()};
        o.argv.insert(o.argv.end(), args.begin(), args.end());
        o.stdin_path = in;
        o.stdout_path = out;
        o.stderr_path = dir.Sub("tool-errors.txt");
        int raw = -1;
        pid_t pid = testsupport::Spawn(o);
        EXPECT_TRUE(testsupport::WaitChild(pid, 5000, &raw));
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::vector<std::string> answers;
        std::istringstream lines(ReadFile(out));
        for (std::string line; std::getline(lines, line);) answers.push_back(line);
        return answers;
    }

    std::vector<std::string> ToolAnswers(const std::vector<TableStroke> &table) {
        std::ostringstream text;
        for (const TableStroke &s : table) {
            for (auto [x, y] : s.points) text << x << "," << y << " ";
            text << "\n";
        }
        int status = -1;
        std::vector<std::string> answers = Tool(text.str(), {"-c", "Desktop"}, &status);
        EXPECT_EQ(status, 0);
        return answers;
    }

    std::vector<std::string> Ran() {
        std::vector<std::string> r;
        for (auto &words : rec.Invocations()) r.push_back(words.empty() ? "?" : words[0]);
        return r;
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Recorder rec;
    Display *d = nullptr;
    std::vector<Points> bundled;
    std::vector<std::string> names;
};

TEST_P(RecogniseE2E, TheProgramRunsWhatTheToolNamesStrokeForStroke) {
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    Window main = q.WaitForMappedWindow("Quorvat");
    ASSERT_NE(main, Window(None));
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(d, main, &wa));
    std::vector<TableStroke> table = Table(wa.x + wa.width + 20);
    std::vector<std::string> answers = ToolAnswers(table);
    ASSERT_EQ(answers.size(), table.size());
    std::vector<std::string> expected;
    for (size_t i = 0; i < table.size(); ++i) {
        if (GetParam() == kToleranceHigh && !table[i].shape.empty()) {
            EXPECT_EQ(answers[i], table[i].shape) << "stroke " << i;
        }
        DrawStrokeThrough(d, table[i].points);
        if (answers[i] == "-") continue;
        expected.push_back(answers[i]);
        EXPECT_TRUE(WaitFor([&] { return Ran().size() >= expected.size(); })) << "stroke " << i;
        EXPECT_EQ(Ran(), expected) << "stroke " << i << " of shape " << table[i].shape;
    }
    // A plain stroke down at the end: anything that ran late for a stroke without an action shows.
    DrawStroke(d, wa.x + wa.width + 200, 100, 0, 10, 30);
    expected.push_back("down");
    EXPECT_TRUE(WaitFor([&] { return Ran().size() >= expected.size(); }));
    EXPECT_EQ(Ran(), expected);
}

TEST_P(RecogniseE2E, TheToolFallsBackToDefaultAndReportsBadInput) {
    const std::string down = "300,100 300,200 300,300 300,400\n";
    int status = -1;
    EXPECT_EQ(Tool(down + "300,100 300;200\n" + "\n" + "5,5 6,6\n", {"-c", "Nameless"}, &status),
              (std::vector<std::string>{"down", "-", "-", "-"}))
        << "a class without a plugin uses Default; a bad line, no points and a click run nothing";
    EXPECT_EQ(status, 1);
    EXPECT_NE(ReadFile(dir.Sub("tool-errors.txt")).find("line 2"), std::string::npos);
    Tool(down, {"-t", "highest"}, &status);
    EXPECT_EQ(status, 2);
    // With the Default fallback on, a shape the class's plugin lacks comes from Default, as in capture.
    WriteTestPlugin("Desktop", {DiagonalAction(CmdRun, "true")});
    const std::string up = "300,400 300,300 300,200 300,100\n";
    EXPECT_EQ(Tool(up, {"-c", "Desktop"}, &status), std::vector<std::string>{"-"});
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    opts.tolerance = GetParam();
    SetBehaviour(&opts, BehaveDefaultFallback, true);
    ASSERT_TRUE(SaveUserOptions(&opts, kUserOptionsFileName));
    EXPECT_EQ(Tool(up, {"-c", "Desktop"}, &status), std::vector<std::string>{"up"});
    unlink(dir.Sub("plugins/Default.qla").c_str());
    EXPECT_TRUE(Tool(down, {"-c", "Nameless"}, &status).empty()) << "no plugin to answer from";
    EXPECT_EQ(status, 1);
    Tool(down, {"-c"}, &status);
    EXPECT_EQ(status, 2);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, RecogniseE2E, ::testing::Values(kToleranceMedium, kToleranceHigh),
                         [](const auto &info) { return info.param == kToleranceHigh ? "High" : "Medium"; });

}  // namespace
