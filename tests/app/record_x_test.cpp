// Record from the screen, in-process on a real server: after Record the next stroke of the draw
// button runs no action and opens the symbol editor at step 1 with that stroke as its vector,
// fitted to the canvas, simplified and snapped, with the canvas marks drawn; the stroke after it
// runs actions again; after Record Example the stroke becomes an example of the chosen symbol.
// A thread plays the main loop while the test draws with XTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/gesture.h"
#include "app/grab.h"
#include "app/x_errors.h"
#include "core/examples.h"
#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/examples_file.h"
#include "store/options_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/pump.h"
#include "support/xserver.h"
#include "ui/main/main_window.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/record.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/hint.h"

namespace {

const Status kThreadsReady = XInitThreads();

QuorvatDraw *draw = nullptr;
ProgramPump pump;
std::string installDir;

bool Touched() {
    struct stat st;
    return stat((installDir + "/touched").c_str(), &st) == 0;
}

// The desktop's one action has the symbol of an L, down then right, and touches a file.
QuorvatPlugin *DesktopPlugin() {
    auto *p = new QuorvatPlugin{};
    FieldCopy(p->appname, "Desktop");
    FieldCopy(p->classname, "Desktop");
    auto *a = new QuorvatAction{};
    a->sym.npoints = 3;
    a->sym.x[1] = a->sym.y[1] = a->sym.x[2] = 16;
    a->sym.y[2] = a->sym.x[3] = a->sym.y[3] = 264;
    FieldCopy(a->name, "L");
    auto *c = new QuorvatCmd{};
    c->type = CmdRun;
    c->text = StrDup(("touch " + installDir + "/touched").c_str());
    a->cmds[a->ncmds++] = c;
    p->actions[p->nactions++] = a;
    return p;
}

class Record : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(kThreadsReady);
        char tmpl[] = "/tmp/quorvat-record-XXXXXX";
        installDir = mkdtemp(tmpl);
        QuorvatPath = installDir;
        InitQuorvatDisplayForTest();
        XSetErrorHandler(QuorvatXErrorHandler);
        user = new QuorvatUserOptions{};
        DefaultUserOptions(user);
        ASSERT_TRUE(GrabDrawButton(Button3));
        allPlugins = new QuorvatPluginList{nullptr, 0, nullptr, nullptr};
        DefaultPlugin = new QuorvatPlugin{};
        FieldCopy(DefaultPlugin->classname, "Default");
        allPlugins = new QuorvatPluginList{nullptr, 1, DefaultPlugin, allPlugins};
        allPlugins = new QuorvatPluginList{nullptr, 1, DesktopPlugin(), allPlugins};
        char arg0[] = "quorvat";
        char *argv[] = {arg0, nullptr};
        CreateSymbolEditor(1, argv);
        app = MakeQuorvatApp(6, 3, 1, argv);
        XMoveWindow(dpy, app->window, 0, 480);
        XMapRaised(dpy, app->window);
        draw = MakeQuorvatDraw();
        draw->app = app;
        XSync(dpy, False);
        pump.Start();
    }
    static void TearDownTestSuite() {
        pump.Stop();
        std::filesystem::remove_all(installDir);
    }
    void SetUp() override { obs = OpenTestDisplay(); }
    void TearDown() override { XCloseDisplay(obs); }

    bool Viewable(Window w) {
        XWindowAttributes wa;
        return XGetWindowAttributes(obs, w, &wa) && wa.map_state == IsViewable;
    }
    // An L: 300 pixels down from (x, y), then 300 to the right, in steps of 20.
    void StrokeL(int x, int y) {
        ASSERT_TRUE(MovePointer(x, y));
        ASSERT_TRUE(PressButton(Button3));
        ASSERT_TRUE(MovePointer(x + 1, y + 1));
        ASSERT_TRUE(WaitFor([&] { return Viewable(draw->window); }));
        for (int k = 1; k <= 15; ++k) ASSERT_TRUE(MovePointer(x, y + 20 * k));
        for (int k = 1; k <= 15; ++k) ASSERT_TRUE(MovePointer(x + 20 * k, y + 300));
        ASSERT_TRUE(ReleaseButton(Button3));
        ASSERT_TRUE(WaitFor([&] { return !Viewable(draw->window); }));
    }
    Display *obs = nullptr;
};

