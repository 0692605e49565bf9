// Drawing with a lock key on, through the real binary: lock keys toggled with XTest on their own
// keys. With the lock-keys preference the stroke runs its action; without it, or with a real
// modifier held, the press reaches the application as the Part says.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

// A lock key switched on for the guard's life, and off again however the test ends.
struct LockOn {
    KeySym key;
    explicit LockOn(KeySym k) : key(k) { EXPECT_TRUE(TypeKeysym(key)); }
    ~LockOn() { TypeKeysym(key); }
};

unsigned PointerState(Display *d) {
    Window r, c;
    int x, y, wx, wy;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &r, &c, &x, &y, &wx, &wy, &mask);
    return mask;
}

TEST(LockKeysE2E, ALockKeyStopsStrokesOnlyWithoutThePreference) {
    struct Row {
        KeySym lock;
        KeySym held;  // a modifier held during the press, or 0
        bool flag;
        bool runs;    // the stroke runs its action; else the press reaches the probe
    } rows[] = {
        {XK_Num_Lock, 0, true, true},
        {XK_Num_Lock, 0, false, false},
        {XK_Caps_Lock, 0, true, true},
        {XK_Caps_Lock, 0, false, false},
        {XK_Num_Lock, XK_Shift_L, true, false},
        {XK_Caps_Lock, XK_Control_L, true, false},
    };
    Display *d = OpenTestDisplay();
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(XKeysymToString(r.lock)) + (r.held ? " + held modifier" : "") +
                     (r.flag ? ", preference on" : ", preference off"));
        TempInstallDir dir;
        QuorvatPath = dir.path();
        WriteBehaviourOptions(r.flag ? BehaveLockKeys : 0);
        WriteTestPlugin("Probe.probe", {DiagonalAction(CmdRun, "touch " + dir.Sub("ran"))});

        QuorvatProcess q;
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        Probe probe("probe", "Probe", "probe", 300, 200, 400, 400, Button3MotionMask);
        ASSERT_TRUE(probe.Map());
        LockOn lock(r.lock);
        ASSERT_NE(PointerState(d) & (r.lock == XK_Caps_Lock ? LockMask : Mod2Mask), 0u) << "the lock is on";
        if (r.held) {
            ASSERT_TRUE(KeyDown(r.held));
        }
        if (r.runs) {
            DrawStroke(d, 320, 220, 10, 10, 20);
            EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("ran")); })) << "the stroke ran nothing";
        } else {
            ASSERT_TRUE(DragPath(3, {{320, 220}, {420, 320}, {520, 420}}));
            EXPECT_TRUE(probe.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress; }))
                << "the press did not reach the application";
            for (const ProbeEvent &e : probe.events())
                EXPECT_TRUE(e.type != ButtonPress || !e.send_event) << "the press itself, not a copy";
            EXPECT_FALSE(StrokeOverlayShown(d));
            EXPECT_FALSE(FileExists(dir.Sub("ran")));
        }
        if (r.held) {
            ASSERT_TRUE(KeyUp(r.held));
        }
    }
    XCloseDisplay(d);
}

}  // namespace
