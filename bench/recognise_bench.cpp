// The recogniser at Medium (signature rule) and High (shape matching), measured on real people's
// strokes when the data file is there (own symbols, other people's, half the kinds bound, the
// bundled symbols), then on strokes generated from the bundled symbols, each as correct / no
// match / wrong; then the time per stroke with 128 actions of 5 examples each.
//   build/bench/recognise_bench [--data=FILE] [--strokes=N]   (also run by scripts/bench)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/real_strokes.h"
#include "core/examples.h"
#include "core/match.h"
#include "core/recognise.h"
#include "core/shape.h"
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


// Real strokes. Actions are named after the kind of stroke they are for.
struct Tally {
    int correct = 0, none = 0, wrong = 0;
    void Add(const QuorvatAction *got, const std::string &want) {
        if (!got) ++none;
        else if (want == got->name) ++correct;
        else ++wrong;
    }
    void Print(const char *label) const {
        int n = std::max(1, correct + none + wrong);
        std::printf("  %-8s %5.1f / %5.1f / %5.1f   (%d strokes)\n", label, 100.0 * correct / n, 100.0 * none / n,
                    100.0 * wrong / n, correct + none + wrong);
    }
};

struct Bound {
    QuorvatPlugin pin{};
    std::vector<std::unique_ptr<QuorvatAction>> owned;
    void Add(const std::string &kind, const QuorvatSymbol &sym) {
        owned.push_back(std::make_unique<QuorvatAction>());
        owned.back()->sym = sym;
        FieldCopy(owned.back()->name, kind.c_str());
        pin.actions[pin.nactions++] = owned.back().get();
    }
};

struct Logs {
    std::vector<RealStroke> all;
    std::map<std::pair<std::string, std::string>, std::vector<const RealStroke *>> by;  // (person, kind)
    std::vector<std::string> people, kinds;  // people without the pilot s01
    const RealStroke *Take(const std::string &p, const std::string &k, const char *speed, int rep) const {
        for (const RealStroke *s : by.at({p, k}))
            if (s->speed == speed && s->repetition == rep) return s;
        return nullptr;
    }
};

// A person's recording and examples: medium speed, repetitions 1 to 3; the rest are drawn.
bool IsRecording(const RealStroke &s) { return s.speed == "medium" && s.repetition <= 3; }

StrokeExample ExampleOf(const RealStroke &s) {
    return StrokeExample{std::vector<int16_t>(s.x, s.x + s.npts), std::vector<int16_t>(s.y, s.y + s.npts)};
}

int evaluations = 0;

std::string SymbolName(const std::string &kind) { return "e" + std::to_string(evaluations) + "-" + kind; }

QuorvatAction *Run(Bound &b, const RealStroke &s, int32_t t) { return RecogniseStroke(&b.pin, s.npts, s.x, s.y, t); }

// Each person's own symbols of the kinds, from one recording plus `examples` more.
void OwnSymbols(const Logs &logs, const std::vector<std::string> &kinds, const std::string &p, int examples, Bound *b) {
    ++evaluations;
    for (const std::string &k : kinds) {
        std::string name = SymbolName(k);
        b->Add(k, RecordedSymbol(*logs.Take(p, k, "medium", 1), name));
        std::vector<StrokeExample> ex;
        for (int r = 2; r <= 1 + examples; ++r) ex.push_back(ExampleOf(*logs.Take(p, k, "medium", r)));
        SetSymbolExamples(name.c_str(), ex);
    }
}

void PrintOwn(const Logs &logs, int examples) {
    std::printf("own symbol, %s (%zu people, drawn strokes not the recordings):\n",
                examples ? "one recording + 2 examples" : "one recording", logs.people.size());
    for (int32_t t : {kToleranceMedium, kToleranceHigh}) {
        Tally tally;
        for (const std::string &p : logs.people) {
            Bound b;
            OwnSymbols(logs, logs.kinds, p, examples, &b);
            for (const std::string &k : logs.kinds)
                for (const RealStroke *s : logs.by.at({p, k}))
                    if (!IsRecording(*s)) tally.Add(Run(b, *s, t), k);
        }
        tally.Print(t == kToleranceHigh ? "High" : "Medium");
    }
}

// Leave one person out: the symbol is another person's recording, the examples four more people's.
void PrintOthers(const Logs &logs, int examples) {
    std::printf("other people's symbol%s (leave one person out):\n", examples ? " + 4 examples of 4 more people" : "");
    size_t np = logs.people.size();
    for (int32_t t : {kToleranceMedium, kToleranceHigh}) {
        Tally tally;
        for (size_t i = 0; i < np; ++i) {
            Bound b;
            ++evaluations;
            for (const std::string &k : logs.kinds) {
                std::string name = SymbolName(k);
                b.Add(k, RecordedSymbol(*logs.Take(logs.people[(i + 1) % np], k, "medium", 1), name));
                std::vector<StrokeExample> ex;
                for (int e = 0; e < examples; ++e) ex.push_back(ExampleOf(*logs.Take(logs.people[(i + 2 + e) % np], k, "medium", 1)));
                SetSymbolExamples(name.c_str(), ex);
            }
            for (const std::string &k : logs.kinds)
                for (const RealStroke *s : logs.by.at({logs.people[i], k})) tally.Add(Run(b, *s, t), k);
        }
        tally.Print(t == kToleranceHigh ? "High" : "Medium");
    }
}

