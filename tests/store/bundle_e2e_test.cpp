// The real quorvat binary on a copy of the bundled installation directory, as scripts/run starts
// it: it starts without complaint, writes nothing into the copy, and the bundled Default plugin's
// "up" gesture brings back the main window after it was closed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "support/input.h"
#include "support/runner.h"
#include "support/xserver.h"

namespace {

const std::string kBundle = QUORVAT_BUNDLE_DIR;

// Copies the bundle's files into the test's installation directory, whose options file (splash
// off) stays in place: the bundle ships none. Returns every copied file's bytes by relative path.
std::map<std::string, std::string> CopyBundle(const TempInstallDir &dir) {
    std::map<std::string, std::string> files;
    for (const char *sub : {"symbols", "plugins", "help"})
        for (const std::string &name : Listing(kBundle + "/" + sub))
            files[std::string(sub) + "/" + name] = ReadFile(kBundle + "/" + sub + "/" + name);
    files["TheQuorvatSound.wav"] = ReadFile(kBundle + "/TheQuorvatSound.wav");
    for (const auto &[path, bytes] : files) dir.WriteFile(path, bytes);
    return files;
}

bool Viewable(Display *d, Window w) {
    XWindowAttributes wa;
    return XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable;
}

// Our overlays are the only override-redirect windows of at least 500 by 500 on the screen.
bool OverlayUp(Display *d) {
    Window r, parent, *kids = nullptr;
    unsigned n = 0;
    bool up = false;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &kids, &n)) return false;
    for (unsigned i = 0; i < n && !up; ++i) {
        XWindowAttributes wa;
        up = XGetWindowAttributes(d, kids[i], &wa) && wa.map_state == IsViewable && wa.override_redirect &&
             wa.width >= 500 && wa.height >= 500;
    }
    if (kids) XFree(kids);
    return up;
}

// A straight stroke upwards with the right button. Motions merge while the pointer is frozen, so
// the rest of the path follows once the overlay shows that the stroke has begun.
void StrokeUp(Display *d, int x, int y) {
    ASSERT_TRUE(MovePointer(x, y));
    ASSERT_TRUE(PressButton(Button3));
    ASSERT_TRUE(MovePointer(x, y - 1));
    ASSERT_TRUE(WaitFor([&] { return OverlayUp(d); })) << "the stroke did not start";
    for (int k = 1; k <= 30; ++k) ASSERT_TRUE(MovePointer(x, y - 10 * k));
    ASSERT_TRUE(ReleaseButton(Button3));
    ASSERT_TRUE(WaitFor([&] { return !OverlayUp(d); }));
}

TEST(BundleE2E, StartsOnACopyOfTheBundleAndLeavesItUnchanged) {
    TempInstallDir dir;
    std::map<std::string, std::string> files = CopyBundle(dir);
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    ASSERT_NE(q.WaitForMappedWindow("Quorvat.Application"), Window(None));
    q.Kill();
    EXPECT_EQ(q.Stderr(), "");
    EXPECT_EQ(q.Stdout(), "");
    for (const auto &[path, bytes] : files) EXPECT_EQ(ReadFile(dir.Sub(path)), bytes) << path;
    std::vector<std::string> shipped = Listing(kBundle + "/plugins"), there = Listing(dir.Sub("plugins"));
    std::sort(shipped.begin(), shipped.end());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, shipped) << "nothing created";
}

TEST(BundleE2E, TheDefaultUpGestureShowsTheClosedMainWindow) {
    TempInstallDir dir;
    CopyBundle(dir);
    Display *d = OpenTestDisplay();
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    Window main = q.WaitForMappedWindow("Quorvat.Application");
    ASSERT_NE(main, Window(None));
    XUnmapWindow(d, main);
    ASSERT_TRUE(WaitFor([&] { return !Viewable(d, main); }));
    // The desktop has no plugin: its first stroke only offers a download, the next uses Default.
    StrokeUp(d, 800, 700);
    EXPECT_FALSE(Viewable(d, main));
    StrokeUp(d, 800, 700);
    EXPECT_TRUE(WaitFor([&] { return Viewable(d, main); })) << "Show Quorvat did not run";
    q.Kill();
    XCloseDisplay(d);
}

}  // namespace
