// The real binary started as a user starts it: the command line and its usage text, the
// display, the installation directory, the second instance, and the draw-button grab as other
// applications feel it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/input.h"
#include "tests/support/probe.h"
#include "tests/support/runner.h"
#include "tests/support/xserver.h"

namespace {

std::string UsageText() {
    return std::string("usage:  ") + QUORVAT_BINARY + " [-options ...]\n"
           "where options include:\n"
           "    -display displayname   X server to contact\n"
           "    -path path             Directory where quorvat installed\n"
           "\n";
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunToExit(QuorvatProcess &q, const std::vector<std::string> &args) {
    EXPECT_TRUE(q.StartWithArgs(args));
    EXPECT_TRUE(q.WaitForExit()) << "still running";
    return {q.exit_status(), q.Stdout(), q.Stderr()};
}

bool AnyDrawButtonGrabbed(Display *d) {
    for (unsigned b = 1; b <= 5; ++b)
        if (DrawButtonGrabbed(d, b)) return true;
    return false;
}

// Every test starts and ends with no program holding a button.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        observer = OpenTestDisplay();
        ASSERT_TRUE(WaitFor([&] { return !AnyDrawButtonGrabbed(observer); }));
    }
    void TearDown() override { XCloseDisplay(observer); }
    Display *observer = nullptr;
};

}  // namespace

// The usage text stays as it is; one line before it names the word at fault.
TEST_F(Startup, BadCommandLinesNameTheFaultThenPrintTheUsageAndExitWith1) {
    const struct {
        std::vector<std::string> args;
        const char *fault;
    } rows[] = {
        {{"display"}, "unexpected word 'display'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-path"}, "option '-path' needs a value"},
        {{"-d"}, "option '-d' needs a value"},
        {{"-n"}, "option '-n' needs a value"},
        {{"-d", TestDisplayName(), "stray"}, "unexpected word 'stray'"},
        {{"-p", "/tmp", "-q", "1"}, "unknown option '-q'"},
        {{"--helpme"}, "unknown option '--helpme'"},
    };
    for (const auto &r : rows) {
        QuorvatProcess q;
        Outcome o = RunToExit(q, r.args);
        SCOPED_TRACE(r.args[0]);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, std::string("quorvat: ") + r.fault + "\n" + UsageText());
        EXPECT_EQ(o.out, "");
    }
}

// --help and --version answer on standard output without a display; the help names every word.
TEST_F(Startup, HelpAndVersionPrintOnStandardOutputAndExit0) {
    for (const char *word : {"--help", "--version"}) {
        QuorvatProcess q;
        q.SetEnv("DISPLAY", ":0.999");  // no server there: neither word may need one
        Outcome o = RunToExit(q, {word});
        SCOPED_TRACE(word);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        if (std::string(word) == "--version") {
            EXPECT_EQ(o.out.rfind("quorvat 1.", 0), 0u) << o.out;
            continue;
        }
        EXPECT_EQ(o.out.rfind(std::string("usage:  ") + QUORVAT_BINARY + " [-options ...]\n", 0), 0u) << o.out;
        for (const char *help : {"-display", "-path", "-iconic", "--help", "--version", "$QUORVAT"})
            EXPECT_NE(o.out.find(help), std::string::npos) << help;
    }
}

// A -p that names no installation stops the program with one line; without -p the working
// directory is still taken, with the warning.
TEST_F(Startup, PathOptionOnAMissingDirectoryExitsWith1AndOneLine) {
    const std::string missing = "/tmp/quorvat-no-such-installation-" + std::to_string(getpid());
    QuorvatProcess q;
    Outcome o = RunToExit(q, {"-d", TestDisplayName(), "-p", missing});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "quorvat: " + missing + " is not an installation directory (it does not exist)\n");
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(AnyDrawButtonGrabbed(observer));
}

TEST_F(Startup, DisplayOptionInAllItsSpellingsSelectsTheServer) {
    TempInstallDir dir;
    for (const char *flag : {"-display", "-d", "-dpy"}) {
        QuorvatProcess q;
        q.UnsetEnv("DISPLAY");  // only the option can lead it to the server
        ASSERT_TRUE(q.StartWithArgs({flag, TestDisplayName(), "-p", dir.path(), "-n", "ignored"}));
        EXPECT_TRUE(q.WaitForDrawButtonGrab(3)) << flag << ": " << q.Stderr();
        q.Kill();
        EXPECT_TRUE(WaitFor([&] { return !DrawButtonGrabbed(observer, 3); })) << flag;
    }
}

