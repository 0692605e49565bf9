// Gestures through the real quorvat binary: plugin files written with the store code into a
// temporary installation, strokes drawn with XTest over a real xterm, the bare desktop, an
// application without a plugin and the program's own main window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/recorder.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/test_plugins.h"
#include "support/wm.h"
#include "support/xserver.h"

namespace {

class GestureE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        ASSERT_NO_FATAL_FAILURE(WriteBehaviourOptions(0));
        WriteTestPlugin("Default", {DiagonalAction(CmdRun, "touch " + dir.Sub("default"))});
    }
    void TearDown() override { XCloseDisplay(d); }

    void StartQuorvat() {
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        mainWindow = q.WaitForMappedWindow("Quorvat");
        ASSERT_NE(mainWindow, Window(None));
    }
    void Stroke(int x, int y) { DrawStroke(d, x, y, 10, 10, 20); }
    bool NeverExists(const std::string &path) { return !WaitFor([&] { return FileExists(path); }, 500); }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    Window mainWindow = None;
};

TEST_F(GestureE2E, AStrokeOverXtermTypesAShellCommandIntoIt) {
    StartTwm();
    std::string made = dir.Sub("typed-by-gesture");
    WriteTestPlugin("XTerm.xterm", {DiagonalAction(CmdText, "touch " + made + "\n")});
    StartQuorvat();
    testsupport::SpawnOptions xo;
    xo.argv = {"xterm", "-xrm", "XTerm*allowSendEvents: true", "-geometry", "80x24+100+100", "-e", "sh"};
    xo.cwd = dir.path();
    pid_t xterm = testsupport::Spawn(xo);
    ASSERT_GT(xterm, 0);
    ASSERT_NE(q.WaitForMappedWindow("XTerm"), Window(None));
    ASSERT_NE(FindMappedWindow(d, "XTerm"), Window(None));
    Stroke(200, 150);
    EXPECT_TRUE(WaitFor([&] { return FileExists(made); }, 5000)) << "the typed command did not run";
    EXPECT_FALSE(FileExists(dir.Sub("default")));
    testsupport::EndChild(xterm);
    q.Kill();
    StopTwm();
}

// A fast hand draws the next strokes while the action before still waits (system:wait): each is
// captured with its motion as drawn, so a V stays a V (merged behind a frozen pointer it would be
// a straight line) and runs its action.
TEST_F(GestureE2E, StrokesDrawnWhileAnActionWaitsAreEachCapturedWithTheirShape) {
    Recorder rec;
    QuorvatAction *wait = DiagonalAction(CmdRun, rec.Command("wait"));
    auto *pause = new QuorvatCmd{};
    pause->type = CmdRun;
    pause->text = StrDup("system:wait");
    wait->cmds[wait->ncmds++] = pause;
    QuorvatAction *vee = DiagonalAction(CmdRun, rec.Command("vee"));
    vee->sym.npoints = 3;
    vee->sym.x[1] = 16, vee->sym.y[1] = 16;
    vee->sym.x[2] = 140, vee->sym.y[2] = 264;
    vee->sym.x[3] = 264, vee->sym.y[3] = 16;
    WriteTestPlugin("Probe.probe", {wait, vee});
    StartQuorvat();
    Probe p("probe", "Probe", "probe", 100, 100, 600, 400);
    ASSERT_TRUE(p.Map());
    XRaiseWindow(d, p.window());
    XSync(d, False);
    auto count = [&](const char *word) {
        int n = 0;
        for (const auto &w : rec.Invocations()) n += !w.empty() && w[0] == word;
        return n;
    };
    Stroke(200, 150);
    ASSERT_TRUE(WaitFor([&] { return count("wait") == 1; })) << "the waiting action did not run";
    for (int i = 0; i < 3; ++i) {
        int x = 150 + 150 * i, y = 200;
        ASSERT_TRUE(MovePointer(x, y) && PressButton(Button3));
        for (int step = 1; step <= 16; ++step) {
            ASSERT_TRUE(MovePointer(x + 8 * step, y + (step <= 8 ? 15 * step : 15 * (16 - step))));
            usleep(500);
        }
        ASSERT_TRUE(ReleaseButton(Button3));
    }
    EXPECT_TRUE(WaitFor([&] { return count("vee") == 3; }, 5000)) << count("vee") << " of 3 strokes ran";
    WaitFor([] { return false; }, 300);  // a late stray click would show now
    p.Pump();
    EXPECT_EQ(p.Count(ButtonPress), 0) << "a stroke became a click";
}

TEST_F(GestureE2E, AStrokeOverTheBareDesktopUsesTheDesktopPlugin) {
    WriteTestPlugin("Desktop", {DiagonalAction(CmdRun, "touch " + dir.Sub("desktop"))});
    StartQuorvat();
    Stroke(600, 400);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("desktop")); }));
    EXPECT_FALSE(FileExists(dir.Sub("default")));
}

TEST_F(GestureE2E, AnApplicationWithoutAPluginRunsNothingFirstThenTheDefault) {
    StartQuorvat();
    Probe p("nameless", "Nameless", "nameless", 500, 300, 400, 400);
    ASSERT_TRUE(p.Map());
    Stroke(550, 350);
    EXPECT_TRUE(NeverExists(dir.Sub("default"))) << "the first stroke only asks";
    Stroke(550, 350);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("default")); })) << "the second uses the Default plugin";
    EXPECT_EQ(p.Count(ButtonPress), 0);
}

TEST_F(GestureE2E, AStrokeOverTheMainWindowDoesNothing) {
    StartQuorvat();
    int x = 0, y = 0;
    Window child;
    ASSERT_TRUE(XTranslateCoordinates(d, mainWindow, DefaultRootWindow(d), 0, 0, &x, &y, &child));
    Stroke(x + 20, y + 20);
    Stroke(x + 20, y + 20);
    EXPECT_TRUE(NeverExists(dir.Sub("default"))) << "neither asked about nor given the Default plugin";
}

}  // namespace
