// The recogniser at Medium (signature rule) and High (shape matching), measured on strokes drawn
// like a hand from the bundled symbols: a table of correct, no match and wrong, the share of
// strokes of shapes no action has that still run something, then the time per stroke with 128
// actions.   build/bench/recognise_bench [--strokes=N]   (also run by scripts/bench)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/match.h"
#include "core/recognise.h"
#include "core/state.h"
#include "core/strutil.h"
#include "store/symbol_file.h"
#include "tests/support/hand_strokes.h"

namespace {

using Path = std::vector<std::pair<int, int>>;

struct Shape {
    std::string name;
    Path points;
};

// Gestures a person might try that the bundle has no symbol for.
const std::vector<Shape> kUnbound = {
    {"diagonal", {{16, 16}, {264, 264}}},
    {"V", {{16, 16}, {140, 264}, {264, 16}}},
    {"caret", {{16, 264}, {140, 16}, {264, 264}}},
    {"W", {{16, 16}, {78, 264}, {140, 16}, {202, 264}, {264, 16}}},
    {"greater", {{16, 16}, {264, 140}, {16, 264}}},
    {"less", {{264, 16}, {16, 140}, {264, 264}}},
    {"seven", {{16, 16}, {264, 16}, {100, 264}}},
    {"gamma", {{16, 264}, {16, 16}, {264, 16}}},
    {"L-backwards", {{264, 264}, {16, 264}, {16, 16}}},
    {"U", {{16, 16}, {16, 200}, {60, 256}, {140, 264}, {220, 256}, {264, 200}, {264, 16}}},
    {"C", {{240, 40}, {140, 16}, {50, 60}, {16, 140}, {50, 220}, {140, 264}, {240, 240}}},
    {"S", {{240, 40}, {140, 16}, {40, 60}, {60, 120}, {140, 140}, {220, 160}, {240, 220}, {140, 264}, {40, 240}}},
};

std::vector<Shape> BundledShapes() {
    QuorvatPath = QUORVAT_BUNDLE_DIR;
    LoadSymbols();
    std::vector<Shape> out;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) {
        Shape s{l->sym->name, {}};
        for (int i = 1; i <= l->sym->npoints; ++i) s.points.push_back({l->sym->x[i], l->sym->y[i]});
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Shape &a, const Shape &b) { return a.name < b.name; });
    return out;
}

QuorvatAction *NewAction(const Shape &s) {
    auto *a = new QuorvatAction{};
    FieldCopy(a->name, s.name.c_str());
    for (auto [x, y] : s.points) {
        ++a->sym.npoints;
        a->sym.x[a->sym.npoints] = uint16_t(x);
        a->sym.y[a->sym.npoints] = uint16_t(y);
    }
    return a;
}

QuorvatPlugin *PluginOf(const std::vector<Shape> &shapes) {
    auto *pin = new QuorvatPlugin{};
    for (const Shape &s : shapes) pin->actions[pin->nactions++] = NewAction(s);
    return pin;
}

HandStroke Draw(const Path &p, std::mt19937 &rng) {
    HandPlace place;
    place.x = 50 + rng() % 200;
    place.y = 50 + rng() % 200;
    return DrawLikeAHand(p, rng, place);
}

QuorvatAction *Recognise(QuorvatPlugin *pin, const HandStroke &s, int32_t tolerance) {
    return RecogniseStroke(pin, int(s.x.size()), s.x.data(), s.y.data(), tolerance);
}

