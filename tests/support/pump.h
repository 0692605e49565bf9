// The program's main loop on a thread of the test, for in-process X tests whose handlers run
// local loops of their own (gesture capture): the test drives XTest input while the thread
// dispatches the program's events. Call XInitThreads before any connection is opened.
//   ProgramPump pump;  pump.Start();  ...  pump.Stop();
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <thread>

#include "runtime/base_display.h"
#include "runtime/base_winobj.h"

class ProgramPump {
public:
    void Start() {
        stop_ = false;
        thread_ = std::thread([this] { Loop(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    ~ProgramPump() { Stop(); }

private:
    void Loop() {
        while (!stop_) {
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                DispatchEvent(&e);
            }
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 10);
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
