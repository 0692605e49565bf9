// The real binary makes the action editor once at start-up and keeps it hidden until the main
// window opens it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "tests/support/runner.h"
#include "tests/support/xserver.h"

namespace {

// The top-level windows whose WM_CLASS is (name, class), mapped or not.
std::vector<Window> TopLevels(Display *d, const char *name, const char *cls) {
    std::vector<Window> found;
    Window r, p, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &p, &kids, &n)) return found;
    for (unsigned k = 0; k < n; ++k) {
        XClassHint hint{};
        if (!XGetClassHint(d, kids[k], &hint)) continue;
        if (!std::strcmp(hint.res_name, name) && !std::strcmp(hint.res_class, cls)) found.push_back(kids[k]);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (kids) XFree(kids);
    return found;
}

TEST(ActionEditorStartup, OneHiddenEditorExistsOnceTheMainWindowIsUp) {
    TempInstallDir dir;
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_NE(q.WaitForMappedWindow("Quorvat.Application"), Window(None)) << q.Stderr();
    Display *d = OpenTestDisplay();
    std::vector<Window> editors = TopLevels(d, "ActionEditor", "Quorvat");
    ASSERT_EQ(editors.size(), 1u);
    XWindowAttributes wa;
    ASSERT_TRUE(XGetWindowAttributes(d, editors[0], &wa));
    EXPECT_EQ(wa.map_state, IsUnmapped);
    EXPECT_EQ(wa.width, 560);
    EXPECT_EQ(wa.height, 454);
    char *name = nullptr;
    ASSERT_TRUE(XFetchName(d, editors[0], &name));
    EXPECT_STREQ(name, "Quorvat: Action Editor");
    XFree(name);
    XCloseDisplay(d);
    q.Kill();
}

}  // namespace
