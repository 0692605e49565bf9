// Control messages and the main window's desktop properties. QuorvatControlMessage is the
// handler; pausing remembers the grabbed button so that resume takes the same one again.
#include "app/control.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>

#include "app/grab.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "runtime/control_message.h"
#include "widgets/image.h"
#include "widgets/images/pictures.h"

namespace {

Atom controlAtom = None;
Window mainWindow = None;
int pausedButton = 0;  // the button to grab again on resume; 0 while not paused

void SetProcessProperties(Window window) {
    long pid = long(getpid());
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char *names[] = {host};
        XTextProperty text;
        if (XStringListToTextProperty(names, 1, &text)) {
            XSetWMClientMachine(dpy, window, &text);
            XFree(text.value);
        }
    }
}

void SetIconProperty(Window window) {
    std::vector<unsigned long> icon = XpmToSquareArgb(quorvatlogo);
    if (icon.empty()) return;
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(icon.data()), int(icon.size()));
}

void Pause() {
    if (pausedButton || !grabbedButton) return;
    pausedButton = grabbedButton;
    ReleaseDrawButton();
    XStoreName(dpy, mainWindow, kPausedTitle);
    XFlush(dpy);
}

void Resume() {
    if (!pausedButton) return;
    if (GrabDrawButton(pausedButton)) {
        pausedButton = 0;
        XStoreName(dpy, mainWindow, kTitle);
    }
    XFlush(dpy);
}

}  // namespace

void InstallMainWindowControl(Window window) {
    mainWindow = window;
    controlAtom = XInternAtom(dpy, kControlAtomName, False);
    SetProcessProperties(window);
    SetIconProperty(window);
    if (WindowObj *obj = HasWindowObj(window)) SetHandler(obj, ClientMessage, QuorvatControlMessage);
}

int QuorvatPaused() { return pausedButton != 0; }

int ChangeDrawButton(int button) {
    if (!pausedButton) return MoveDrawButton(button);
    if (button >= Button1 && button <= Button5) pausedButton = button;
    return pausedButton;
}

void QuorvatControlMessage(void *obj, XEvent *event) {
    const XClientMessageEvent &m = event->xclient;
    if (controlAtom == None || m.message_type != controlAtom || m.format != 32) return WMClientMessage(obj, event);
    switch (m.data.l[0]) {
    case ControlShow: XMapRaised(dpy, mainWindow); XFlush(dpy); break;
    case ControlPause: Pause(); break;
    case ControlResume: Resume(); break;
    case ControlQuit: exit(0);
    default: break;
    }
}