TEST_F(Startup, UnreachableDisplayIsNamedAsTheXLibraryReportsIt) {
    struct Row {
        std::vector<std::string> args;
        const char *env;  // $DISPLAY of the program; null: unset
        std::string message;
    };
    const Row rows[] = {
        {{"-d", ":abc"}, TestDisplayName(), "unable to open display ':abc'\n"},
        {{}, ":abc", "unable to open display ':abc'\n"},
        {{}, nullptr, "unable to open display ''\n"},
    };
    for (const Row &r : rows) {
        QuorvatProcess q;
        if (r.env)
            q.SetEnv("DISPLAY", r.env);
        else
            q.UnsetEnv("DISPLAY");
        Outcome o = RunToExit(q, r.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, r.message);
        EXPECT_EQ(o.out, "");
    }
}

// Which installation directory the program uses shows in which button it grabs: each
// candidate directory's options file names a different draw button.
TEST_F(Startup, PathOptionOverEnvironmentOverWorkingDirectory) {
    TempInstallDir option, env, cwd;
    option.WriteOptions({.button = 1});
    env.WriteOptions({.button = 2});
    cwd.WriteOptions({.button = 4});
    struct Row {
        bool withOption;
        const char *envValue;  // null: QUORVAT unset
        unsigned button;
    };
    const Row rows[] = {
        {true, env.path().c_str(), 1},
        {true, nullptr, 1},
        {false, env.path().c_str(), 2},
        {false, nullptr, 4},
        {false, ".", 4},
    };
    for (const Row &r : rows) {
        QuorvatProcess q;
        q.SetCwd(cwd.path());
        if (r.envValue) q.SetEnv("QUORVAT", r.envValue);
        std::vector<std::string> args = {"-d", TestDisplayName()};
        if (r.withOption) args.insert(args.end(), {"-p", option.path()});
        ASSERT_TRUE(q.StartWithArgs(args));
        EXPECT_TRUE(q.WaitForDrawButtonGrab(r.button))
            << "option " << r.withOption << ", QUORVAT " << (r.envValue ? r.envValue : "unset");
        for (unsigned other : {1u, 2u, 3u, 4u}) {
            if (other == r.button) continue;
            EXPECT_FALSE(DrawButtonGrabbed(observer, other)) << other;
        }
        q.Kill();
        EXPECT_TRUE(WaitFor([&] { return !AnyDrawButtonGrabbed(observer); }));
    }
}

TEST_F(Startup, ButtonOutsideOneToFiveInTheOptionsFallsBackToTheRightButton) {
    TempInstallDir dir;
    dir.WriteOptions({.button = 0});  // 0 would be a grab of every button
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    EXPECT_TRUE(q.WaitForDrawButtonGrab(3)) << q.Stderr();
    EXPECT_FALSE(DrawButtonGrabbed(observer, 1));
}

TEST_F(Startup, SecondInstanceFindsTheButtonTakenAndExits0) {
    TempInstallDir dir;
    QuorvatProcess first, second;
    ASSERT_TRUE(first.Start(dir));
    ASSERT_TRUE(first.WaitForDrawButtonGrab(3));
    Outcome o = RunToExit(second, {"-d", TestDisplayName(), "-p", dir.path()});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "Drawing Button used by another application.\n");
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(DrawButtonGrabbed(observer, 3));
}

namespace {

struct SeenBeforeGrab {
    bool grabbed = false;
    int shown = 0;  // override-redirect windows mapped before the grab was first seen
    int gone = 0;   // ... and destroyed or unmapped again before it
};

// Starts the program and watches the root's children until the draw button is first seen
// grabbed. Event serials tell which notifications the server made before that observation.
SeenBeforeGrab WatchStartUntilGrab(Display *obs, QuorvatProcess &q, const TempInstallDir &dir) {
    SeenBeforeGrab seen;
    XSelectInput(obs, DefaultRootWindow(obs), SubstructureNotifyMask);
    XSync(obs, False);
    unsigned long grabSeenAt = 0;
    EXPECT_TRUE(q.Start(dir));
    seen.grabbed = WaitFor(
        [&] {
            grabSeenAt = NextRequest(obs);
            return DrawButtonGrabbed(obs, 3) || !q.Running();
        },
        6000) && q.Running();
    std::vector<Window> shown;
    while (XPending(obs)) {
        XEvent e;
        XNextEvent(obs, &e);
        if (e.xany.serial >= grabSeenAt) continue;
        if (e.type == MapNotify && e.xmap.override_redirect) {
            shown.push_back(e.xmap.window);
            ++seen.shown;
        }
        Window w = e.type == DestroyNotify ? e.xdestroywindow.window
                   : e.type == UnmapNotify ? e.xunmap.window : None;
        for (Window &s : shown)
            if (w != None && s == w) ++seen.gone, s = None;
    }
    XSelectInput(obs, DefaultRootWindow(obs), NoEventMask);
    return seen;
}

}  // namespace

