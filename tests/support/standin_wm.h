// A stand-in EWMH window manager for the tests that check what the program asks of one: a thread
// with a connection of its own that holds the redirect, maps and configures what asks for it, and
// records the client messages sent to the root; it answers _NET_ACTIVE_WINDOW by setting the focus
// (grant) or not at all.
//
//   StandInWm wm(true);              // started; ended, with its root properties, at scope exit
//   wm.Requests("_NET_CLOSE_WINDOW") // the messages of that type so far: window and data.l[0..4]
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "xserver.h"

class StandInWm {
public:
    explicit StandInWm(bool grant) : grant_(grant), d_(OpenTestDisplay()) {
        Window r = DefaultRootWindow(d_);
        XSelectInput(d_, r, SubstructureRedirectMask | SubstructureNotifyMask);
        check_ = XCreateSimpleWindow(d_, r, -10, -10, 1, 1, 0, 0, 0);
        Atom wmCheck = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False);
        XChangeProperty(d_, r, wmCheck, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&check_), 1);
        XChangeProperty(d_, check_, wmCheck, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&check_), 1);
        active_ = XInternAtom(d_, "_NET_ACTIVE_WINDOW", False);
        std::vector<Atom> supported;
        for (const char *name : {"_NET_ACTIVE_WINDOW", "_NET_CLOSE_WINDOW", "_NET_WM_STATE", "_NET_RESTACK_WINDOW"})
            supported.push_back(XInternAtom(d_, name, False));
        XChangeProperty(d_, r, XInternAtom(d_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(supported.data()), int(supported.size()));
        for (const char *name : {"_NET_ACTIVE_WINDOW", "_NET_CLOSE_WINDOW", "_NET_WM_STATE", "_NET_RESTACK_WINDOW",
                                 "WM_CHANGE_STATE"})
            types_[name] = XInternAtom(d_, name, False);
        XSync(d_, False);
        thread_ = std::thread([this] { Run(); });
    }
    ~StandInWm() {
        stop_ = true;
        thread_.join();
        Window r = DefaultRootWindow(d_);
        XDeleteProperty(d_, r, XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False));
        XDeleteProperty(d_, r, XInternAtom(d_, "_NET_SUPPORTED", False));
        XCloseDisplay(d_);
    }
    StandInWm(const StandInWm &) = delete;
    StandInWm &operator=(const StandInWm &) = delete;

    struct Message {
        Atom type;
        Window window;
        long l[5];
    };
    std::vector<Message> Requests(const char *type) {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<Message> of;
        for (const Message &m : messages_)
            if (m.type == types_.at(type)) of.push_back(m);
        return of;
    }

private:
    void Run() {
        while (!stop_) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                Handle(e);
            }
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            poll(&p, 1, 5);
        }
    }
    void Handle(const XEvent &e) {
        if (e.type == MapRequest) XMapWindow(d_, e.xmaprequest.window);
        if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent &c = e.xconfigurerequest;
            XWindowChanges ch{c.x, c.y, c.width, c.height, c.border_width, c.above, c.detail};
            XConfigureWindow(d_, c.window, unsigned(c.value_mask), &ch);
        }
        if (e.type == ClientMessage) {
            {
                std::lock_guard<std::mutex> lock(m_);
                Message m{e.xclient.message_type, e.xclient.window, {}};
                for (int i = 0; i < 5; ++i) m.l[i] = e.xclient.data.l[i];
                messages_.push_back(m);
            }
            if (grant_ && e.xclient.message_type == active_)
                XSetInputFocus(d_, e.xclient.window, RevertToPointerRoot, Time(e.xclient.data.l[1]));
        }
        XFlush(d_);
    }

    bool grant_;
    Display *d_;
    Window check_;
    Atom active_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::map<std::string, Atom> types_;
    std::vector<Message> messages_;
    std::thread thread_;
};
