// Running commands against probe applications: where key strokes go, typed text and files,
// Run and its system commands, Internet addresses, and children that leave no zombie.
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/execute.h"
#include "exec/keys.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "exec/xtest.h"
#include "recorder.h"
#include "runtime/base_display.h"
#include "support/probe.h"
#include "support/spawn.h"
#include "support/xserver.h"

namespace {

using Words = std::vector<std::string>;

struct Stroke {
    unsigned keycode, state;
    bool operator==(const Stroke &o) const { return keycode == o.keycode && state == o.state; }
};

std::ostream &operator<<(std::ostream &os, const Stroke &s) {
    return os << "(" << s.keycode << "," << s.state << ")";
}

QuorvatCmd Cmd(uint8_t type, const std::string &text = "", uint8_t checked = 0) {
    QuorvatCmd c{};
    c.type = type;
    c.checked = checked;
    c.text = StrDup(text.c_str());
    return c;
}

QuorvatCmd Keys(uint8_t type, const std::vector<Stroke> &strokes) {
    QuorvatCmd c = Cmd(type);
    c.nkeys = uint8_t(strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
        c.keycode[i] = uint16_t(strokes[i].keycode);
        c.keystate[i] = uint16_t(strokes[i].state);
    }
    return c;
}

std::vector<Stroke> Expected(const std::string &text) {
    std::vector<Stroke> out;
    for (XChar ch : text) {
        unsigned code, state;
        if (CharToKeycode(ch, &code, &state)) out.push_back({code, state});
    }
    return out;
}

class Execute : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        BuildCharToKeycode();
        InstallChildReaper();
    }
    void SetUp() override {
        user = new QuorvatUserOptions{};
        FieldCopy(user->urlcmd, rec.Command("web %s").c_str());
        FieldCopy(user->sndcmd, rec.Command("snd %s").c_str());
        FieldCopy(pin.classname, "Probe.Demo");
        ASSERT_TRUE(keyWin.Map());
        ASSERT_TRUE(other.Map());
        Focus(PointerRoot);
    }
    void TearDown() override {
        Focus(PointerRoot);
        delete user;
        user = nullptr;
    }
    static void Focus(Window w) {
        XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
        XSync(dpy, False);
    }
    int Run(QuorvatCmd c) {
        QuorvatTarget at{};
        at.click = at.key = keyWin.window();
        at.winx = 5;
        at.winy = 6;
        at.rootx = 105;
        at.rooty = 106;
        int r = ExecuteCommand(&pin, &c, &at);
        XSync(dpy, False);
        return r;
    }
    // Key strokes `p` received, once a marker stroke sent after everything else has arrived.
    std::vector<Stroke> Received(Probe &p) {
        unsigned marker = XKeysymToKeycode(dpy, XK_F12);
        SendHotKey(p.window(), 0, 0, marker, Mod4Mask, 0, 0);
        XSync(dpy, False);
        EXPECT_TRUE(p.WaitForEvent([&](const ProbeEvent &e) {
            return e.type == KeyRelease && e.keycode == marker && e.state == Mod4Mask;
        })) << "the marker stroke never arrived";
        std::vector<Stroke> got;
        for (const ProbeEvent &e : p.events())
            if (e.type == KeyPress && e.keycode != marker) got.push_back({e.keycode, e.state});
        p.Clear();
        return got;
    }
    // What the recorder received once `expect` invocations and a marker run after the commands
    // have arrived; the marker lets "nothing was started" be seen without sleeping.
    std::vector<Words> Recorded(size_t expect) {
        Run(Cmd(CmdRun, rec.Command("marker")));
        std::vector<Words> got;
        EXPECT_TRUE(WaitFor([&] {
            got.clear();
            bool marker = false;
            for (const Words &w : rec.Invocations())
                if (w == Words{"marker"}) marker = true;
                else got.push_back(w);
            return marker && got.size() >= expect;
        })) << got.size() << " of " << expect << " invocations";
        rec.Clear();
        return got;
    }
    Recorder rec;
    QuorvatPlugin pin{};
    Probe keyWin{"probe", "Probe", "key window", 10, 10, 200, 100};
    Probe other{"other", "Other", "focus window", 300, 10, 200, 100};
};

