// Which plugin a stroke uses, through the real binary: the client's inside a frame that has a
// class of its own (as i3 makes them), the Default plugin over a window without a class anywhere
// (also one of 5,000 children), the desktop's over a full-screen input-only guard window, and a
// plugin of the same class part for a class text with something after it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "core/state.h"
#include "store/plugin_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

class LookupE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        other = OpenTestDisplay();
        QuorvatPath = dir.path();
        WriteBehaviourOptions(0);
        WriteTestPlugin("Default", {DiagonalAction(CmdRun, "touch " + dir.Sub("default"))});
    }
    void TearDown() override {
        q.Kill();
        XCloseDisplay(other);
        XCloseDisplay(d);
    }
    void Start() {
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    bool Appears(const std::string &name, int ms = 15000) {
        return WaitFor([&] { return FileExists(dir.Sub(name)); }, ms);
    }
    Window Make(Window parent, int x, int y, unsigned w, unsigned h, const std::string &cls = "") {
        Window win = XCreateSimpleWindow(other, parent ? parent : DefaultRootWindow(other), x, y, w, h, 0, 0,
                                         WhitePixel(other, 0));
        if (!cls.empty())
            XChangeProperty(other, win, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(cls.data()), int(cls.size()));
        XMapWindow(other, win);
        return win;
    }
    void MarkClient(Window win) {
        Atom state = XInternAtom(other, "WM_STATE", False);
        long data[2] = {NormalState, None};
        XChangeProperty(other, win, state, state, 32, PropModeReplace, reinterpret_cast<unsigned char *>(data), 2);
    }
    // Maps and waits until the program has seen the new window.
    void Shown() {
        XSync(other, False);
        ASSERT_TRUE(WaitForQuorvatCaughtUp(d));
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr, *other = nullptr;
};

TEST_F(LookupE2E, AStrokeOverAFrameWithAClassOfItsOwnUsesTheClientsPlugin) {
    WriteTestPlugin("XTerm.xterm", {DiagonalAction(CmdRun, "touch " + dir.Sub("xterm"))});
    Start();
    Window frame = Make(0, 200, 150, 500, 400, std::string("i3-frame\0i3-frame\0", 18));
    Make(frame, 0, 0, 500, 20);
    Window client = Make(frame, 0, 20, 500, 380, std::string("xterm\0XTerm\0", 12));
    MarkClient(client);
    Shown();
    DrawStroke(d, 300, 250, 10, 10, 20);
    EXPECT_TRUE(Appears("xterm")) << "the client's plugin, not the frame's class";
    EXPECT_FALSE(FileExists(dir.Sub("default")));
}

TEST_F(LookupE2E, AStrokeOverAWindowWithoutAClassRunsTheDefaultPlugin) {
    Start();
    Window bare = Make(0, 200, 150, 500, 400);
    for (int i = 0; i < 5000; ++i) XCreateSimpleWindow(other, bare, (i % 100) * 5, (i / 100) * 8, 4, 4, 0, 0, 0);
    XMapSubwindows(other, bare);
    Shown();
    DrawStroke(d, 300, 250, 10, 10, 20);
    EXPECT_TRUE(Appears("default")) << "an application without a plugin gets the Default plugin";
}

TEST_F(LookupE2E, AFullScreenInputOnlyGuardWindowIsTheDesktop) {
    WriteTestPlugin("Desktop", {DiagonalAction(CmdRun, "touch " + dir.Sub("desktop"))});
    Start();
    XSetWindowAttributes a{};
    Window guard = XCreateWindow(other, DefaultRootWindow(other), 0, 0, unsigned(DisplayWidth(other, 0)),
                                 unsigned(DisplayHeight(other, 0)), 0, 0, InputOnly, CopyFromParent, 0, &a);
    XMapWindow(other, guard);
    Shown();
    DrawStroke(d, 300, 250, 10, 10, 20);
    EXPECT_TRUE(Appears("desktop"));
}

TEST_F(LookupE2E, AClassTextWithASuffixUsesThePluginOfItsClassPart) {
    WriteTestPlugin("Chromium.chromium", {DiagonalAction(CmdRun, "touch " + dir.Sub("chromium"))});
    WriteTestPlugin("Chromium2.chromium", {DiagonalAction(CmdRun, "touch " + dir.Sub("other"))});
    Start();
    Make(0, 200, 150, 500, 400, std::string("chromium (/tmp/profile)\0Chromium\0", 33));
    Shown();
    DrawStroke(d, 300, 250, 10, 10, 20);
    EXPECT_TRUE(Appears("chromium")) << "\"Chromium.chromium (/tmp/profile)\" uses Chromium.chromium";
    EXPECT_FALSE(FileExists(dir.Sub("default")));
    EXPECT_FALSE(FileExists(dir.Sub("other")));
}

}  // namespace
