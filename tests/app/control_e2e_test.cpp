// quorvat-tool's control messages to the real program: pause lets the draw button go (a stroke
// then reaches the application and the title says so), resume takes it again so the next stroke
// runs its action, show maps the closed main window, quit ends the process with status 0; and the
// main window carries its process id and icon for the desktop.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "core/state.h"
#include "core/strutil.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"
#include "tools/tool_run.h"

namespace {

std::vector<long> Cardinals(Display *d, Window w, const char *property) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 1 << 20, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success && data && format == 32)
        out.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + n);
    if (data) XFree(data);
    return out;
}

ToolResult Control(const char *command) { return RunTool({command, "-d", TestDisplayName()}); }

TEST(ControlE2E, PauseLetsStrokesThroughResumeTakesThemBackQuitEnds) {
    TempInstallDir dir;
    QuorvatPath = dir.path();
    WriteTestPlugin("Probe.probe", {DiagonalAction(CmdRun, "touch " + dir.Sub("ran"))});
    Display *d = OpenTestDisplay();
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    Window main = q.WaitForMappedWindow("Quorvat.Application");
    ASSERT_NE(main, Window(None));
    EXPECT_EQ(Cardinals(d, main, "_NET_WM_PID"), std::vector<long>{long(q.pid())});
    std::vector<long> icon = Cardinals(d, main, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon.size(), size_t(2 + icon[0] * icon[1]));

    Probe p("probe", "Probe", "probe", 400, 300, 400, 400);
    ASSERT_TRUE(p.Map());
    ASSERT_EQ(Control("pause").status, 0);
    ASSERT_TRUE(WaitFor([&] { return !DrawButtonGrabbed(d, 3); })) << "the grab was not let go";
    EXPECT_TRUE(WaitFor([&] { return WindowName(d, main) == "Quorvat (paused)"; })) << WindowName(d, main);
    ASSERT_TRUE(MovePointer(450, 350));
    ASSERT_TRUE(PressButton(Button3));
    for (int k = 1; k <= 20; ++k) ASSERT_TRUE(MovePointer(450 + 10 * k, 350 + 10 * k));
    ASSERT_TRUE(ReleaseButton(Button3));
    EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress && e.button == Button3; }))
        << "the press did not reach the application";
    EXPECT_FALSE(FileExists(dir.Sub("ran")));

    ASSERT_EQ(Control("resume").status, 0);
    ASSERT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }));
    EXPECT_TRUE(WaitFor([&] { return WindowName(d, main) == "Quorvat"; })) << WindowName(d, main);
    DrawStroke(d, 450, 350, 10, 10, 20);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("ran")); })) << "the stroke after resume ran nothing";

    XUnmapWindow(d, main);
    XSync(d, False);
    ASSERT_EQ(Control("show").status, 0);
    EXPECT_NE(q.WaitForMappedWindow("Quorvat.Application"), Window(None));

    ASSERT_EQ(Control("quit").status, 0);
    ASSERT_TRUE(q.WaitForExit(5000));
    EXPECT_EQ(q.exit_status(), 0);
    EXPECT_EQ(Control("pause").status, 1) << "no Quorvat runs any more";
    XCloseDisplay(d);
}

// -iconic holds the draw button and runs strokes with the main window never mapped; show brings it.
TEST(ControlE2E, IconicStartHoldsTheGrabHiddenUntilShow) {
    TempInstallDir dir;
    QuorvatPath = dir.path();
    WriteTestPlugin("Probe.probe", {DiagonalAction(CmdRun, "touch " + dir.Sub("ran"))});
    Display *d = OpenTestDisplay();
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir, {"-iconic"}));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3)) << q.Stderr();
    Probe p("probe", "Probe", "probe", 400, 300, 400, 400);
    ASSERT_TRUE(p.Map());
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));
    EXPECT_EQ(FindMappedWindow(d, "Quorvat.Application"), Window(None)) << "the main window showed";
    DrawStroke(d, 450, 350, 10, 10, 20);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("ran")); })) << "a stroke while hidden ran nothing";
    ASSERT_EQ(Control("show").status, 0);
    EXPECT_NE(q.WaitForMappedWindow("Quorvat.Application"), Window(None));
    EXPECT_EQ(q.Stderr(), "");
    XCloseDisplay(d);
}

}  // namespace
