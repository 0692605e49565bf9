// Key delivery through the real binary on the private Xvfb: the time from the release of a
// stroke to the Text command's key press at a probe window, with synthetic delivery and with
// XTest delivery, as the median (and 90th percentile) of many strokes.
//   scripts/bench, or: build/bench/delivery_bench [strokes]
#include "support/runner.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/state.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

using Clock = std::chrono::steady_clock;

void Install(const TempInstallDir &dir, bool xtest) {
    QuorvatPath = dir.path();
    WriteBehaviourOptions(xtest ? BehaveXTest : 0);
    WriteTestPlugin("Probe.probe", {DiagonalAction(CmdText, "x")});
}

// Waits for the probe's next key press; its arrival time, or a time point at zero on timeout.
Clock::time_point NextKeyPress(Probe &probe, int timeout_ms) {
    Display *pd = probe.display();
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < end) {
        while (XPending(pd)) {
            XEvent e;
            XNextEvent(pd, &e);
            if (e.type == KeyPress) return Clock::now();
        }
        pollfd p{ConnectionNumber(pd), POLLIN, 0};
        poll(&p, 1, 1);
    }
    return Clock::time_point{};
}

// One stroke down and right over the probe; the milliseconds from the release to the key, or -1.
double OneStroke(Probe &probe) {
    const int x = 570, y = 320;
    MovePointer(x, y);
    PressButton(3);
    for (int k = 1; k <= 20; ++k) MovePointer(x + 10 * k, y + 10 * k);
    Clock::time_point released = Clock::now();
    ReleaseButton(3);
    Clock::time_point key = NextKeyPress(probe, 2000);
    if (key == Clock::time_point{}) return -1;
    return std::chrono::duration<double, std::milli>(key - released).count();
}

void Measure(bool xtest, int strokes) {
    TempInstallDir dir;
    Install(dir, xtest);
    QuorvatProcess q;
    if (!q.Start(dir) || !q.WaitForDrawButtonGrab(3)) {
        printf("%-10s quorvat did not start\n", xtest ? "xtest" : "synthetic");
        return;
    }
    Probe probe("probe", "Probe", "probe", 550, 300, 400, 400);  // clear of the main window
    probe.Map();
    std::vector<double> ms;
    int lost = 0;
    for (int i = 0; i < strokes; ++i) {
        double t = OneStroke(probe);
        if (t < 0) ++lost;
        else ms.push_back(t);
        // Each stroke starts from an idle program, as a person's would.
        poll(nullptr, 0, 20);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double f) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(f * double(ms.size())))]; };
    printf("%-10s release -> key at the probe: median %.3f ms, p90 %.3f ms, min %.3f ms (%zu strokes, %d lost)\n",
           xtest ? "xtest" : "synthetic", at(0.5), at(0.9), ms.empty() ? 0.0 : ms.front(), ms.size(), lost);
    q.Kill();
}

}  // namespace

int main(int argc, char **argv) {
    int strokes = argc > 1 ? atoi(argv[1]) : 200;
    if (strokes < 1) strokes = 200;
    TestDisplayName();
    Measure(false, strokes);
    Measure(true, strokes);
    return 0;
}
