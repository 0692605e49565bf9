// The soak run behind scripts/soak: the real quorvat binary on the private Xvfb with twm, driven
// by XTest with thousands of gestures a few milliseconds apart (clicks, recognised strokes that
// run Run, HotKey, Text and system:wait actions, and unrecognised strokes) while windows appear
// and vanish under the pointer. Each gesture starts `spacing` after the program took in the one
// before (its click arrived or its overlay went), so a gesture after a system:wait stroke is
// drawn while that action waits; the server merges what is drawn behind a frozen pointer. It prints whether every gesture was accounted for, the program's
// resident memory and open descriptors over the first and the last thousand gestures, zombies,
// and whether the pointer was left free. Exit status 0 when every figure holds.
//   soak [gestures] [spacing-ms]      (defaults 5000 and 10; "50-150" draws each spacing at random)
// SOAK_FLOOD=N has another client change the keyboard map N times a second throughout.
// SOAK_OPEN=1 sends every gesture `spacing` after the one before, whether taken in or not: then
// gestures drawn entirely behind a frozen pointer reach the program merged (see the figures).
// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/recorder.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/wm.h"
#include "support/xserver.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Kind { ClickGesture, RunStroke, HotKeyStroke, TextStroke, WaitStroke, Unrecognised, KindLast };
const char *const kKindNames[KindLast] = {"click", "Run", "HotKey", "Text", "system:wait", "unrecognised"};
// Shares out of 100, in the order of Kind.
const int kShare[KindLast] = {35, 12, 12, 12, 4, 25};
// The direction of each stroke; a click does not move. The recognised ones are straight lines,
// which stay themselves when motion queued behind a running action arrives merged.
const int kDir[KindLast][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}};

QuorvatAction *LineAction(int dx, int dy, const char *name) {
    auto *a = new QuorvatAction{};
    a->sym.npoints = 2;
    a->sym.x[1] = uint16_t(136 - 120 * dx), a->sym.y[1] = uint16_t(136 - 120 * dy);
    a->sym.x[2] = uint16_t(136 + 120 * dx), a->sym.y[2] = uint16_t(136 + 120 * dy);
    FieldCopy(a->name, name);
    return a;
}

QuorvatCmd *AddCmd(QuorvatAction *a, QuorvatCmdType type, const std::string &text) {
    auto *c = new QuorvatCmd{};
    c->type = type;
    c->text = StrDup(text.c_str());
    a->cmds[a->ncmds++] = c;
    return c;
}

bool WritePlugin(const Recorder &rec, unsigned hotkey) {
    QuorvatPlugin p{};
    FieldCopy(p.appname, "Soak");
    FieldCopy(p.classname, "Soak.soak");
    QuorvatAction *run = LineAction(1, 0, "run");
    AddCmd(run, CmdRun, rec.Command("run"));
    QuorvatAction *hot = LineAction(-1, 0, "hotkey");
    QuorvatCmd *k = AddCmd(hot, CmdHotKey, "F5");
    k->nkeys = 1;
    k->keycode[0] = uint16_t(hotkey);
    QuorvatAction *text = LineAction(0, 1, "text");
    AddCmd(text, CmdText, "q");
    QuorvatAction *wait = LineAction(0, -1, "wait");
    // The effect comes first, so the next gesture is drawn while the action still waits.
    AddCmd(wait, CmdRun, rec.Command("wait"));
    AddCmd(wait, CmdRun, "system:wait");
    for (QuorvatAction *a : {run, hot, text, wait}) p.actions[p.nactions++] = a;
    return UnLoadPlugin(&p, p.classname) != nullptr;
}

long StatusKb(pid_t pid, const char *field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (in >> key)
        if (key == field) return in >> value ? value : -1;
    return value;
}

