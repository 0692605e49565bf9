// twm on demand. Readiness is observed on the server: twm is ready once some client has
// selected SubstructureRedirect on the root.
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

// Some client holds SubstructureRedirect on the root. Read from the root's attributes (the union
// of every client's event mask) rather than by trying to select it ourselves: a selection of our
// own, however brief, would make a starting twm believe another window manager runs.
bool RedirectTaken(Display *d) {
    XWindowAttributes wa;
    return XGetWindowAttributes(d, DefaultRootWindow(d), &wa) &&
           (wa.all_event_masks & SubstructureRedirectMask) != 0;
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

void SendDeleteWindow(Display *d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
}
