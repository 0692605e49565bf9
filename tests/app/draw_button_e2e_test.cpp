// The draw button through the real binary: a button chosen in the preferences works as soon as OK
// is pressed (and a button another client holds is refused with a message, the old one kept), and
// the draw button over the program's own windows: a click with a little jitter leaves the main
// window's plugin alone, and with Left as draw button the press-drag-release menus work.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/wm.h"
#include "support/xserver.h"
#include "tools/tool_run.h"

namespace {

class DrawButtonE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        label = XLoadQueryFont(d, buttonFontname);
        if (!label) label = XLoadQueryFont(d, "fixed");
        ASSERT_NE(label, nullptr);
        row = label->max_bounds.ascent + label->max_bounds.descent + 6;
        QuorvatPath = dir.path();
        WriteTestPlugin("Default");
        WriteTestPlugin("Desktop", {DiagonalAction(CmdRun, "touch " + dir.Sub("desktop"))});
    }
    void TearDown() override {
        if (label) XFreeFont(d, label);
        XCloseDisplay(d);
    }
    void StartQuorvat(int button = 3) {
        TestOptions o;
        o.button = button;
        dir.WriteOptions(o);
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(unsigned(button)));
        main = q.WaitForMappedWindow("Quorvat");
        ASSERT_NE(main, Window(None));
    }
    // Root position of menu bar entry k of the main window (Plug-In, Action, Symbol, Options, Help).
    InputPoint BarEntry(int k) {
        int x = 8;
        const char *titles[] = {"Plug-In", "Action", "Symbol", "Options", "Help"};
        for (int i = 0; i < k; ++i) x += XTextWidth(label, titles[i], int(strlen(titles[i]))) + 16;
        RootRect m = RootRectOf(d, main);
        return {m.x + x + 6, m.y + 8};
    }
    // The middle of item i of an open menu, in root coordinates.
    InputPoint MenuItem(Window menu, int i) {
        RootRect r = RootRectOf(d, menu);
        return {r.x + 20, r.y + 4 + i * row + row / 2};
    }
    // Press `button` at `at`, wait for a menu, drag to item i and release there; with a path, a
    // picture of the screen's top left is written there before the release.
    void DragToItem(unsigned button, InputPoint at, int i, const char *shot = nullptr) {
        ASSERT_TRUE(MovePointer(at.x, at.y));
        ASSERT_TRUE(PressButton(button));
        Window menu = None;
        ASSERT_TRUE(WaitFor([&] { return (menu = TopMenuOrDialog(d)) != None; })) << "the press opens a menu";
        InputPoint p = MenuItem(menu, i);
        ASSERT_TRUE(MovePointer(p.x, p.y));
        ASSERT_TRUE(MovePointer(p.x + 2, p.y));
        if (shot) WriteScreenAreaPng(d, 0, 0, 640, 400, shot);
        ASSERT_TRUE(ReleaseButton(button));
        ASSERT_TRUE(WaitFor([&] {
            XWindowAttributes wa;
            return XGetWindowAttributes(d, menu, &wa) && wa.map_state != IsViewable;
        })) << "the release closes the menu";
    }
    // Options, Preferences, a draw button from its pulldown (0 Right, 1 Middle, 2 Left), OK.
    void ChooseDrawButton(int item) {
        DragToItem(Button1, BarEntry(3), 0);
        Window prefs = None;
        ASSERT_TRUE(WaitFor([&] { return (prefs = FindMappedWindow(d, "Quorvat.Preferences")) != None; }));
        RootRect p = RootRectOf(d, prefs);
        DragToItem(Button1, {p.x + 40, p.y + 110}, item);
        ASSERT_TRUE(MovePointer(p.x + 560 - 160 + 32, p.y + p.h - 40 + 12));
        ASSERT_TRUE(Click(Button1));
        ASSERT_TRUE(WaitFor([&] { return FindMappedWindow(d, "Quorvat.Preferences") == None; }));
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    XFontStruct *label = nullptr;
    int row = 0;
    Window main = None;
};

TEST_F(DrawButtonE2E, MiddleChosenInThePreferencesDrawsAtOnceAndTheRightButtonIsFreeAgain) {
    StartQuorvat();
    ChooseDrawButton(1);
    EXPECT_TRUE(q.WaitForDrawButtonGrab(2)) << "OK grabs the middle button";
    EXPECT_FALSE(DrawButtonGrabbed(d, 3)) << "and lets the right button go";
    DrawStroke(d, 550, 250, 10, 10, 20, Button2);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("desktop")); })) << "a middle stroke runs the action";

    Probe p("probe", "Probe", "probe", 600, 50, 200, 100);
    ASSERT_TRUE(p.Map());
    ASSERT_TRUE(MovePointer(700, 100));
    ASSERT_TRUE(PressButton(Button3));
    EXPECT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress && e.button == 3; }));
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease; }));
    for (const ProbeEvent &e : p.events())
        if (e.type == ButtonPress || e.type == ButtonRelease) {
            EXPECT_FALSE(e.send_event) << "the right press is the user's own, not a synthetic click";
            EXPECT_EQ(e.button, 3u);
        }
}

