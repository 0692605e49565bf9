// The probe client: its own connection, one top-level window, a log of what arrives.
#include "probe.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include "xserver.h"

namespace {

constexpr long kProbeMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            StructureNotifyMask | ExposureMask | VisibilityChangeMask;

void SetHints(Display *d, Window w, const std::string &res_name, const std::string &res_class,
              const std::string &wm_name, int x, int y, unsigned width, unsigned height) {
    XClassHint ch;
    ch.res_name = const_cast<char *>(res_name.c_str());
    ch.res_class = const_cast<char *>(res_class.c_str());
    XSetClassHint(d, w, &ch);
    XStoreName(d, w, wm_name.c_str());
    XSizeHints sh{};
    sh.flags = USPosition | USSize | PPosition | PSize;
    sh.x = x;
    sh.y = y;
    sh.width = int(width);
    sh.height = int(height);
    XSetWMNormalHints(d, w, &sh);
}

}  // namespace

Probe::Probe(const std::string &res_name, const std::string &res_class, const std::string &wm_name,
             int x, int y, unsigned width, unsigned height, long extra_mask)
    : display_(OpenTestDisplay()) {
    int s = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, s), x, y, width, height, 0,
                                  BlackPixel(display_, s), WhitePixel(display_, s));
    SetHints(display_, window_, res_name, res_class, wm_name, x, y, width, height);
    XSelectInput(display_, window_, kProbeMask | extra_mask);
    XSync(display_, False);
}

Probe::~Probe() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

bool Probe::Map(int timeout_ms) {
    XMapRaised(display_, window_);
    bool mapped = WaitForEvent([](const ProbeEvent &e) { return e.type == MapNotify; }, timeout_ms) &&
                  WaitForEvent([](const ProbeEvent &e) { return e.type == VisibilityNotify; },
                               timeout_ms);
    EXPECT_TRUE(mapped) << "the probe window was not mapped";
    return mapped;
}

void Probe::Pump() {
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        Record(e);
    }
}

bool Probe::WaitForEvent(std::function<bool(const ProbeEvent &)> pred, int timeout_ms) {
    return WaitFor(
        [&] {
            Pump();
            for (const ProbeEvent &e : events_)
                if (pred(e)) return true;
            return false;
        },
        timeout_ms);
}

int Probe::Count(int type) const {
    int n = 0;
    for (const ProbeEvent &e : events_) n += e.type == type;
    return n;
}

InputPoint Probe::RootOrigin() const {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

void Probe::Record(const XEvent &e) {
    ProbeEvent p{};
    p.type = e.type;
    p.window = e.xany.window;
    p.send_event = e.xany.send_event;
    switch (e.type) {
        case KeyPress:
        case KeyRelease:
            p.keycode = e.xkey.keycode;
            p.time = e.xkey.time;
            p.state = e.xkey.state;
            p.x = e.xkey.x, p.y = e.xkey.y, p.x_root = e.xkey.x_root, p.y_root = e.xkey.y_root;
            break;
        case ButtonPress:
        case ButtonRelease:
            p.button = e.xbutton.button;
            p.time = e.xbutton.time;
            p.state = e.xbutton.state;
            p.x = e.xbutton.x, p.y = e.xbutton.y;
            p.x_root = e.xbutton.x_root, p.y_root = e.xbutton.y_root;
            break;
        case MotionNotify:
            p.state = e.xmotion.state;
            p.x = e.xmotion.x, p.y = e.xmotion.y;
            p.x_root = e.xmotion.x_root, p.y_root = e.xmotion.y_root;
            break;
        case EnterNotify:
        case LeaveNotify:
            p.state = e.xcrossing.state;
            p.x = e.xcrossing.x, p.y = e.xcrossing.y;
            p.x_root = e.xcrossing.x_root, p.y_root = e.xcrossing.y_root;
            break;
        case ClientMessage:
            p.message = e.xclient.message_type;
            p.data0 = e.xclient.data.l[0];
            break;
        default:
            break;
    }
    events_.push_back(p);
}
