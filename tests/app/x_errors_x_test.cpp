// The program's X error handler on a real server: the errors of windows that vanish and of grabs
// another client holds pass in silence; any other is printed once, with its request code.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>

#include "app/x_errors.h"
#include "support/xserver.h"

namespace {

class XErrorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        d = OpenTestDisplay();
        other = OpenTestDisplay();
        XSetErrorHandler(QuorvatXErrorHandler);
    }
    static Window GoneWindow() {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(d, w);
        return w;
    }
    // What the handler printed while `provoke` ran twice.
    static std::string Printed(const std::function<void()> &provoke) {
        testing::internal::CaptureStderr();
        for (int k = 0; k < 2; ++k) {
            provoke();
            XSync(d, False);
        }
        return testing::internal::GetCapturedStderr();
    }
    static inline Display *d = nullptr, *other = nullptr;
};

TEST_F(XErrorsTest, TheErrorsOfNormalUsePassInSilence) {
    // Another client holds the right button and F12 on the root, as a desktop's own bindings do.
    Window root = DefaultRootWindow(other);
    XGrabButton(other, Button3, AnyModifier, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None);
    KeyCode f12 = XKeysymToKeycode(other, 0xffc9);
    XGrabKey(other, f12, AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    Window unmapped = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    struct Row {
        const char *what;
        std::function<void()> provoke;
    };
    const Row rows[] = {
        {"the tree of a vanished window (BadWindow)",
         [] {
             Window r, p, *kids = nullptr;
             unsigned n = 0;
             if (XQueryTree(d, GoneWindow(), &r, &p, &kids, &n) && kids) XFree(kids);
         }},
        {"the attributes of a vanished window (BadWindow)",
         [] {
             XWindowAttributes wa;
             XGetWindowAttributes(d, GoneWindow(), &wa);
         }},
        // XGetWindowAttributes asks for the geometry too, which fails so when the window goes
        // between its two requests.
        {"the geometry of a vanished window (BadDrawable)",
         [] {
             Window r;
             int x, y;
             unsigned w, h, b, depth;
             XGetGeometry(d, GoneWindow(), &r, &x, &y, &w, &h, &b, &depth);
         }},
        {"an event sent to a vanished window (BadWindow)",
         [] {
             XEvent e{};
             e.type = KeyPress;
             XSendEvent(d, GoneWindow(), True, KeyPressMask, &e);
         }},
        {"the focus to a window no longer viewable (BadMatch)",
         [unmapped] { XSetInputFocus(d, unmapped, RevertToPointerRoot, CurrentTime); }},
        {"a button grab refused (BadAccess)",
         [] {
             XGrabButton(d, Button3, AnyModifier, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync,
                         GrabModeAsync, None, None);
         }},
        {"a key grab refused (BadAccess)",
         [f12] { XGrabKey(d, f12, AnyModifier, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync); }},
    };
    for (const Row &r : rows) EXPECT_EQ(Printed(r.provoke), "") << r.what;
    XUngrabButton(other, Button3, AnyModifier, root);
    XUngrabKey(other, f12, AnyModifier, root);
    XSync(other, False);
}

TEST_F(XErrorsTest, AnyOtherIsPrintedOnceWithItsRequestCode) {
    struct Row {
        const char *what;
        std::function<void()> provoke;
        const char *printed;  // the start of the one line
    };
    const Row rows[] = {
        {"a pixmap that does not exist", [] { XFreePixmap(d, 0x3fffff0); },
         "X error: BadPixmap (invalid Pixmap parameter), request code 54"},
        {"a depth the screen lacks", [] { XFreePixmap(d, XCreatePixmap(d, DefaultRootWindow(d), 4, 4, 3)); },
         "X error: BadValue (integer parameter out of range for operation), request code 53"},
        {"drawing on a drawable that does not exist (BadDrawable, but not of a lookup)",
         [] { XCopyArea(d, 0x3fffff1, DefaultRootWindow(d), DefaultGC(d, 0), 0, 0, 1, 1, 0, 0); },
         "X error: BadDrawable (invalid Pixmap or Window parameter), request code 62"},
    };
    for (const Row &r : rows) {
        std::string out = Printed(r.provoke);
        EXPECT_EQ(out.rfind(r.printed, 0), 0u) << r.what << ": " << out;
        EXPECT_EQ(out.find('\n'), out.size() - 1) << r.what << ": printed once, not for each time:\n" << out;
    }
}

}  // namespace
