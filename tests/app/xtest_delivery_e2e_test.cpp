// Delivery with XTest through the real binary, to a stock xterm (synthetic events ignored) under
// twm: typed text with characters the keyboard map lacks, a hot key that interrupts a program, and
// a short press that reaches the terminal as a real press. Without the preference the same xterm
// receives nothing.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>
#include <cstring>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/test_plugins.h"
#include "tools/tool_run.h"
#include "support/wm.h"
#include "support/xserver.h"

extern char **environ;

namespace {

class XTestDeliveryE2E : public ::testing::Test {
protected:
    void SetUp() override {
        d = OpenTestDisplay();
        QuorvatPath = dir.path();
        StartTwm();
    }
    void TearDown() override {
        if (xterm > 0) testsupport::EndChild(xterm);
        q.Kill();
        StopTwm();
        XCloseDisplay(d);
    }

    // Options with or without XTest delivery; the xterm's plugin types the text on a stroke down
    // and right, and sends Control-c on a stroke to the right.
    void Install(bool xtest) {
        WriteBehaviourOptions(xtest ? BehaveXTest : 0);
        QuorvatAction *hot = DiagonalAction(CmdHotKey, "Control-c");
        hot->sym.y[1] = hot->sym.y[2] = 140;  // a stroke to the right
        hot->cmds[0]->nkeys = 1;
        hot->cmds[0]->keycode[0] = uint8_t(XKeysymToKeycode(d, XK_c));
        hot->cmds[0]->keystate[0] = ControlMask;
        WriteTestPlugin("XTerm.xterm", {DiagonalAction(CmdText, "h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac\n"), hot});
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    }
    // A stock xterm (no allowSendEvents) in a UTF-8 locale running `script`, at (100, 100).
    void StartXterm(const std::string &script) {
        testsupport::SpawnOptions xo;
        for (char **e = environ; *e; ++e)
            if (strncmp(*e, "LC_", 3) != 0 && strncmp(*e, "LANG=", 5) != 0) xo.env.push_back(*e);
        xo.env.push_back("LC_ALL=C.UTF-8");
        xo.argv = {"xterm", "-u8", "-geometry", "80x24+100+100", "-e", "sh", "-c", script};
        xo.cwd = dir.path();
        xterm = testsupport::Spawn(xo);
        ASSERT_GT(xterm, 0);
        term = q.WaitForMappedWindow("XTerm");
        ASSERT_NE(term, Window(None));
    }
    // Waits for a file that the script writes last in a step (written to .tmp, then renamed).
    bool Written(const std::string &name, int ms = 20000) {
        return WaitFor([&] { return FileExists(dir.Sub(name)); }, ms);
    }
    // The program's quit gives back the spare key codes it bound.
    void ExpectSparesGivenBackAtQuit(const std::vector<KeySym> &syms) {
        ToolResult quit = RunTool({"quit", "-d", TestDisplayName()});
        ASSERT_EQ(quit.status, 0) << quit.err << "the program " << (q.Running() ? "runs" : "has ended") << "; its errors: "
                                  << q.Stderr().substr(0, 2000);
        ASSERT_TRUE(q.WaitForExit(5000));
        int minKey, maxKey, per;
        XDisplayKeycodes(d, &minKey, &maxKey);
        KeySym *map = XGetKeyboardMapping(d, KeyCode(minKey), maxKey - minKey + 1, &per);
        for (int i = 0; i < (maxKey - minKey + 1) * per; ++i)
            for (KeySym sym : syms) EXPECT_NE(map[i], sym) << "key " << minKey + i / per;
        XFree(map);
    }
    void ShortPress(int x, int y) {
        ASSERT_TRUE(MovePointer(x, y));
        ASSERT_TRUE(Click(3));
    }

