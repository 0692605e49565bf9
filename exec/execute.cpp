// Running an action's commands in order. ExecuteCommand has one arm per command type: keys and
// text become synthetic key strokes for the focus or key window, the rest start child processes.
#include "exec/execute.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/state.h"
#include "exec/hotkey_text.h"
#include "exec/keys.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "exec/window_requests.h"
#include "exec/xtest.h"
#include "runtime/base_display.h"

Window QuorvatAppWindow = None;

namespace {

struct KeyTarget {
    Window win;               // the focus, or the key window
    const QuorvatTarget *at;  // the positions the keys carry
    std::string *xtest;       // with XTest delivery, the text is gathered here and typed as a whole
};

void (*heldBack)() = nullptr;
void (*whileWaits)() = nullptr;

struct KnownFocus {
    bool set = false;
    Window focus = None;
} knownFocus;

Window FocusOrKeyWindow(Window kwin, const KnownFocus &known) {
    Window focus = known.focus;
    int revert = 0;
    if (!known.set) XGetInputFocus(dpy, &focus, &revert);
    return focus == None || focus == PointerRoot ? kwin : focus;
}

void TypeChar(const KeyTarget &t, XChar ch) {
    if (t.xtest) {
        t.xtest->push_back(ch);
        return;
    }
    unsigned keycode, keystate;
    if (CharToKeycode(ch, &keycode, &keystate))
        SendHotKey(t.win, t.at->winx, t.at->winy, keycode, keystate, t.at->rootx, t.at->rooty);
}

void SendKey(const KeyTarget &t, unsigned keycode, unsigned keystate, bool xtest) {
    if (xtest) XTestHotKey(keycode, keystate);
    else SendHotKey(t.win, t.at->winx, t.at->winy, keycode, keystate, t.at->rootx, t.at->rooty);
}

// A hot key whose text names a key of this keyboard sends that key, and menu letters the keys that
// type them here, wherever their stored codes were recorded; otherwise the stored keys go out.
void SendKeys(const KeyTarget &t, const QuorvatCmd *cmd, bool xtest) {
    unsigned keycode, keystate;
    if (HotKeyByText(cmd, &keycode, &keystate)) return SendKey(t, keycode, keystate, xtest);
    for (int i = 0; i < cmd->nkeys && i < kMaxKeys; ++i) {
        if (!MenuKeyByText(cmd, i, &keycode, &keystate)) keycode = cmd->keycode[i], keystate = cmd->keystate[i];
        SendKey(t, keycode, keystate, xtest);
    }
}

// Nothing else is handled while text is typed, so the user's way out is asked of the server:
// the draw button held (its press waits frozen) or Escape down.
bool UserStopsTyping() {
    if (whileWaits) whileWaits();
    static KeyCode escape = XKeysymToKeycode(dpy, XK_Escape);
    Window r, c;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    int button = user ? user->button : Button3;
    if (XQueryPointer(dpy, root, &r, &c, &rx, &ry, &wx, &wy, &mask) && button >= Button1 && button <= Button5 &&
        (mask & (Button1Mask << (button - Button1))))
        return true;
    char keys[32];
    XQueryKeymap(dpy, keys);
    return escape && (keys[escape / 8] & (1 << (escape % 8)));
}

// Only a regular file is typed (a device or a pipe could block or never end), and only its
// first kTypedFileLimit bytes: typing is slow and blocks everything else.
void TypeFile(const KeyTarget &t, const XChar *name) {
    RunHeldBack();
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        XChar chunk[kStopCheckEvery];
        size_t typed = 0;
        ssize_t n;
        bool stopped = false;
        while (typed < kTypedFileLimit && !(stopped = UserStopsTyping()) &&
               (n = read(fd, chunk, std::min(sizeof chunk, kTypedFileLimit - typed))) > 0) {
            for (ssize_t i = 0; i < n; ++i) TypeChar(t, chunk[i]);
            typed += size_t(n);
        }
        if (!stopped && typed == kTypedFileLimit && read(fd, chunk, 1) > 0)
            printf("Text file %s: only the first %zu bytes were typed, the rest was not\n", name, kTypedFileLimit);
        fflush(stdout);
    }
    close(fd);
}

// A command's own text is bounded as a file is, and stopped the same way: typing is slow and
// nothing else is handled meanwhile. A UTF-8 character is not cut in two.
void TypeInline(const KeyTarget &t, const XChar *text) {
    size_t n = strlen(text), limit = std::min(n, kTypedFileLimit);
    while (limit < n && limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xc0) == 0x80) --limit;
    for (size_t i = 0; i < limit; ++i) {
        // Gathered text for XTest is stopped while it is typed.
        if (!t.xtest && i && i % kStopCheckEvery == 0 && UserStopsTyping()) return;
        TypeChar(t, text[i]);
    }
    if (limit < n) {
        printf("Text command: only the first %zu bytes were typed, the rest was not\n", limit);
        fflush(stdout);
    }
}

// The window commands act on the application under the pointer, the target's client window.
bool WindowCommand(const XChar *text, const QuorvatTarget &g) {
    if (strstr(text, "system:close")) CloseTarget(g.top, g.time);
    else if (strstr(text, "system:minimize")) MinimizeTarget(g.top);
    else if (strstr(text, "system:maximize")) MaximizeTarget(g.top);
    else if (strstr(text, "system:raise")) RaiseTarget(g.top);
    else return false;
    return true;
}

