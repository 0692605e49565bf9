// The target lookup on the private Xvfb: the click and key windows under a press inside an
// application window with 0, 100, 1,000 and 10,000 children that select no button events (the
// worst case for a search of the whole tree), beside such a whole-tree search for comparison, and
// an application of 5,000 children without a class anywhere.
//   scripts/bench, or: build/bench/lookup_bench
#include "support/xserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/base_display.h"
#include "runtime/target.h"

namespace {

Display *other = nullptr;

// The application: a top-level window with a class and `n` small children in rows.
Window MakeApplication(int n) {
    Window top = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 400, 300, 0, 0, 0);
    XSelectInput(other, top, ButtonPressMask | ButtonReleaseMask);
    std::string cls("bench\0Bench\0", 12);
    XChangeProperty(other, top, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(cls.data()), int(cls.size()));
    // The last child, the topmost, lies under the press, so the lookup always descends one level.
    for (int i = 0; i < n; ++i)
        XCreateSimpleWindow(other, top, i + 1 < n ? (i % 100) * 4 : 195, i + 1 < n ? (i / 100 % 100) * 3 : 150,
                            4, 3, 0, 0, 0);
    XMapSubwindows(other, top);
    XMapWindow(other, top);
    XSync(other, False);
    return top;
}

// Every window of the subtree, children before their parent: what a search of the whole tree asks.
Window WholeTreeSearch(Window win, int px, int py) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, win, &wa) || wa.map_state != IsViewable) return 0;
    Window r, parent, *children = nullptr, found = 0;
    unsigned int n = 0;
    if (XQueryTree(dpy, win, &r, &parent, &children, &n))
        for (unsigned int i = 0; i < n && !found; ++i) found = WholeTreeSearch(children[i], px, py);
    if (children) XFree(children);
    if (found) return found;
    Window child;
    int wx, wy;
    XTranslateCoordinates(dpy, root, win, px, py, &wx, &wy, &child);
    return (wa.all_event_masks & ButtonPressMask) && wx >= 0 && wy >= 0 && wx <= wa.width && wy <= wa.height
               ? win
               : 0;
}

void SetUp() {
    if (other) return;
    InitQuorvatDisplayForTest();
    other = OpenTestDisplay();
}

void BM_PathLookup(benchmark::State &state) {
    SetUp();
    Window top = MakeApplication(int(state.range(0)));
    for (auto _ : state) {
        ClassText cname = "";
        Window app = GetXApp(top, cname);
        EventWindows ew;
        FindEventWindows(app, 201, 152, &ew);
        benchmark::DoNotOptimize(ew);
        if (ew.click != top) state.SkipWithError("wrong click window");
    }
    XDestroyWindow(other, top);
    XSync(other, False);
}

// An application without a class anywhere: the lookup stops at its round-trip budget.
void BM_ClassLessLookup(benchmark::State &state) {
    SetUp();
    Window top = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 500, 500, 0, 0, 0);
    for (int i = 0; i < int(state.range(0)); ++i)
        XCreateSimpleWindow(other, top, (i % 100) * 5, (i / 100 % 100) * 5, 4, 4, 0, 0, 0);
    XMapSubwindows(other, top);
    XMapWindow(other, top);
    XSync(other, False);
    for (auto _ : state) {
        QuorvatTarget t{};
        FindTargetApplication(top, 201, 152, &t);
        FindTargetWindows(&t);
        benchmark::DoNotOptimize(t);
        if (t.top != top) state.SkipWithError("wrong application");
    }
    XDestroyWindow(other, top);
    XSync(other, False);
}

void BM_WholeTreeSearch(benchmark::State &state) {
    SetUp();
    Window top = MakeApplication(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WholeTreeSearch(top, 201, 152));
    XDestroyWindow(other, top);
    XSync(other, False);
}

BENCHMARK(BM_PathLookup)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassLessLookup)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeTreeSearch)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
