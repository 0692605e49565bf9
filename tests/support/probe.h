// A probe client: "the application" of a test. A top-level window on a connection of its own,
// with a chosen WM_CLASS and WM_NAME, that records every event it receives.
//
//   Probe p("xterm", "XTerm", "probe", 100, 100, 200, 150);   // res_name, res_class, WM_NAME,
//                                                            // position, size; white background
//   p.Map();                       maps it and waits for MapNotify and VisibilityNotify
//   p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonPress; });
//                                  true once a recorded event (since the last Clear) matches;
//                                  pumps the connection until then, up to timeout_ms
//   p.Pump();                      reads what has arrived, without waiting
//   p.events(), p.Clear(), p.Count(type)
//   p.RootOrigin()                 where its (0,0) is on the root, wherever a window manager put it
// Selected: key press/release, button press/release, structure, exposure, visibility, and the
// extra_mask given. The destructor destroys the window and closes the connection.
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

#include "input.h"

struct ProbeEvent {
    int type;
    Window window;
    unsigned keycode;  // key events
    unsigned button;   // button events
    unsigned state;    // key and button events: modifier and button mask
    bool send_event;
    int x, y, x_root, y_root;  // key, button, motion and crossing events
    unsigned long time;        // key and button events
    unsigned long message;     // client messages: the message type and the first item
    long data0;
};

class Probe {
public:
    Probe(const std::string &res_name, const std::string &res_class, const std::string &wm_name,
          int x, int y, unsigned width, unsigned height, long extra_mask = 0);
    ~Probe();
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    Display *display() const { return display_; }
    Window window() const { return window_; }
    bool Map(int timeout_ms = 15000);
    void Pump();
    bool WaitForEvent(std::function<bool(const ProbeEvent &)> pred, int timeout_ms = 15000);
    const std::vector<ProbeEvent> &events() const { return events_; }
    int Count(int type) const;
    void Clear() { events_.clear(); }
    InputPoint RootOrigin() const;

private:
    void Record(const XEvent &event);
    Display *display_;
    Window window_;
    std::vector<ProbeEvent> events_;
};