TEST_F(Record, TheNextStrokeBecomesANewSymbolInStepOneAndRunsNothing) {
    StartSymbolRecording();
    StrokeL(620, 100);
    ASSERT_TRUE(WaitFor([&] { return Viewable(sed->window); })) << "the symbol editor opens";
    EXPECT_FALSE(WaitFor([] { return Touched(); }, 300)) << "no action runs for the recorded stroke";
    EXPECT_EQ(SymbolRecordingPending(), 0);
    EXPECT_EQ(sed->state, SymComplete) << "step 1 with the vector complete";
    ASSERT_EQ(sed->sym.npoints, 3);
    const int want[3][2] = {{16, 16}, {16, 264}, {264, 264}};  // fitted, simplified and snapped
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sed->sym.x[i + 1], want[i][0]) << "point " << i + 1;
        EXPECT_EQ(sed->sym.y[i + 1], want[i][1]) << "point " << i + 1;
    }
    EXPECT_EQ(sed->sym.name[0], '\0') << "a new symbol";
    Window canvas = sed->wsym->window;
    ASSERT_TRUE(WaitFor([&] { return PixelAt(obs, canvas, 13, 13) == 0x000000; })) << "point 1's square";
    EXPECT_PIXEL(obs, canvas, 16, 140, 0x000000);       // the segment down
    EXPECT_PIXEL(obs, canvas, 140, 264, 0x000000);      // the segment right
    EXPECT_PIXEL(obs, canvas, 22, 16, RgbOf(blue));     // the start dot
    EXPECT_PIXEL(obs, canvas, 273, 264, RgbOf(blue));   // the arrowhead, pointing right
    EXPECT_PIXEL(obs, canvas, 140, 140, 0xffffff);
    int grey = 0;
    for (int y = 100; y < 160; ++y) grey += PixelAt(obs, canvas, 92, y) == RgbOf(lgrey);
    EXPECT_GT(grey, 20) << "the first third line of the full box, dotted";
    std::string shot = DumpWindowPng(obs, sed->window, "editor");
    EXPECT_FALSE(shot.empty());

    StrokeL(620, 100);
    EXPECT_TRUE(WaitFor([] { return Touched(); })) << "the stroke after it runs the action again";
}

TEST_F(Record, WhileItWaitsAHintStandsNearThePointerAndEscapeCancels) {
    unlink((installDir + "/touched").c_str());
    ASSERT_TRUE(MovePointer(300, 300));
    StartSymbolRecording();
    Window hint = PointerHintWindow();
    ASSERT_NE(hint, Window(None));
    ASSERT_TRUE(WaitFor([&] { return Viewable(hint); })) << "the hint shows while Record waits";
    char *name = nullptr;
    ASSERT_TRUE(XFetchName(obs, hint, &name));
    EXPECT_STREQ(name, "Draw the new symbol anywhere; Escape cancels");
    XFree(name);
    Window child;
    int hx = 0, hy = 0;
    XTranslateCoordinates(obs, hint, DefaultRootWindow(obs), 0, 0, &hx, &hy, &child);
    EXPECT_LT(std::abs(hx - 300) + std::abs(hy - 300), 60) << "near the pointer";
    ASSERT_TRUE(TypeKeysym(XK_Escape));
    EXPECT_TRUE(WaitFor([] { return SymbolRecordingPending() == 0; })) << "Escape cancels";
    EXPECT_TRUE(WaitFor([&] { return !Viewable(hint); }));
    StrokeL(620, 100);
    EXPECT_TRUE(WaitFor([] { return Touched(); })) << "the next stroke runs its action";

    StartSymbolRecording();
    ASSERT_TRUE(WaitFor([&] { return Viewable(hint); }));
    StrokeL(620, 100);
    EXPECT_TRUE(WaitFor([&] { return !Viewable(hint); })) << "the recorded stroke takes the hint away";
    EXPECT_EQ(SymbolRecordingPending(), 0);
}

TEST_F(Record, RecordExampleAddsTheStrokeAsCapturedToTheChosenSymbolsExamples) {
    unlink((installDir + "/touched").c_str());
    mkdir((installDir + "/symbols").c_str(), 0755);
    ClearAllSymbolExamples();
    XUnmapWindow(obs, sed->window);  // the editor an earlier test opened
    ASSERT_TRUE(WaitFor([&] { return !Viewable(sed->window); }));
    ASSERT_TRUE(MovePointer(300, 300));
    StartExampleRecording("L");
    Window hint = PointerHintWindow();
    ASSERT_TRUE(WaitFor([&] { return Viewable(hint); }));
    char *name = nullptr;
    ASSERT_TRUE(XFetchName(obs, hint, &name));
    EXPECT_STREQ(name, "Draw an example of L anywhere; Escape cancels");
    XFree(name);
    StrokeL(620, 100);
    ASSERT_TRUE(WaitFor([] { return SymbolExampleCount("L") == 1; })) << "the stroke is an example of L";
    EXPECT_FALSE(Viewable(sed->window)) << "no editor opens for an example";
    EXPECT_FALSE(WaitFor([] { return Touched(); }, 300)) << "no action runs for the recorded stroke";
    const StrokeExample &e = SymbolExamples("L")[0];
    ASSERT_GE(e.x.size(), 30u);
    EXPECT_EQ(e.x.front(), 620);
    EXPECT_EQ(e.y.front(), 100);
    EXPECT_EQ(e.x.back(), 920) << "in screen pixels, as captured";
    EXPECT_EQ(e.y.back(), 400);
    ClearAllSymbolExamples();
    ASSERT_TRUE(LoadSymbolExamples()) << "saved in the examples file";
    EXPECT_EQ(SymbolExampleCount("L"), 1);
    StrokeL(620, 100);
    EXPECT_TRUE(WaitFor([] { return Touched(); })) << "the stroke after it runs the action again";
    ClearAllSymbolExamples();
}

}  // namespace