// Half the kinds bound (own symbol + 2 examples); strokes of the other half should run nothing.
void PrintHalf(const Logs &logs) {
    std::printf("half the kinds bound (own symbol + 2 examples), strokes of the unbound half that fire:\n");
    for (int32_t t : {kToleranceMedium, kToleranceHigh}) {
        int fired = 0, drawn = 0;
        for (int half = 0; half < 2; ++half)
            for (const std::string &p : logs.people) {
                std::vector<std::string> bound, unbound;
                for (size_t k = 0; k < logs.kinds.size(); ++k) (int(k % 2) == half ? bound : unbound).push_back(logs.kinds[k]);
                Bound b;
                OwnSymbols(logs, bound, p, 2, &b);
                for (const std::string &k : unbound)
                    for (const RealStroke *s : logs.by.at({p, k})) ++drawn, fired += Run(b, *s, t) != nullptr;
            }
        std::printf("  %-8s %5.1f %% fire   (%d strokes)\n", t == kToleranceHigh ? "High" : "Medium", 100.0 * fired / std::max(1, drawn), drawn);
    }
}

// tools/make_bundle_examples.py takes the bundle's examples from s01 to s06: "unseen" rows are
// the people whose strokes the bundle does not hold.
const std::string kLastExamplePerson = "s06";

// The bundled symbols (with the bundle's examples) as the logs' people draw four of them.
void PrintBundled(const Logs &logs) {
    const std::pair<const char *, const char *> kAs[] = {{"circle", "circle"}, {"triangle", "triangle"},
                                                         {"rectangle", "square"}, {"check", "check"}};
    std::printf("the bundled symbols as everyone in the logs draws them (unseen: s07 to s11 only):\n");
    QuorvatPath = QUORVAT_BUNDLE_DIR;
    LoadSymbols();  // and the bundle's examples
    Bound b;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) b.Add(l->sym->name, *l->sym);
    for (int32_t t : {kToleranceMedium, kToleranceHigh}) {
        std::printf("  %s:\n", t == kToleranceHigh ? "High" : "Medium");
        for (auto [kind, symbol] : kAs) {
            Tally tally, unseen;
            for (const RealStroke &s : logs.all) {
                if (s.kind != kind) continue;
                QuorvatAction *got = Run(b, s, t);
                tally.Add(got, symbol);
                if (s.person > kLastExamplePerson) unseen.Add(got, symbol);
            }
            tally.Print(symbol);
            unseen.Print("  unseen");
        }
    }
    ClearAllSymbolExamples();
}

void PrintRealStrokes(const std::string &path) {
    Logs logs;
    logs.all = ReadRealStrokes(path);
    if (logs.all.empty()) {
        std::printf("real strokes: %s not found, no figures\n\n", path.c_str());
        return;
    }
    std::set<std::string> people, kinds;
    for (const RealStroke &s : logs.all) {
        logs.by[{s.person, s.kind}].push_back(&s);
        if (s.person != "s01") people.insert(s.person);
        kinds.insert(s.kind);
    }
    logs.people.assign(people.begin(), people.end());
    logs.kinds.assign(kinds.begin(), kinds.end());
    std::printf("Real strokes of %s: %zu strokes, correct / no match / wrong in %%\n", path.c_str(), logs.all.size());
    PrintOwn(logs, 0);
    PrintOwn(logs, 2);
    PrintOthers(logs, 0);
    PrintOthers(logs, 4);
    PrintHalf(logs);
    PrintBundled(logs);
    ClearAllSymbolExamples();
    std::printf("\n");
}

int Snap(int v) { return 16 + 8 * std::clamp((v - 16) / 8, 0, 31); }

// 128 actions of five examples each: the bundled symbols and random corner shapes, as a full
// plugin of a user.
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
        std::vector<Shape> bound = BundledShapes();
        Timed t{PluginOf(shapes), {}};
        // Every action's symbol carries five drawn examples, as a user's recorded ones would.
        for (int k = 0; k < t.pin->nactions; ++k) {
            QuorvatSymbol &sym = t.pin->actions[k]->sym;
            std::snprintf(sym.name, sizeof sym.name, "timed-%d", k);
            std::vector<StrokeExample> ex;
            for (int e = 0; e < 5; ++e) {
                HandStroke h = Draw(shapes[k].points, rng);
                ex.push_back({h.x, h.y});
            }
            SetSymbolExamples(sym.name, ex);
        }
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
    state.counters["examples"] = 5;
}

void BM_RecogniseHigh128(benchmark::State &state) { RunRecognise(state, kToleranceHigh); }
// The first stroke after the vectors were read or edited: every signature and form made anew.
void BM_RecogniseHigh128Cold(benchmark::State &state) {
    Timed &t = Full();
    size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < t.pin->nactions; ++k) {
            ForgetSignature(&t.pin->actions[k]->sym);
            ForgetShape(&t.pin->actions[k]->sym);
        }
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
    std::string data = QUORVAT_SOURCE_DIR "/../shared/data/unistroke-1dollar.txt";
    for (int i = 1; i < argc; ++i) {
        if (!std::strncmp(argv[i], "--strokes=", 10)) perShape = std::max(1, std::atoi(argv[i] + 10));
        if (!std::strncmp(argv[i], "--data=", 7)) data = argv[i] + 7;
    }
    PrintRealStrokes(data);
    PrintEvaluation("Generated strokes, the bundled symbols", BundledShapes(), kUnbound, perShape);
    // Sixteen kinds, as a user's own plugin might hold: four of the unbound shapes bound as well.
    std::vector<Shape> sixteen = BundledShapes(), rest;
    for (const Shape &u : kUnbound)
        (u.name == "V" || u.name == "caret" || u.name == "greater" || u.name == "less" ? sixteen : rest).push_back(u);
    PrintEvaluation("Generated strokes, sixteen kinds", sixteen, rest, perShape);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