void RunCommand(const XChar *text, const QuorvatTarget &g) {
    if (strstr(text, "system:wait")) {
        RunHeldBack();
        XSync(dpy, False);
        WaitReadingInput(250);
    } else if (strstr(text, "system:sync")) {
        RunHeldBack();
        XSync(dpy, False);
    } else if (strstr(text, "system:showquorvat")) {
        if (QuorvatAppWindow != None) XMapRaised(dpy, QuorvatAppWindow);
    } else if (!WindowCommand(text, g)) {
        std::vector<std::string> words;
        ParseArgs(text, &words);
        StartChild(words, "Error in System Command");
    }
}

void OpenInternet(const QuorvatPlugin *pin, const QuorvatCmd *cmd, const XChar *text) {
    std::string address;
    if (cmd->checked == 1) {
        std::string classname;
        if (pin) classname.assign(pin->classname, strnlen(pin->classname, kNameSize));
        address = std::string(QuorvatForumURLprefix) + classname + "&uargs=" + text;
    } else {
        address = std::string(QuorvatRedirectURLprefix) + text;
    }
    LaunchBrowserURL(address.c_str());
}

}  // namespace

void SetWhileActionWaits(void (*fn)()) { whileWaits = fn; }

void WaitReadingInput(long ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        XEventsQueued(dpy, QueuedAfterReading);
        if (whileWaits) whileWaits();
        auto now = std::chrono::steady_clock::now();
        if (now >= end) return;
        long left = long(std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, int(left));  // a child's signal only ends it early
    }
}

void SetKnownFocus(Window focus) { knownFocus = KnownFocus{focus != None, focus}; }

void HoldBackUntilActionStarts(void (*fn)()) { heldBack = fn; }

void RunHeldBack() {
    if (void (*fn)() = heldBack) {
        heldBack = nullptr;
        fn();
    }
}

namespace {

// XTest keys go where the focus is: the application under the pointer is given it once per
// action, and when its window manager refuses, none of the action's keys go anywhere.
struct FocusAsked {
    Window top = None;
    Time time = CurrentTime;
    bool granted = false;
    bool refused = false;  // some keys of the last action were held back
} focusAsked;

bool TargetTakesKeys(const QuorvatTarget &g) {
    if (g.top == None || g.top == root) return true;
    if (focusAsked.top != g.top || focusAsked.time != g.time) {
        focusAsked = FocusAsked{g.top, g.time, FocusTarget(g.top, g.time, RunHeldBack), focusAsked.refused};
    }
    if (!focusAsked.granted) focusAsked.refused = true;
    return focusAsked.granted;
}

}  // namespace

bool KeysRefused() { return focusAsked.refused; }

int ExecuteAction(QuorvatPlugin *pin, QuorvatAction *sa, const QuorvatTarget *target) {
    focusAsked = FocusAsked{};
    if (!sa) return 0;
    for (uint32_t i = 0; i < sa->ncmds && i < uint32_t(kMaxCmds); ++i) {
        ExecuteCommand(pin, sa->cmds[i], target);
        RunHeldBack();
        // A press that came during the command goes on moving while the next one runs.
        XEventsQueued(dpy, QueuedAfterReading);
        if (whileWaits) whileWaits();
    }
    return 1;
}

int ExecuteCommand(QuorvatPlugin *pin, QuorvatCmd *cmd, const QuorvatTarget *target) {
    if (!cmd) return 0;
    RefreshKeyTable();
    // What the caller knew of the focus holds only until this command has run.
    KnownFocus known = knownFocus;
    knownFocus = KnownFocus{};
    // The previous command's events reach the server before this command starts. Keys need no
    // wait: they go out on our own connection, behind everything sent before them.
    bool keys = cmd->type == CmdHotKey || cmd->type == CmdMenu || cmd->type == CmdText;
    if (!keys) XSync(dpy, False);
    const XChar *text = cmd->text ? cmd->text : "";
    std::string xtestText;
    bool xtest = keys && XTestDeliveryOn();
    static const QuorvatTarget nowhere{};
    const QuorvatTarget &g = target ? *target : nowhere;
    KeyTarget t{None, &g, xtest ? &xtestText : nullptr};
    if (xtest && !TargetTakesKeys(g)) return 0;
    switch (cmd->type) {
        case CmdHotKey:
        case CmdMenu:
            t.win = FocusOrKeyWindow(g.key, known);
            SendKeys(t, cmd, xtest);
            return 1;
        case CmdText:
            t.win = FocusOrKeyWindow(g.key, known);
            if (cmd->checked == 1) TypeFile(t, text);
            else TypeInline(t, text);
            if (xtest) XTestTypeText(xtestText, UserStopsTyping);
            return 1;
        case CmdSound:
            PlaySoundFile(text);
            return 1;
        case CmdRun:
            RunCommand(text, g);
            return 1;
        case CmdInternet:
            OpenInternet(pin, cmd, text);
            return 1;
        default:
            return 0;
    }
}
