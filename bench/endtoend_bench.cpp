// The real quorvat binary on a private Xvfb, timed from outside as a user feels it, each figure
// next to the bare server doing the same for a plain client, samples interleaved, medians:
//   start-up: exec -> the draw button's grab held, beside a minimal client and an xdpyinfo run;
//   a stroke of 300 and of 1,000 distinct motions (1 px apart): first motion -> key at the
//   application, beside the delivery of the same burst (press, motions, release) to a client,
//   also with a 32 x 32 cursor over that client (Xvfb draws the cursor in software at every
//   motion, and the program's stroke shows its 32 x 32 hand; the bare root's cursor is empty);
//   press -> the pointer let go (beside one round trip), release -> key, release -> a Run
//   command's effect, 20,000 motions in one stroke, and the
//   resident memory before and after 1,000 gestures. Each program runs with every behaviour
//   flag off and with the flags that quorvat-session's first run turns on.
// The server's RECORD extension shows when the program's grab and pointer requests arrive, so no
// wait polls the server while it works.
//   scripts/bench, or: build/bench/endtoend_bench [samples]
#include "support/xserver.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/runner.h"
#include "support/test_plugins.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

[[noreturn]] void Fail(const char *what) {
    fprintf(stderr, "endtoend_bench: %s\n", what);
    exit(1);
}

// Grab and pointer requests of every client as the server takes them, with the time they are
// seen here.
struct Recorder {
    struct Req {
        Clock::time_point at;
        int opcode;
        XID client;  // the client's resource base
        std::vector<unsigned char> bytes;
    };
    Display *ctrl = nullptr, *data = nullptr;
    XRecordContext ctx = 0;
    std::vector<Req> seen;

    static void Intercept(XPointer closure, XRecordInterceptData *d) {
        auto *r = reinterpret_cast<Recorder *>(closure);
        if (d->category == XRecordFromClient && d->data_len > 0) {
            const unsigned char *p = d->data;
            r->seen.push_back({Clock::now(), p[0], d->id_base, std::vector<unsigned char>(p, p + 4 * d->data_len)});
        }
        XRecordFreeData(d);
    }

    void Start() {
        ctrl = OpenTestDisplay();
        data = OpenTestDisplay();
        XRecordRange *range = XRecordAllocRange();
        range->core_requests.first = X_GrabButton;
        range->core_requests.last = X_AllowEvents;
        XRecordClientSpec clients = XRecordAllClients;
        ctx = XRecordCreateContext(ctrl, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(ctrl, False);
        if (!ctx || !XRecordEnableContextAsync(data, ctx, Intercept, reinterpret_cast<XPointer>(this)))
            Fail("the server's RECORD extension is needed");
    }

    // The index of the first request from `from` on that matches, waiting up to 5 s for it.
    // The server passes recorded requests on when it next writes to some client, and a request
    // without a reply may leave it nothing to write: with `poke`, a round trip of our own gives it
    // a reason every millisecond (`poke` > 1: without pause, for a finer time).
    template <class Pred>
    size_t Wait(size_t from, Pred pred, int poke) {
        auto deadline = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            XRecordProcessReplies(data);
            for (size_t i = from; i < seen.size(); ++i)
                if (pred(seen[i])) return i;
            if (Clock::now() > deadline) Fail("timed out waiting for the program's request");
            pollfd p{ConnectionNumber(data), POLLIN, 0};
            poll(&p, 1, poke > 1 ? 0 : 1);
            if (poke) XSync(ctrl, False);
        }
    }
    size_t WaitAllow(size_t from, int mode) {
        return Wait(from, [mode](const Req &r) { return r.opcode == X_AllowEvents && r.bytes[1] == mode; }, 2);
    }
    // Another client's grab of `button`; not one of `self`'s, which tests whether the grab is held.
    size_t WaitGrab(size_t from, int button, Display *self) {
        XID own = XAllocID(self);  // within the client's base, which no other client shares
        return Wait(from, [button, own](const Req &r) {
            return (r.client ^ own) >= 0x100000 && r.opcode == X_GrabButton && r.bytes[20] == button && r.bytes[22] == 0 && r.bytes[23] == 0;
        }, 0);
    }
};