// The splash comes before the grab and holds start-up while it shows; without it nothing is
// shown before the grab.
TEST_F(Startup, SplashShowsAndGoesBeforeTheGrabOnlyWhenTurnedOn) {
    for (int splash : {1, 0}) {
        TempInstallDir dir;
        dir.WriteOptions({.splash = splash, .sndcmd = "true %s"});
        QuorvatProcess q;
        SeenBeforeGrab seen = WatchStartUntilGrab(observer, q, dir);
        SCOPED_TRACE("splash " + std::to_string(splash));
        ASSERT_TRUE(seen.grabbed) << q.Stderr();
        EXPECT_EQ(seen.shown, splash);
        EXPECT_EQ(seen.gone, splash);
        q.Kill();
        ASSERT_TRUE(WaitFor([&] { return !DrawButtonGrabbed(observer, 3); }));
    }
}

// The grab is on button 3 without modifiers, with the pointer frozen until the program lets
// the press go. Stopping the program makes that visible: a plain press waits for it (and then
// reaches the application as the click that a press without movement is), a press with Shift
// held does not match the grab and reaches the application at once.
class DrawButtonGrab : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        ASSERT_TRUE(probe.Map());
        ASSERT_TRUE(program.Start(dir));
        ASSERT_TRUE(program.WaitForDrawButtonGrab(3)) << program.Stderr();
        InputPoint o = probe.RootOrigin();
        ASSERT_TRUE(MovePointer(o.x + 50, o.y + 40));
    }
    void TearDown() override {
        kill(program.pid(), SIGCONT);
        program.Kill();
        Startup::TearDown();
    }
    static bool IsPress(const ProbeEvent &e) { return e.type == ButtonPress && e.button == 3; }
    static bool IsRelease(const ProbeEvent &e) { return e.type == ButtonRelease && e.button == 3; }
    TempInstallDir dir;
    QuorvatProcess program;
    Probe probe{"probe", "Probe", "grab probe", 600, 450, 200, 150};  // clear of the main window
};

TEST_F(DrawButtonGrab, PlainPressReachesTheApplicationOnlyThroughTheProgram) {
    ASSERT_EQ(kill(program.pid(), SIGSTOP), 0);
    ASSERT_TRUE(PressButton(3));
    // Frozen: the press waits for the stopped program. A bounded look for what must not come.
    EXPECT_FALSE(probe.WaitForEvent(IsPress, 300));
    ASSERT_EQ(kill(program.pid(), SIGCONT), 0);
    ASSERT_TRUE(ReleaseButton(3));
    EXPECT_TRUE(probe.WaitForEvent(IsPress)) << "the press never reached the application";
    EXPECT_TRUE(probe.WaitForEvent(IsRelease));
    for (const ProbeEvent &e : probe.events()) {
        if (!IsPress(e)) continue;
        EXPECT_EQ(e.x, 50);
        EXPECT_EQ(e.y, 40);
    }
    // Nothing stays frozen: the next click of another button arrives at once.
    probe.Clear();
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(probe.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease; }));
}

TEST_F(DrawButtonGrab, PressWithShiftGoesStraightToTheApplication) {
    ASSERT_EQ(kill(program.pid(), SIGSTOP), 0);
    ASSERT_TRUE(KeyDown(XK_Shift_L));
    ASSERT_TRUE(PressButton(3));
    EXPECT_TRUE(probe.WaitForEvent(IsPress)) << "a press with Shift was held by the grab";
    ASSERT_TRUE(ReleaseButton(3));
    ASSERT_TRUE(KeyUp(XK_Shift_L));
    EXPECT_TRUE(probe.WaitForEvent(IsRelease));
    for (const ProbeEvent &e : probe.events()) {
        if (!IsPress(e)) continue;
        EXPECT_FALSE(e.send_event);
        EXPECT_EQ(e.state & ShiftMask, unsigned(ShiftMask));
    }
}
