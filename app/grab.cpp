// The draw button's passive grab: taking it (checked for another client's grab), moving it to
// another button without a moment with no grab, and letting it go.
#include "app/grab.h"

#include <X11/Xlib.h>

#include "runtime/base_display.h"
#include "runtime/base_winobj.h"

int grabbedButton = 0;

namespace {

bool grabRefused = false;

int CatchGrabError(Display *, XErrorEvent *e) {
    if (e->error_code == BadAccess) grabRefused = true;
    return 0;
}

void UngrabButton(int button) { XUngrabButton(dpy, unsigned(button), 0, root); }

}  // namespace

// Another client's grab shows as BadAccess, which arrives asynchronously, so the request is
// synchronised under a handler of our own.
bool GrabDrawButton(int button) {
    // 0 would grab every button, and the server has no others beyond 5.
    if (button < Button1 || button > Button5) return false;
    if (button == grabbedButton) return true;
    grabRefused = false;
    XErrorHandler previous = XSetErrorHandler(CatchGrabError);
    XGrabButton(dpy, unsigned(button), 0, root, False,
                unsigned(ButtonToMotionMask(button) | ButtonReleaseMask), GrabModeSync, GrabModeAsync,
                None, None);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    if (grabRefused) return false;
    if (grabbedButton) UngrabButton(grabbedButton);
    grabbedButton = button;
    return true;
}

void ReleaseDrawButton() {
    if (grabbedButton) UngrabButton(grabbedButton);
    grabbedButton = 0;
    XFlush(dpy);
}

int MoveDrawButton(int button) {
    GrabDrawButton(button);
    return grabbedButton;
}