void PrintEvaluation(const char *title, const std::vector<Shape> &bound, const std::vector<Shape> &unbound,
                     int perShape) {
    QuorvatPlugin *pin = PluginOf(bound);
    std::printf("%s: %d strokes per shape, %zu shapes bound, %zu unbound\n", title, perShape, bound.size(),
                unbound.size());
    std::printf("%-10s %9s %9s %9s %16s\n", "tolerance", "correct", "no match", "wrong", "unbound fires");
    for (int32_t t : {kToleranceMedium, kToleranceHigh}) {
        std::mt19937 rng(2026);
        int correct = 0, none = 0, wrong = 0, fires = 0, total = 0, drawnUnbound = 0;
        std::map<std::string, int> firesBy;
        for (int i = 0; i < perShape; ++i) {
            for (size_t k = 0; k < bound.size(); ++k) {
                QuorvatAction *a = Recognise(pin, Draw(bound[k].points, rng), t);
                ++total;
                if (!a) ++none;
                else if (a == pin->actions[k]) ++correct;
                else ++wrong;
            }
            for (const Shape &u : unbound) {
                ++drawnUnbound;
                if (Recognise(pin, Draw(u.points, rng), t)) ++fires, ++firesBy[u.name];
            }
        }
        auto pct = [](int n, int of) { return 100.0 * n / of; };
        std::printf("%-10s %8.1f%% %8.1f%% %8.1f%% %15.1f%%\n", t == kToleranceHigh ? "High" : "Medium",
                    pct(correct, total), pct(none, total), pct(wrong, total), pct(fires, drawnUnbound));
        std::printf("           unbound shapes that fire most:");
        std::vector<std::pair<int, std::string>> worst;
        for (auto &[name, n] : firesBy) worst.push_back({n, name});
        std::sort(worst.rbegin(), worst.rend());
        for (size_t i = 0; i < std::min<size_t>(4, worst.size()); ++i)
            std::printf(" %s %.0f%%", worst[i].second.c_str(), pct(worst[i].first, perShape));
        std::printf("\n");
    }
    std::printf("\n");
}

int Snap(int v) { return 16 + 8 * std::clamp((v - 16) / 8, 0, 31); }

// 128 actions: the bundled symbols and random corner shapes, as a full plugin of a user.
struct Timed {
    QuorvatPlugin *pin;
    std::vector<HandStroke> strokes;
};

Timed &Full() {
    static Timed t = [] {
        std::vector<Shape> shapes = BundledShapes();
        std::mt19937 rng(5);
        while (shapes.size() < size_t(kMaxActions)) {
            Shape s{"random", {}};
            for (int i = 0, n = 2 + rng() % 6; i < n; ++i) s.points.push_back({Snap(16 + rng() % 249), Snap(16 + rng() % 249)});
            shapes.insert(shapes.begin(), s);  // the bundled ones last, so every action is looked at
        }
        Timed t{PluginOf(shapes), {}};
        std::vector<Shape> bound = BundledShapes();
        for (int i = 0; i < 64; ++i) t.strokes.push_back(Draw(bound[i % bound.size()].points, rng));
        return t;
    }();
    return t;
}

void RunRecognise(benchmark::State &state, int32_t tolerance) {
    Timed &t = Full();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Recognise(t.pin, t.strokes[i++ % t.strokes.size()], tolerance));
    state.counters["actions"] = t.pin->nactions;
}

void BM_RecogniseHigh128(benchmark::State &state) { RunRecognise(state, kToleranceHigh); }
// The first stroke after the vectors were read or edited: every signature and form made anew.
void BM_RecogniseHigh128Cold(benchmark::State &state) {
    Timed &t = Full();
    size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < t.pin->nactions; ++k) ForgetSignature(&t.pin->actions[k]->sym);
        benchmark::DoNotOptimize(Recognise(t.pin, t.strokes[i++ % t.strokes.size()], kToleranceHigh));
    }
}
BENCHMARK(BM_RecogniseHigh128Cold)->Unit(benchmark::kMicrosecond);
void BM_RecogniseMedium128(benchmark::State &state) { RunRecognise(state, kToleranceMedium); }
BENCHMARK(BM_RecogniseHigh128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseMedium128)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    int perShape = 300;
    for (int i = 1; i < argc; ++i)
        if (!std::strncmp(argv[i], "--strokes=", 10)) perShape = std::max(1, std::atoi(argv[i] + 10));
    PrintEvaluation("The bundled symbols", BundledShapes(), kUnbound, perShape);
    // Sixteen kinds, as a user's own plugin might hold: four of the unbound shapes bound as well.
    std::vector<Shape> sixteen = BundledShapes(), rest;
    for (const Shape &u : kUnbound)
        (u.name == "V" || u.name == "caret" || u.name == "greater" || u.name == "less" ? sixteen : rest).push_back(u);
    PrintEvaluation("Sixteen kinds", sixteen, rest, perShape);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
