// A real browser, started once per test binary under openbox (click to focus), driven through the
// bundled plugins by the real binary: the Back and Forward strokes over the browser, with the
// browser focused and with an xterm focused beside it. The page's title shows where its history
// stands. A missing browser skips the tests with one line. kBrowser names the browser.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/input.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/wm.h"
#include "support/xserver.h"

extern char **environ;

namespace {


class BrowserBack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        if (system((std::string("command -v ") + kBrowser.program + " >/dev/null 2>&1").c_str()) != 0) {
            printf("skipping the %s tests: %s is not installed\n", kBrowser.program, kBrowser.program);
            return;
        }
        if (!StartWindowManager("openbox", &why)) {
            printf("skipping the %s tests: %s\n", kBrowser.program, why.c_str());
            return;
        }
        pages = testsupport::OutputDir() + "/pages";
        std::filesystem::create_directories(pages);
        // One page, two places in its history (a click of the user's makes the second, as the
        // browsers skip places that a page adds on its own): the title says which.
        std::ofstream(pages + "/one.html")
            << "<html><head><title>one</title></head><body style='margin:0'>"
               "<a href='#two' style='display:block;height:3000px'>two</a>"
               "<script>function show() { document.title = location.hash ? 'two' : 'one'; }"
               "addEventListener('popstate', show); addEventListener('hashchange', show);</script></body></html>";
        testsupport::SpawnOptions o;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "DISPLAY=", 8) != 0) o.env.push_back(*e);
        o.env.push_back(std::string("DISPLAY=") + TestDisplayName());
        std::string profile = testsupport::OutputDir() + "/profile";
        std::filesystem::create_directories(profile);
        std::string url = "file://" + pages + "/one.html";
        if (std::string(kBrowser.program) == "chromium") {
            o.argv = {"chromium", "--user-data-dir=" + profile, "--no-first-run", "--password-store=basic",
                      "--disable-gpu", url};
            if (getuid() == 0) o.argv.insert(o.argv.begin() + 1, "--no-sandbox");
        } else {
            o.argv = {kBrowser.program, "--no-remote", "-profile", profile, url};
        }
        o.stdout_path = testsupport::OutputDir() + "/browser.log";
        o.stderr_path = o.stdout_path;
        o.own_group = true;
        browser = testsupport::Spawn(o);
        Display *d = OpenTestDisplay();
        window = None;
        if (!WaitFor([&] { return (window = TitledWindow(d, "one")) != None; }, 60000))
            printf("skipping the %s tests: no window titled \"one\"; see %s\n", kBrowser.program, o.stdout_path.c_str());
        if (window != None) {
            RootRect r = RootRectOf(d, window);
            MovePointer(r.x + r.w / 2, r.y + r.h / 2);
            // A browser that shows its title may not yet take clicks: the click is made again.
            bool two = false;
            for (int i = 0; i < 20 && !two; ++i) {
                Click(1);
                two = WaitFor([&] { return Title(d, window).compare(0, 3, "two") == 0; }, 1000);
            }
            if (!two) {
                printf("skipping the %s tests: the page's title is \"%s\" after a click\n", kBrowser.program,
                       Title(d, window).c_str());
                window = None;
            }
        }
        XCloseDisplay(d);
    }
    static void TearDownTestSuite() {
        if (browser > 0) testsupport::EndChild(browser, 3000);
        StopWindowManager();
    }
    // A window's _NET_WM_NAME (browsers' titles hold characters beyond Latin-1), else WM_NAME.
    static std::string Title(Display *d, Window w) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char *data = nullptr;
        std::string t;
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(d, "UTF8_STRING", False), &type, &format, &n, &after, &data) == Success &&
            data && format == 8)
            t.assign(reinterpret_cast<char *>(data), n);
        if (data) XFree(data);
        return t.empty() ? WindowName(d, w) : t;
    }
    // The top-level client whose title starts with `title`.
    static Window TitledWindow(Display *d, const std::string &title) {
        Window found = None;
        std::function<void(Window, int)> walk = [&](Window w, int depth) {
            if (found || depth > 3) return;
            std::string name = Title(d, w);
            if (name.compare(0, title.size(), title) == 0 && !name.empty()) {
                found = w;
                return;
            }
            Window r, p, *kids = nullptr;
            unsigned n = 0;
            if (!XQueryTree(d, w, &r, &p, &kids, &n)) return;
            for (unsigned i = 0; i < n && !found; ++i) walk(kids[i], depth + 1);
            if (kids) XFree(kids);
        };
        XErrorTrap trap(d);
        walk(DefaultRootWindow(d), 0);
        return found;
    }
    void SetUp() override {
        if (window == None) GTEST_SKIP() << kBrowser.program << " is not available";
        d = OpenTestDisplay();
        TestOptions o;
        dir.WriteOptions(o);
        // The bundled plugins and symbols, as a new user has them, with XTest delivery on.
        for (const char *sub : {"plugins", "symbols"})
            std::filesystem::copy(std::string(QUORVAT_BUNDLE_DIR) + "/" + sub, dir.Sub(sub),
                                  std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        std::string bytes = OptionsFileBytes(o);
        const uint32_t tag = 0x31765651, flags = 1 | 4 | 8;  // XTest, Default fallback, no download offer
        for (int b = 0; b < 4; ++b) bytes[size_t(33 + b)] = char((tag >> (8 * b)) & 0xff);
        for (int b = 0; b < 4; ++b) bytes[size_t(37 + b)] = char((flags >> (8 * b)) & 0xff);
        dir.WriteFile("options/default.user", bytes);
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    }
    void TearDown() override {
        q.Kill();
        if (d) XCloseDisplay(d);
    }
    bool Titled(const std::string &title) {
        return WaitFor([&] { return Title(d, window).compare(0, title.size(), title) == 0; }, 5000);
    }
    void StrokeBack() {
        RootRect r = RootRectOf(d, window);
        DrawStroke(d, r.x + r.w / 2 + 150, r.y + r.h / 2, -12, 0, 25);
    }
    // The Forward stroke, back to "two" for the next test.
    void Forward() {
        RootRect r = RootRectOf(d, window);
        DrawStroke(d, r.x + r.w / 2 - 150, r.y + r.h / 2, 12, 0, 25);
        EXPECT_TRUE(Titled("two")) << Title(d, window);
    }

    static inline pid_t browser = -1;
    static inline Window window = None;
    static inline std::string pages;
    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
};

