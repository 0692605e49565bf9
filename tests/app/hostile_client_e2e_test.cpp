// Another client's window properties and client messages are input we do not trust: a seeded
// random run sets the class, name, state and process properties of the window under a stroke to
// any type, format and bytes, and sends the main window client messages of any kind, and the
// program goes on: it runs, and a stroke over the bare desktop still runs its action.
// QUORVAT_HOSTILE_ROUNDS sets the number of rounds (40 by default).
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "runtime/control_message.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

struct Hostile {
    Display *d;
    std::mt19937 rng{20261219};
    uint32_t U(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }

    // Any bytes, often long, sometimes without a terminator, sometimes of a wrong format.
    void SetRandomProperty(Window w, Atom prop) {
        static const Atom types[] = {XA_STRING, XA_CARDINAL, XA_ATOM, XA_WINDOW, XA_INTEGER};
        if (U(6) == 0) {
            XDeleteProperty(d, w, prop);
            return;
        }
        int format = std::vector<int>{8, 16, 32}[U(3)];
        size_t n = U(4) == 0 ? U(8000) : U(64);
        // Xlib takes 32-bit items as longs.
        std::vector<unsigned char> bytes(n * (format == 32 ? sizeof(long) : size_t(format / 8)));
        for (unsigned char &b : bytes) b = U(3) ? static_cast<unsigned char>(U(256)) : 0;
        Atom type = U(4) ? types[U(5)] : XInternAtom(d, ("QV_FUZZ_" + std::to_string(U(8))).c_str(), False);
        XChangeProperty(d, w, prop, type, format, PropModeReplace, bytes.data(), int(n));
    }

    void SendRandomMessage(Window to, Atom control, Atom protocols) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        Atom kinds[] = {control, protocols, XInternAtom(d, "QV_FUZZ_MESSAGE", False)};
        e.xclient.message_type = kinds[U(3)];
        e.xclient.format = std::vector<int>{8, 16, 32}[U(3)];
        for (long &l : e.xclient.data.l) l = long(int32_t(U(0xffffffffu)));
        // Quit is one of the program's own commands, and the window manager's close is honoured.
        if (e.xclient.message_type == control && e.xclient.format == 32 && e.xclient.data.l[0] == ControlQuit)
            e.xclient.data.l[0] = ControlShow;
        if (e.xclient.message_type == protocols && Atom(e.xclient.data.l[0]) == XInternAtom(d, "WM_DELETE_WINDOW", False))
            e.xclient.data.l[0] = 0;
        XSendEvent(d, to, False, NoEventMask, &e);
    }
};

TEST(HostileClientE2E, RandomPropertiesAndClientMessagesLeaveTheProgramWorking) {
    TempInstallDir dir;
    QuorvatPath = dir.path();
    Display *d = OpenTestDisplay();
    // A refused request of ours (an atom out of range, say) is part of the noise, not a failure.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    ASSERT_NO_FATAL_FAILURE(WriteBehaviourOptions(0));
    WriteTestPlugin("Desktop", {DiagonalAction(CmdRun, "touch " + dir.Sub("desktop"))});
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    Window main = q.WaitForMappedWindow("Quorvat");
    ASSERT_NE(main, Window(None));
    Probe p("hostile", "Hostile", "hostile", 300, 300, 300, 200);
    ASSERT_TRUE(p.Map());
    XRaiseWindow(d, p.window());
    Hostile h{d};
    const Atom props[] = {XA_WM_CLASS, XA_WM_NAME, XInternAtom(d, "WM_STATE", False),
                          XInternAtom(d, "_NET_WM_PID", False), XInternAtom(d, "_NET_WM_NAME", False),
                          XInternAtom(d, "WM_CLIENT_MACHINE", False)};
    Atom control = XInternAtom(d, kControlAtomName, False), protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const char *env = getenv("QUORVAT_HOSTILE_ROUNDS");
    int rounds = env ? atoi(env) : 40;
    for (int r = 0; r < rounds; ++r) {
        for (Atom prop : props) h.SetRandomProperty(p.window(), prop);
        for (int m = 0; m < 4; ++m) h.SendRandomMessage(main, control, protocols);
        XSync(d, False);
        DrawStroke(d, 350, 320, 10, 10, 12);
    }
    EXPECT_TRUE(q.Running()) << q.Stderr().substr(0, 2000);
    // The messages may have paused the program or shown its window where the stroke goes.
    ASSERT_TRUE(SendControlMessage(d, main, ControlResume));
    XUnmapWindow(d, p.window());
    XUnmapWindow(d, main);
    XSync(d, False);
    ASSERT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }));
    DrawStroke(d, 100, 100, 10, 10, 20);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("desktop")); })) << "a stroke after the run did nothing";
    q.Kill();
    XCloseDisplay(d);
}

}  // namespace
