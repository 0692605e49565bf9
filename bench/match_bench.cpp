// Recognising a finished gesture: PluginMatch against the plain transcription of the matching
// algorithm, on a plugin of 128 everyday symbols and on one built to defeat the quick rejections.
//   scripts/bench, or: build/bench/match_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/match.h"
#include "core/signature.h"
#include "exec/plugin_match.h"
#include "tests/core/match_oracle.h"
#include "tests/support/symbol_points.h"

namespace {

using Path = std::vector<std::pair<int, int>>;

struct Case {
    QuorvatPlugin plugin{};
    std::vector<int16_t> x, y;  // the drawn stroke, root-window pixels
    std::string drawn;
};

int Snap(int v) { return 16 + 8 * std::clamp((v - 16) / 8, 0, 31); }

// A shape as a user would draw it in the symbol editor: a few corners, or a rough circle.
Path RandomShape(std::mt19937 &rng) {
    Path p;
    if (rng() % 5 == 0) {
        int cx = 140, cy = 140, r = 60 + rng() % 60, n = 8 + rng() % 8;
        for (int i = 0; i <= n; ++i)
            p.push_back({Snap(cx + int(r * std::cos(6.2832 * i / n))), Snap(cy + int(r * std::sin(6.2832 * i / n)))});
        return p;
    }
    for (int i = 0, n = 2 + rng() % 5; i < n; ++i) p.push_back({Snap(16 + rng() % 249), Snap(16 + rng() % 249)});
    return p;
}

QuorvatAction *NewAction(const Path &canvas) {
    auto *a = new QuorvatAction{};
    a->sym = SymbolThrough(canvas);
    return a;
}

int Length(std::pair<int, int> a, std::pair<int, int> b) {
    return std::max(std::abs(b.first - a.first), std::abs(b.second - a.second));
}

// The shape drawn on the screen at twice the canvas size, shaking by up to two pixels, in about
// 240 points spread along its length (gesture capture keeps at most 256).
void DrawStroke(Case &c, const Path &shape, std::mt19937 &rng) {
    int total = 0;
    for (size_t i = 1; i < shape.size(); ++i) total += Length(shape[i - 1], shape[i]);
    for (size_t i = 1; i < shape.size(); ++i) {
        auto [x1, y1] = shape[i - 1];
        auto [x2, y2] = shape[i];
        int steps = std::max(1, Length(shape[i - 1], shape[i]) * 240 / std::max(total, 1));
        for (int s = 0; s < steps; ++s) {
            c.x.push_back(int16_t(300 + 2 * (x1 + (x2 - x1) * s / steps) + int(rng() % 5) - 2));
            c.y.push_back(int16_t(200 + 2 * (y1 + (y2 - y1) * s / steps) + int(rng() % 5) - 2));
        }
    }
    if (c.x.size() > 256) c.x.resize(256), c.y.resize(256);
    XChar sig[kSignatureSize];
    StrokeSignature(sig, int(c.x.size()), c.x.data(), c.y.data());
    c.drawn = sig;
}

int Swappable(const std::string &s) {
    int n = 0;
    for (int p = 0; p + 1 < int(s.size()); ++p) n += CanSwap(p, s.c_str());
    return n;
}

int IndexOf(const QuorvatPlugin &pin, const QuorvatAction *a) {
    for (int i = 0; i < pin.nactions; ++i)
        if (pin.actions[i] == a) return i;
    return -1;
}

// 127 random shapes and a last one that the stroke follows and is recognised as, so a gesture
// looks at the whole plugin. The last shape is drawn anew until its stroke also has ten
// swappable positions: long strokes are the case that costs.
Case &Realistic() {
    static Case c = [] {
        Case c;
        std::mt19937 rng(7);
        for (int i = 0; i + 1 < kMaxActions; ++i) c.plugin.actions[c.plugin.nactions++] = NewAction(RandomShape(rng));
        c.plugin.nactions++;
        do {
            Path shape = RandomShape(rng);
            c.x.clear(), c.y.clear();
            DrawStroke(c, shape, rng);
            delete c.plugin.actions[kMaxActions - 1];
            c.plugin.actions[kMaxActions - 1] = NewAction(shape);
        } while (Swappable(c.drawn) < kMaxSwapPositions ||
                 FirstMatchingAction(&c.plugin, c.drawn.c_str()) != c.plugin.actions[kMaxActions - 1]);
        return c;
    }();
    return c;
}

// Every symbol has the drawn text's length and letters but is none of its variants: an exchange
// beyond the tenth swappable position, a shuffle of the exchanged stretch, or letters moved.
std::string NearMiss(const std::string &drawn, std::mt19937 &rng) {
    std::vector<int> pos;
    for (int p = 0; p + 1 < int(drawn.size()); ++p)
        if (CanSwap(p, drawn.c_str())) pos.push_back(p);
    for (;;) {
        std::string s = drawn;
        int first = pos[0], end = pos[kMaxSwapPositions - 1] + 2;
        switch (rng() % 3) {
        case 0:
            if (pos.size() > size_t(kMaxSwapPositions)) std::swap(s[pos[kMaxSwapPositions]], s[pos[kMaxSwapPositions] + 1]);
            break;
        case 1:
            std::shuffle(s.begin() + first, s.begin() + end, rng);
            break;
        default:
            std::rotate(s.begin() + first, s.begin() + first + 1, s.begin() + first + 2 + rng() % (end - first - 1));
        }
        if (!oracle::SignatureMatch(s.c_str(), drawn.c_str())) return s;
    }
}

Case &Adversarial() {
    static Case c = [] {
        Case c;
        std::mt19937 rng(11);
        Path zigzag;
        for (int i = 0; i < 12; ++i) zigzag.push_back({i % 2 ? 264 : 16, 16 + i * 22});
        do {
            c.x.clear(), c.y.clear();
            DrawStroke(c, zigzag, rng);
        } while (Swappable(c.drawn) <= kMaxSwapPositions);
        for (int i = 0; i < kMaxActions; ++i) {
            QuorvatAction *a = NewAction({});
            std::string sig = NearMiss(c.drawn, rng);
            a->sym.signature = new XChar[sig.size() + 1];
            std::memcpy(a->sym.signature, sig.c_str(), sig.size() + 1);
            c.plugin.actions[c.plugin.nactions++] = a;
        }
        return c;
    }();
    return c;
}

QuorvatAction *OracleMatch(Case &c) {
    XChar sig[kSignatureSize];
    StrokeSignature(sig, int(c.x.size()), c.x.data(), c.y.data());
    return oracle::FirstMatchingAction(&c.plugin, sig);
}

// Both sides must choose the same action before either is timed.
void Describe(benchmark::State &state, Case &c) {
    QuorvatAction *fast = FirstMatchingAction(&c.plugin, c.drawn.c_str());
    if (fast != OracleMatch(c)) {
        std::fprintf(stderr, "the matcher and the plain algorithm disagree on %s\n", c.drawn.c_str());
        std::abort();
    }
    state.counters["letters"] = double(c.drawn.size());
    state.counters["swappable"] = Swappable(c.drawn);
    state.counters["chosen"] = IndexOf(c.plugin, fast);
}

void RunPluginMatch(benchmark::State &state, Case &c) {
    Describe(state, c);
    for (auto _ : state)
        benchmark::DoNotOptimize(PluginMatch(&c.plugin, int(c.x.size()), c.x.data(), c.y.data(), nullptr));
}

void RunOracle(benchmark::State &state, Case &c) {
    Describe(state, c);
    for (auto _ : state) benchmark::DoNotOptimize(OracleMatch(c));
}

void BM_PluginMatch_Realistic(benchmark::State &state) { RunPluginMatch(state, Realistic()); }
void BM_Oracle_Realistic(benchmark::State &state) { RunOracle(state, Realistic()); }
void BM_PluginMatch_Adversarial(benchmark::State &state) { RunPluginMatch(state, Adversarial()); }
void BM_Oracle_Adversarial(benchmark::State &state) { RunOracle(state, Adversarial()); }
BENCHMARK(BM_PluginMatch_Realistic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Oracle_Realistic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PluginMatch_Adversarial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Oracle_Adversarial)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
