// The trail under a compositing manager (xcompmgr on the private Xvfb), through the real binary:
// while the button is held every pixel along the stroke differs visibly from the screen before
// the press, over the bare grey root and over a white window; after the release nothing is left.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/state.h"
#include "store/options_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/xserver.h"

namespace {

// The screen's pixels of row y from x0 to x1 (inclusive), as 0xRRGGBB.
std::vector<uint32_t> RootRow(Display *d, int x0, int x1, int y) {
    std::vector<uint32_t> row;
    XImage *im = XGetImage(d, DefaultRootWindow(d), x0, y, unsigned(x1 - x0 + 1), 1, AllPlanes, ZPixmap);
    if (!im) return row;
    for (int x = 0; x <= x1 - x0; ++x) row.push_back(uint32_t(XGetPixel(im, x, 0)) & 0xffffff);
    XDestroyImage(im);
    return row;
}

int Difference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

// The first pixel of `now` that is not visibly (64 in some channel) different from `before`.
int FirstUnchanged(const std::vector<uint32_t> &before, const std::vector<uint32_t> &now) {
    if (now.size() != before.size()) return 0;
    for (size_t i = 0; i < now.size(); ++i)
        if (Difference(before[i], now[i]) < 64) return int(i);
    return -1;
}

class CompositingE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        testsupport::SpawnOptions so;
        so.argv = {"xcompmgr"};
        compositor = testsupport::Spawn(so);
        ASSERT_GT(compositor, 0);
        Atom cm = XInternAtom(d, "_NET_WM_CM_S0", False);
        ASSERT_TRUE(WaitFor([&] { return XGetSelectionOwner(d, cm) != None; })) << "xcompmgr did not start";
        QuorvatPath = dir.path();
        WriteBehaviourOptions(BehaveNoDownloadOffer);  // no dialog over the stroke's end
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    void TearDown() override {
        q.Kill();
        if (compositor > 0) testsupport::EndChild(compositor);
        XCloseDisplay(d);
    }
    // A stroke along row y from x0 to x1, held while the row is checked; then released.
    void CheckStroke(int x0, int x1, int y, const char *where) {
        SCOPED_TRACE(where);
        // Leave the row's ends out: the round caps reach past them, the check is along the line.
        const int a = x0 + 4, b = x1 - 4;
        std::vector<uint32_t> before;
        ASSERT_TRUE(WaitFor([&] {
            std::vector<uint32_t> r = RootRow(d, a, b, y);
            bool settled = !r.empty() && r == before;
            before = r;
            return settled;
        })) << "the screen does not settle";
        ASSERT_TRUE(MovePointer(x0, y));
        ASSERT_TRUE(PressButton(3));
        for (int x = x0 + 5; x <= x1; x += 5) ASSERT_TRUE(MovePointer(x, y));
        int gap = 0;
        bool shown = WaitFor([&] { return (gap = FirstUnchanged(before, RootRow(d, a, b, y))) < 0; });
        if (!shown) DumpWindowPng(d, DefaultRootWindow(d), "held");
        if (const char *out = getenv("QUORVAT_TRAIL_SHOT"))
            WriteScreenAreaPng(d, 0, 0, 1024, 768, std::string(out) + "-" + std::to_string(y) + ".png");
        EXPECT_TRUE(shown) << "no visible trail at x " << a + gap << ": "
                           << std::hex << before[size_t(std::max(gap, 0))];
        ASSERT_TRUE(ReleaseButton(3));
        bool gone = WaitFor([&] { return RootRow(d, a, b, y) == before; });
        if (!gone) {
            DumpWindowPng(d, DefaultRootWindow(d), "released");
            std::vector<uint32_t> now = RootRow(d, a, b, y);
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i] != before[i]) {
                    ADD_FAILURE() << "at x " << a + int(i) << ": " << std::hex << before[i] << " became " << now[i];
                    break;
                }
        }
        EXPECT_TRUE(gone) << "the trail stayed after the release";
        EXPECT_TRUE(WaitFor([&] { return !StrokeOverlayShown(d); })) << "an overlay stayed mapped";
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    pid_t compositor = -1;
};

TEST_F(CompositingE2E, TheTrailShowsOverTheGreyRootAndOverAWindowAndGoes) {
    // xcompmgr paints the root some time after it takes the selection.
    uint32_t bare = 0;
    ASSERT_TRUE(WaitFor([&] {
        std::vector<uint32_t> r = RootRow(d, 700, 700, 600);
        return !r.empty() && (bare = r[0]) == 0x808080u;
    })) << "the bare root under xcompmgr is grey 128, not " << std::hex << bare;
    CheckStroke(600, 900, 600, "over the bare root");
    Probe p("white", "White", "white", 100, 100, 400, 300);
    ASSERT_TRUE(p.Map());
    CheckStroke(150, 450, 250, "over a white window");
}

}  // namespace
