// Gesture capture in-process on a real server: a thread of the test plays the main loop on the
// program's connection while the test drives the pointer through XTest and watches probes, the
// overlays and the files that actions touch.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/match.h"
#include "core/signature.h"
#include "core/state.h"
#include "core/strutil.h"
#include "app/apptrack.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "app/gesture.h"
#include "app/grab.h"
#include "app/x_errors.h"
#include "store/options_file.h"
#include "exec/recorder.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/probe.h"
#include "support/xserver.h"
#include "ui/main/main_window.h"

namespace {

// The pump thread and the test share Xlib, each on connections of its own.
const Status kThreadsReady = XInitThreads();

QuorvatDraw *draw = nullptr;
std::atomic<bool> stopPump{false}, markSynthetic{false};
std::thread pump;
std::string touchDir;

// The main loop of the program, with a switch that makes root presses look client-sent.
void PumpLoop() {
    while (!stopPump) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == ButtonPress && markSynthetic) e.xbutton.send_event = True;
            DispatchEvent(&e);
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 10);
    }
}

// A diagonal stroke, down and to the right; the symbol below is the same shape.
std::vector<InputPoint> Diagonal(int x, int y) {
    std::vector<InputPoint> path;
    for (int k = 0; k <= 20; ++k) path.push_back({x + 10 * k, y + 10 * k});
    return path;
}

QuorvatAction *TouchAction(const std::string &file) {
    auto *a = new QuorvatAction{};
    a->sym.npoints = 2;
    a->sym.x[1] = a->sym.y[1] = 16;
    a->sym.x[2] = a->sym.y[2] = 264;
    FieldCopy(a->name, file.c_str());
    auto *c = new QuorvatCmd{};
    c->type = CmdRun;
    c->text = StrDup(("touch " + touchDir + "/" + file).c_str());
    a->cmds[a->ncmds++] = c;
    return a;
}

QuorvatPlugin *Plugin(const char *cls, const std::vector<std::string> &touches) {
    auto *p = new QuorvatPlugin{};
    FieldCopy(p->appname, cls);
    FieldCopy(p->classname, cls);
    for (const std::string &t : touches) p->actions[p->nactions++] = TouchAction(t);
    return p;
}

void AddToRegistry(QuorvatPlugin *p) { allPlugins = new QuorvatPluginList{nullptr, 1, p, allPlugins}; }

bool Touched(const std::string &file) {
    struct stat st;
    return stat((touchDir + "/" + file).c_str(), &st) == 0;
}

// Commands start as child processes: give one that was wrongly started time to show.
bool NeverTouched(const std::string &file) { return !WaitFor([&] { return Touched(file); }, 300); }