// The program's main window stands at (0, 0), 468 wide, in sight as on a desktop; the
// application fills the screen right of it, and strokes start inside the application.
constexpr int kAppX = 470;
constexpr int kStartX = 480, kStartY = 100;

// "The application": a plain top-level window that reads its events as they come.
struct PlainClient {
    Display *d = nullptr;
    Window w = None;

    void Map() {
        d = OpenTestDisplay();
        int s = DefaultScreen(d);
        w = XCreateSimpleWindow(d, RootWindow(d, s), kAppX, 0, unsigned(DisplayWidth(d, s) - kAppX),
                                unsigned(DisplayHeight(d, s)), 0, BlackPixel(d, s), WhitePixel(d, s));
        XClassHint ch{const_cast<char *>("bench"), const_cast<char *>("Bench")};
        XSetClassHint(d, w, &ch);
        XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                               ButtonMotionMask | StructureNotifyMask);
        XMapRaised(d, w);
        Wait(MapNotify);
    }
    // When an event of `type` has arrived (earlier events are read and dropped).
    Clock::time_point Wait(int type, int timeout_ms = 5000) {
        auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == type) return Clock::now();
            }
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0) Fail("timed out waiting for an event at the application");
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, left);
        }
    }
    void Drain() {
        XSync(d, False);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
    }
};

using Path = std::vector<InputPoint>;

// n distinct points 1 px apart going down and right, alternately along x and y.
Path Staircase(int x, int y, int n) {
    Path p;
    for (int i = 1; i <= n; ++i) p.push_back({x + (i + 1) / 2, y + i / 2});
    return p;
}
Path Horizontal(int x, int y, int n) {
    Path p;
    for (int i = 1; i <= n; ++i) p.push_back({x + i, y});
    return p;
}
Path Circles(int n) {
    Path p;
    for (int i = 1; i <= n; ++i) {
        double a = 2 * M_PI * i / 400.0;
        p.push_back({512 + int(200 * std::cos(a)), 384 + int(200 * std::sin(a))});
    }
    return p;
}

void SendMotions(Display *in, const Path &path) {
    for (const InputPoint &q : path) XTestFakeMotionEvent(in, 0, q.x, q.y, CurrentTime);
}

pid_t Spawn(const std::vector<std::string> &args) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

