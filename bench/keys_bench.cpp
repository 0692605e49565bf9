// Start-up cost of the character-to-key table on the private Xvfb: the one-pass build against
// the search that starts over for every character.
//   scripts/bench, or: build/bench/keys_bench
#include <benchmark/benchmark.h>

// The harness header brings gtest, which must come before the X headers' macros.
#include "support/xserver.h"

#include "exec/keys.h"
#include "runtime/base_display.h"
#include "tests/exec/keys_literal_loop.h"

namespace {

void OpenDisplayOnce() {
    if (!dpy) {
        dpy = OpenTestDisplay();
        screen = DefaultScreen(dpy);
        root = RootWindow(dpy, screen);
    }
}

void BM_BuildCharToKeycode(benchmark::State &state) {
    OpenDisplayOnce();
    for (auto _ : state) BuildCharToKeycode();
    benchmark::DoNotOptimize(charTableKeycodes);
}
BENCHMARK(BM_BuildCharToKeycode)->Unit(benchmark::kMillisecond);

void BM_CharacterByCharacterSearch(benchmark::State &state) {
    OpenDisplayOnce();
    uint8_t codes[256], states[256];
    for (auto _ : state) BuildCharToKeycodeLiterally(dpy, codes, states);
    benchmark::DoNotOptimize(codes);
}
BENCHMARK(BM_CharacterByCharacterSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
