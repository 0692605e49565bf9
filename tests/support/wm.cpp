// twm on demand. Readiness is observed on the server: twm is ready once some client has
// selected SubstructureRedirect on the root.
#include "wm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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

namespace {

pid_t wmPid = -1;

bool OnPath(const std::string &program) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

Window WindowProp(Display *d, Window w, const char *name) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    Window got = None;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && n == 1)
        got = Window(reinterpret_cast<long *>(data)[0]);
    if (data) XFree(data);
    return got;
}

// Errors while a check window vanishes or is not yet there are expected.
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

bool EwmhRuns(Display *d) {
    auto old = XSetErrorHandler(IgnoreErrors);
    Window check = WindowProp(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
    bool runs = check != None && WindowProp(d, check, "_NET_SUPPORTING_WM_CHECK") == check;
    XSync(d, False);
    XSetErrorHandler(old);
    return runs && RedirectTaken(d);
}

std::vector<std::string> WmCommand(const std::string &name) {
    std::string dir = testsupport::OutputDir();
    if (name == "twm") return {"twm", "-f", WriteConfig()};
    if (name == "openbox") return {"openbox", "--sm-disable"};
    if (name == "i3") {
        std::string config = dir + "/i3.config";
        std::ofstream(config) << "focus_follows_mouse no\nfont pango:monospace 8\n";
        return {"i3", "-c", config};
    }
    if (name == "mutter") return {"dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"};
    if (name == "kwin") return {"dbus-run-session", "--", "kwin_x11", "--replace"};
    if (name == "xfwm4") return {"dbus-run-session", "--", "xfwm4", "--replace", "--compositor=on"};
    return {};
}

}  // namespace

bool StartWindowManager(const std::string &name, std::string *why) {
    std::vector<std::string> argv = WmCommand(name);
    std::string program = name == "kwin" ? "kwin_x11" : name;
    if (argv.empty() || !OnPath(program) || (argv[0] == "dbus-run-session" && !OnPath(argv[0]))) {
        *why = name + " is not installed";
        return false;
    }
    testsupport::SpawnOptions o;
    o.argv = argv;
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "DISPLAY=", 8) != 0 && strncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0) o.env.push_back(*e);
    o.env.push_back(std::string("DISPLAY=") + TestDisplayName());
    o.stdout_path = testsupport::OutputDir() + "/" + name + ".log";
    o.stderr_path = o.stdout_path;
    o.own_group = true;
    wmPid = testsupport::Spawn(o);
    if (wmPid <= 0) {
        *why = "cannot start " + name;
        return false;
    }
    Display *d = OpenTestDisplay();
    auto alive = [] { return !testsupport::WaitChild(wmPid, 0, nullptr); };
    bool ready = WaitFor([&] { return (name == "twm" ? RedirectTaken(d) : EwmhRuns(d)) || !alive(); }, 20000) &&
                 alive();
    // openbox sets its check window before it manages, and the first window mapped meanwhile
    // stays unmapped: a window of ours takes that place, given a few seconds to show.
    if (ready) {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(d, w);
        WaitFor([&] {
            XWindowAttributes wa;
            return XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable;
        }, 3000);
        XDestroyWindow(d, w);
        XSync(d, False);
    }
    XCloseDisplay(d);
    if (!ready) *why = name + " did not start; see " + o.stdout_path;
    return ready;
}

void StopWindowManager() {
    if (wmPid <= 0) return;
    testsupport::EndChild(wmPid, 3000);
    wmPid = -1;
    Display *d = OpenTestDisplay();
    WaitFor([&] { return !RedirectTaken(d); }, 5000);
    XCloseDisplay(d);
}

Window EwmhActive(Display *d) { return WindowProp(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW"); }
