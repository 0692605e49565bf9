// Target lookup: pure queries of other clients' window trees, so every property read is bounded,
// every reply freed, and a window that vanishes mid-walk simply yields nothing (the X error
// handler ignores the errors). Start with GetXApp.
#include "runtime/target.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"

const XChar *labelRoot = "Desktop";

namespace {

constexpr long kPropLongs = 1024;  // 4 KiB of a property: far more than a class text keeps
constexpr int kMaxDepth = 64;      // window trees of other clients are not trusted to be shallow

// One bounded read of a property; the reply is freed with the record.
struct TextProp {
    Atom type = None;
    int format = 0;
    unsigned long n = 0;
    unsigned char *data = nullptr;
    ~TextProp() {
        if (data) XFree(data);
    }
};

bool ReadTextProp(Window win, Atom prop, TextProp *p) {
    unsigned long after = 0;
    if (XGetWindowProperty(dpy, win, prop, 0, kPropLongs, False, AnyPropertyType, &p->type,
                           &p->format, &p->n, &after, &p->data) != Success) {
        p->data = nullptr;
        p->type = None;
        return false;
    }
    return p->type != None;
}

bool IsLatin1Text(const TextProp &p) { return p.type == XA_STRING && p.format == 8 && p.data; }

// Appends at most `len` bytes of `s` (stopping at a zero byte), cutting at the buffer's end.
void AppendCut(ClassText &dst, const unsigned char *s, size_t len) {
    size_t at = StrLength(dst);
    for (size_t i = 0; i < len && s[i] && at + 1 < sizeof(ClassText); ++i) dst[at++] = XChar(s[i]);
    dst[at] = 0;
}

// WM_CLASS holds the instance name, a zero, the class name and a zero; the class text is
// "class.instance", or whichever part is there.
Window ClassTextFromHint(Window win, const TextProp &p, ClassText &cname) {
    const unsigned char *s = p.data;
    size_t nameLen = strnlen(reinterpret_cast<const char *>(s), p.n);
    const unsigned char *cls = nameLen < p.n ? s + nameLen + 1 : s + p.n;
    size_t clsLen = strnlen(reinterpret_cast<const char *>(cls), size_t(s + p.n - cls));
    cname[0] = 0;
    AppendCut(cname, cls, clsLen);
    if (nameLen > 0) {
        if (cname[0]) AppendCut(cname, reinterpret_cast<const unsigned char *>("."), 1);
        AppendCut(cname, s, nameLen);
    }
    return cname[0] ? win : 0;
}

// The application search: every question to the server spends one of the budget, so a window
// of thousands of children without a class costs the same as a small one.
struct AppSearch {
    int budget = kAppRoundTrips;
    bool Ask() { return budget-- > 0; }
};

constexpr int kFrameDepth = 3;        // a frame, a wrapper, the client: window managers nest no deeper
constexpr unsigned kFrameChildren = 128;  // a frame's decorations (openbox: 55); more is an application's own

Atom WmStateAtom() {
    static Display *known = nullptr;
    static Atom atom = None;
    if (known != dpy) {
        known = dpy;
        atom = XInternAtom(dpy, "WM_STATE", False);
    }
    return atom;
}

bool HasWmState(AppSearch *s, Window win) {
    if (!s->Ask()) return false;
    TextProp p;
    unsigned long after = 0;
    if (XGetWindowProperty(dpy, win, WmStateAtom(), 0, 0, False, AnyPropertyType, &p.type, &p.format, &p.n,
                           &after, &p.data) != Success)
        return false;
    return p.type != None;
}

struct Children {
    Window *list = nullptr;
    unsigned int n = 0;
    ~Children() {
        if (list) XFree(list);
    }
};

bool QueryChildren(AppSearch *s, Window win, Children *c) {
    Window rootRet, parent;
    return s->Ask() && XQueryTree(dpy, win, &rootRet, &parent, &c->list, &c->n);
}

// The client window (the one with WM_STATE) at or under `win`, through frames and wrappers; 0.
Window FindClient(AppSearch *s, Window win, int depth) {
    if (HasWmState(s, win)) return win;
    Children c;
    if (depth >= kFrameDepth || !QueryChildren(s, win, &c) || c.n > kFrameChildren) return 0;
    // Topmost first: the client lies above a frame's decorations (openbox's 55 lie beneath it).
    for (unsigned int i = c.n; i-- > 0 && s->budget > 0;)
        if (Window found = FindClient(s, c.list[i], depth + 1)) return found;
    return 0;
}

// The class text of `win` itself: true when the window has a class hint or a name, whichever way
// it reads (an empty cname when it cannot be taken as text).
bool OwnClassText(AppSearch *s, Window win, ClassText &cname) {
    cname[0] = 0;
    TextProp hint;
    if (s->Ask() && ReadTextProp(win, XA_WM_CLASS, &hint)) {
        if (IsLatin1Text(hint)) ClassTextFromHint(win, hint, cname);
        return true;
    }
    TextProp name;
    if (s->Ask() && ReadTextProp(win, XA_WM_NAME, &name)) {
        if (IsLatin1Text(name)) AppendCut(cname, name.data, name.n);
        return true;
    }
    return false;
}

// Without WM_STATE: the first window of the subtree, depth first and lowest siblings first,
// with a class hint or a name.
Window ClassCarrier(AppSearch *s, Window win, ClassText &cname, int depth) {
    if (OwnClassText(s, win, cname)) return cname[0] ? win : 0;
    Children c;
    if (depth >= kMaxDepth || !QueryChildren(s, win, &c)) return 0;
    for (unsigned int i = 0; i < c.n && s->budget > 0; ++i) {
        Window found = ClassCarrier(s, c.list[i], cname, depth + 1);
        if (found || cname[0]) return found;
    }
    return 0;
}

// An input-only window as large as the screen stands for the desktop beneath it.
bool IsScreenGuard(AppSearch *s, Window win) {
    XWindowAttributes wa;
    // The attributes are two requests answered together.
    return s->Ask() && s->Ask() && XGetWindowAttributes(dpy, win, &wa) && wa.c_class == InputOnly && wa.x <= 0 && wa.y <= 0 &&
           wa.x + wa.width >= DisplayWidth(dpy, screen) && wa.y + wa.height >= DisplayHeight(dpy, screen);
}

// The search for click and key windows keeps to the windows that contain the position, so it
// costs a few round trips per level of the tree however many windows lie elsewhere.
constexpr unsigned kFewChildren = 32;  // up to this many, every sibling under the position is tried
constexpr int kRoundTripBudget = 256;  // the whole search never asks more than this

struct PathSearch {
    long clickEvents, keyEvents;
    int budget;
    EventWindows *out;
};

bool Ask(PathSearch *s) { return s->budget-- > 0; }

// The position (px, py), in the parent's coordinates, inside `wa`'s window: (cx, cy) there.
bool Inside(const XWindowAttributes &wa, int px, int py, int *cx, int *cy) {
    *cx = px - wa.x - wa.border_width;
    *cy = py - wa.y - wa.border_width;
    return wa.map_state == IsViewable && *cx >= 0 && *cy >= 0 && *cx <= wa.width && *cy <= wa.height;
}

bool Done(const PathSearch *s) { return s->out->key != None; }

void VisitPath(PathSearch *s, Window win, const XWindowAttributes &wa, int wx, int wy, int depth,
               const Window *topChild = nullptr);

// The children of `win` under (wx, wy), lowest first: the topmost one the server finds there and,
// among few children, the siblings beneath it that also hold the position. Among many (a grid of
// thousands of cells) the topmost one is taken: overlapping cells are not worth a round trip each.
// `topChild`, when given, is that topmost one as an earlier reply already named it.
void VisitChildren(PathSearch *s, Window win, int wx, int wy, int depth, const Window *topChild) {
    Window top = topChild ? *topChild : None;
    int tx, ty;
    if (!topChild && (!Ask(s) || !XTranslateCoordinates(dpy, win, win, wx, wy, &tx, &ty, &top))) return;
    if (top == None) return;
    Window rootRet, parent, *children = nullptr;
    unsigned int n = 0;
    if (Ask(s) && XQueryTree(dpy, win, &rootRet, &parent, &children, &n)) {
        unsigned int at = 0;
        while (at < n && children[at] != top) ++at;
        if (at == n) at = 0;  // restacked meanwhile: only the topmost one
        for (unsigned int i = 0; i < at && n <= kFewChildren && !Done(s); ++i) {
            XWindowAttributes ca;
            int cx, cy;
            if (Ask(s) && XGetWindowAttributes(dpy, children[i], &ca) && Inside(ca, wx, wy, &cx, &cy))
                VisitPath(s, children[i], ca, cx, cy, depth + 1);
        }
    }
    if (children) XFree(children);
    XWindowAttributes ta;
    int cx, cy;
    if (!Done(s) && Ask(s) && XGetWindowAttributes(dpy, top, &ta) && Inside(ta, wx, wy, &cx, &cy))
        VisitPath(s, top, ta, cx, cy, depth + 1);
}

// Children first, then the window itself: the first window to qualify in this order is the one the
// full depth-first search of the tree, lowest siblings first, would pick.
void VisitPath(PathSearch *s, Window win, const XWindowAttributes &wa, int wx, int wy, int depth,
               const Window *topChild) {
    if (wa.map_state != IsViewable) return;
    if (depth < kMaxDepth) VisitChildren(s, win, wx, wy, depth, topChild);
    if (Done(s) || wx < 0 || wy < 0 || wx > wa.width || wy > wa.height) return;
    EventWindows *o = s->out;
    if (o->click == None && (wa.all_event_masks & s->clickEvents)) {
        o->click = win;
        o->clickx = wx;
        o->clicky = wy;
    }
    if (wa.all_event_masks & s->keyEvents) {
        o->key = win;
        o->keyx = wx;
        o->keyy = wy;
    }
}

}  // namespace