TEST_F(BrowserBack, BackAndForwardOverTheFocusedBrowser) {
    ASSERT_TRUE(Titled("two"));
    StrokeBack();
    EXPECT_TRUE(Titled("one")) << Title(d, window);
    Forward();
}

TEST_F(BrowserBack, BackAndForwardOverTheBrowserWhileAnXtermHasTheFocus) {
    ASSERT_TRUE(Titled("two"));
    testsupport::SpawnOptions o;
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "DISPLAY=", 8) != 0) o.env.push_back(*e);
    o.env.push_back(std::string("DISPLAY=") + TestDisplayName());
    o.argv = {"xterm", "-geometry", "40x8+600+500", "-T", "focused xterm"};
    pid_t xterm = testsupport::Spawn(o);
    Window term = None;
    ASSERT_TRUE(WaitFor([&] { return (term = TitledWindow(d, "focused xterm")) != None; }));
    RootRect t = RootRectOf(d, term);
    ASSERT_TRUE(MovePointer(t.x + 20, t.y + 20));
    ASSERT_TRUE(Click(1));
    WaitFor([&] {
        Window f;
        int rv;
        XGetInputFocus(d, &f, &rv);
        return f == term;
    });
    StrokeBack();
    EXPECT_TRUE(Titled("one")) << Title(d, window);
    ASSERT_TRUE(MovePointer(t.x + 20, t.y + 20));
    ASSERT_TRUE(Click(1));
    Forward();
    testsupport::EndChild(xterm);
}

}  // namespace