class Gesture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(kThreadsReady);
        char tmpl[] = "/tmp/quorvat-gesture-XXXXXX";
        touchDir = mkdtemp(tmpl);
        InitQuorvatDisplayForTest();
        XSetErrorHandler(QuorvatXErrorHandler);
        user = new QuorvatUserOptions{};
        DefaultUserOptions(user);
        ASSERT_TRUE(GrabDrawButton(Button3));
        allPlugins = new QuorvatPluginList{nullptr, 0, nullptr, nullptr};
        DefaultPlugin = Plugin("Default", {"default"});
        AddToRegistry(DefaultPlugin);
        AddToRegistry(Plugin("Desktop", {"desktop"}));
        AddToRegistry(Plugin("Gesture.gesture", {"first", "second"}));
        char arg0[] = "quorvat";
        char *argv[] = {arg0, nullptr};
        app = MakeQuorvatApp(6, 3, 1, argv);
        XMoveWindow(dpy, app->window, 540, 420);
        XMapRaised(dpy, app->window);
        draw = MakeQuorvatDraw();
        draw->app = app;
        XSync(dpy, False);
        pump = std::thread(PumpLoop);
    }
    static void TearDownTestSuite() {
        stopPump = true;
        pump.join();
        std::filesystem::remove_all(touchDir);
    }
    void SetUp() override {
        for (const char *f : {"first", "second", "desktop", "default"}) unlink((touchDir + "/" + f).c_str());
        obs = OpenTestDisplay();
        XSelectInput(obs, draw->window, StructureNotifyMask);
        XSelectInput(obs, draw->fullwindow, StructureNotifyMask);
        XSync(obs, False);
    }
    void TearDown() override { XCloseDisplay(obs); }

    // Map and unmap notifications of the overlays, counted since the test began.
    void Drain() {
        XSync(obs, False);
        while (XPending(obs)) {
            XEvent e;
            XNextEvent(obs, &e);
            bool small = e.xany.window == draw->window;
            if (e.type == MapNotify) ++(small ? smallMaps : fullMaps);
            if (e.type == UnmapNotify && small) ++smallUnmaps;
        }
    }
    bool Viewable(Window w) {
        XWindowAttributes wa;
        return XGetWindowAttributes(obs, w, &wa) && wa.map_state == IsViewable;
    }
    // The small overlay is unmapped at the end of every stroke that moved.
    bool StrokeEnded(int unmapsBefore) {
        return WaitFor([&] {
            Drain();
            return smallUnmaps > unmapsBefore && !Viewable(draw->fullwindow);
        });
    }
    // Consecutive motions merge in the frozen server, so a stroke whose input arrived at once would
    // look like one motion (a click); the rest of the path follows once the overlay is up.
    void Stroke(const std::vector<InputPoint> &path) {
        BeginStroke(path[0].x, path[0].y);
        for (size_t i = 1; i < path.size(); ++i) ASSERT_TRUE(MovePointer(path[i].x, path[i].y));
        Drain();
        int before = smallUnmaps;
        ASSERT_TRUE(ReleaseButton(Button3));
        ASSERT_TRUE(StrokeEnded(before));
    }
    // Starts a stroke and waits until the small overlay is up, so later motions are measured from it.
    void BeginStroke(int x, int y) {
        ASSERT_TRUE(MovePointer(x, y));
        ASSERT_TRUE(PressButton(Button3));
        ASSERT_TRUE(MovePointer(x + 1, y + 1));
        ASSERT_TRUE(WaitFor([&] { return Viewable(draw->window); }));
    }

    int smallMaps = 0, fullMaps = 0, smallUnmaps = 0;
    Display *obs = nullptr;
};

TEST_F(Gesture, TheDiagonalOfTheseTestsMatchesItsSymbol) {
    std::vector<InputPoint> path = Diagonal(100, 100);
    std::vector<int16_t> xs, ys;
    for (const InputPoint &p : path) {
        xs.push_back(int16_t(p.x));
        ys.push_back(int16_t(p.y));
    }
    XChar sig[kSignatureSize];
    StrokeSignature(sig, int(xs.size()), xs.data(), ys.data());
    EXPECT_TRUE(SymbolMatch(&TouchAction("none")->sym, sig)) << "drawn " << sig;
}

TEST_F(Gesture, PressAndReleaseWithoutMotionClicksTheClickWindow) {
    Probe p("gesture", "Gesture", "click", 100, 100, 200, 150);
    ASSERT_TRUE(p.Map());
    ASSERT_TRUE(MovePointer(150, 130));
    ASSERT_TRUE(Click(Button3));
    ASSERT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease; }));
    ASSERT_EQ(p.Count(ButtonPress) + p.Count(ButtonRelease), 2);
    for (const ProbeEvent &e : p.events()) {
        if (e.type != ButtonPress && e.type != ButtonRelease) continue;
        EXPECT_TRUE(e.send_event);
        EXPECT_EQ(e.button, 3u);
        EXPECT_EQ(e.x, 50);
        EXPECT_EQ(e.y, 30);
        EXPECT_EQ(e.x_root, 150);
        EXPECT_EQ(e.y_root, 130);
    }
    EXPECT_EQ(p.events()[p.events().size() - 2].type, ButtonPress) << "the press comes first";
    EXPECT_TRUE(NeverTouched("first"));
    Drain();
    EXPECT_EQ(smallMaps + fullMaps, 0);
}

// Each row presses the draw button over the probe in a way that belongs to the application.
struct ReplayRow {
    const char *name;
    void (*before)();
    void (*after)();
};

const ReplayRow kReplayRows[] = {
    {"Shift held", [] { KeyDown(XK_Shift_L); }, [] { KeyUp(XK_Shift_L); }},
    {"Control held", [] { KeyDown(XK_Control_L); }, [] { KeyUp(XK_Control_L); }},
    {"Num Lock on", [] { TypeKeysym(XK_Num_Lock); }, [] { TypeKeysym(XK_Num_Lock); }},
    {"another button held",
     [] {
         MovePointer(20, 740);  // pressed over the bare desktop, so no window grabs it
         PressButton(Button1);
         MovePointer(150, 130);
     },
     [] { ReleaseButton(Button1); }},
    {"sent by a client", [] { markSynthetic = true; }, [] { markSynthetic = false; }},
    {"action editor open", [] { editingPlugin = 1; }, [] { editingPlugin = 0; }},
};