TEST_F(Execute, KeyCommandsGoToTheFocusWindowElseTheKeyWindow) {
    unsigned n = XKeysymToKeycode(dpy, XK_n), f = XKeysymToKeycode(dpy, XK_F5);
    std::vector<Stroke> hot{{f, ControlMask}}, menu{{n, Mod1Mask}, {n, Mod1Mask | ShiftMask}};
    enum FocusOn { OnOther, OnNone, OnPointerRoot };
    struct Row {
        FocusOn focus;
        uint8_t type;
        std::vector<Stroke> strokes;
        bool toOther;
    } rows[] = {
        {OnOther, CmdHotKey, hot, true},        {OnNone, CmdHotKey, hot, false},
        {OnPointerRoot, CmdHotKey, hot, false}, {OnOther, CmdMenu, menu, true},
        {OnNone, CmdMenu, menu, false},         {OnPointerRoot, CmdMenu, menu, false},
    };
    for (const Row &r : rows) {
        Focus(r.focus == OnOther ? other.window() : r.focus == OnNone ? None : PointerRoot);
        EXPECT_EQ(Run(Keys(r.type, r.strokes)), 1);
        Focus(PointerRoot);
        EXPECT_EQ(Received(r.toOther ? other : keyWin), r.strokes) << "type " << int(r.type);
        EXPECT_TRUE(Received(r.toOther ? keyWin : other).empty()) << "type " << int(r.type);
    }
}

TEST_F(Execute, TextTypesItsCharactersSkippingThoseWithoutKey) {
    Run(Cmd(CmdText, "aZ \xe9!7"));
    EXPECT_EQ(Received(keyWin), Expected("aZ !7"));
    EXPECT_EQ(Expected("aZ \xe9!7").size(), 5u);
}

TEST_F(Execute, TextFromFileTypesItsBytesAndAnEmptyOrMissingFileSendsNothing) {
    std::string full = rec.dir() + "/typed.txt", empty = rec.dir() + "/empty.txt";
    std::string content(700, 'x');  // more than one read chunk
    content += "Hi there\n";
    std::ofstream(full) << content;
    std::ofstream(empty).flush();
    Run(Cmd(CmdText, full, 1));
    EXPECT_EQ(Received(keyWin), Expected(content));
    for (const std::string &name : {empty, rec.dir() + "/missing.txt", std::string("/dev/zero")}) {
        Run(Cmd(CmdText, name, 1));
        EXPECT_TRUE(Received(keyWin).empty()) << name;
    }
    unlink(full.c_str());
    unlink(empty.c_str());
}

// A file and a command's own text alike: at most 16 KiB, and a line that says so.
TEST_F(Execute, TextTypesAtMost16KiBAndSaysSo) {
    std::string big = rec.dir() + "/big.txt", text(20000, 'x');
    std::ofstream(big) << text;
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
        testing::internal::CaptureStdout();
        Run(fromFile ? Cmd(CmdText, big, 1) : Cmd(CmdText, text));
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Received(keyWin).size(), 16384u) << "from a file: " << fromFile;
        EXPECT_NE(said.find("the rest was not"), std::string::npos) << said;
    }
    unlink(big.c_str());
}

// Each row holds down what the user presses to stop a long text while it is typed.
struct StopRow {
    const char *name;
    bool (*down)();
    bool (*up)();
};

TEST_F(Execute, TextStopsWhenTheDrawButtonOrEscapeIsDown) {
    const StopRow rows[] = {
        {"Escape", [] { return KeyDown(XK_Escape); }, [] { return KeyUp(XK_Escape); }},
        {"draw button", [] { return PressButton(Button3); }, [] { return ReleaseButton(Button3); }},
    };
    std::string big = rec.dir() + "/long.txt", text(16000, 'x');
    std::ofstream(big) << text;
    user->button = 3;
    for (const StopRow &r : rows) {
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            SCOPED_TRACE(std::string(r.name) + (fromFile ? ", from a file" : ", the command's text"));
            ASSERT_TRUE(r.down());
            Run(fromFile ? Cmd(CmdText, big, 1) : Cmd(CmdText, text));
            ASSERT_TRUE(r.up());
            EXPECT_LE(Received(keyWin).size(), kStopCheckEvery) << "typing stops at once";
        }
    }
    unlink(big.c_str());
}

// Through XTest the text is typed at the server's pace and the stop is asked on the way.
TEST_F(Execute, XTestTextStopsWhenAsked) {
    Focus(keyWin.window());
    XTestTypeText(std::string(1000, 'x'), [] { return true; });
    Focus(PointerRoot);
    EXPECT_EQ(Received(keyWin).size(), kStopCheckEvery);
}

