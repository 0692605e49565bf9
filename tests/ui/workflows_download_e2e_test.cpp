// The download offer through the real binary: the first stroke over an application without a
// plugin pops up "Plugin Update", and its Yes starts the browser (a recording script) with the
// vendor's download address for that class as one argument; a second stroke asks nothing.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "exec/recorder.h"
#include "exec/web.h"
#include "store/options_file.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/xserver.h"

namespace {

struct Geometry {
    Window window = None;
    int x = 0, y = 0, width = 0, height = 0;
};

// The offer is the one viewable override-redirect window of dialog size (the stroke overlay
// covers the screen).
Geometry ShownDialog(Display *d) {
    Geometry g;
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return g;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(d, kids[i], &wa) || wa.map_state != IsViewable) continue;
        if (!wa.override_redirect || wa.width >= 500 || wa.height < 80) continue;
        g = {kids[i], wa.x, wa.y, wa.width, wa.height};
    }
    if (kids) XFree(kids);
    return g;
}

class DownloadOfferE2E : public ::testing::Test {
protected:
    void SetUp() override { d = OpenTestDisplay(); }
    void TearDown() override { XCloseDisplay(d); }
    void Stroke(int x, int y) { DrawStroke(d, x, y, 10, 10, 20); }
    Display *d = nullptr;
};

TEST_F(DownloadOfferE2E, YesOpensTheDownloadAddressOfTheClassOnce) {
    Recorder rec;
    TempInstallDir dir;
    TestOptions options;
    options.urlcmd = rec.Command("%s");
    dir.WriteOptions(options);
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    Probe p("fresh", "FreshApp", "fresh", 500, 250, 450, 450);
    ASSERT_TRUE(p.Map());

    Stroke(520, 270);
    Geometry g;
    ASSERT_TRUE(WaitFor([&] { return (g = ShownDialog(d)).window != None; })) << "no offer shown";
    ASSERT_TRUE(MovePointer(g.x + g.width - 144 + 32, g.y + g.height - 32 + 12));
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(WaitFor([&] { return ShownDialog(d).window == None; })) << "Yes closes the offer";
    ASSERT_TRUE(WaitFor([&] { return rec.Invocations().size() == 1; }));
    EXPECT_EQ(rec.Invocations()[0],
              std::vector<std::string>{std::string(QuorvatDownloadURLprefix) + "FreshApp.fresh"});

    Stroke(520, 270);
    EXPECT_FALSE(WaitFor([&] { return ShownDialog(d).window != None; }, 500)) << "asked once per run";
    EXPECT_EQ(rec.Invocations().size(), 1u);
}

}  // namespace