TEST_F(Gesture, PressesThatBelongToTheApplicationReachItUntouched) {
    Probe p("gesture", "Gesture", "replay", 100, 100, 200, 150);
    ASSERT_TRUE(p.Map());
    for (const ReplayRow &r : kReplayRows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(MovePointer(150, 130));
        p.Clear();
        r.before();
        ASSERT_TRUE(PressButton(Button3));
        ASSERT_TRUE(MovePointer(190, 170));
        ASSERT_TRUE(ReleaseButton(Button3));
        EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease && e.button == 3; }));
        r.after();  // only now: the press may have waited in the queue until the release
        for (const ProbeEvent &e : p.events())
            if (e.type == ButtonPress && e.button == 3) {
                EXPECT_FALSE(e.send_event) << "the application gets the real press";
                EXPECT_EQ(e.x, 50);
            }
        EXPECT_EQ(p.Count(ButtonPress), 1) << "one press of the draw button";
        Drain();
        EXPECT_EQ(smallMaps + fullMaps, 0) << "no overlay";
    }
    EXPECT_TRUE(NeverTouched("first"));
}

TEST_F(Gesture, StrokesRunTheFirstMatchingActionOfTheClassOrDesktopPlugin) {
    Probe p("gesture", "Gesture", "target", 50, 50, 400, 300);
    ASSERT_TRUE(p.Map());
    Stroke(Diagonal(100, 100));
    EXPECT_TRUE(WaitFor([] { return Touched("first"); }));
    EXPECT_FALSE(Touched("second")) << "only the first matching action runs";
    EXPECT_EQ(p.Count(ButtonPress), 0) << "a stroke is no click";
    EXPECT_EQ(app->plugin->classname, std::string("Gesture.gesture")) << "the main window follows";

    Stroke(Diagonal(600, 100));  // the bare desktop
    EXPECT_TRUE(WaitFor([] { return Touched("desktop"); }));
}

// The application's actions show in the main window while the button is still down: the
// picture then is the one a finished stroke over it leaves.
TEST_F(Gesture, TheMainWindowShowsTheApplicationsActionsDuringTheStroke) {
    Probe p("gesture", "Gesture", "target", 50, 50, 400, 300);
    ASSERT_TRUE(p.Map());
    Stroke(Diagonal(100, 100));
    ASSERT_TRUE(WaitFor([] { return Touched("first"); }));
    std::string shown = WindowPicture(obs, app->window);
    Stroke(Diagonal(600, 100));  // the bare desktop, whose plugin the main window shows next
    ASSERT_TRUE(WaitFor([] { return Touched("desktop"); }));
    ASSERT_NE(WindowPicture(obs, app->window), shown);

    BeginStroke(100, 100);
    for (int k = 1; k <= 5; ++k) ASSERT_TRUE(MovePointer(100 + 10 * k, 100 + 10 * k));
    EXPECT_TRUE(WaitFor([&] { return WindowPicture(obs, app->window) == shown; }))
        << "repainted with the button held; " << DumpWindowPng(obs, app->window, "during");
    Drain();
    int before = smallUnmaps;
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(StrokeEnded(before));
}

TEST_F(Gesture, WithoutAPluginTheFirstStrokeAsksAndTheSecondUsesTheDefault) {
    Probe p("nameless", "Nameless", "nameless", 50, 50, 400, 300);
    ASSERT_TRUE(p.Map());
    Stroke(Diagonal(100, 100));
    ASSERT_NE(RememberFindNewList, nullptr);
    EXPECT_STREQ(RememberFindNewList->classname, "Nameless.nameless");
    EXPECT_STREQ(app->dlogarg, "Nameless.nameless");
    EXPECT_TRUE(NeverTouched("default"));
    Stroke(Diagonal(100, 100));
    EXPECT_TRUE(WaitFor([] { return Touched("default"); }));
    EXPECT_EQ(app->plugin, DefaultPlugin);
}

