// The cost of routing one event through the window-object table, which is scanned whole for
// every event: with the 128 entries of a start-up and with a table grown by long sessions.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <vector>

#include "runtime/base_winobj.h"

namespace {

int hits = 0;
void Count(void *, XEvent *) { ++hits; }

void BM_DispatchEvent(benchmark::State &state) {
    std::vector<WindowObj *> entries;
    for (int i = 0; i < state.range(0); ++i) {
        entries.push_back(AllocWindowObj(Window(0x100000 + i), nullptr));
        SetHandler(entries.back(), Expose, Count);
    }
    XEvent e{};
    e.type = Expose;
    e.xany.window = Window(0x100000 + state.range(0) / 2);
    for (auto _ : state) DispatchEvent(&e);
    benchmark::DoNotOptimize(hits);
    for (WindowObj *o : entries) ReleaseWindowObj(o);
}

}  // namespace

BENCHMARK(BM_DispatchEvent)->Arg(128)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
