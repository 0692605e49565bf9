// The real quorvat binary, run as a user would run it, against the private server.
//
//   TempInstallDir dir;              a fresh installation directory with symbols/ plugins/
//                                    options/ help/, removed with everything in it at the end;
//                                    options/default.user is written with the splash off (so
//                                    start-up does not pause) and the other defaults
//   dir.WriteOptions({.button = 2}); rewrites options/default.user from TestOptions, byte by byte
//                                    from the file's layout (not through the store code)
//   dir.path(), dir.Sub("options/default.user"), dir.WriteFile("plugins/x.qla", bytes)
//
//   QuorvatProcess q;
//   q.SetEnv("QUORVAT", "/x"); q.UnsetEnv("QUORVAT"); q.SetCwd(dir.path());  before a start
//   q.Start(dir, {"-n", "x"});       runs  quorvat -d :N -p DIR -n x
//   q.StartWithArgs({"-x"});         runs  quorvat -x   (exactly these arguments)
//   q.WaitForDrawButtonGrab(3);      true once button 3 without modifiers is grabbed on the root
//   q.WaitForMappedWindow("Quorvat");  a viewable window of that WM_CLASS, or None
//   q.WaitForExit(5000); q.exit_status(); q.Stdout(); q.Stderr(); q.Kill();
//
//   DrawButtonGrabbed(d, b), FindMappedWindow(d, cls): the same observations once, on any
//   connection; ReadFile(path): a file's bytes; FileExists(path); WindowName(d, w): WM_NAME.
//   ShownOverrideWindow(d, match)    the first viewable override-redirect child of the root
//                                    whose attributes match (dialogs, menus, overlays), or None
//   TopMenuOrDialog(d)               the topmost such window narrower than the overlays
//   RootRectOf(d, w)                 a window's root position and size
//   StrokeOverlayShown(d)            whether the program's stroke overlay is up
//   WaitForQuorvatCaughtUp(d)        returns once the program has handled every event the
//                                    server sent it before the call, and the server has run
//                                    what it sent back (its drawing): a window's picture read
//                                    then is not half drawn
//   DrawStroke(d, x, y, dx, dy, n)   a right-button stroke from (x, y) in n steps of (dx, dy),
//                                    waiting for the overlay to show and to go again
//   DrawStrokeThrough(d, {{x,y},...}) the same along given positions; a last
//                                    argument draws it with another button
//
// The child's environment is the test's, with DISPLAY set to the private server (so a run
// without -d never reaches the user's display) and QUORVAT removed unless SetEnv sets it.
// Standard output and error go to files under QUORVAT_TEST_OUTPUT_DIR, kept for a person to
// read. Waits observe the server or the process, never a fixed sleep. The destructor kills a
// process that still runs.
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The preferences as options/default.user holds them; the defaults but for the splash.
struct TestOptions {
    int32_t button = 3;
    int32_t sensitivity = 4;
    int32_t tolerance = 3;
    int32_t splash = 0;
    int32_t showactions = 1;
    std::string urlcmd = "netscape %s";
    std::string sndcmd = "play %s";
};
// The 305 bytes of an options file: "QuorvatOption", then little-endian fields at their offsets.
std::string OptionsFileBytes(const TestOptions &options);
// The little-endian 32-bit field at offset of a file's bytes, read without the store code; a
// gtest failure (and INT32_MIN) when the bytes end before it.
int32_t I32At(const std::string &bytes, size_t offset);

class TempInstallDir {
public:
    TempInstallDir();
    ~TempInstallDir();
    TempInstallDir(const TempInstallDir &) = delete;
    TempInstallDir &operator=(const TempInstallDir &) = delete;
    const std::string &path() const { return path_; }
    std::string Sub(const std::string &relative) const { return path_ + "/" + relative; }
    // Writes bytes to a file under the directory (its parent directory must exist).
    void WriteFile(const std::string &relative, const std::string &bytes) const;
    void WriteOptions(const TestOptions &options) const;

private:
    std::string path_;
};

class QuorvatProcess {
public:
    QuorvatProcess() = default;
    ~QuorvatProcess();
    QuorvatProcess(const QuorvatProcess &) = delete;
    QuorvatProcess &operator=(const QuorvatProcess &) = delete;

    void SetEnv(const std::string &name, const std::string &value) { env_[name] = value; }
    void UnsetEnv(const std::string &name) { env_[name] = std::nullopt; }
    void SetCwd(const std::string &dir) { cwd_ = dir; }

    bool Start(const TempInstallDir &dir, const std::vector<std::string> &extra_args = {});
    bool StartWithArgs(const std::vector<std::string> &args);

    bool Running();
    bool WaitForExit(int timeout_ms = 20000);
    // The exit code once ended; 128 + signal number for a process killed by a signal; -1 before.
    int exit_status() const { return status_; }
    void Kill();
    pid_t pid() const { return pid_; }

    std::string Stdout() const;
    std::string Stderr() const;
    const std::string &stdout_path() const { return stdout_path_; }
    const std::string &stderr_path() const { return stderr_path_; }

    bool WaitForDrawButtonGrab(unsigned button, int timeout_ms = 20000);
    Window WaitForMappedWindow(const std::string &wm_class, int timeout_ms = 20000);

private:
    std::vector<std::string> ChildEnvironment() const;
    std::map<std::string, std::optional<std::string>> env_;
    std::string cwd_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string stdout_path_, stderr_path_;
};

// The whole content of a file ("" if it cannot be read).
std::string ReadFile(const std::string &path);
// Whether anything stands at path (a file the program under test was to make, or to remove).
bool FileExists(const std::string &path);
// Whether some client holds a passive grab of `button` without modifiers on the root window:
// our own grab of it fails with BadAccess (a grab that succeeds is released in the same batch).
bool DrawButtonGrabbed(Display *display, unsigned button);
// A viewable window whose WM_CLASS class (or "class.name") equals wm_class, or None.
Window FindMappedWindow(Display *display, const std::string &wm_class);
// A window's WM_NAME ("" when it has none).
std::string WindowName(Display *display, Window window);
Window ShownOverrideWindow(Display *display, const std::function<bool(const XWindowAttributes &)> &match);
// The topmost viewable override-redirect window narrower than the overlays: an open menu or
// dialog, or None.
Window TopMenuOrDialog(Display *display);
struct RootRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// Where a window lies on the root and its size (all 0 when it cannot be read).
RootRect RootRectOf(Display *display, Window window);
// The overlays are the only viewable input-output override-redirect windows without a class of
// at least 500 by 500.
bool StrokeOverlayShown(Display *display);
// A barrier through application tracking: the program selects crossings on every new top-level
// window when it reads its CreateNotify, after the events queued before it, and its requests
// reach the server in order. A gtest failure (and false) when that does not happen in time.
bool WaitForQuorvatCaughtUp(Display *display, int timeout_ms = 20000);
// Consecutive motions merge while the pointer is frozen, so the path after the first step
// follows once the overlay shows that the stroke has begun. Failures are gtest failures.
void DrawStroke(Display *display, int x, int y, int dx, int dy, int steps, unsigned button = Button3);
// The same along a list of root positions (the press at the first): the program stores the press
// and one point per motion, so consecutive equal positions reach it once.
void DrawStrokeThrough(Display *display, const std::vector<std::pair<int, int>> &points, unsigned button = Button3);
