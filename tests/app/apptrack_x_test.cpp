// Target lookup on a real server: class texts from other clients' properties, the descent from a
// window manager's frame, click and key windows under the pointer, vanished windows, and the
// tracking that switches the main window's plugin as the pointer enters applications.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "core/state.h"
#include "core/strutil.h"
#include "support/input.h"
#include "support/probe.h"
#include "app/apptrack.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "app/x_errors.h"
#include "runtime/target.h"
#include "store/plugin_file.h"
#include "ui/main/main_window.h"
#include "widgets/dialog.h"
#include "support/wm.h"
#include "support/xserver.h"

namespace {

class AppTrack : public ::testing::Test {
protected:
    void SetUp() override {
        InitQuorvatDisplayForTest();
        XSetErrorHandler(QuorvatXErrorHandler);
        other = OpenTestDisplay();
    }
    void TearDown() override { XCloseDisplay(other); }

    // A window of another client, with the given properties set as raw bytes.
    Window Make(Window parent, int x, int y, unsigned w, unsigned h, long mask = 0) {
        Window win = XCreateSimpleWindow(other, parent ? parent : DefaultRootWindow(other), x, y, w, h, 0, 0,
                                         WhitePixel(other, 0));
        XSelectInput(other, win, mask);
        return win;
    }
    void SetProp(Window win, Atom prop, Atom type, const std::string &bytes) {
        XChangeProperty(other, win, prop, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
    }
    void MapAndSync(Window win) {
        XMapWindow(other, win);
        XSync(other, False);
    }

    Display *other = nullptr;
};

struct ClassRow {
    const char *name;
    const char *wmclass;  // raw WM_CLASS bytes (instance, zero, class, zero); null: none
    size_t wmclassLen;
    const char *wmname;   // null: none
    bool compound;        // the name is COMPOUND_TEXT instead of STRING
    const char *expect;   // null: no application
};

TEST_F(AppTrack, ClassTextsFromHintsAndNames) {
    const ClassRow rows[] = {
        {"class and instance", "xterm\0XTerm\0", 12, "ignored", false, "XTerm.xterm"},
        {"class only", "\0Foo\0", 5, nullptr, false, "Foo"},
        {"instance only", "bar\0", 4, nullptr, false, "bar"},
        {"STRING name only", nullptr, 0, "Editor", false, "Editor"},
        {"compound-text name only", nullptr, 0, "Editor", true, nullptr},
    };
    for (const ClassRow &r : rows) {
        SCOPED_TRACE(r.name);
        Window w = Make(0, 10, 10, 50, 50);
        if (r.wmclass) SetProp(w, XA_WM_CLASS, XA_STRING, std::string(r.wmclass, r.wmclassLen));
        if (r.wmname)
            SetProp(w, XA_WM_NAME, r.compound ? XInternAtom(other, "COMPOUND_TEXT", False) : XA_STRING, r.wmname);
        XSync(other, False);
        ClassText cname = "";
        Window got = GetXApp(w, cname);
        if (r.expect) {
            EXPECT_EQ(got, w);
            EXPECT_STREQ(cname, r.expect);
        } else {
            EXPECT_EQ(got, Window(0));
        }
        XDestroyWindow(other, w);
    }
}

TEST_F(AppTrack, LongClassTextsAreCutAt99Characters) {
    Window w = Make(0, 10, 10, 50, 50);
    std::string inst(300, 'i'), cls(150, 'C');
    SetProp(w, XA_WM_CLASS, XA_STRING, inst + '\0' + cls + '\0');
    XSync(other, False);
    ClassText cname = "";
    ASSERT_EQ(GetXApp(w, cname), w);
    EXPECT_EQ(std::string(cname), cls.substr(0, 99));
    XDestroyWindow(other, w);
}

TEST_F(AppTrack, BareDesktopIsTheRootWindow) {
    for (Window w : {Window(None), root}) {
        ClassText cname = "";
        EXPECT_EQ(GetXApp(w, cname), root);
        EXPECT_STREQ(cname, "Desktop");
    }
}

TEST_F(AppTrack, LookupDescendsFromTwmFrameToClient) {
    StartTwm();
    {
        Probe p("xterm", "XTerm", "framed", 300, 300, 120, 80);
        ASSERT_TRUE(p.Map());
        Window frame = FrameOf(p.display(), p.window());
        ASSERT_NE(frame, p.window()) << "twm did not frame the probe";
        ClassText cname = "";
        EXPECT_EQ(GetXApp(frame, cname), p.window());
        EXPECT_STREQ(cname, "XTerm.xterm");
    }
    StopTwm();
}

TEST_F(AppTrack, ClickAndKeyWindowsUnderThePointer) {
    Window top = Make(0, 100, 100, 300, 200);
    Window lower = Make(top, 0, 0, 200, 100, ButtonPressMask);
    Window upper = Make(top, 100, 0, 200, 100, ButtonPressMask);
    Window releaseOnly = Make(top, 0, 120, 300, 80, ButtonReleaseMask);
    for (Window w : {lower, upper, releaseOnly}) XMapWindow(other, w);
    MapAndSync(top);
    int x = -1, y = -1;

    ASSERT_TRUE(MovePointer(100 + 150, 100 + 50));  // where the siblings overlap
    EXPECT_EQ(GetXAppClick(top, &x, &y), lower) << "the lower of two overlapping siblings";
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(GetXAppKey(top, &x, &y), lower);

    ASSERT_TRUE(MovePointer(100 + 20, 100 + 130));
    x = y = -1;
    EXPECT_EQ(GetXAppClick(top, &x, &y), releaseOnly);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    x = y = -1;
    EXPECT_EQ(GetXAppKey(top, &x, &y), Window(0)) << "button release alone does not make a key window";
    EXPECT_EQ(x, -1) << "no position is stored without a result";

    ASSERT_TRUE(MovePointer(700, 600));
    EXPECT_EQ(GetXAppClick(top, &x, &y), Window(0));
    XDestroyWindow(other, top);
    XSync(other, False);
}

TEST_F(AppTrack, EventWindowsAmongThousandsOfChildrenAreFoundAtThePressPosition) {
    Window top = Make(0, 100, 100, 400, 300, ButtonReleaseMask);
    Window pressable = 0;
    for (int i = 0; i < 10000; ++i) {
        Window w = Make(top, (i % 100) * 4, (i / 100) * 3, 4, 3, i == 5050 ? ButtonPressMask : 0);
        if (i == 5050) pressable = w;
    }
    XMapSubwindows(other, top);
    MapAndSync(top);
    ASSERT_TRUE(MovePointer(700, 600));  // the pointer has moved on since the press
    EventWindows ew;
    FindEventWindows(top, 100 + 50 * 4 + 1, 100 + 50 * 3 + 2, &ew);
    EXPECT_EQ(ew.click, pressable) << "the child under the press takes presses";
    EXPECT_EQ(ew.key, pressable);
    EXPECT_EQ(ew.clickx, 1);
    EXPECT_EQ(ew.clicky, 2);
    FindEventWindows(top, 100 + 10, 100 + 10, &ew);
    EXPECT_EQ(ew.click, top) << "elsewhere only the application window takes releases";
    EXPECT_EQ(ew.key, Window(0));
    XDestroyWindow(other, top);
    XSync(other, False);
}

TEST_F(AppTrack, VanishedWindowsYieldNothing) {
    Window top = Make(0, 100, 100, 300, 200, ButtonPressMask);
    SetProp(top, XA_WM_CLASS, XA_STRING, std::string("gone\0Gone\0", 10));
    MapAndSync(top);
    ASSERT_TRUE(MovePointer(150, 150));
    XDestroyWindow(other, top);
    XSync(other, False);
    ClassText cname = "";
    int x = -1, y = -1;
    EXPECT_EQ(GetXApp(top, cname), Window(0));
    EXPECT_EQ(GetXAppClick(top, &x, &y), Window(0));
    EXPECT_EQ(GetXAppKey(top, &x, &y), Window(0));
    EXPECT_EQ(x, -1);
}

QuorvatPlugin *NewPlugin(const char *cls) {
    auto *p = new QuorvatPlugin{};
    FieldCopy(p->appname, cls);
    FieldCopy(p->classname, cls);
    return p;
}

void PumpQuorvat() {
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
        DispatchEvent(&e);
    }
}

TEST_F(AppTrack, EnteringApplicationsSwitchesThePluginButNotTheMainWindow) {
    char tmpl[] = "/tmp/quorvat-apptrack-XXXXXX";
    QuorvatPath = mkdtemp(tmpl);
    ASSERT_EQ(mkdir((QuorvatPath + "/plugins").c_str(), 0700), 0);
    QuorvatPlugin *written = NewPlugin("Probe.probe");
    written->actions[written->nactions++] = new QuorvatAction{};
    ASSERT_NE(UnLoadPlugin(written, "Probe.probe"), nullptr);
    ASSERT_EQ(LoadPlugins(), 1);  // headers only: the node is not loaded yet
    GetDefaultPlugin();
    QuorvatPluginList *probeNode = allPlugins->next;
    ASSERT_STREQ(probeNode->plugin->classname, "Probe.probe");
    ASSERT_EQ(probeNode->loaded, 0);
    char arg0[] = "quorvat";
    char *argv[] = {arg0, nullptr};
    app = MakeQuorvatApp(6, 3, 1, argv);
    XMoveWindow(dpy, app->window, 600, 400);
    XMapRaised(dpy, app->window);
    Probe before("other", "Other", "other", 50, 400, 200, 100);  // exists before tracking starts
    ASSERT_TRUE(before.Map());
    CreateAppTrack();
    PumpQuorvat();
    Probe after("probe", "Probe", "probe", 50, 50, 200, 100);   // created while tracking
    ASSERT_TRUE(after.Map());
    PumpQuorvat();

    ASSERT_TRUE(MovePointer(100, 100));
    EXPECT_TRUE(WaitFor([&] { PumpQuorvat(); return app->plugin == probeNode->plugin; }))
        << "entering a new application's window switches to its plugin";
    EXPECT_EQ(probeNode->loaded, 1);
    EXPECT_EQ(probeNode->plugin->nactions, 1) << "its actions are read on the way";
    ASSERT_TRUE(MovePointer(650, 450));
    PumpQuorvat();
    EXPECT_EQ(app->plugin, probeNode->plugin) << "entering the main window changes nothing";
    ASSERT_TRUE(MovePointer(100, 450));
    EXPECT_TRUE(WaitFor([] { PumpQuorvat(); return app->plugin == DefaultPlugin; }))
        << "an application without a plugin shows the default plugin";
    editingPlugin = 1;
    ASSERT_TRUE(MovePointer(100, 120));
    PumpQuorvat();
    EXPECT_EQ(app->plugin, DefaultPlugin) << "tracking rests while the action editor is open";
    editingPlugin = 0;
    std::filesystem::remove_all(QuorvatPath);
}

TEST_F(AppTrack, TheFirstStrokeOverAnUnknownClassAsksOnceWithItsName) {
    static const XChar *const msgs[] = {"Download a plugin?", nullptr};
    QuorvatApp owner{};
    owner.dlog = MakeDialog("Plugin Update", msgs, DialogYes, 300, 50);
    EXPECT_EQ(FindNewPlugin(&owner, "Unknown.unknown", 400, 300), 0);
    EXPECT_STREQ(static_cast<const XChar *>(owner.dlog->arg), "Unknown.unknown");
    EXPECT_STREQ(owner.dlog->title, "Unknown.unknown");
    XSync(dpy, False);
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(dpy, owner.dlog->window, &wa));
    EXPECT_EQ(wa.map_state, IsViewable) << "the download offer pops up";
    XUnmapWindow(dpy, owner.dlog->window);
    EXPECT_EQ(FindNewPlugin(&owner, "Unknown.unknown", 400, 300), 1) << "then the default plugin";
    EXPECT_EQ(FindNewPlugin(&owner, "Other.other", 400, 300), 0);
    XSync(dpy, False);
}

}  // namespace