namespace {

// GetXApp's search; *app is the application's window also when it has no class (the client, or
// `win` itself).
Window LookUpApp(Window win, ClassText &cname, Window *app) {
    cname[0] = 0;
    AppSearch s;
    if (win != None && win != root) {
        if (Window client = FindClient(&s, win, 0)) {
            *app = client;
            OwnClassText(&s, client, cname);
            return cname[0] ? client : 0;
        }
    }
    if (win == None || win == root || IsScreenGuard(&s, win)) {
        FieldCopy(cname, labelRoot);
        return *app = root;
    }
    *app = win;
    return ClassCarrier(&s, win, cname, 0);
}

}  // namespace

Window GetXApp(Window win, ClassText &cname) {
    Window app;
    return LookUpApp(win, cname, &app);
}

void FindTargetApplication(Window pressed, int rootx, int rooty, QuorvatTarget *t) {
    t->cname[0] = 0;
    t->top = t->click = t->key = None;
    t->rootx = t->winx = t->clickx = rootx;
    t->rooty = t->winy = t->clicky = rooty;
    if (pressed == None) {
        FieldCopy(t->cname, labelRoot);
        t->top = t->click = t->key = root;
        return;
    }
    LookUpApp(pressed, t->cname, &t->top);
    if (t->top == root) t->click = t->key = root;
}

