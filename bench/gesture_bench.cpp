// Gesture capture on the private Xvfb: how many motion events per second the capture loop keeps
// up with while it draws the trail, and the time from the release to the first command's effect.
// A thread plays the program's main loop; XTest plays the mouse.
//   scripts/bench, or: build/bench/gesture_bench [motions]
#include "support/xserver.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "app/gesture.h"
#include "app/grab.h"
#include "app/x_errors.h"
#include "store/options_file.h"
#include "support/input.h"
#include "support/probe.h"
#include "ui/main/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> stopPump{false};
QuorvatDraw *draw = nullptr;
QuorvatCmd *touchCmd = nullptr;

void PumpLoop() {
    while (!stopPump) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            DispatchEvent(&e);
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 5);
    }
}

void SetUpProgram() {
    InitQuorvatDisplayForTest();
    XSetErrorHandler(QuorvatXErrorHandler);
    user = new QuorvatUserOptions{};
    DefaultUserOptions(user);
    GrabDrawButton(Button3);
    auto *action = new QuorvatAction{};
    action->sym.npoints = 2;
    action->sym.x[1] = action->sym.y[1] = 16;
    action->sym.x[2] = action->sym.y[2] = 264;
    touchCmd = new QuorvatCmd{};
    touchCmd->type = CmdRun;
    action->cmds[action->ncmds++] = touchCmd;
    auto *pin = new QuorvatPlugin{};
    FieldCopy(pin->classname, "Bench.bench");
    pin->actions[pin->nactions++] = action;
    DefaultPlugin = new QuorvatPlugin{};
    auto *end = new QuorvatPluginList{nullptr, 0, nullptr, nullptr};
    allPlugins = new QuorvatPluginList{nullptr, 1, pin, end};
    char arg0[] = "quorvat";
    char *argv[] = {arg0, nullptr};
    app = MakeQuorvatApp(6, 3, 1, argv);
    draw = MakeQuorvatDraw();
    draw->app = app;
    XSync(dpy, False);
}

// Waits for the next map or unmap notification of the small overlay on `obs`.
void WaitOverlay(Display *obs, int type) {
    for (;;) {
        XEvent e;
        XNextEvent(obs, &e);
        if (e.type == type && e.xany.window == draw->window) return;
    }
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BeginStroke(Display *obs, int x, int y) {
    MovePointer(x, y);
    PressButton(Button3);
    MovePointer(x + 1, y + 1);
    WaitOverlay(obs, MapNotify);
}

// n motions around a circle, sent without waiting, then the release; the stroke is over when the
// overlay is unmapped, which the loop does only after it has read every motion before the release.
double CaptureRate(Display *obs, int n) {
    Display *in = InputDisplay();
    BeginStroke(obs, 700, 384);
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / 400.0;
        XTestFakeMotionEvent(in, 0, 500 + int(200 * std::cos(a)), 384 + int(200 * std::sin(a)), CurrentTime);
    }
    XTestFakeButtonEvent(in, Button3, False, CurrentTime);
    XFlush(in);
    WaitOverlay(obs, UnmapNotify);
    return n / Seconds(t0, Clock::now());
}

// The same motions with no stroke in progress: what the server and XTest deliver at most.
double InjectionRate(int n) {
    Display *in = InputDisplay();
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / 400.0;
        XTestFakeMotionEvent(in, 0, 500 + int(200 * std::cos(a)), 384 + int(200 * std::sin(a)), CurrentTime);
    }
    XSync(in, False);
    return n / Seconds(t0, Clock::now());
}

// A diagonal stroke whose action touches a file: milliseconds from the release to the file.
double ReleaseToEffect(Display *obs, const std::string &file) {
    touchCmd->text = StrDup(("touch " + file).c_str());
    BeginStroke(obs, 200, 150);
    for (int k = 1; k <= 20; ++k) MovePointer(200 + 10 * k, 150 + 10 * k);
    XSync(InputDisplay(), False);
    auto t0 = Clock::now();
    XTestFakeButtonEvent(InputDisplay(), Button3, False, CurrentTime);
    XFlush(InputDisplay());
    struct stat st;
    while (stat(file.c_str(), &st) != 0) std::this_thread::yield();
    double ms = 1000 * Seconds(t0, Clock::now());
    WaitOverlay(obs, UnmapNotify);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    if (!XInitThreads()) return 1;
    int n = argc > 1 ? atoi(argv[1]) : 20000;
    SetUpProgram();
    Probe target("bench", "Bench", "bench", 0, 0, 1024, 768);
    if (!target.Map()) return 1;
    Display *obs = OpenTestDisplay();
    XSelectInput(obs, draw->window, StructureNotifyMask);
    XSync(obs, False);
    std::thread pump(PumpLoop);

    std::vector<double> rates, injected;
    for (int trial = 0; trial < 5; ++trial) {
        rates.push_back(CaptureRate(obs, n));
        injected.push_back(InjectionRate(n));
    }
    char tmpl[] = "/tmp/quorvat-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::vector<double> latency;
    for (int trial = 0; trial < 21; ++trial) latency.push_back(ReleaseToEffect(obs, dir + "/t" + std::to_string(trial)));

    printf("capture with the trail drawn: %d motions per stroke, median %.0f motion events/s "
           "(XTest alone delivers %.0f/s)\n", n, Median(rates), Median(injected));
    printf("release to the first command's effect (Run \"touch\", file seen): median %.2f ms, "
           "max %.2f ms over %zu strokes\n", Median(latency), *std::max_element(latency.begin(), latency.end()),
           latency.size());
    stopPump = true;
    pump.join();
    std::filesystem::remove_all(dir);
    return 0;
}