    TempInstallDir dir;
    QuorvatProcess q;
    Display *d = nullptr;
    pid_t xterm = -1;
    Window term = None;
};

// The script's steps in order: the mouse report of one click (press and release, 12 bytes),
// a line read from the terminal, then a sleep that Control-c interrupts. The terminal acts on
// the mouse-report request when it reads it, so the title set right after it says when it has;
// "reading" says the terminal is back in line mode (text typed while still raw would end in a
// carriage return, not a new line, and never complete the line).
const char *kSteps =
    "printf '\\033[?1000h\\033]2;reporting\\007'; stty raw -echo; touch ready; "
    "head -c 12 > click.tmp; mv click.tmp click; "
    "printf '\\033[?1000l'; stty sane; touch reading; "
    "read line; printf %s \"$line\" > line.tmp; mv line.tmp line; "
    "trap 'touch interrupted; exit' INT; touch sleeping; sleep 30; touch slept";

TEST_F(XTestDeliveryE2E, WithXTestAStockXtermGetsTheClickTheTextAndTheHotKey) {
    ASSERT_NO_FATAL_FAILURE(Install(true));
    ASSERT_NO_FATAL_FAILURE(StartXterm(kSteps));
    ASSERT_TRUE(Written("ready"));
    ASSERT_TRUE(WaitFor([&] { return WindowName(d, term) == "reporting"; }, 5000)) << "the terminal reports no clicks";
    ShortPress(300, 200);
    ASSERT_TRUE(Written("click")) << "the short press did not reach the xterm as a real press";
    std::string click = ReadFile(dir.Sub("click"));
    ASSERT_EQ(click.size(), 12u);
    EXPECT_EQ(click.substr(0, 4), "\x1b[M\"") << "a press of button 3";
    EXPECT_EQ(click.substr(6, 4), "\x1b[M#") << "then its release";

    ASSERT_TRUE(Written("reading"));
    DrawStroke(d, 200, 150, 10, 10, 20);
    ASSERT_TRUE(Written("line")) << "the text did not arrive";
    EXPECT_EQ(ReadFile(dir.Sub("line")), "h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac");

    ASSERT_TRUE(Written("sleeping"));
    DrawStroke(d, 150, 200, 10, 0, 25);
    EXPECT_TRUE(Written("interrupted")) << "Control-c did not interrupt the sleep";
    EXPECT_FALSE(FileExists(dir.Sub("slept")));

    ExpectSparesGivenBackAtQuit({XK_eacute, XK_odiaeresis, 0x10020ac});
}

QuorvatAction *StraightAction(const std::string &text, bool across) {
    QuorvatAction *a = DiagonalAction(CmdText, text);
    (across ? a->sym.y : a->sym.x)[1] = (across ? a->sym.y : a->sym.x)[2] = 140;
    return a;
}

// The xterm is stopped before each stroke and let go 0.4 s after its release, as a busy
// application is: every character arrives as itself, capitals too; the second of two texts in a
// row does not take the first one's keys away; a text with more characters outside the key map
// than there are spare key codes (19 here) comes whole.
TEST_F(XTestDeliveryE2E, AStoppedXtermGetsEveryCharacterOfTwoTextsInARowAndOfALongOne) {
    const std::string first = "\xc3\x80\xc3\x89\xc3\x8e\xc3\x95\xc3\x9c\xc3\x87\xc3\x91\xc3\x98\xc3\x85\xc3\x86\xc3\x9e"  // ÀÉÎÕÜÇÑØÅÆÞ
                              " \xc3\x9f \xd0\x96 \xce\xa9 \xe2\x82\xac \xf0\x9f\x98\x80";  // ß Ж Ω € 😀
    const std::string second = "\xc3\xa0\xc3\xa9\xc3\xae\xc3\xb5\xc3\xbc\xc3\xa7\xc3\xb1\xc3\xb8\xc3\xa5\xc3\xa6\xc3\xbe"  // àéîõüçñøåæþ
                               " \xe1\xba\x9e \xd0\xb6 \xcf\x89 \xe2\x9c\x93";  // ẞ ж ω ✓
    const std::string greek = "\xce\xb1\xce\xb2\xce\xb3\xce\xb4\xce\xb5\xce\xb6\xce\xb7\xce\xb8\xce\xb9\xce\xba\xce\xbb\xce\xbc"
                              "\xce\xbd\xce\xbe\xce\xbf\xcf\x80\xcf\x81\xcf\x83\xcf\x84\xcf\x85\xcf\x86\xcf\x87\xcf\x88\xcf\x89";
    WriteBehaviourOptions(BehaveXTest);
    WriteTestPlugin("XTerm.xterm", {DiagonalAction(CmdText, first + "\n"), StraightAction(second + "\n", true),
                                    StraightAction(greek + "\n", false)});
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
    ASSERT_NO_FATAL_FAILURE(StartXterm("stty sane; touch reading; for f in a b c; do read line; "
                                       "printf %s \"$line\" > $f.tmp; mv $f.tmp $f; done"));
    ASSERT_TRUE(Written("reading"));
    // The stop is the fault put in; 0.4 s is how long the application is busy.
    kill(xterm, SIGSTOP);
    DrawStroke(d, 200, 150, 10, 10, 20);
    DrawStroke(d, 150, 200, 10, 0, 25);
    usleep(400000);
    kill(xterm, SIGCONT);
    ASSERT_TRUE(Written("b", 15000)) << "the texts did not arrive";
    EXPECT_EQ(ReadFile(dir.Sub("a")), first);
    EXPECT_EQ(ReadFile(dir.Sub("b")), second);

    kill(xterm, SIGSTOP);
    DrawStroke(d, 250, 130, 0, 10, 25);
    usleep(400000);
    kill(xterm, SIGCONT);
    ASSERT_TRUE(Written("c", 15000)) << "the long text did not arrive";
    EXPECT_EQ(ReadFile(dir.Sub("c")), greek);
    ExpectSparesGivenBackAtQuit({XK_Agrave, XK_agrave, XK_Greek_alpha, XK_Greek_omega});
}

// A stock xterm acts on synthetic button events (its mouse reports show them) and ignores only
// synthetic keys; so without the preference its typed text and hot key do nothing.
TEST_F(XTestDeliveryE2E, WithoutXTestTheSameXtermGetsNoKeys) {
    ASSERT_NO_FATAL_FAILURE(Install(false));
    ASSERT_NO_FATAL_FAILURE(StartXterm("stty raw -echo; touch ready; head -c 1 > any.tmp; mv any.tmp any"));
    ASSERT_TRUE(Written("ready"));
    DrawStroke(d, 200, 150, 10, 10, 20);
    DrawStroke(d, 150, 200, 10, 0, 25);
    EXPECT_FALSE(Written("any", 1000)) << "a key reached the stock xterm: " << testing::PrintToString(ReadFile(dir.Sub("any")));
}

// The short press as the application sees it: with XTest a real press and release at the press
// position, which Quorvat's own grab does not catch again; without it the synthetic pair.
TEST_F(XTestDeliveryE2E, TheShortPressIsARealClickOnlyWithXTest) {
    for (bool xtest : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(Install(xtest));
        Probe p("probe", "Probe", "probe", 500, 300, 300, 200);
        ASSERT_TRUE(p.Map());
        InputPoint o = p.RootOrigin();
        ShortPress(o.x + 40, o.y + 30);
        ASSERT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease; })) << xtest;
        ASSERT_EQ(p.Count(ButtonPress), 1) << xtest;
        for (const ProbeEvent &e : p.events()) {
            if (e.type != ButtonPress && e.type != ButtonRelease) continue;
            EXPECT_EQ(e.send_event, !xtest) << "xtest " << xtest;
            EXPECT_EQ(e.button, 3u);
            EXPECT_EQ(e.x, 40);
            EXPECT_EQ(e.y, 30);
        }
        EXPECT_TRUE(q.WaitForDrawButtonGrab(3)) << "the grab is back after the click";
        p.Clear();
        ShortPress(o.x + 40, o.y + 30);
        ASSERT_TRUE(p.WaitForEvent([](const ProbeEvent &e) { return e.type == ButtonRelease; }));
        EXPECT_EQ(p.Count(ButtonPress), 1) << "the next press is a click again, not a stroke";
        q.Kill();
    }
}