void FindTargetWindows(QuorvatTarget *t) {
    if (!t->top || t->top == root) return;
    EventWindows ew;
    FindEventWindows(t->top, t->rootx, t->rooty, &ew);
    t->click = ew.click;
    t->key = ew.key;
    if (ew.click) {
        t->winx = t->clickx = ew.clickx;
        t->winy = t->clicky = ew.clicky;
    }
    if (ew.key) {
        t->winx = ew.keyx;
        t->winy = ew.keyy;
    }
}

void FindEventWindows(Window top, int rootx, int rooty, EventWindows *out) {
    *out = EventWindows{};
    PathSearch s{ButtonPressMask | ButtonReleaseMask, ButtonPressMask, kRoundTripBudget, out};
    XWindowAttributes wa;
    Window child;
    int wx, wy;
    if (top == None || !XGetWindowAttributes(dpy, top, &wa) ||
        !XTranslateCoordinates(dpy, root, top, rootx, rooty, &wx, &wy, &child))
        return;
    // The translation named top's child under the position already: one round trip fewer.
    VisitPath(&s, top, wa, wx, wy, 0, &child);
}

namespace {

// The Part-style entry points ask where the pointer is now; the pointer on another screen
// leaves `win` itself as the answer, with no position.
Window EventWindowAtPointer(Window win, bool key, int *winx, int *winy) {
    Window rootRet = None, child;
    int rx, ry, wx, wy;
    unsigned int mask;
    if (!XQueryPointer(dpy, win, &rootRet, &child, &rx, &ry, &wx, &wy, &mask)) return rootRet == None ? 0 : win;
    EventWindows ew;
    FindEventWindows(win, rx, ry, &ew);
    Window found = key ? ew.key : ew.click;
    if (found) {
        *winx = key ? ew.keyx : ew.clickx;
        *winy = key ? ew.keyy : ew.clicky;
    }
    return found;
}

}  // namespace

Window GetXAppClick(Window win, int *winx, int *winy) { return EventWindowAtPointer(win, false, winx, winy); }

Window GetXAppKey(Window win, int *winx, int *winy) { return EventWindowAtPointer(win, true, winx, winy); }