TEST_F(Gesture, AStrokeOverTheMainWindowDoesNothing) {
    RememberFindNew *before = RememberFindNewList;
    Stroke(Diagonal(560, 440));
    EXPECT_EQ(RememberFindNewList, before) << "nobody is asked about our own window";
    EXPECT_TRUE(NeverTouched("default"));
}

TEST_F(Gesture, OverlaysGrowGoFullScreenAndLeaveTheScreenAsItWas) {
    Probe p("nameless", "Nameless", "canvas", 0, 200, 1024, 200);
    ASSERT_TRUE(p.Map());
    BeginStroke(600, 300);
    for (int x = 610; x <= 900; x += 10) ASSERT_TRUE(MovePointer(x, 300));
    EXPECT_TRUE(WaitFor([&] {
        XWindowAttributes wa;
        return XGetWindowAttributes(obs, draw->window, &wa) && wa.width > 500;
    })) << "a stroke to the right grows the small overlay";
    EXPECT_FALSE(Viewable(draw->fullwindow));
    EXPECT_TRUE(WaitFor([&] { return PixelAt(obs, root, 805, 300) == 0x000000u; }))
        << "the trail inverts the white probe; " << DumpWindowPng(obs, root, "trail");
    Drain();
    int before = smallUnmaps;
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(StrokeEnded(before));
    EXPECT_FALSE(Viewable(draw->window));
    EXPECT_TRUE(WaitFor([&] { return PixelAt(obs, root, 805, 300) == 0xFFFFFFu; }))
        << "the screen under the trail is restored; " << DumpWindowPng(obs, root, "restored");

    BeginStroke(600, 300);
    for (int x = 590; x >= 200; x -= 10) ASSERT_TRUE(MovePointer(x, 300));
    EXPECT_TRUE(WaitFor([&] { return Viewable(draw->fullwindow); }))
        << "400 pixels to the left the full-screen overlay takes over";
    Drain();
    before = smallUnmaps;
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(StrokeEnded(before));
    EXPECT_FALSE(Viewable(draw->window));
}

TEST_F(Gesture, ASecondPressEndsTheStrokeWithNothingRunAndThePointerFree) {
    Probe p("gesture", "Gesture", "second", 50, 50, 400, 300);
    ASSERT_TRUE(p.Map());
    BeginStroke(100, 100);
    for (const InputPoint &pt : Diagonal(100, 100)) ASSERT_TRUE(MovePointer(pt.x, pt.y));
    Drain();
    int before = smallUnmaps;
    ASSERT_TRUE(PressButton(Button1));
    EXPECT_TRUE(StrokeEnded(before)) << "the second press ends the stroke before any release";
    ASSERT_TRUE(ReleaseButton(Button1));
    ASSERT_TRUE(ReleaseButton(Button3));
    p.Clear();
    ASSERT_TRUE(MovePointer(120, 120));
    ASSERT_TRUE(Click(Button1));
    EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease && e.button == 1; }))
        << "the pointer is not left frozen";
    EXPECT_TRUE(NeverTouched("first"));
    EXPECT_EQ(p.Count(ButtonPress), 1) << "only the later real click reaches the application";
}

// Sends a whole stroke at once, as a quick hand does, without waiting for the program.
void QuickStroke(const std::vector<InputPoint> &path) {
    ASSERT_TRUE(MovePointer(path[0].x, path[0].y));
    ASSERT_TRUE(PressButton(Button3));
    for (size_t i = 1; i < path.size(); ++i) ASSERT_TRUE(MovePointer(path[i].x, path[i].y));
    ASSERT_TRUE(ReleaseButton(Button3));
}

TEST_F(Gesture, AStrokeDrawnWhileAnActionWaitsRunsItsOwnAction) {
    Recorder rec;
    QuorvatPlugin *busy = Plugin("Busy.busy", {});
    QuorvatAction *a = TouchAction("busy");
    a->cmds[0]->text = StrDup(rec.Command("busy").c_str());
    auto *wait = new QuorvatCmd{};
    wait->type = CmdRun;
    wait->text = StrDup("system:wait");
    a->cmds[a->ncmds++] = wait;
    busy->actions[busy->nactions++] = a;
    AddToRegistry(busy);
    Probe p("busy", "Busy", "busy", 50, 50, 400, 300);
    ASSERT_TRUE(p.Map());
    RememberFindNew *asked = RememberFindNewList;

    BeginStroke(100, 100);
    for (const InputPoint &pt : Diagonal(100, 100)) ASSERT_TRUE(MovePointer(pt.x, pt.y));
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(WaitFor([&] { return rec.Invocations().size() == 1; })) << "the first action started";
    QuickStroke(Diagonal(120, 100));  // while the first action still waits
    EXPECT_TRUE(WaitFor([&] { return rec.Invocations().size() == 2; })) << "the second stroke is not lost";
    EXPECT_EQ(RememberFindNewList, asked) << "nobody is asked about a missing plugin";
    EXPECT_EQ(p.Count(ButtonPress), 0) << "neither stroke became a click";
    ASSERT_TRUE(StrokeEnded(smallUnmaps));
}

