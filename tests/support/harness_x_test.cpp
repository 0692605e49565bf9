// The harness itself on its private server: input reaches a probe, pixels read back, twm comes
// and goes, grabs are observed. If these fail, every X test after them means nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include "input.h"
#include "pixels.h"
#include "probe.h"
#include "runner.h"
#include "wm.h"
#include "xserver.h"

TEST(Harness, PrivateServerIsNotTheUsersDisplay) {
    std::string name = TestDisplayName();
    ASSERT_EQ(name[0], ':');
    EXPECT_EQ(name, getenv("DISPLAY"));
    Display *d = OpenTestDisplay();
    EXPECT_EQ(DisplayWidth(d, 0), 1024);
    EXPECT_EQ(DisplayHeight(d, 0), 768);
    EXPECT_EQ(DefaultDepth(d, 0), 24);
    XCloseDisplay(d);
}

TEST(Harness, ProbeRecordsRealClicksAndKeys) {
    Probe p("probe", "Probe", "probe", 100, 100, 200, 100);
    ASSERT_TRUE(p.Map());
    ASSERT_TRUE(MovePointer(150, 130));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease; }));
    ASSERT_EQ(p.Count(ButtonPress), 1);
    for (const ProbeEvent &e : p.events()) {
        if (e.type != ButtonPress) continue;
        EXPECT_EQ(e.button, 1u);
        EXPECT_FALSE(e.send_event);
        EXPECT_EQ(e.x, 50);
        EXPECT_EQ(e.y, 30);
        EXPECT_EQ(e.x_root, 150);
    }
    p.Clear();
    ASSERT_TRUE(TypeKeysym(XK_a, {XK_Shift_L}));
    ASSERT_TRUE(p.WaitForEvent([&](const ProbeEvent &e) {
        return e.type == KeyPress && e.keycode == XKeysymToKeycode(p.display(), XK_a);
    }));
    for (const ProbeEvent &e : p.events()) {
        if (e.type == KeyPress && e.keycode == XKeysymToKeycode(p.display(), XK_a)) {
            EXPECT_EQ(e.state & ShiftMask, unsigned(ShiftMask));
        }
    }
}

TEST(Harness, PixelsReadBackAndDumpAsPng) {
    Probe p("probe", "Probe", "probe", 10, 10, 40, 30);
    ASSERT_TRUE(p.Map());
    XSetWindowBackground(p.display(), p.window(), 0x3366cc);
    XClearWindow(p.display(), p.window());
    XSync(p.display(), False);
    EXPECT_PIXEL(p.display(), p.window(), 5, 5, 0x3366ccu);
    EXPECT_EQ(PixelAt(p.display(), p.window(), 100, 100), kNoPixel);
    std::string png = DumpWindowPng(p.display(), p.window(), "probe");
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
}

TEST(Harness, TwmFramesWindowsAndLeaves) {
    StartTwm();
    ASSERT_TRUE(TwmRunning());
    {
        Probe p("probe", "Probe", "framed", 200, 200, 100, 80);
        ASSERT_TRUE(p.Map());
        Display *d = p.display();
        EXPECT_NE(FrameOf(d, p.window()), p.window());
    }
    StopTwm();
    EXPECT_FALSE(TwmRunning());
}

TEST(Harness, PassiveGrabOfAnotherClientIsObserved) {
    Display *holder = OpenTestDisplay();
    Display *observer = OpenTestDisplay();
    EXPECT_FALSE(DrawButtonGrabbed(observer, 2));
    XGrabButton(holder, 2, 0, DefaultRootWindow(holder), False, ButtonPressMask, GrabModeSync,
                GrabModeAsync, None, None);
    XSync(holder, False);
    EXPECT_TRUE(DrawButtonGrabbed(observer, 2));
    XCloseDisplay(holder);
    EXPECT_TRUE(WaitFor([&] { return !DrawButtonGrabbed(observer, 2); }));
    XCloseDisplay(observer);
}

TEST(Harness, MappedWindowsAreFoundByClass) {
    Display *d = OpenTestDisplay();
    EXPECT_EQ(FindMappedWindow(d, "Finder"), None);
    {
        Probe p("finder", "Finder", "found", 0, 0, 20, 20);
        EXPECT_EQ(FindMappedWindow(d, "Finder"), None) << "not mapped yet";
        ASSERT_TRUE(p.Map());
        EXPECT_EQ(FindMappedWindow(d, "Finder"), p.window());
        EXPECT_EQ(FindMappedWindow(d, "Finder.finder"), p.window());
        EXPECT_EQ(FindMappedWindow(d, "finder"), None);
    }
    XCloseDisplay(d);
}

// Runs in this order: the first leaves button 2 and Shift down, the second finds them up.
TEST(Harness, HeldInputA_LeftPressed) {
    ASSERT_TRUE(PressButton(2));
    ASSERT_TRUE(KeyDown(XK_Shift_L));
}

TEST(Harness, HeldInputB_ReleasedAfterThePreviousTest) {
    Window r, c;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    ASSERT_TRUE(XQueryPointer(InputDisplay(), DefaultRootWindow(InputDisplay()), &r, &c, &rx, &ry,
                              &wx, &wy, &mask));
    EXPECT_EQ(mask & (Button2Mask | ShiftMask), 0u);
}

TEST(Harness, TempInstallDirHasTheFourDirectoriesAndGoes) {
    std::string path;
    {
        TempInstallDir dir;
        path = dir.path();
        for (const char *sub : {"symbols", "plugins", "options", "help"})
            EXPECT_EQ(access(dir.Sub(sub).c_str(), W_OK), 0) << sub;
        dir.WriteFile("options/x", "bytes");
        EXPECT_EQ(ReadFile(dir.Sub("options/x")), "bytes");
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(Harness, OptionsFileFollowsTheLayout) {
    TempInstallDir dir;
    std::string bytes = ReadFile(dir.Sub("options/default.user"));
    ASSERT_EQ(bytes.size(), 305u);
    EXPECT_EQ(bytes.substr(0, 13), "QuorvatOption");
    EXPECT_EQ(bytes.substr(13, 4), std::string("\3\0\0\0", 4));   // button
    EXPECT_EQ(bytes.substr(25, 4), std::string(4, '\0'));        // splash off
    EXPECT_EQ(bytes.substr(49, 12), std::string("netscape %s\0", 12));
    EXPECT_EQ(bytes.substr(177, 8), std::string("play %s\0", 8));
    dir.WriteOptions({.button = 2, .splash = 1, .urlcmd = std::string(200, 'u')});
    bytes = ReadFile(dir.Sub("options/default.user"));
    ASSERT_EQ(bytes.size(), 305u);
    EXPECT_EQ(bytes.substr(13, 4), std::string("\2\0\0\0", 4));
    EXPECT_EQ(bytes.substr(25, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(bytes.substr(49, 128), std::string(127, 'u') + '\0');
}
