// Gestures through the real quorvat binary: plugin files written with the store code into a
// temporary installation, strokes drawn with XTest over a real xterm, the bare desktop, an
// application without a plugin and the program's own main window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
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