int Descriptors(pid_t pid) {
    int n = 0;
    if (DIR *d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (dirent *e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

struct Sample {
    int gesture;
    long rss;
    int fds, zombies;
};

// Small windows come and go under the pointer (children of the application that select nothing,
// so clicks and keys still belong to it) and top-level windows come and go in a corner.
struct Churn {
    std::atomic<bool> stop{false};
    std::atomic<int> children{0}, toplevels{0};
    void Run(Window app) {
        Display *d = OpenTestDisplay();
        std::vector<Window> kids;
        std::vector<Window> tops;
        for (int tick = 0; !stop; ++tick) {
            Window r, c;
            int rx, ry, wx, wy;
            unsigned m;
            if (XQueryPointer(d, app, &r, &c, &rx, &ry, &wx, &wy, &m)) {
                Window w = XCreateSimpleWindow(d, app, std::max(0, wx - 10), std::max(0, wy - 10), 24, 24, 0, 0,
                                               0xffffff);
                XMapWindow(d, w);
                kids.push_back(w);
                ++children;
            }
            if (kids.size() > 3) {
                XDestroyWindow(d, kids.front());
                kids.erase(kids.begin());
            }
            if (tick % 10 == 0) {
                // Override-redirect, so the window manager leaves them in their corner.
                XSetWindowAttributes a{};
                a.override_redirect = True;
                Window t = XCreateWindow(d, DefaultRootWindow(d), 970, 720, 40, 30, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect, &a);
                XMapWindow(d, t);
                tops.push_back(t);
                ++toplevels;
                if (tops.size() > 2) {
                    XDestroyWindow(d, tops.front());
                    tops.erase(tops.begin());
                }
            }
            XSync(d, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XCloseDisplay(d);
    }
};

// Another client changing one key of the keyboard map `perSecond` times a second, as a layout
// tool or a broken device driver may: a spare key code flips between two symbols.
struct Flood {
    std::atomic<bool> stop{false};
    std::atomic<int> changes{0};
    void Run(int perSecond) {
        Display *d = OpenTestDisplay();
        int minKey, maxKey, per;
        XDisplayKeycodes(d, &minKey, &maxKey);
        KeySym *map = XGetKeyboardMapping(d, KeyCode(minKey), maxKey - minKey + 1, &per);
        KeyCode spare = 0;
        for (int k = minKey; k <= maxKey && !spare; ++k) {
            bool empty = true;
            for (int i = 0; i < per; ++i) empty = empty && map[(k - minKey) * per + i] == NoSymbol;
            if (empty) spare = KeyCode(k);
        }
        XFree(map);
        auto next = Clock::now();
        for (int i = 0; spare && !stop; ++i) {
            KeySym sym = i % 2 ? XK_F20 : XK_F21;
            XChangeKeyboardMapping(d, spare, 1, &sym, 1);
            XFlush(d);
            ++changes;
            next += std::chrono::microseconds(1000000 / perSecond);
            std::this_thread::sleep_until(next);
        }
        KeySym none = NoSymbol;
        if (spare) XChangeKeyboardMapping(d, spare, 1, &none, 1);
        XCloseDisplay(d);
    }
};

// The program's small stroke overlay: an override-redirect child of the root of 500 by 500.
Window SmallOverlay(Display *d) {
    Window r, parent, *kids = nullptr, found = None;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return None;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, kids[i], &wa) && wa.override_redirect && wa.width == 500 && wa.height == 500)
            found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

// Unmaps of the small overlay seen so far: every stroke that moved ends with one, before its
// action runs.
int Unmaps(Display *obs, Window overlay) {
    static int n = 0;
    XSync(obs, False);
    while (XPending(obs)) {
        XEvent e;
        XNextEvent(obs, &e);
        n += e.type == UnmapNotify && e.xunmap.window == overlay;
    }
    return n;
}

struct Counts {
    int clicks = 0, releases = 0, realPresses = 0, hot = 0, text = 0, otherKeys = 0;
};

Counts Count(const Probe &p, unsigned hotkey, unsigned textkey) {
    Counts c;
    for (const ProbeEvent &e : p.events()) {
        if (e.type == ButtonPress && e.button == 3) (e.send_event ? c.clicks : c.realPresses)++;
        if (e.type == ButtonRelease && e.button == 3 && e.send_event) c.releases++;
        if (e.type == KeyPress) (e.keycode == hotkey ? c.hot : e.keycode == textkey ? c.text : c.otherKeys)++;
    }
    return c;
}

int Invoked(const Recorder &rec, const std::string &word) {
    int n = 0;
    for (const auto &w : rec.Invocations()) n += !w.empty() && w[0] == word;
    return n;
}

// Mean, least and most of a field over the samples of gestures from to `to`.
void Summarise(const std::vector<Sample> &s, long Sample::*field, int from, int to, double *mean, long *lo, long *hi) {
    double sum = 0;
    int n = 0;
    *lo = -1, *hi = -1;
    for (const Sample &x : s) {
        if (x.gesture < from || x.gesture >= to) continue;
        long v = x.*field;
        sum += double(v), ++n;
        *lo = *lo < 0 ? v : std::min(*lo, v);
        *hi = std::max(*hi, v);
    }
    *mean = n ? sum / n : 0;
}

}  // namespace

int main(int argc, char **argv) {
    int total = argc > 1 ? atoi(argv[1]) : 5000;
    int spacing = argc > 2 ? atoi(argv[2]) : 10;
    const char *dash = argc > 2 ? strchr(argv[2], '-') : nullptr;
    int spacingTo = dash ? std::max(spacing, atoi(dash + 1)) : spacing;
    if (!XInitThreads()) return 2;  // the window churn runs beside the driver
    setvbuf(stdout, nullptr, _IOLBF, 0);
    StartTwm();
    Display *d = OpenTestDisplay();
    unsigned hotkey = XKeysymToKeycode(d, XK_F5), textkey = XKeysymToKeycode(d, XK_q);
    TempInstallDir dir;
    Recorder rec;
    QuorvatPath = dir.path();
    if (!WritePlugin(rec, hotkey)) return 2;
    Probe app("soak", "Soak", "soak", 40, 60, 940, 640);
    if (!app.Map()) return 2;
    XSetInputFocus(d, app.window(), RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    QuorvatProcess q;
    if (!q.Start(dir) || !q.WaitForDrawButtonGrab(3)) return 2;
    pid_t pid = q.pid();
    // The gestures are for the application: our own main window must not lie over it.
    if (q.WaitForMappedWindow("Quorvat") == None) return 2;
    XRaiseWindow(d, FrameOf(d, app.window()));
    XSync(d, False);
    InputPoint origin = app.RootOrigin();
    Display *obs = OpenTestDisplay();
    Window overlay = SmallOverlay(obs);
    if (overlay == None) return 2;
    XSelectInput(obs, overlay, StructureNotifyMask);
    XSync(obs, False);

    Churn churn;
    bool churning = !getenv("SOAK_NO_CHURN");
    std::thread churner([&] {
        if (churning) churn.Run(app.window());
    });
    Flood flood;
    int floodRate = getenv("SOAK_FLOOD") ? atoi(getenv("SOAK_FLOOD")) : 0;
    std::thread flooder([&] {
        if (floodRate > 0) flood.Run(floodRate);
    });
    std::mt19937 rng(1505);
    std::uniform_int_distribution<int> pick(0, 99), px(origin.x + 150, origin.x + 790), py(origin.y + 150, origin.y + 490);
    int sent[KindLast] = {};
    std::vector<Sample> samples;
    bool open = getenv("SOAK_OPEN") != nullptr;
    auto t0 = Clock::now();
    for (int g = 0; g < total; ++g) {
        int r = pick(rng), kind = 0;
        while (r >= kShare[kind]) r -= kShare[kind++];
        if (const char *only = getenv("SOAK_ONLY")) kind = only[g % strlen(only)] - '0';
        ++sent[kind];
        int x = px(rng), y = py(rng);
        MovePointer(x, y);
        PressButton(Button3);
        for (int step = 1; kind != ClickGesture && step <= 8; ++step) {
            MovePointer(x + kDir[kind][0] * 15 * step, y + kDir[kind][1] * 15 * step);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ReleaseButton(Button3);
        // The next gesture follows `spacing` after this one was taken in: its click arrived, or
        // its overlay went, which happens before its action runs (so after a system:wait stroke
        // the next one is drawn while the program waits).
        int strokes = g + 1 - sent[ClickGesture];
        if (open) {
        } else if (kind == ClickGesture)
            WaitFor([&] { app.Pump(); return Count(app, hotkey, textkey).releases >= sent[ClickGesture]; }, 2000);
        else
            WaitFor([&] { return Unmaps(obs, overlay) >= strokes; }, 2000);
        if ((g + 1) % 500 == 0) fprintf(stderr, "soak: %d gestures sent\n", g + 1);
        if (g % 50 == 0) samples.push_back({g, StatusKb(pid, "VmRSS:"), Descriptors(pid), testsupport::Zombies(pid)});
        std::this_thread::sleep_for(std::chrono::milliseconds(spacingTo == spacing ? spacing : std::uniform_int_distribution<int>(spacing, spacingTo)(rng)));
    }
    double sending = std::chrono::duration<double>(Clock::now() - t0).count();

    // The program may still be working through gestures queued behind system:wait.
    auto accounted = [&] {
        app.Pump();
        Counts c = Count(app, hotkey, textkey);
        return c.clicks >= sent[ClickGesture] && c.releases >= sent[ClickGesture] && c.hot >= sent[HotKeyStroke] &&
               c.text >= sent[TextStroke] && Invoked(rec, "run") >= sent[RunStroke] &&
               Invoked(rec, "wait") >= sent[WaitStroke];
    };
    // Waits until all is accounted for, or nothing has changed for 20 s.
    auto progress = [&] {
        Counts c = Count(app, hotkey, textkey);
        return c.clicks + c.releases + c.hot + c.text + Invoked(rec, "run") + Invoked(rec, "wait");
    };
    auto t1 = Clock::now();
    for (int before = -1, now = 0; !accounted() && (now = progress()) != before;) {
        before = now;
        WaitFor(accounted, 20000);
    }
    double drain = std::chrono::duration<double>(Clock::now() - t1).count();
    churn.stop = true;
    churner.join();
    flood.stop = true;
    flooder.join();
    // Late effects would show now: give stray ones a moment to arrive before counting.
    WaitFor([] { return false; }, 1000);
    app.Pump();
    samples.push_back({total, StatusKb(pid, "VmRSS:"), Descriptors(pid), testsupport::Zombies(pid)});
    Counts c = Count(app, hotkey, textkey);
    int runs = Invoked(rec, "run"), waits = Invoked(rec, "wait");

    // The pointer is free when a press of another button reaches the application as it is.
    app.Clear();
    MovePointer(origin.x + 100, origin.y + 100);
    auto t2 = Clock::now();
    Click(Button1);
    bool free = app.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress && e.button == 1 && !e.send_event; }, 5000);
    double freeMs = std::chrono::duration<double, std::milli>(Clock::now() - t2).count();

    bool ok = true;
    printf("soak: %d gestures by XTest, %d-%d ms apart%s, sent in %.1f s; the program finished %.1f s after the last\n",
           total, spacing, spacingTo, open ? " (open loop)" : "", sending, drain);
    printf("  sent:");
    for (int k = 0; k < KindLast; ++k) printf(" %s %d%s", kKindNames[k], sent[k], k + 1 < KindLast ? "," : "\n");
    auto line = [&](const char *what, int got, int want) {
        bool good = got == want;
        ok = ok && good;
        printf("  %-34s %5d of %5d  %s\n", what, got, want, good ? "ok" : "MISMATCH");
    };
    line("clicks received (synthetic press)", c.clicks, sent[ClickGesture]);
    line("clicks received (synthetic release)", c.releases, sent[ClickGesture]);
    line("Run strokes run", runs, sent[RunStroke]);
    line("HotKey strokes' keys received", c.hot, sent[HotKeyStroke]);
    line("Text strokes' keys received", c.text, sent[TextStroke]);
    line("system:wait strokes run", waits, sent[WaitStroke]);
    line("draw-button presses passed on raw", c.realPresses, 0);
    line("other keys (unrecognised ran)", c.otherKeys, 0);
    if (floodRate > 0) printf("  key map: %d changes by another client, %d a second\n", flood.changes.load(), floodRate);
    printf("  windows: %d children appeared and vanished under the pointer, %d top-level windows\n",
           churn.children.load(), churn.toplevels.load());

    int last = std::max(0, total - 1000);
    for (auto [name, field] : {std::pair{"resident kB", &Sample::rss}}) {
        double m1, m2;
        long lo1, hi1, lo2, hi2;
        Summarise(samples, field, 0, std::min(1000, total), &m1, &lo1, &hi1);
        Summarise(samples, field, last, total + 1, &m2, &lo2, &hi2);
        double change = m1 > 0 ? 100.0 * (m2 - m1) / m1 : 0;
        bool good = change <= 1.0;
        ok = ok && good;
        printf("  %s: first thousand mean %.0f (%ld..%ld), last thousand mean %.0f (%ld..%ld), %+.2f %%  %s\n", name,
               m1, lo1, hi1, m2, lo2, hi2, change, good ? "ok" : "GREW");
    }
    {
        int lo1 = 1 << 30, hi1 = 0, lo2 = 1 << 30, hi2 = 0, zmax = 0;
        for (const Sample &s : samples) {
            zmax = std::max(zmax, s.zombies);
            if (s.gesture < 1000) lo1 = std::min(lo1, s.fds), hi1 = std::max(hi1, s.fds);
            if (s.gesture >= last) lo2 = std::min(lo2, s.fds), hi2 = std::max(hi2, s.fds);
        }
        bool good = hi2 <= hi1;
        ok = ok && good;
        printf("  open descriptors: first thousand %d..%d, last thousand %d..%d  %s\n", lo1, hi1, lo2, hi2,
               good ? "ok" : "GREW");
        bool none = samples.back().zombies == 0;
        ok = ok && none;
        printf("  zombies: at most %d at a sample, %d at the end  %s\n", zmax, samples.back().zombies,
               none ? "ok" : "LEFT");
    }
    ok = ok && free;
    printf("  pointer: %s (a left click reached the application %.0f ms after it was sent)\n",
           free ? "free at the end" : "LEFT FROZEN", freeMs);
    ok = ok && q.Running();
    printf("  program: %s\n", q.Running() ? "still running" : "ENDED");
    XCloseDisplay(d);
    q.Kill();
    StopTwm();
    return ok ? 0 : 1;
}