double RunToExit(const std::vector<std::string> &args) {
    auto t0 = Clock::now();
    pid_t pid = Spawn(args);
    if (pid < 0) Fail("cannot start a client");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("a client failed");
    return Ms(t0, Clock::now());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

long RssKiB(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return atol(line.c_str() + 6);
    return -1;
}

// A straight symbol from (x1, y1) to (x2, y2) on the canvas, with one command.
QuorvatAction *LineAction(int x1, int y1, int x2, int y2, QuorvatCmdType type, const std::string &text) {
    QuorvatAction *a = DiagonalAction(type, text);
    a->sym.x[1] = int16_t(x1);
    a->sym.y[1] = int16_t(y1);
    a->sym.x[2] = int16_t(x2);
    a->sym.y[2] = int16_t(y2);
    return a;
}

// Zigzags over the whole canvas, a different step for each, that no straight stroke matches.
QuorvatAction *ZigzagAction(int k) {
    auto *a = LineAction(16, 16, 264, 264, CmdText, "z");
    int n = 0, step = 8 * (1 + k % 4);
    for (int x = 16; x <= 264 && n < 62; x += step, ++n) {
        a->sym.x[n + 1] = int16_t(x);
        a->sym.y[n + 1] = int16_t(n % 2 ? 264 : 16);
    }
    a->sym.npoints = n;
    return a;
}

struct Bench {
    Recorder rec;
    PlainClient app;
    Display *in = nullptr;
    Display *obs = nullptr;
    TempInstallDir dir;
    std::string effectFile;
    pid_t quorvat = -1;

    std::vector<std::string> QuorvatArgs(const std::string &binary) const {
        return {binary, "-d", TestDisplayName(), "-p", dir.path()};
    }

    // Starts the program and puts the application over its main window.
    void Launch(const std::string &binary) {
        quorvat = Spawn(QuorvatArgs(binary));
        if (quorvat < 0) Fail("cannot start quorvat");
        rec.WaitGrab(rec.seen.size(), Button3, obs);
        if (!WaitFor([&] { return FindMappedWindow(obs, "Quorvat") != None; }, 5000)) Fail("the main window did not show");
        if (app.d) {
            XRaiseWindow(app.d, app.w);
            XSync(app.d, False);
        } else {
            app.Map();
        }
    }
    void Stop() {
        kill(quorvat, SIGKILL);
        waitpid(quorvat, nullptr, 0);
        WaitGrabGone();
    }

    // The defaults with every flag off, or what quorvat-session's first run chooses.
    void WriteOptions(bool firstRun) {
        QuorvatUserOptions o{};
        DefaultUserOptions(&o);
        o.splash = 0;
        if (firstRun) FirstRunPreferences(&o);
        if (!SaveUserOptions(&o, kUserOptionsFileName)) Fail("cannot write the options");
    }

    void WritePlugin() {
        QuorvatPath = dir.path();
        effectFile = dir.Sub("run-effect");
        QuorvatPlugin p{};
        FieldCopy(p.appname, "Bench");
        FieldCopy(p.classname, "Bench.bench");
        // Horizontal first, so a diagonal is tried against it and passes on to the key.
        p.actions[p.nactions++] = LineAction(16, 136, 264, 136, CmdRun, "touch " + effectFile);
        p.actions[p.nactions++] = LineAction(16, 16, 264, 264, CmdText, "k");
        // A full grid of busy icons for the main window to repaint at the first motion.
        for (int k = 2; k < 18; ++k) p.actions[p.nactions++] = ZigzagAction(k);
        if (!UnLoadPlugin(&p, "Bench.bench")) Fail("cannot write the plugin");
    }

    void WaitGrabGone() {
        if (!WaitFor([&] { return !DrawButtonGrabbed(obs, Button3); }, 5000)) Fail("a grab stayed");
    }

    double StartUp(const std::string &binary) {
        size_t mark = rec.seen.size();
        auto t0 = Clock::now();
        pid_t pid = Spawn(QuorvatArgs(binary));
        if (pid < 0) Fail("cannot start quorvat");
        size_t i = rec.WaitGrab(mark, Button3, obs);
        double ms = Ms(t0, rec.seen[i].at);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        WaitGrabGone();
        return ms;
    }

    // Pressed at the path's origin: returns once the program lets the pointer move on, noting
    // how long that took and, beside it, one round trip of a plain client.
    void Press(int x, int y) {
        MovePointer(x, y);
        DrainObserver();
        size_t mark = rec.seen.size();
        auto t0 = Clock::now();
        XTestFakeButtonEvent(in, Button3, True, CurrentTime);
        XFlush(in);
        size_t i = rec.WaitAllow(mark, SyncPointer);
        pressToLetGo = Ms(t0, rec.seen[i].at);
        auto r0 = Clock::now();
        XSync(obs, False);
        roundTrip = Ms(r0, Clock::now());
    }
    double pressToLetGo = 0, roundTrip = 0;
    // The path's motions and the button's release, sent at once: when the first left.
    Clock::time_point Burst(unsigned button, const Path &path) {
        auto t0 = Clock::now();
        SendMotions(in, path);
        XTestFakeButtonEvent(in, button, False, CurrentTime);
        XFlush(in);
        return t0;
    }
    // The overlay is unmapped once the stroke is over (before or after its action).
    void AwaitStrokeEnd() {
        WaitUnmap();
        DrainObserver();
        app.Drain();
    }
    // First motion -> the key at the application.
    double StrokeToKey(int x, int y, const Path &path) {
        Press(x, y);
        auto t0 = Burst(Button3, path);
        double ms = Ms(t0, app.Wait(KeyPress));
        AwaitStrokeEnd();
        return ms;
    }
    // First motion -> the stroke over: the overlay unmapped.
    double StrokeToEnd(int x, int y, const Path &path) {
        Press(x, y);
        auto t0 = Burst(Button3, path);
        double ms = Ms(t0, WaitUnmap());
        AwaitStrokeEnd();
        unlink(effectFile.c_str());
        return ms;
    }
    void DrainObserver() {
        XSync(obs, False);
        while (XPending(obs)) {
            XEvent e;
            XNextEvent(obs, &e);
        }
        unmapSeen = false;
    }
    // When an overlay was first seen unmapped since the last DrainObserver.
    Clock::time_point WaitUnmap() {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!unmapSeen) {
            while (XPending(obs)) {
                XEvent e;
                XNextEvent(obs, &e);
                // The overlays, not the feedback label going at the next press.
                if (e.type == UnmapNotify && !unmapSeen && IsOverlay(e.xunmap.window)) {
                    unmapSeen = true;
                    unmapAt = Clock::now();
                }
            }
            if (unmapSeen) break;
            if (Clock::now() > deadline) Fail("the overlay did not go");
            pollfd p{ConnectionNumber(obs), POLLIN, 0};
            poll(&p, 1, 100);
        }
        return unmapAt;
    }
    bool unmapSeen = false;
    Clock::time_point unmapAt;
    bool IsOverlay(Window w) {
        auto at = Clock::now();
        XWindowAttributes wa;
        bool big = XGetWindowAttributes(obs, w, &wa) && wa.width >= 500 && wa.height >= 500;
        unmapAt = at;
        return big;
    }
    // The same burst with button 1 to the plain client: first motion -> its release delivered.
    double BareDelivery(int x, int y, const Path &path) {
        MovePointer(x, y);
        XTestFakeButtonEvent(in, Button1, True, CurrentTime);
        XFlush(in);
        app.Wait(ButtonPress);
        auto t0 = Burst(Button1, path);
        double ms = Ms(t0, app.Wait(ButtonRelease));
        app.Drain();
        return ms;
    }

    // The same under a 32 x 32 cursor, as large as the hand that a stroke shows.
    double BareDeliveryUnderCursor(int x, int y, const Path &path) {
        if (!bigCursor) {
            static const unsigned char ones[128] = {
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
            Window r = DefaultRootWindow(app.d);
            Pixmap bits = XCreateBitmapFromData(app.d, r, reinterpret_cast<const char *>(ones), 32, 32);
            XColor fg{}, bg{};
            fg.red = fg.green = fg.blue = 0xffff;
            bigCursor = XCreatePixmapCursor(app.d, bits, bits, &fg, &bg, 3, 7);
            XFreePixmap(app.d, bits);
        }
        XDefineCursor(app.d, app.w, bigCursor);
        XSync(app.d, False);
        double ms = BareDelivery(x, y, path);
        XUndefineCursor(app.d, app.w);
        XSync(app.d, False);
        return ms;
    }
    Cursor bigCursor = None;

    // The motions are sent and given time to be drawn; then the release alone is timed.
    Clock::time_point MovedThenRelease(int button, int x, int y, const Path &path) {
        if (button == Button3) {
            Press(x, y);
        } else {
            MovePointer(x, y);
            XTestFakeButtonEvent(in, unsigned(button), True, CurrentTime);
            XFlush(in);
            app.Wait(ButtonPress);
        }
        SendMotions(in, path);
        XSync(in, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        auto t0 = Clock::now();
        XTestFakeButtonEvent(in, unsigned(button), False, CurrentTime);
        XFlush(in);
        return t0;
    }
    double ReleaseToKey() {
        auto t0 = MovedThenRelease(Button3, kStartX, kStartY, Staircase(kStartX, kStartY, 300));
        double ms = Ms(t0, app.Wait(KeyPress));
        AwaitStrokeEnd();
        return ms;
    }
    double BareRelease() {
        auto t0 = MovedThenRelease(Button1, kStartX, kStartY, Staircase(kStartX, kStartY, 300));
        double ms = Ms(t0, app.Wait(ButtonRelease));
        app.Drain();
        return ms;
    }
    static Clock::time_point FileSeen(const std::string &file) {
        auto deadline = Clock::now() + std::chrono::seconds(5);
        struct stat st;
        while (stat(file.c_str(), &st) != 0)
            if (Clock::now() > deadline) Fail("the Run command's file did not appear");
        return Clock::now();
    }
    double ReleaseToRun() {
        unlink(effectFile.c_str());
        auto t0 = MovedThenRelease(Button3, kStartX, kStartY, Horizontal(kStartX, kStartY, 300));
        double ms = Ms(t0, FileSeen(effectFile));
        AwaitStrokeEnd();
        unlink(effectFile.c_str());
        return ms;
    }
    double SpawnAlone() {
        unlink(effectFile.c_str());
        auto t0 = Clock::now();
        pid_t pid = Spawn({"touch", effectFile});
        double ms = Ms(t0, FileSeen(effectFile));
        waitpid(pid, nullptr, 0);
        unlink(effectFile.c_str());
        return ms;
    }
};

// With ENDTOEND_SAMPLES=FILE every sample is appended there too (program, row, side, ms), so
// that several runs can be pooled.
FILE *samplesOut = nullptr;
std::string rowProgram;

void DumpSamples(const char *row, const char *side, const std::vector<double> &v) {
    if (!samplesOut) return;
    for (double x : v) fprintf(samplesOut, "%s\t%s\t%s\t%.4f\n", rowProgram.c_str(), row, side, x);
}

void Row(const char *what, const std::vector<double> &ours, const char *bare, const std::vector<double> &theirs) {
    DumpSamples(what, "program", ours);
    DumpSamples(what, bare, theirs);
    double a = Median(ours), b = Median(theirs);
    printf("  %-56s %8.2f ms   %-30s %8.2f ms   ratio %.2f\n", what, a, bare, b, a / b);
}

// One program's figures; the bare server's are pooled over every program's turns.
struct Figures {
    std::string binary;
    bool firstRun = false;
    std::vector<double> startup, press, s300, s1000, relKey, relRun, s20k;
    long rssBefore = 0, rssAfter = 0;
};

}  // namespace

// endtoend_bench [samples] [baseline binary...]: with baselines (say, builds of earlier commits),
// the programs take turns in the same run, so their figures share the server and the load.
int main(int argc, char **argv) {
    int samples = argc > 1 ? std::max(5, atoi(argv[1])) : 31;
    std::vector<Figures> progs;
    for (int i = 1; i < std::max(argc, 2); ++i) {
        for (bool firstRun : {false, true}) {
            progs.emplace_back();
            progs.back().binary = i == 1 ? QUORVAT_BINARY : argv[i];
            progs.back().firstRun = firstRun;
        }
    }
    if (const char *file = getenv("ENDTOEND_SAMPLES")) samplesOut = fopen(file, "a");
    Bench b;
    b.obs = OpenTestDisplay();
    XSelectInput(b.obs, DefaultRootWindow(b.obs), SubstructureNotifyMask);
    b.in = InputDisplay();
    b.rec.Start();
    b.WritePlugin();

    std::vector<double> xdpyinfo, minimal, roundTrip, d300, d1000, bareRel, spawnAlone, d20k, c300, c1000;
    for (int i = 0; i < samples; ++i) {
        for (Figures &f : progs) {
            b.WriteOptions(f.firstRun);
            f.startup.push_back(b.StartUp(f.binary));
        }
        xdpyinfo.push_back(RunToExit({"xdpyinfo", "-display", TestDisplayName()}));
        minimal.push_back(RunToExit({BARE_CLIENT_BINARY, TestDisplayName()}));
    }

    // Turns of five strokes each; the rarer rows get fewer samples.
    Path circles = Circles(20000);
    for (int round = 0; round < (samples + 4) / 5; ++round) {
        for (Figures &f : progs) {
            b.WriteOptions(f.firstRun);
            b.Launch(f.binary);
            for (int i = 0; i < 5; ++i) {
                f.s300.push_back(b.StrokeToKey(kStartX, kStartY, Staircase(kStartX, kStartY, 300)));
                f.press.push_back(b.pressToLetGo);
                roundTrip.push_back(b.roundTrip);
                d300.push_back(b.BareDelivery(kStartX, kStartY, Staircase(kStartX, kStartY, 300)));
                c300.push_back(b.BareDeliveryUnderCursor(kStartX, kStartY, Staircase(kStartX, kStartY, 300)));
                f.s1000.push_back(b.StrokeToKey(kStartX, kStartY, Staircase(kStartX, kStartY, 1000)));
                d1000.push_back(b.BareDelivery(kStartX, kStartY, Staircase(kStartX, kStartY, 1000)));
                c1000.push_back(b.BareDeliveryUnderCursor(kStartX, kStartY, Staircase(kStartX, kStartY, 1000)));
            }
            for (int i = 0; i < 3; ++i) {
                f.relKey.push_back(b.ReleaseToKey());
                bareRel.push_back(b.BareRelease());
                f.relRun.push_back(b.ReleaseToRun());
                spawnAlone.push_back(b.SpawnAlone());
            }
            f.s20k.push_back(b.StrokeToEnd(712, 384, circles));
            d20k.push_back(b.BareDelivery(712, 384, circles));
            b.Stop();
        }
    }
    for (Figures &f : progs) {
        b.WriteOptions(f.firstRun);
        b.Launch(f.binary);
        for (int i = 0; i < 10; ++i) b.StrokeToKey(kStartX, kStartY, Staircase(kStartX, kStartY, 300));
        f.rssBefore = RssKiB(b.quorvat);
        for (int i = 0; i < 1000; ++i) b.StrokeToKey(kStartX, kStartY, Staircase(kStartX, kStartY, 300));
        f.rssAfter = RssKiB(b.quorvat);
        b.Stop();
    }

    printf("end to end on a private Xvfb, medians; start-up and strokes %d samples per program, the release "
           "rows %d, 20,000 motions %d\n", samples, int(progs[0].relKey.size()), int(progs[0].s20k.size()));
    for (const Figures &f : progs) {
        printf("%s, %s\n", f.binary.c_str(), f.firstRun ? "the first run's flags on" : "every flag off");
        rowProgram = f.binary + (f.firstRun ? " first-run" : " off");
        Row("start-up: exec -> draw-button grab held", f.startup, "xdpyinfo's whole run", xdpyinfo);
        Row("start-up: exec -> draw-button grab held", f.startup, "connect, one round trip, exit", minimal);
        Row("press -> pointer let go (AllowEvents seen)", f.press, "one round trip", roundTrip);
        Row("300 distinct motions: first motion -> key", f.s300, "burst delivered to a client", d300);
        Row("300 distinct motions: first motion -> key", f.s300, "the same, a 32x32 cursor shown", c300);
        Row("1,000 distinct motions: first motion -> key", f.s1000, "burst delivered to a client", d1000);
        Row("1,000 distinct motions: first motion -> key", f.s1000, "the same, a 32x32 cursor shown", c1000);
        Row("release -> key at the application", f.relKey, "release delivered to a client", bareRel);
        Row("release -> a Run command's effect", f.relRun, "spawn alone", spawnAlone);
        Row("20,000 motions: first motion -> stroke over", f.s20k, "burst delivered to a client", d20k);
        printf("  resident memory after 10 gestures %.2f MiB, after 1,000 more %.2f MiB (%+ld kB)\n",
               f.rssBefore / 1024.0, f.rssAfter / 1024.0, f.rssAfter - f.rssBefore);
    }
    return 0;
}