TEST_F(Gesture, AQuickStrokeOverAnApplicationWithManyWindowsStaysAStroke) {
    Probe p("gesture", "Gesture", "crowded", 50, 50, 400, 300);
    for (int i = 0; i < 10000; ++i)
        XCreateSimpleWindow(p.display(), p.window(), (i % 100) * 4, (i / 100) * 3, 4, 3, 0, 0, 0);
    XMapSubwindows(p.display(), p.window());
    ASSERT_TRUE(p.Map());
    QuickStroke(Diagonal(100, 100));
    EXPECT_TRUE(WaitFor([] { return Touched("first"); })) << "the stroke ran its action";
    p.Pump();
    EXPECT_EQ(p.Count(ButtonPress), 0) << "the stroke did not become a click";
}

// The focus is learnt at the press and watched: a change during the stroke, to a window, to
// PointerRoot or from it, still sends the keys where the focus is at the release, and the masks
// the watch borrowed on the applications' windows are given back.
TEST_F(Gesture, KeysGoWhereTheFocusIsAtTheReleaseWhenItMovedDuringTheStroke) {
    QuorvatPlugin *keys = Plugin("Keys.keys", {});
    QuorvatAction *a = TouchAction("keys");
    unsigned f5 = XKeysymToKeycode(obs, XK_F5);
    a->cmds[0]->type = CmdHotKey;
    a->cmds[0]->nkeys = 1;
    a->cmds[0]->keycode[0] = uint16_t(f5);
    a->cmds[0]->keystate[0] = 0;
    keys->actions[keys->nactions++] = a;
    AddToRegistry(keys);
    Probe target("keys", "Keys", "stroked", 50, 50, 400, 300);
    Probe other("other", "Other", "other", 470, 10, 60, 60);
    ASSERT_TRUE(target.Map());
    ASSERT_TRUE(other.Map());
    Window T = target.window(), O = other.window();
    auto focus = [&](Window w) {
        XSetInputFocus(obs, w, RevertToPointerRoot, CurrentTime);
        XSync(obs, False);
    };
    auto mask = [&](Window w) {
        XWindowAttributes wa;
        return XGetWindowAttributes(dpy, w, &wa) ? wa.your_event_mask : -1L;
    };
    struct Row {
        Window atPress, during;  // None: the focus stays
        Probe *gets;
    } rows[] = {
        {T, None, &target},        {T, O, &other},        {PointerRoot, None, &target},
        {PointerRoot, O, &other},  {O, PointerRoot, &target}, {O, T, &target},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "focus " << r.atPress << " then " << r.during);
        focus(r.atPress);
        long before[] = {mask(T), mask(O), mask(root)};
        target.Clear();
        other.Clear();
        BeginStroke(100, 100);
        for (const InputPoint &pt : Diagonal(100, 100)) ASSERT_TRUE(MovePointer(pt.x, pt.y));
        if (r.during != None) focus(r.during);
        Drain();
        int unmaps = smallUnmaps;
        ASSERT_TRUE(ReleaseButton(Button3));
        ASSERT_TRUE(StrokeEnded(unmaps));
        Probe *quiet = r.gets == &target ? &other : &target;
        EXPECT_TRUE(r.gets->WaitForEvent([&](const ProbeEvent &e) { return e.type == KeyPress && e.keycode == f5; }));
        quiet->Pump();
        EXPECT_EQ(quiet->Count(KeyPress), 0);
        long after[] = {mask(T), mask(O), mask(root)};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(before[i] & ~after[i], 0) << "window " << i << " lost a mask of ours";
        EXPECT_EQ((after[0] | after[1]) & (FocusChangeMask | StructureNotifyMask), 0) << "a borrowed mask kept";
    }
    focus(PointerRoot);
}

}  // namespace
