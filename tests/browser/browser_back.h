// A real browser, started once per test binary under openbox (click to focus), driven through the
// bundled plugins by the real binary: Back, Forward, Reload, New Tab, Close Tab, Top and Bottom
// drawn over the browser, with the browser focused and with an xterm focused beside it. The page's
// title shows its state: place in its history, loads in this tab, scroll position and its end.
// A missing browser skips the tests with one line. kBrowser names the browser.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cmath>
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
        // browsers skip places that a page adds on its own), tall enough to scroll. The title says
        // "two loads 2 y 0 of 2232": which place, loads in this tab, scrollY and the largest
        // scrollY. The count is kept in window.name, which a reload keeps in the tab for any page:
        // Chromium gives file pages an opaque origin whose sessionStorage a reload may lose.
        std::ofstream(pages + "/one.html")
            << "<html><head><title>one</title></head><body style='margin:0'>"
               "<a href='#two' style='display:block;height:3000px'>two</a>"
               "<script>var loads = (Number(window.name) || 0) + 1; window.name = String(loads);"
               "function show() { document.title = (location.hash ? 'two' : 'one') + ' loads ' + loads +"
               " ' y ' + Math.round(scrollY) + ' of ' + (document.documentElement.scrollHeight - innerHeight); }"
               "addEventListener('popstate', show); addEventListener('hashchange', show);"
               "addEventListener('scroll', show); addEventListener('resize', show); show();</script></body></html>";
        testsupport::SpawnOptions o;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "DISPLAY=", 8) != 0) o.env.push_back(*e);
        o.env.push_back(std::string("DISPLAY=") + TestDisplayName());
        std::string profile = testsupport::OutputDir() + "/profile";
        std::filesystem::create_directories(profile);
        std::string url = "file://" + pages + "/one.html";
        if (std::string(kBrowser.program) == "chromium") {
            o.argv = {"chromium", "--user-data-dir=" + profile, "--no-first-run", "--password-store=basic",
                      "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                      "--disable-sync", url};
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
        if (xterm > 0) testsupport::EndChild(xterm);
        q.Kill();
        if (d) XCloseDisplay(d);
    }
    bool Titled(const std::string &title) {
        return WaitFor([&] { return Title(d, window).compare(0, title.size(), title) == 0; }, 15000);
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

    // The page's state read from its title; false when the title is not the page's.
    struct PageState {
        int loads = 0, y = -1, max = -1;
    };
    bool State(PageState *st) {
        std::string t = Title(d, window);
        char where[8] = {};
        return sscanf(t.c_str(), "%7s loads %d y %d of %d", where, &st->loads, &st->y, &st->max) == 4 &&
               (strcmp(where, "one") == 0 || strcmp(where, "two") == 0);
    }
    bool WaitForState(const std::function<bool(const PageState &)> &pred) {
        return WaitFor([&] {
            PageState st;
            return State(&st) && pred(st);
        }, 10000);
    }
    // A bundled symbol's points (0..280 each way) drawn around the browser's centre, with steps
    // between them so that the stroke moves as a hand's does.
    void DrawSymbol(const std::vector<std::pair<int, int>> &symbol) {
        RootRect r = RootRectOf(d, window);
        int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        std::vector<std::pair<int, int>> pts;
        for (size_t i = 0; i < symbol.size(); ++i) {
            auto at = [&](double px, double py) {
                pts.emplace_back(cx + int(std::lround((px - 140) * 0.8)), cy + int(std::lround((py - 140) * 0.8)));
            };
            if (i == 0) {
                at(symbol[0].first, symbol[0].second);
                continue;
            }
            for (int k = 1; k <= 8; ++k)
                at(symbol[i - 1].first + (symbol[i].first - symbol[i - 1].first) * k / 8.0,
                   symbol[i - 1].second + (symbol[i].second - symbol[i - 1].second) * k / 8.0);
        }
        DrawStrokeThrough(d, pts);
    }
    static inline const std::vector<std::pair<int, int>> kCircle = {
        {136, 16}, {80, 32}, {32, 80}, {16, 136}, {32, 192}, {80, 248}, {136, 264},
        {192, 248}, {248, 192}, {264, 136}, {248, 80}, {192, 32}, {136, 16}};
    static inline const std::vector<std::pair<int, int>> kN = {{16, 264}, {16, 16}, {264, 264}, {264, 16}};
    static inline const std::vector<std::pair<int, int>> kZigzag = {{16, 16}, {264, 16}, {16, 264}, {264, 264}};
    static inline const std::vector<std::pair<int, int>> kUp = {{136, 264}, {136, 16}};
    static inline const std::vector<std::pair<int, int>> kDown = {{136, 16}, {136, 264}};

    // An xterm beside the browser; FocusXterm clicks it and waits for its focus.
    void StartXterm() {
        testsupport::SpawnOptions o;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "DISPLAY=", 8) != 0) o.env.push_back(*e);
        o.env.push_back(std::string("DISPLAY=") + TestDisplayName());
        o.argv = {"xterm", "-geometry", "40x8+600+500", "-T", "focused xterm"};
        xterm = testsupport::Spawn(o);
        ASSERT_TRUE(WaitFor([&] { return (term = TitledWindow(d, "focused xterm")) != None; }));
    }
    // The focus is in the xterm when it is on the xterm's window or one of its children.
    bool XtermFocused() {
        Window f;
        int rv;
        XGetInputFocus(d, &f, &rv);
        XErrorTrap trap(d);
        for (int depth = 0; f != None && f != PointerRoot && depth < 8; ++depth) {
            if (f == term) return true;
            Window r, p, *kids = nullptr;
            unsigned n = 0;
            if (!XQueryTree(d, f, &r, &p, &kids, &n)) return false;
            if (kids) XFree(kids);
            if (p == r) return false;
            f = p;
        }
        return false;
    }
    // openbox may map the xterm beneath the browser, where a click would reach the browser: the
    // xterm is activated as a pager would (source 2), which openbox honours, raising it too.
    void FocusXterm() {
        bool focused = false;
        for (int i = 0; i < 10 && !focused; ++i) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = term;
            e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = 2;
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XSync(d, False);
            focused = WaitFor([&] { return XtermFocused(); }, 1000);
        }
        Window f;
        int rv;
        XGetInputFocus(d, &f, &rv);
        ASSERT_TRUE(focused) << "the xterm did not get the focus: focus " << f << ", xterm " << term;
    }
    // Before each stroke: the xterm takes the focus when the test has one.
    void Ready() {
        if (term != None) FocusXterm();
    }

    void ReloadCase() {
        PageState before;
        ASSERT_TRUE(WaitForState([](const PageState &) { return true; })) << Title(d, window);
        ASSERT_TRUE(State(&before));
        Ready();
        DrawSymbol(kCircle);
        EXPECT_TRUE(WaitForState([&](const PageState &s) { return s.loads == before.loads + 1; })) << Title(d, window) << "; " << q.Stdout();
    }
    void BottomAndTopCase() {
        Ready();
        DrawSymbol(kDown);
        EXPECT_TRUE(WaitForState([](const PageState &s) { return s.max > 0 && s.y == s.max; })) << Title(d, window) << "; " << q.Stdout();
        Ready();
        DrawSymbol(kUp);
        EXPECT_TRUE(WaitForState([](const PageState &s) { return s.y == 0; })) << Title(d, window) << "; " << q.Stdout();
    }
    // The new tab's title is the window's while it is in front; closing it brings the page back.
    void NewTabAndCloseTabCase() {
        ASSERT_TRUE(Titled("two"));
        Ready();
        DrawSymbol(kN);
        ASSERT_TRUE(WaitFor([&] {
            std::string t = Title(d, window);
            return !t.empty() && t.compare(0, 3, "two") != 0;
        }, 10000)) << "no new tab: the window's title is " << Title(d, window);
        Ready();
        DrawSymbol(kZigzag);
        EXPECT_TRUE(WaitFor([&] { return Title(d, window).compare(0, 3, "two") == 0; }, 10000))
            << "the new tab was not closed: the window's title is " << Title(d, window);
    }

    static inline pid_t browser = -1;
    static inline Window window = None;
    static inline std::string pages;
    TempInstallDir dir;
    QuorvatProcess q;
    pid_t xterm = -1;
    Window term = None;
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
    StartXterm();
    FocusXterm();
    StrokeBack();
    EXPECT_TRUE(Titled("one")) << Title(d, window);
    FocusXterm();
    Forward();
}

TEST_F(BrowserBack, ReloadOverTheFocusedBrowser) { ReloadCase(); }

TEST_F(BrowserBack, ReloadOverTheBrowserWhileAnXtermHasTheFocus) {
    StartXterm();
    ReloadCase();
}

TEST_F(BrowserBack, BottomAndTopOverTheFocusedBrowser) { BottomAndTopCase(); }

TEST_F(BrowserBack, BottomAndTopOverTheBrowserWhileAnXtermHasTheFocus) {
    StartXterm();
    BottomAndTopCase();
}

TEST_F(BrowserBack, NewTabAndCloseTabOverTheFocusedBrowser) { NewTabAndCloseTabCase(); }

TEST_F(BrowserBack, NewTabAndCloseTabOverTheBrowserWhileAnXtermHasTheFocus) {
    StartXterm();
    NewTabAndCloseTabCase();
}

}  // namespace
