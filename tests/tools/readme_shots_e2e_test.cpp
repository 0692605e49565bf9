// What a new user sees, from the bundled installation through quorvat-session on a fresh HOME:
// the main window on the Default plugin, the main window following the pointer into a browser
// (its plugin's seven actions), the action editor on that plugin's first action, the
// preferences fitted to the machine and the symbol chooser with the starter symbols. With QUORVAT_SHOTS_DIR set the four pictures of the README
// and the chooser's picture are written there (scripts/screenshots), as on a desktop with xdg-open and paplay (stand-ins on
// the PATH); otherwise only the windows' appearance is checked.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/base_display.h"
#include "support/input.h"
#include "support/main_menu.h"
#include "support/pixels.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/xserver.h"

namespace {

struct Child {
    Window w;
    RootRect r;
};

std::vector<Child> Children(Display *d, Window parent) {
    Window root, p, *kids = nullptr;
    unsigned n = 0;
    std::vector<Child> out;
    if (XQueryTree(d, parent, &root, &p, &kids, &n))
        for (unsigned i = 0; i < n; ++i) out.push_back({kids[i], RootRectOf(d, kids[i])});
    if (kids) XFree(kids);
    return out;
}

void Shot(Display *d, Window w, const char *name) {
    const char *dir = getenv("QUORVAT_SHOTS_DIR");
    if (!dir) return;
    RootRect r = RootRectOf(d, w);
    std::string path = std::string(dir) + "/" + name;
    EXPECT_TRUE(WriteScreenAreaPng(d, r.x, r.y, r.w, r.h, path)) << path;
}

TEST(ReadmeShotsE2E, TheBundledInstallationAsANewUserMeetsIt) {
    Display *d = OpenTestDisplay();
    char tmpl[] = "/tmp/quorvat-shots-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string home = tmpl;
    testsupport::SpawnOptions o;
    o.argv = {std::string(QUORVAT_BUILD_DIR) + "/quorvat-session", "-d", TestDisplayName()};
    std::string path = getenv("PATH");
    if (getenv("QUORVAT_SHOTS_DIR")) {
        for (const char *p : {"xdg-open", "paplay"}) {
            std::string stub = home + "/" + p;
            FILE *f = fopen(stub.c_str(), "w");
            ASSERT_NE(f, nullptr);
            fputs("#!/bin/sh\nexit 0\n", f);
            fclose(f);
            chmod(stub.c_str(), 0755);
        }
        path = home + ":" + path;
    }
    o.env = {"HOME=" + home, "PATH=" + path, std::string("DISPLAY=") + TestDisplayName()};
    pid_t session = testsupport::Spawn(o);
    ASSERT_GT(session, 0);
    Window main = None;
    ASSERT_TRUE(WaitFor([&] { return (main = FindMappedWindow(d, "Quorvat.Application")) != None; }, 10000));
    ASSERT_TRUE(MovePointer(1000, 10));
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // drawn
    std::string defaultPicture = WindowPicture(d, main);
    ASSERT_FALSE(defaultPicture.empty());
    Shot(d, main, "main-window-default.png");

    // The main window follows the pointer into an application and shows its plugin.
    RootRect m = RootRectOf(d, main);
    Probe browser("Navigator", "firefox", "Firefox", m.x + m.w + 20, 100, 300, 300);
    ASSERT_TRUE(browser.Map());
    RootRect b = RootRectOf(d, browser.window());
    // The program selects crossings on a new window when it learns of it; until then an entry
    // goes unseen, so the pointer goes out and in again while waiting.
    ASSERT_TRUE(WaitFor([&] {
        return MovePointer(1000, 700) && MovePointer(b.x + 150, b.y + 150) && WindowPicture(d, main) != defaultPicture;
    }, 5000)) << "the Firefox plugin shows";
    ASSERT_TRUE(WaitForQuorvatCaughtUp(d));  // all of it
    Shot(d, main, "main-window.png");

    // Its children are the menu bar, the logo, the plugin's name button and the scrollbar; the
    // grid's first cell stands under the name button.
    std::vector<Child> kids = Children(d, main);
    ASSERT_GE(kids.size(), 3u);
    RootRect name = kids[2].r;
    ASSERT_TRUE(MovePointer(m.x + 8 + 32, name.y + name.h + 8 + 16));
    ASSERT_TRUE(MovePointer(m.x + 9 + 32, name.y + name.h + 8 + 16));
    ASSERT_TRUE(DoubleClick(1));
    Window editor = None;
    ASSERT_TRUE(WaitFor([&] { return (editor = FindMappedWindow(d, "Quorvat.ActionEditor")) != None; }))
        << "a double click opens the action editor";
    XRaiseWindow(d, editor);
    XSync(d, False);
    ASSERT_TRUE(WaitFor([&] { return !WindowPicture(d, editor).empty(); }));
    Shot(d, editor, "action-editor.png");
    XUnmapWindow(d, editor);

    Window prefs = OpenPreferencesThroughMenu(d, main);
    ASSERT_NE(prefs, Window(None));
    ASSERT_TRUE(MovePointer(b.x + 150, b.y + 150));
    ASSERT_TRUE(WaitFor([&] { return !WindowPicture(d, prefs).empty(); }));
    Shot(d, prefs, "preferences.png");
    XUnmapWindow(d, prefs);

    // Symbol, then Edit: the chooser shows the library, the twelve starter symbols.
    ASSERT_TRUE(ChooseMenuItem(d, main, 2, 1));
    Window chooser = None;
    ASSERT_TRUE(WaitFor([&] { return (chooser = TopMenuOrDialog(d)) != None && RootRectOf(d, chooser).h > 300; }))
        << "the symbol chooser opens";
    ASSERT_TRUE(WaitFor([&] { return !WindowPicture(d, chooser).empty(); }));
    Shot(d, chooser, "symbol-chooser.png");

    testsupport::EndChild(session);
    XCloseDisplay(d);
    std::vector<std::string> rm = {"rm", "-rf", home};
    testsupport::SpawnOptions ro;
    ro.argv = rm;
    int status;
    testsupport::WaitChild(testsupport::Spawn(ro), 10000, &status);
}

}  // namespace
