// The application inside a window manager's frames, on a real server: the client window with
// WM_STATE under frames that carry a class of their own, wrappers and decorations; a full-screen
// input-only guard window as the desktop; a class-less window as an application without a
// plugin; and the bounded cost of a class-less window with thousands of children.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "app/x_errors.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "runtime/target.h"
#include "support/xserver.h"

namespace {

class Target : public ::testing::Test {
protected:
    void SetUp() override {
        InitQuorvatDisplayForTest();
        XSetErrorHandler(QuorvatXErrorHandler);
        other = OpenTestDisplay();
    }
    void TearDown() override {
        for (Window w : made) XDestroyWindow(other, w);
        XSync(other, False);
        XCloseDisplay(other);
    }

    Window Make(Window parent, int x, int y, unsigned w, unsigned h, const char *cls = nullptr, size_t len = 0,
                bool wmState = false) {
        Window win = XCreateSimpleWindow(other, parent ? parent : DefaultRootWindow(other), x, y, w, h, 0, 0, 0);
        if (!parent) made.push_back(win);
        if (cls)
            XChangeProperty(other, win, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(cls), int(len));
        if (wmState) {
            Atom state = XInternAtom(other, "WM_STATE", False);
            long data[2] = {NormalState, None};
            XChangeProperty(other, win, state, state, 32, PropModeReplace, reinterpret_cast<unsigned char *>(data), 2);
        }
        XMapWindow(other, win);
        return win;
    }

    Display *other = nullptr;
    std::vector<Window> made;
};

// How window managers wrap a client: the frame the pointer is over is what the lookup is given.
TEST_F(Target, TheClientWithWmStateIsFoundUnderFramesAndWrappers) {
    struct Row {
        const char *name;
        bool frameClass;   // the frame has a class of its own (i3's "i3-frame")
        int wrappers;      // windows between the frame and the client (kwin: one)
        int decorations;   // windows beside the client in the frame (twm: a title; openbox: 55)
    };
    const Row rows[] = {
        {"i3: a frame with its own class", true, 0, 0},
        {"i3 with its decoration window", true, 0, 1},
        {"mutter: one frame without a class", false, 0, 0},
        {"kwin: a frame and a wrapper", false, 1, 0},
        {"openbox: 55 decorations beneath the client", false, 0, 55},
        {"two wrappers", false, 2, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Window frame = r.frameClass ? Make(0, 50, 50, 300, 200, "i3-frame\0i3-frame\0", 18) : Make(0, 50, 50, 300, 200);
        for (int i = 0; i < r.decorations; ++i) Make(frame, 0, 0, 300, 20, i ? nullptr : "title\0Title\0", 12);
        Window parent = frame;
        for (int i = 0; i < r.wrappers; ++i) parent = Make(parent, 0, 20, 300, 180);
        Window client = Make(parent, 0, r.wrappers ? 0 : 20, 300, 180, "xterm\0XTerm\0", 12, true);
        Make(client, 0, 0, 300, 180);  // the application's own child, the focus's usual home
        XSync(other, False);
        ClassText cname = "";
        EXPECT_EQ(GetXApp(frame, cname), client);
        EXPECT_STREQ(cname, "XTerm.xterm");
    }
}

TEST_F(Target, AFullScreenInputOnlyWindowIsTheDesktop) {
    XSetWindowAttributes a{};
    Window guard = XCreateWindow(other, DefaultRootWindow(other), 0, 0, unsigned(DisplayWidth(other, 0)),
                                 unsigned(DisplayHeight(other, 0)), 0, 0, InputOnly, CopyFromParent, 0, &a);
    made.push_back(guard);
    XMapWindow(other, guard);
    Window small = XCreateWindow(other, DefaultRootWindow(other), 10, 10, 100, 100, 0, 0, InputOnly, CopyFromParent,
                                 0, &a);
    made.push_back(small);
    XMapWindow(other, small);
    XSync(other, False);
    ClassText cname = "";
    EXPECT_EQ(GetXApp(guard, cname), root);
    EXPECT_STREQ(cname, "Desktop");
    QuorvatTarget t{};
    FindTargetApplication(small, 20, 20, &t);
    EXPECT_EQ(t.top, small) << "a small input-only window is an application without a class";
    EXPECT_STREQ(t.cname, "");
}

TEST_F(Target, AWindowWithoutAClassAnywhereIsAnApplicationWithoutAPlugin) {
    Window frame = Make(0, 50, 50, 300, 200);
    Window client = Make(frame, 0, 20, 300, 180, nullptr, 0, true);
    Window bare = Make(0, 400, 50, 100, 100);
    Make(bare, 0, 0, 50, 50);
    XSync(other, False);
    for (auto [pressed, app] : {std::pair{frame, client}, std::pair{bare, bare}}) {
        ClassText cname = "x";
        EXPECT_EQ(GetXApp(pressed, cname), Window(0)) << "GetXApp itself finds no class text";
        QuorvatTarget t{};
        FindTargetApplication(pressed, 60, 80, &t);
        EXPECT_EQ(t.top, app);
        EXPECT_STREQ(t.cname, "");
        EXPECT_EQ(t.click, Window(None));
    }
}

// 5,000 class-less children once cost three questions each; the lookup now stops at its budget.
TEST_F(Target, AClassLessWindowOfThousandsOfChildrenCostsABoundedNumberOfRequests) {
    Window top = Make(0, 0, 0, 500, 500);
    for (int i = 0; i < 5000; ++i) XCreateSimpleWindow(other, top, (i % 100) * 5, (i / 100) * 5, 4, 4, 0, 0, 0);
    XMapSubwindows(other, top);
    XSync(other, False);
    QuorvatTarget t{};
    FindTargetApplication(top, 10, 10, &t);  // the first lookup also asks for an atom's number
    unsigned long before = NextRequest(dpy);
    FindTargetApplication(top, 10, 10, &t);
    unsigned long asked = NextRequest(dpy) - before;
    EXPECT_LE(asked, static_cast<unsigned long>(kAppRoundTrips));
    EXPECT_EQ(t.top, top);
    EXPECT_STREQ(t.cname, "");
}

}  // namespace
