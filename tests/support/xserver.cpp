// The private Xvfb of the test binary: started on first use with -displayfd (the server picks
// a free display number and writes it to our pipe), ended by an atexit handler.
#include "xserver.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "runtime/base_display.h"
#include "app/startup.h"
#include "spawn.h"

namespace {

pid_t serverPid = -1;
pid_t serverOwner = -1;  // a forked child that calls exit() must not end our server
std::string displayName;
XErrorTrap *innermostTrap = nullptr;

void StopServer() {
    if (serverPid > 0 && getpid() == serverOwner) testsupport::EndChild(serverPid, 3000);
    serverPid = -1;
}

[[noreturn]] void Fatal(const char *what) {
    fprintf(stderr, "testsupport: %s\n", what);
    fflush(stderr);
    StopServer();
    _exit(1);
}

// Reads the display number line that Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c;
    for (;;) {
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;  // a test's own SIGCHLD handler may interrupt
        if (n != 1 || c == '\n') return number;
        number += c;
    }
}

void StartServer() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) Fatal("pipe failed");
    testsupport::SpawnOptions o;
    o.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset",
              "-screen", "0", "1024x768x24"};
    o.keep_fds = {fds[1]};
    o.stderr_path = testsupport::OutputDir() + "/Xvfb.log";
    o.stdout_path = o.stderr_path;
    serverPid = testsupport::Spawn(o);
    serverOwner = getpid();
    close(fds[1]);
    if (serverPid < 0) Fatal("cannot start Xvfb");
    atexit(StopServer);
    std::string number = ReadDisplayNumber(fds[0]);  // EOF if Xvfb dies first
    close(fds[0]);
    if (number.empty()) Fatal("Xvfb did not report a display number (is xvfb installed?)");
    displayName = ":" + number;
    setenv("DISPLAY", displayName.c_str(), 1);
}

}  // namespace

const char *TestDisplayName() {
    if (displayName.empty()) StartServer();
    return displayName.c_str();
}

Display *OpenTestDisplay() {
    Display *d = XOpenDisplay(TestDisplayName());
    if (!d) Fatal("cannot open the private display");
    return d;
}

void InitQuorvatDisplayForTest() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!dpy) dpy = OpenTestDisplay();
    screen = DefaultScreen(dpy);
    root = RootWindow(dpy, screen);
    cmap = DefaultColormap(dpy, screen);
    CreateSharedResources();
    XSync(dpy, False);
}

bool WaitFor(std::function<bool()> cond, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (cond()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

XErrorTrap::XErrorTrap(Display *display) : display_(display), outer_(innermostTrap) {
    XSync(display_, False);  // errors of earlier requests go to the handler that was there
    previous_ = XSetErrorHandler(Handler);
    innermostTrap = this;
}

XErrorTrap::~XErrorTrap() {
    XSync(display_, False);
    innermostTrap = outer_;
    XSetErrorHandler(previous_);
}

int XErrorTrap::Sync() {
    XSync(display_, False);
    int code = error_code_;
    error_code_ = 0;
    return code;
}

int XErrorTrap::Handler(Display *display, XErrorEvent *event) {
    for (XErrorTrap *t = innermostTrap; t; t = t->outer_) {
        if (t->display_ != display) continue;
        if (!t->error_code_) {
            t->error_code_ = event->error_code;
            t->request_code_ = event->request_code;
        }
        return 0;
    }
    XErrorTrap *outermost = innermostTrap;
    while (outermost && outermost->outer_) outermost = outermost->outer_;
    return outermost && outermost->previous_ ? outermost->previous_(display, event) : 0;
}
