// Requests to the window manager about an application's window. EWMH messages go to the root
// with the substructure masks, as a pager sends them (source indication 2); without an EWMH
// window manager the ICCCM forms or plain requests stand in. FocusTarget waits for the focus on
// a FocusIn of the window, selected only for the wait.
#include "exec/window_requests.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

#include "runtime/base_display.h"

namespace {

constexpr long kSourcePager = 2;
constexpr long kSupportedLongs = 4096;
constexpr int kMaxDepth = 64;

Atom Intern(const char *name) { return XInternAtom(dpy, name, False); }

// One property of 32-bit items, at most `longs` of them.
struct LongProp {
    unsigned long n = 0;
    unsigned char *data = nullptr;
    ~LongProp() {
        if (data) XFree(data);
    }
    long At(unsigned long i) const { return reinterpret_cast<const long *>(data)[i]; }
};

bool ReadLongs(Window win, Atom prop, Atom type, long longs, LongProp *p) {
    Atom got = None;
    int format = 0;
    unsigned long after = 0;
    if (XGetWindowProperty(dpy, win, prop, 0, longs, False, type, &got, &format, &p->n, &after, &p->data) !=
            Success ||
        got != type || format != 32) {
        p->n = 0;
        return false;
    }
    return p->n > 0;
}

// The window manager's check window names itself: a stale property of one that ended does not.
bool EwmhWindowManagerRuns() {
    Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
    LongProp onRoot, onCheck;
    if (!ReadLongs(root, check, XA_WINDOW, 1, &onRoot)) return false;
    Window w = Window(onRoot.At(0));
    return ReadLongs(w, check, XA_WINDOW, 1, &onCheck) && Window(onCheck.At(0)) == w;
}

void SendToRoot(Window win, Atom type, long l0, long l1, long l2, long l3 = 0, long l4 = 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    long l[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = l[i];
    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy);
}

bool TakesDeleteWindow(Window win) {
    Atom *protocols = nullptr;
    int n = 0;
    if (!XGetWMProtocols(dpy, win, &protocols, &n)) return false;
    bool takes = false;
    for (int i = 0; i < n; ++i) takes = takes || protocols[i] == wm_delete;
    XFree(protocols);
    return takes;
}

// Our event mask on a window of another client, with FocusChange added for the wait and given
// back as it was afterwards; only the focus events our own mask did not ask for are taken out.
struct FocusSelection {
    Window win;
    long before = 0;
    bool ok = false;
    explicit FocusSelection(Window w) : win(w) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(dpy, w, &wa)) return;
        before = wa.your_event_mask;
        ok = true;
        XSelectInput(dpy, w, before | FocusChangeMask);
    }
    ~FocusSelection() {
        if (!ok || (before & FocusChangeMask)) return;
        XSelectInput(dpy, win, before);
        XEvent e;
        while (XCheckTypedWindowEvent(dpy, win, FocusIn, &e) || XCheckTypedWindowEvent(dpy, win, FocusOut, &e)) {
        }
    }
};

// Waits for a FocusIn on `win` (the focus came to it or inside it) until the deadline.
bool WaitForFocusIn(Window win) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFocusWaitMillis);
    XFlush(dpy);
    for (;;) {
        XEvent e;
        while (XCheckTypedWindowEvent(dpy, win, FocusIn, &e))
            if (e.xfocus.detail != NotifyPointer && FocusInside(win)) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return FocusInside(win);
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, int(left.count()) + 1);
        XEventsQueued(dpy, QueuedAfterReading);
    }
}

}  // namespace

bool WmSupports(Atom atom) {
    if (!EwmhWindowManagerRuns()) return false;
    LongProp supported;
    if (!ReadLongs(root, Intern("_NET_SUPPORTED"), XA_ATOM, kSupportedLongs, &supported)) return false;
    for (unsigned long i = 0; i < supported.n; ++i)
        if (Atom(supported.At(i)) == atom) return true;
    return false;
}

bool FocusInside(Window win) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == PointerRoot) return true;
    for (int depth = 0; depth < kMaxDepth && focus != None && focus != PointerRoot && focus != root; ++depth) {
        if (focus == win) return true;
        Window rootRet, parent = None, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, focus, &rootRet, &parent, &children, &n)) return false;
        if (children) XFree(children);
        focus = parent;
    }
    return false;
}

bool FocusTarget(Window win, Time time, void (*beforeWait)()) {
    if (win == None || win == root) return false;
    if (FocusInside(win)) return true;
    FocusSelection selected(win);
    if (!selected.ok) return false;
    // Asked again once the selection holds, so a focus that arrives meanwhile is not missed.
    if (FocusInside(win)) return true;
    if (beforeWait) beforeWait();
    Atom active = Intern("_NET_ACTIVE_WINDOW");
    if (WmSupports(active)) SendToRoot(win, active, kSourcePager, long(time), None);
    else XSetInputFocus(dpy, win, RevertToParent, time);
    return WaitForFocusIn(win);
}

bool CloseTarget(Window win, Time time) {
    if (win == None || win == root) return false;
    Atom close = Intern("_NET_CLOSE_WINDOW");
    if (WmSupports(close)) {
        SendToRoot(win, close, long(time), kSourcePager, 0);
        return true;
    }
    if (!TakesDeleteWindow(win)) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = wm_protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(wm_delete);
    e.xclient.data.l[1] = long(time);
    XSendEvent(dpy, win, False, NoEventMask, &e);
    XFlush(dpy);
    return true;
}

bool MinimizeTarget(Window win) {
    if (win == None || win == root) return false;
    bool sent = XIconifyWindow(dpy, win, screen) != 0;
    XFlush(dpy);
    return sent;
}

bool MaximizeTarget(Window win) {
    Atom state = Intern("_NET_WM_STATE");
    if (win == None || win == root || !WmSupports(state)) return false;
    constexpr long kToggle = 2;
    SendToRoot(win, state, kToggle, long(Intern("_NET_WM_STATE_MAXIMIZED_VERT")),
               long(Intern("_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
    return true;
}

bool RaiseTarget(Window win) {
    if (win == None || win == root) return false;
    Atom restack = Intern("_NET_RESTACK_WINDOW");
    if (WmSupports(restack)) SendToRoot(win, restack, kSourcePager, None, Above);
    else XRaiseWindow(dpy, win);
    XFlush(dpy);
    return true;
}