TEST_F(DrawButtonE2E, AButtonHeldByAnotherClientIsRefusedWithAMessageAndTheOldOneStays) {
    StartQuorvat();
    Display *other = OpenTestDisplay();
    XGrabButton(other, Button2, 0, DefaultRootWindow(other), False, ButtonReleaseMask, GrabModeAsync,
                GrabModeAsync, None, None);
    XSync(other, False);
    ChooseDrawButton(1);
    EXPECT_TRUE(WaitFor([&] { return TopMenuOrDialog(d) != None; })) << "a message dialog says so";
    std::string b;
    ASSERT_TRUE(WaitFor([&] { return (b = ReadFile(dir.Sub("options/default.user"))).size() == 305; }));
    EXPECT_EQ(I32At(b, 13), 3) << "the button kept is the one stored";
    DrawStroke(d, 700, 450, 10, 10, 20, Button3);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("desktop")); })) << "the right button still draws";
    XCloseDisplay(other);
}

TEST_F(DrawButtonE2E, ANewButtonChosenWhilePausedIsTheOneTakenAtResume) {
    StartQuorvat();
    ASSERT_EQ(RunTool({"pause", "-d", TestDisplayName()}).status, 0);
    ASSERT_TRUE(WaitFor([&] { return !DrawButtonGrabbed(d, 3); }));
    ChooseDrawButton(1);
    EXPECT_FALSE(WaitFor([&] { return DrawButtonGrabbed(d, 2); }, 300)) << "paused, no button is grabbed";
    ASSERT_EQ(RunTool({"resume", "-d", TestDisplayName()}).status, 0);
    EXPECT_TRUE(q.WaitForDrawButtonGrab(2)) << "resume takes the new button";
    EXPECT_FALSE(DrawButtonGrabbed(d, 3));
}

// The main window names its plugin, so its picture tells which plugin is current.
TEST_F(DrawButtonE2E, AJitteredRightClickOnTheMainWindowKeepsThePluginTheUserWasLookingAt) {
    WriteTestPlugin("Probe.probe");
    StartQuorvat();
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // painted
    std::string showingDefault = WindowPicture(d, main);
    Probe p("probe", "Probe", "probe", 600, 50, 200, 100);
    ASSERT_TRUE(p.Map());
    ASSERT_TRUE(WaitFor([&] {
        XWindowAttributes wa;
        return XGetWindowAttributes(d, p.window(), &wa) && (wa.all_event_masks & EnterWindowMask);
    })) << "the program follows the pointer into the new window";
    ASSERT_TRUE(MovePointer(700, 100));
    ASSERT_TRUE(WaitFor([&] { return WindowPicture(d, main) != showingDefault; }))
        << "entering the application switches the main window to its plugin";
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // and has drawn all of it
    std::string showingProbe = WindowPicture(d, main);

    RootRect m = RootRectOf(d, main);
    ASSERT_TRUE(MovePointer(m.x + 200, m.y + 200));
    ASSERT_TRUE(PressButton(Button3));
    ASSERT_TRUE(MovePointer(m.x + 201, m.y + 201));
    ASSERT_TRUE(WaitFor([&] { return StrokeOverlayShown(d); }));
    ASSERT_TRUE(MovePointer(m.x + 202, m.y + 200));
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(WaitFor([&] { return TopMenuOrDialog(d) != None; })) << "the click opens the action menu";
    ASSERT_TRUE(MovePointer(m.x + 20, m.y + 300));
    ASSERT_TRUE(Click(Button1));
    ASSERT_TRUE(WaitFor([&] { return TopMenuOrDialog(d) == None; }));
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // the crossing back and the repaint under the menu
    EXPECT_TRUE(WindowPicture(d, main) == showingProbe) << "the application's plugin is still the current one";
}

// With Left as draw button the menu bar must get the real press, held while the menu is open.
// Without a window manager the main window is a child of the root; with one, inside its frame.
TEST_F(DrawButtonE2E, WithLeftAsDrawButtonThePlugInMenuOpensOnARealPressAndAnItemIsChosenByDragging) {
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "under twm" : "without a window manager");
        if (framed) StartTwm();
        StartQuorvat(1);
        DragToItem(Button1, BarEntry(0), 0, framed ? nullptr : getenv("QUORVAT_LEFT_MENU_SHOT"));
        EXPECT_TRUE(WaitFor([&] { return TopMenuOrDialog(d) != None; })) << "New asks in the New Plugin dialog";
        unlink(dir.Sub("desktop").c_str());
        DrawStroke(d, 550, 450, 10, 10, 20, Button1);
        EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("desktop")); })) << "elsewhere the left button draws";
        q.Kill();
        ASSERT_TRUE(WaitFor([&] { return !DrawButtonGrabbed(d, 1); }));
    }
    StopTwm();
}

}  // namespace
