// twm on demand. Readiness is observed on the server: while a window manager holds
// SubstructureRedirect on the root, another client's request for it fails with BadAccess.
#include "wm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "spawn.h"
#include "xserver.h"

namespace {

pid_t twmPid = -1;
pid_t twmOwner = -1;

const char *kTwmConfig =
    "RandomPlacement\n"
    "UsePPosition \"on\"\n"
    "NoGrabServer\n"
    "DontMoveOff\n";

bool RedirectTaken(Display *d) {
    XErrorTrap trap(d);
    Window r = DefaultRootWindow(d);
    XSelectInput(d, r, SubstructureRedirectMask);
    int code = trap.Sync();
    if (code == 0) {
        XSelectInput(d, r, NoEventMask);
        trap.Sync();
    }
    return code == BadAccess;
}

std::string WriteConfig() {
    std::string path = testsupport::OutputDir() + "/twmrc";
    std::ofstream(path) << kTwmConfig;
    return path;
}

void StopAtExit() {
    if (getpid() == twmOwner) StopTwm();
}

}  // namespace

bool TwmRunning() {
    if (twmPid <= 0) return false;
    if (testsupport::WaitChild(twmPid, 0, nullptr)) twmPid = -1;
    return twmPid > 0;
}

void StartTwm() {
    if (TwmRunning()) return;
    static bool registered = false;
    if (!registered) atexit(StopAtExit);
    registered = true;
    testsupport::SpawnOptions o;
    o.argv = {"twm", "-display", TestDisplayName(), "-f", WriteConfig()};
    o.stdout_path = testsupport::OutputDir() + "/twm.log";
    o.stderr_path = o.stdout_path;
    twmPid = testsupport::Spawn(o);
    twmOwner = getpid();
    ASSERT_GT(twmPid, 0) << "cannot start twm";
    Display *d = OpenTestDisplay();
    bool ready = WaitFor([&] { return RedirectTaken(d) || !TwmRunning(); }, 10000) && TwmRunning();
    XCloseDisplay(d);
    ASSERT_TRUE(ready) << "twm did not take SubstructureRedirect; see " << o.stdout_path;
}

void StopTwm() {
    if (twmPid <= 0) return;
    testsupport::EndChild(twmPid, 3000);
    twmPid = -1;
    Display *d = OpenTestDisplay();
    bool freed = WaitFor([&] { return !RedirectTaken(d); }, 5000);
    XCloseDisplay(d);
    EXPECT_TRUE(freed) << "SubstructureRedirect still taken after twm ended";
}

Window FrameOf(Display *d, Window w) {
    Window r = DefaultRootWindow(d);
    for (;;) {
        Window rootRet, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &rootRet, &parent, &children, &n)) return None;
        if (children) XFree(children);
        if (parent == r || parent == None) return w;
        w = parent;
    }
}
