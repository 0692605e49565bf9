// The real binary against the private server: a temporary installation directory, the process
// with its output in files, and readiness observed on the server.
#include "runner.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "input.h"
#include "spawn.h"
#include "xserver.h"

extern char **environ;

int32_t I32At(const std::string &b, size_t off) {
    if (b.size() < off + 4) {
        ADD_FAILURE() << "no 32-bit field at offset " << off << " of " << b.size() << " bytes";
        return INT32_MIN;
    }
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[off + size_t(i)]);
    return int32_t(v);
}

std::string OptionsFileBytes(const TestOptions &o) {
    std::string bytes(305, '\0');
    bytes.replace(0, 13, "QuorvatOption");
    auto put32 = [&](size_t offset, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = char(uint32_t(v) >> (8 * i) & 0xff);
    };
    auto putText = [&](size_t offset, size_t size, const std::string &text) {
        bytes.replace(offset, std::min(text.size(), size - 1), text, 0, size - 1);
    };
    put32(13, o.button);
    put32(17, o.sensitivity);
    put32(21, o.tolerance);
    put32(25, o.splash);
    put32(29, o.showactions);
    putText(49, 128, o.urlcmd);
    putText(177, 64, o.sndcmd);
    return bytes;
}

TempInstallDir::TempInstallDir() {
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvat-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return;
    }
    path_ = buf.data();
    for (const char *sub : {"symbols", "plugins", "options", "help"})
        std::filesystem::create_directory(path_ + "/" + sub);
    WriteOptions(TestOptions{});
}

void TempInstallDir::WriteOptions(const TestOptions &options) const {
    WriteFile("options/default.user", OptionsFileBytes(options));
}

TempInstallDir::~TempInstallDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempInstallDir::WriteFile(const std::string &relative, const std::string &bytes) const {
    std::ofstream out(Sub(relative), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << Sub(relative);
}

QuorvatProcess::~QuorvatProcess() { Kill(); }

std::vector<std::string> QuorvatProcess::ChildEnvironment() const {
    std::map<std::string, std::optional<std::string>> vars;
    for (char **e = environ; *e; ++e) {
        std::string kv = *e;
        size_t eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    vars["DISPLAY"] = TestDisplayName();
    vars.erase("QUORVAT");
    for (const auto &[name, value] : env_) vars[name] = value;
    std::vector<std::string> out;
    for (const auto &[name, value] : vars)
        if (value) out.push_back(name + "=" + *value);
    return out;
}

bool QuorvatProcess::StartWithArgs(const std::vector<std::string> &args) {
    Kill();
    static int runs = 0;
    std::string base = testsupport::OutputDir() + "/" + testsupport::CurrentTestName() + ".quorvat" +
                       std::to_string(++runs);
    stdout_path_ = base + ".stdout";
    stderr_path_ = base + ".stderr";
    testsupport::SpawnOptions o;
    o.argv = {QUORVAT_BINARY};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.env = ChildEnvironment();
    o.cwd = cwd_;
    o.stdout_path = stdout_path_;
    o.stderr_path = stderr_path_;
    status_ = -1;
    pid_ = testsupport::Spawn(o);
    EXPECT_GT(pid_, 0) << "cannot start " << QUORVAT_BINARY;
    return pid_ > 0;
}

bool QuorvatProcess::Start(const TempInstallDir &dir, const std::vector<std::string> &extra_args) {
    std::vector<std::string> args = {"-d", TestDisplayName(), "-p", dir.path()};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    return StartWithArgs(args);
}

bool QuorvatProcess::Running() {
    if (pid_ <= 0) return false;
    int st = 0;
    if (!testsupport::WaitChild(pid_, 0, &st)) return true;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
    pid_ = -1;
    return false;
}

bool QuorvatProcess::WaitForExit(int timeout_ms) {
    return WaitFor([&] { return !Running(); }, timeout_ms);
}

void QuorvatProcess::Kill() {
    if (pid_ <= 0) return;
    testsupport::EndChild(pid_, 2000);
    pid_ = -1;
    status_ = -1;
}

std::string QuorvatProcess::Stdout() const { return testsupport::ReadWholeFile(stdout_path_); }

std::string QuorvatProcess::Stderr() const { return testsupport::ReadWholeFile(stderr_path_); }

std::string ReadFile(const std::string &path) { return testsupport::ReadWholeFile(path); }

bool FileExists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

bool DrawButtonGrabbed(Display *d, unsigned button) {
    XErrorTrap trap(d);
    Window r = DefaultRootWindow(d);
    XGrabButton(d, button, 0, r, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None);
    XUngrabButton(d, button, 0, r);  // no effect on another client's grab
    return trap.Sync() == BadAccess;
}

Window FindMappedWindow(Display *d, const std::string &wm_class) {
    std::vector<Window> todo = {DefaultRootWindow(d)};
    XErrorTrap trap(d);  // windows may vanish while we walk the tree
    while (!todo.empty()) {
        Window w = todo.back();
        todo.pop_back();
        XClassHint ch{};
        XWindowAttributes wa;
        if (XGetClassHint(d, w, &ch)) {
            std::string cls = ch.res_class ? ch.res_class : "";
            std::string full = cls + "." + (ch.res_name ? ch.res_name : "");
            XFree(ch.res_name);
            XFree(ch.res_class);
            if ((cls == wm_class || full == wm_class) && XGetWindowAttributes(d, w, &wa) &&
                wa.map_state == IsViewable)
                return w;
        }
        Window rootRet, parent, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(d, w, &rootRet, &parent, &children, &n) && children) {
            todo.insert(todo.end(), children, children + n);
            XFree(children);
        }
    }
    return None;
}

std::string WindowName(Display *d, Window w) {
    char *name = nullptr;
    std::string s;
    if (XFetchName(d, w, &name) && name) s = name;
    if (name) XFree(name);
    return s;
}

bool QuorvatProcess::WaitForDrawButtonGrab(unsigned button, int timeout_ms) {
    Display *d = OpenTestDisplay();
    bool grabbed = WaitFor([&] { return DrawButtonGrabbed(d, button) || !Running(); }, timeout_ms);
    grabbed = grabbed && DrawButtonGrabbed(d, button);
    XCloseDisplay(d);
    return grabbed;
}

Window QuorvatProcess::WaitForMappedWindow(const std::string &wm_class, int timeout_ms) {
    Display *d = OpenTestDisplay();
    Window found = None;
    WaitFor([&] { return (found = FindMappedWindow(d, wm_class)) != None || !Running(); },
            timeout_ms);
    XCloseDisplay(d);
    return found;
}

Window ShownOverrideWindow(Display *d, const std::function<bool(const XWindowAttributes &)> &match) {
    Window r, parent, *kids = nullptr, found = None;
    unsigned n = 0;
    XErrorTrap trap(d);  // windows may vanish between the query and their attributes
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return None;
    for (unsigned i = 0; i < n && found == None; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, kids[i], &wa) && wa.map_state == IsViewable && wa.override_redirect && match(wa))
            found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

Window TopMenuOrDialog(Display *d) {
    Window r, parent, *kids = nullptr, found = None;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return None;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, kids[i], &wa) && wa.map_state == IsViewable && wa.override_redirect &&
            wa.width < 500)
            found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

