// What the server gets first at the release, through the real binary on a bare server (the focus
// PointerRoot, so a key through XTest goes to the window under the pointer): the action's key
// before the overlay's unmap, the key at the application although the overlay may still be up,
// and a click made right after the release at the application too. A hot key and a typed text,
// each with synthetic delivery and with XTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

struct Case {
    int32_t flags;
    bool text;
};

class ReleaseOrderE2E : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        ASSERT_NO_FATAL_FAILURE(WriteBehaviourOptions(GetParam().flags));
        QuorvatAction *key = DiagonalAction(GetParam().text ? CmdText : CmdHotKey, "k");
        if (!GetParam().text) {
            key->cmds[0]->nkeys = 1;
            key->cmds[0]->keycode[0] = uint8_t(XKeysymToKeycode(d, XK_k));
        }
        WriteTestPlugin("Order.order", {key});
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        MapApplication();
    }
    void TearDown() override {
        q.Kill();
        XCloseDisplay(d);
    }

    // The application on the same connection that watches the root, so the order in which its
    // events arrive is the order in which the server made them.
    void MapApplication() {
        int s = DefaultScreen(d);
        app = XCreateSimpleWindow(d, RootWindow(d, s), 600, 0, 424, 768, 0, 0, WhitePixel(d, s));
        XClassHint ch{const_cast<char *>("order"), const_cast<char *>("Order")};
        XSetClassHint(d, app, &ch);
        XSelectInput(d, app, KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
        XSelectInput(d, RootWindow(d, s), SubstructureNotifyMask);
        XMapRaised(d, app);
        ASSERT_TRUE(WaitFor([&] {
            XEvent e;
            return XCheckTypedWindowEvent(d, app, MapNotify, &e) == True;
        }));
    }
    bool IsOverlay(Window w) {
        XWindowAttributes wa;
        return w != app && XGetWindowAttributes(d, w, &wa) && wa.width >= 500 && wa.height >= 500;
    }
    // The events since the last call, read in order: the key at the application, a press at it,
    // and an overlay's unmap, as positions in that order (-1: not seen).
    struct Seen {
        int key = -1, press = -1, release = -1, unmap = -1;
    };
    Seen ReadUntil(bool press) {
        Seen s;
        int n = 0;
        WaitFor([&] {
            XSync(d, False);
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == KeyPress && e.xkey.window == app && s.key < 0) s.key = n;
                if (e.type == ButtonPress && e.xbutton.window == app && s.press < 0) s.press = n;
                if (e.type == ButtonRelease && e.xbutton.window == app && s.release < 0) s.release = n;
                if (e.type == UnmapNotify && s.unmap < 0 && IsOverlay(e.xunmap.window)) s.unmap = n;
                ++n;
            }
            // The replayed click lasts some milliseconds: the program ends only after its release.
            return s.key >= 0 && s.unmap >= 0 && (!press || s.release >= 0);
        });
        return s;
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    Window app = None;
};

TEST_P(ReleaseOrderE2E, TheKeyReachesTheApplicationBeforeTheOverlayGoes) {
    DrawStroke(d, 700, 100, 10, 10, 20);
    Seen s = ReadUntil(false);
    ASSERT_GE(s.key, 0) << "the key did not reach the application";
    ASSERT_GE(s.unmap, 0) << "the overlay was not unmapped";
    EXPECT_LT(s.key, s.unmap) << "the overlay's unmap went before the key";
}

TEST_P(ReleaseOrderE2E, AClickRightAfterTheReleaseReachesTheApplication) {
    ASSERT_TRUE(MovePointer(700, 100));
    ASSERT_TRUE(PressButton(Button3));
    ASSERT_TRUE(MovePointer(701, 101));
    ASSERT_TRUE(WaitFor([&] { return StrokeOverlayShown(d); })) << "the stroke did not start";
    for (int k = 1; k <= 20; ++k) ASSERT_TRUE(MovePointer(700 + 10 * k, 100 + 10 * k));
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(Click(Button3));  // without waiting for the overlay to go
    Seen s = ReadUntil(true);
    EXPECT_GE(s.key, 0) << "the stroke's key did not arrive";
    EXPECT_GE(s.press, 0) << "the click after the stroke did not reach the application";
}

INSTANTIATE_TEST_SUITE_P(Delivery, ReleaseOrderE2E,
                         ::testing::Values(Case{0, false}, Case{BehaveXTest, false}, Case{0, true}, Case{BehaveXTest, true}),
                         [](const ::testing::TestParamInfo<Case> &i) {
                             return std::string(i.param.flags ? "XTest" : "Synthetic") + (i.param.text ? "Text" : "HotKey");
                         });

}  // namespace
