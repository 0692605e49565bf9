// Under a stock twm (no configuration of ours, no .twmrc) the main window and the editors come up
// where they ask to be: twm makes the user place by hand, with the pointer held, every window
// that gives no position of its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include <signal.h>
#include <unistd.h>

#include "support/input.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/xserver.h"

namespace {

bool RedirectTaken(Display *d) {
    XWindowAttributes wa;
    return XGetWindowAttributes(d, DefaultRootWindow(d), &wa) && (wa.all_event_masks & SubstructureRedirectMask);
}

TEST(StockTwmE2E, TheMainWindowIsPlacedWithoutAsking) {
    // twm holds the server while it waits for a hand to place a window, which would stop this
    // test's own requests too: a deadline of its own ends it then.
    signal(SIGALRM, [](int) {
        static const char said[] = "twm waits for the main window to be placed by hand\n";
        (void)!write(2, said, sizeof said - 1);
        _exit(1);
    });
    alarm(30);
    Display *d = OpenTestDisplay();
    TempInstallDir dir;
    testsupport::SpawnOptions o;
    o.argv = {"twm", "-display", TestDisplayName()};
    o.env = {"HOME=" + dir.path(), "PATH=/usr/bin:/bin"};
    pid_t twm = testsupport::Spawn(o);
    ASSERT_GT(twm, 0);
    ASSERT_TRUE(WaitFor([&] { return RedirectTaken(d); }, 10000)) << "twm runs";
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    EXPECT_NE(q.WaitForMappedWindow("Quorvat", 5000), Window(None)) << "mapped with no click to place it";
    q.Kill();
    testsupport::EndChild(twm);
    XCloseDisplay(d);
    alarm(0);
}

}  // namespace