RootRect RootRectOf(Display *d, Window w) {
    XWindowAttributes wa;
    Window child;
    RootRect r;
    if (!XGetWindowAttributes(d, w, &wa)) return r;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &r.x, &r.y, &child);
    r.w = wa.width;
    r.h = wa.height;
    return r;
}

bool StrokeOverlayShown(Display *d) {
    // Window managers keep override-redirect windows of their own over the screen: mutter's
    // input-only guard, i3's frames (with their class "i3-frame"). The overlays have no class.
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    bool shown = false;
    XErrorTrap trap(d);
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return false;
    for (unsigned i = 0; i < n && !shown; ++i) {
        XWindowAttributes wa;
        XClassHint ch{};
        if (!XGetWindowAttributes(d, kids[i], &wa) || wa.map_state != IsViewable || !wa.override_redirect ||
            wa.c_class != InputOutput || wa.width < 500 || wa.height < 500)
            continue;
        bool classed = XGetClassHint(d, kids[i], &ch) != 0;
        if (ch.res_name) XFree(ch.res_name);
        if (ch.res_class) XFree(ch.res_class);
        shown = !classed;
    }
    if (kids) XFree(kids);
    return shown;
}

bool WaitForQuorvatCaughtUp(Display *d, int timeout_ms) {
    XSetWindowAttributes a{};
    a.override_redirect = True;  // never framed or placed by a window manager
    Window w = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWOverrideRedirect, &a);
    bool seen = WaitFor([&] {
        XWindowAttributes wa;
        return XGetWindowAttributes(d, w, &wa) && (wa.all_event_masks & EnterWindowMask);
    }, timeout_ms);
    XDestroyWindow(d, w);
    XSync(d, False);
    EXPECT_TRUE(seen) << "the program did not take up a new window in " << timeout_ms << " ms";
    return seen;
}

void DrawStroke(Display *d, int x, int y, int dx, int dy, int steps, unsigned button) {
    ASSERT_TRUE(MovePointer(x, y));
    ASSERT_TRUE(PressButton(button));
    ASSERT_TRUE(MovePointer(x + (dx > 0) - (dx < 0), y + (dy > 0) - (dy < 0)));
    ASSERT_TRUE(WaitFor([&] { return StrokeOverlayShown(d); })) << "the stroke did not start";
    for (int k = 1; k <= steps; ++k) ASSERT_TRUE(MovePointer(x + dx * k, y + dy * k));
    ASSERT_TRUE(ReleaseButton(button));
    ASSERT_TRUE(WaitFor([&] { return !StrokeOverlayShown(d); }));
}

void DrawStrokeThrough(Display *d, const std::vector<std::pair<int, int>> &points, unsigned button) {
    ASSERT_GE(points.size(), 2u);
    ASSERT_TRUE(MovePointer(points[0].first, points[0].second));
    ASSERT_TRUE(PressButton(button));
    size_t k = 1;
    while (k < points.size() && points[k] == points[0]) ++k;
    ASSERT_LT(k, points.size()) << "a stroke needs a motion";
    ASSERT_TRUE(MovePointer(points[k].first, points[k].second));
    ASSERT_TRUE(WaitFor([&] { return StrokeOverlayShown(d); })) << "the stroke did not start";
    for (++k; k < points.size(); ++k) ASSERT_TRUE(MovePointer(points[k].first, points[k].second));
    ASSERT_TRUE(ReleaseButton(button));
    ASSERT_TRUE(WaitFor([&] { return !StrokeOverlayShown(d); }));
}