// A second Xvfb without the XTest extension; its display name, or "" when it does not start.
std::string StartServerWithoutXTest(pid_t *pid) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    testsupport::SpawnOptions o;
    o.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-extension", "XTEST",
              "-screen", "0", "800x600x24"};
    o.keep_fds = {fds[1]};
    *pid = testsupport::Spawn(o);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
}

TEST(XTestMissingE2E, WithoutTheExtensionOneLineSaysSoAtStartUp) {
    pid_t server = -1;
    std::string name = StartServerWithoutXTest(&server);
    ASSERT_NE(name, "");
    Display *d = XOpenDisplay(name.c_str());
    ASSERT_NE(d, nullptr);
    int ev, err, major, minor;
    ASSERT_FALSE(XTestQueryExtension(d, &ev, &err, &major, &minor));
    const std::string line = "The X server has no XTest extension: keys and clicks are sent as synthetic events.\n";
    for (bool flag : {true, false}) {
        TempInstallDir dir;
        QuorvatPath = dir.path();
        WriteBehaviourOptions(flag ? BehaveXTest : 0);
        QuorvatProcess q;
        ASSERT_TRUE(q.StartWithArgs({"-d", name, "-p", dir.path()}));
        ASSERT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); })) << "quorvat runs on the second server";
        ASSERT_TRUE(WaitFor([&] { return q.Stdout().find('\n') != std::string::npos || !flag; }));
        EXPECT_EQ(q.Stdout(), flag ? line : "") << (flag ? "once, with the preference" : "nothing without it");
        q.Kill();
    }
    XCloseDisplay(d);
    testsupport::EndChild(server);
}

}  // namespace