TEST_F(Execute, RunPassesWordsAsSeparateArgumentsAndSystemCommandsStartNothing) {
    Run(Cmd(CmdRun, rec.Command("run  one\ttwo \"three four\"")));
    EXPECT_EQ(Recorded(1), (std::vector<Words>{{"run", "one", "two", "\"three", "four\""}}));
    for (const char *sys : {"system:sync", "system:wait", "system:showquorvat"}) {
        Run(Cmd(CmdRun, rec.Command(std::string("run ") + sys + " x")));
        EXPECT_TRUE(Recorded(0).empty()) << sys;
    }
    auto start = std::chrono::steady_clock::now();
    Run(Cmd(CmdRun, "system:wait"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    Run(Cmd(CmdRun, "true"));  // it ends during the wait, and its signal must not cut the wait short
    start = std::chrono::steady_clock::now();
    Run(Cmd(CmdRun, "system:wait"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(Execute, ShowQuorvatMapsAndRaisesTheMainWindowOnceItExists) {
    Window main = XCreateSimpleWindow(dpy, root, 20, 20, 100, 100, 0, 0, 0);
    auto viewable = [&] {
        XWindowAttributes a;
        XGetWindowAttributes(dpy, main, &a);
        return a.map_state == IsViewable;
    };
    QuorvatAppWindow = None;
    Run(Cmd(CmdRun, "system:showquorvat"));
    EXPECT_FALSE(viewable());
    QuorvatAppWindow = main;
    XMapWindow(dpy, main);
    XLowerWindow(dpy, main);
    XUnmapWindow(dpy, main);
    Run(Cmd(CmdRun, "system:showquorvat"));
    EXPECT_TRUE(WaitFor(viewable));
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(dpy, root, &r, &parent, &children, &n);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(children[n - 1], main) << "the main window is not on top";
    XFree(children);
    QuorvatAppWindow = None;
    XDestroyWindow(dpy, main);
}

TEST_F(Execute, InternetOpensTheRedirectOrForumAddressUnencoded) {
    Run(Cmd(CmdInternet, "www.site.example/a b?x=1&y=é"));
    Run(Cmd(CmdInternet, "name=joe smith", 1));
    auto got = Recorded(2);
    std::sort(got.begin(), got.end());
    std::vector<Words> want{
        {"web", std::string(QuorvatRedirectURLprefix) + "www.site.example/a b?x=1&y=é"},
        {"web", std::string(QuorvatForumURLprefix) + "Probe.Demo&uargs=name=joe smith"}};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(Execute, SoundPlaysItsFile) {
    Run(Cmd(CmdSound, "bell sound.wav"));
    EXPECT_EQ(Recorded(1), (std::vector<Words>{{"snd", "bell sound.wav"}}));
}

TEST_F(Execute, FortyRunCommandsStartFortyChildrenAndLeaveNoZombie) {
    QuorvatAction act{};
    std::vector<QuorvatCmd> cmds;
    for (int i = 0; i < 40; ++i) cmds.push_back(Cmd(CmdRun, rec.Command("run " + std::to_string(i))));
    cmds.push_back(Cmd(CmdLast, rec.Command("run foreign")));
    for (size_t i = 0; i < cmds.size(); ++i) act.cmds[i] = &cmds[i];
    act.ncmds = uint32_t(cmds.size());
    QuorvatTarget at{};
    at.click = at.key = keyWin.window();
    EXPECT_EQ(ExecuteCommand(&pin, &cmds.back(), &at), 0);
    ExecuteAction(&pin, &act, &at);
    auto got = Recorded(40);
    EXPECT_EQ(got.size(), 40u);
    for (const Words &w : got) EXPECT_NE(w.back(), "foreign");
    EXPECT_TRUE(WaitFor([] { return testsupport::Zombies(getpid()) == 0; })) << testsupport::Zombies(getpid()) << " zombies";
}

TEST_F(Execute, ChildHoldsNoDescriptorAboveTwo) {
    std::string out = rec.dir() + "/fds";
    std::string script = rec.dir() + "/fdcheck";
    std::ofstream(script) << "#!/bin/sh\nif [ -e /proc/$$/fd/$1 ]; then r=open; else r=closed; fi\n"
                          << "printf '%s\\n' \"$r\" > '" << out << "'\n";
    chmod(script.c_str(), 0755);
    int inherited = open("/dev/null", O_RDONLY);  // as if handed down by whoever started us
    ASSERT_GE(inherited, 3);
    for (int fd : {ConnectionNumber(dpy), inherited}) {
        SCOPED_TRACE(fd == inherited ? "inherited descriptor" : "X connection");
        unlink(out.c_str());
        Run(Cmd(CmdRun, script + " " + std::to_string(fd)));
        ASSERT_TRUE(WaitFor([&] { return testsupport::ReadWholeFile(out).size() > 0; }));
        EXPECT_EQ(testsupport::ReadWholeFile(out), "closed\n");
    }
    close(inherited);
    unlink(script.c_str());
    unlink(out.c_str());
}

}  // namespace
