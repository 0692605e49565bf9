// The real binary makes its shared dialogs at start-up: hidden override-redirect windows on the
// root of the size that a 300 by 50 body gives, one of them holding the plugin-name text field,
// and the About dialog as wide and taller, so its button stands clear of its lines.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

#include "tests/support/runner.h"
#include "tests/support/xserver.h"

namespace {

constexpr int kLogoHeight = 57;

struct Found {
    std::vector<Window> dialogs;
    int withNameField = 0;
    int taller = 0;  // 332 wide and higher than the 300 by 50 body gives: About
};

// Hidden override-redirect children of the root, 332 wide and logo + text height + 98 high.
Found FindHiddenDialogs(Display *d, int textHeight) {
    Found f;
    Window rootRet, parent, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &rootRet, &parent, &kids, &n);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(d, kids[i], &wa)) continue;
        if (!wa.override_redirect || wa.map_state != IsUnmapped) continue;
        if (wa.width == 332 && wa.height > kLogoHeight + textHeight + 98) ++f.taller;
        if (wa.width != 332 || wa.height != kLogoHeight + textHeight + 98) continue;
        f.dialogs.push_back(kids[i]);
        Window r2, p2, *inner = nullptr;
        unsigned m = 0;
        XQueryTree(d, kids[i], &r2, &p2, &inner, &m);
        for (unsigned j = 0; j < m; ++j) {
            XWindowAttributes ca;
            if (XGetWindowAttributes(d, inner[j], &ca) && ca.x == 50 &&
                ca.y == kLogoHeight + textHeight + 24 && ca.width == 200 && ca.height == 24 &&
                ca.map_state != IsUnmapped)
                ++f.withNameField;
        }
        if (inner) XFree(inner);
    }
    if (kids) XFree(kids);
    return f;
}

TEST(StartupDialogs, AboutConfirmAndEditNameAreMadeHidden) {
    Display *d = OpenTestDisplay();
    XFontStruct *fixed = XLoadQueryFont(d, "fixed");
    ASSERT_NE(fixed, nullptr);
    const int textHeight = fixed->max_bounds.ascent + fixed->max_bounds.descent;
    TempInstallDir dir;
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    Found f;
    EXPECT_TRUE(WaitFor([&] {
        XSync(d, False);
        f = FindHiddenDialogs(d, textHeight);
        return f.dialogs.size() >= 2 && f.withNameField >= 1 && f.taller >= 1;
    })) << f.dialogs.size() << " dialogs, " << f.withNameField << " with the name field, "
        << f.taller << " taller";
    EXPECT_EQ(f.withNameField, 1);
    EXPECT_EQ(f.taller, 1);
    q.Kill();
    XFreeFont(d, fixed);
    XCloseDisplay(d);
}

}  // namespace
