// Gesture capture. MakeQuorvatDraw sets up the overlays and the root window's handlers;
// QuorvatDrawButtonPress runs a local loop on the frozen pointer until the release. Per motion the
// loop only sends requests (allow one event, draw, sometimes resize or map): the overlay's origin
// is known, so no reply is awaited while the pointer moves.
#include "app/gesture.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/execute.h"
#include "exec/plugin_match.h"
#include "exec/xtest.h"
#include "app/apptrack.h"
#include "app/feedback.h"
#include "app/focus_watch.h"
#include "app/grab.h"
#include "app/trail.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "ui/main/main_window.h"
#include "ui/symbol/record.h"

namespace {

constexpr const XChar *kOwnClassText = "Quorvat.Application";

void AddPoint(GestureTrack *t, int x, int y) { KeepStrokePoint(&t->thin, &t->npts, t->xbuf, t->ybuf, x, y); }

// The small overlay's top or left edge band was reached: the full-screen overlay takes over.
// The trail goes on from the previous position, now in root coordinates.
void GoFull(GestureTrack *t, int x, int y, int *xs, int *ys) {
    t->full = 1;
    t->lastx += t->ox;
    t->lasty += t->oy;
    t->ox = t->oy = 0;
    *xs = x;
    *ys = y;
}

}  // namespace

void StartTrack(GestureTrack *t, int initwidth, int initheight, int screenw, int screenh, int x, int y) {
    *t = GestureTrack{};
    t->initwidth = t->width = initwidth;
    t->initheight = t->height = initheight;
    t->mid = initwidth * 3 / 4;
    t->screenw = screenw;
    t->screenh = screenh;
    t->lastx = t->lasty = t->mid;
    t->pressx = x;
    t->pressy = y;
    AddPoint(t, x, y);
}

int TrackMotion(GestureTrack *t, int x, int y, TrailSegment *seg) {
    int r = 0;
    if (!t->mapped) {
        t->mapped = 1;
        t->width = t->initwidth;
        t->height = t->initheight;
        t->ox = x - t->mid;
        t->oy = y - t->mid;
        r |= TrackMapSmall;
    }
    int xs = x - t->ox, ys = y - t->oy;
    AddPoint(t, x, y);
    if (!t->full) {
        if (xs > t->width) {
            t->width = xs + kGrowBy;
            r |= TrackResize;
        }
        if (xs <= kEdgeBand || ys <= kEdgeBand) {
            GoFull(t, x, y, &xs, &ys);
            r |= TrackGoFull;
        } else if (ys > t->height) {
            t->height = ys + kGrowBy;
            r |= TrackResize;
        }
    }
    *seg = TrailSegment{t->lastx, t->lasty, xs, ys};
    t->lastx = xs;
    t->lasty = ys;
    // From the press: motion that queued while the pointer was frozen arrives merged into one.
    t->drawmoved = std::max({t->drawmoved, std::abs(x - t->pressx), std::abs(y - t->pressy)});
    return r;
}

namespace {

long StrokeMask() { return ButtonToMotionMask(grabbedButton) | ButtonPressMask | ButtonReleaseMask; }

// A press that came while an overlay was still up names the overlay: what lies beneath it at
// the press position is the application. False when the overlay is still all there is.
bool PressedWindow(const QuorvatDraw *d, const XButtonEvent *press, Window *w) {
    auto ours = [d](Window v) { return v == d->window || v == d->fullwindow; };
    *w = press->subwindow;
    if (!ours(*w)) return true;
    int x, y;
    return XTranslateCoordinates(dpy, root, root, press->x_root, press->y_root, &x, &y, w) && !ours(*w);
}

// Ours are top-level windows (perhaps in a window manager's frame) and override-redirect windows
// straight on the root (menus, dialogs); the root's own object does not count.
bool IsOwnWindow(const XButtonEvent *press, const QuorvatTarget *g) {
    if (press->subwindow != None && HasWindowObj(press->subwindow)) return true;
    return g->top && g->top != root && HasWindowObj(g->top);
}

// The application's window and class text.
void FindApplication(const QuorvatDraw *d, const XButtonEvent *press, QuorvatTarget *g) {
    *g = QuorvatTarget{};
    g->time = CurrentTime;
    g->pressTime = press->time;
    Window pressed;
    if (!PressedWindow(d, press, &pressed)) {
        FindTargetApplication(None, press->x_root, press->y_root, g);
        g->top = g->click = g->key = None;
        g->cname[0] = 0;
        return;
    }
    FindTargetApplication(pressed, press->x_root, press->y_root, g);
    g->own = IsOwnWindow(press, g);
}

// The press that barely moved, handed to the application as a click of the draw button.
void SendClick(const QuorvatTarget *g) {
    XEvent e{};
    XButtonEvent &b = e.xbutton;
    b.type = ButtonPress;
    b.window = g->click;
    b.root = root;
    b.subwindow = None;
    b.time = CurrentTime;
    b.x = g->clickx;
    b.y = g->clicky;
    b.x_root = g->rootx;
    b.y_root = g->rooty;
    b.state = 0;
    b.button = unsigned(grabbedButton);
    b.same_screen = True;
    XSendEvent(dpy, g->click, True, 0xffffff, &e);
    b.type = ButtonRelease;
    XSendEvent(dpy, g->click, True, 0xffffff, &e);
}

const QuorvatAction *Noted(const QuorvatAction *ran) {
    if (ran) QuorvatAppStrokeRecognised();
    return ran;
}

QuorvatAction *MatchStroke(QuorvatPlugin *pin, const GestureTrack *t, const QuorvatTarget *g) {
    if (!pin) return nullptr;
    return PluginRecognise(pin, t->npts, t->xbuf, t->ybuf, g);
}

// Which plugin a stroke without a plugin node of its own uses: the Default plugin for a window
// without a class (no plugin can be made for it), else whatever the missing-plugin offer says.
bool UsesDefaultPlugin(QuorvatDraw *d, const QuorvatTarget *g, const XButtonEvent *release) {
    if (!g->top || StrCmp(g->cname, kOwnClassText) == 0) return false;
    return !g->cname[0] || FindNewPlugin(d->app, g->cname, release->x_root, release->y_root);
}

void FinishStroke(QuorvatDraw *d, const GestureTrack *t, QuorvatTarget *g, QuorvatPluginList *node,
                  const XButtonEvent *release) {
    if (!release) return;
    g->time = release->time;
    if (t->drawmoved >= user->sensitivity && RecordStroke(t->npts, t->xbuf, t->ybuf)) return;
    if (t->drawmoved < user->sensitivity) {
        // Our own windows take the synthetic click they were made for, whatever the delivery.
        if (!g->own && XTestDeliveryOn()) XTestClickThroughGrab(g->rootx, g->rooty, g->pressTime, g->time);
        else if (g->click) SendClick(g);
    } else if (node) {
        StrokeFeedback(Noted(MatchStroke(node->plugin, t, g)), release->x_root, release->y_root);
    } else if (UsesDefaultPlugin(d, g, release)) {
        StrokeFeedback(Noted(MatchStroke(DefaultPlugin, t, g)), release->x_root, release->y_root);
    }
}

QuorvatApp *repaintPending = nullptr;
std::chrono::steady_clock::time_point repaintAsked;
constexpr std::chrono::milliseconds kRepaintGap{2};    // a pause this long in the stroke's events
constexpr std::chrono::milliseconds kRepaintLate{50};  // at the latest this long after the first motion

// Over another application the main window follows it; over our own windows it keeps showing
// the plugin of the application the user came from, as tracking does.
QuorvatPluginList *PluginAtFirstMotion(QuorvatApp *a, const QuorvatTarget *g) {
    if (g->own) {
        QuorvatPluginList *node = FindApplicationPluginNode(g->cname);
        if (node) EnsurePluginLoaded(node);
        return node;
    }
    QuorvatPluginList *node = UpdateQuorvatApp(a, g->cname, nullptr);
    if (node && user->showactions) {
        repaintPending = a;
        repaintAsked = std::chrono::steady_clock::now();
    }
    return node;
}

// The repaint asked for at the first motion waits for a pause in the stroke's events (or
// kRepaintLate at most), so the overlay, the trail and a fast stroke's release and action go
// out first; a stroke drawn by hand shows the plugin's actions a moment after it starts.
void RepaintPending() {
    if (QuorvatApp *a = repaintPending) {
        repaintPending = nullptr;
        DrawQuorvatApp(a);
    }
}

void NextStrokeEvent(long mask, XEvent *ev) {
    while (repaintPending) {
        if (XCheckWindowEvent(dpy, root, mask, ev)) return;
        auto left = kRepaintLate - (std::chrono::steady_clock::now() - repaintAsked);
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        XFlush(dpy);
        auto wait = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(left), kRepaintGap);
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        if (poll(&p, 1, int(wait.count()) + 1) <= 0) break;
        XEventsQueued(dpy, QueuedAfterReading);
    }
    RepaintPending();
    XWindowEvent(dpy, root, mask, ev);
}

// As NextStrokeEvent, giving up at `until`: false when no event came by then.
bool NextStrokeEventBefore(long mask, XEvent *ev, std::chrono::steady_clock::time_point until) {
    for (;;) {
        if (XCheckWindowEvent(dpy, root, mask, ev)) return true;
        RepaintPending();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        XFlush(dpy);
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, int(left.count()) + 1);
        XEventsQueued(dpy, QueuedAfterReading);
    }
}

// With hold to pass, the next event of a press still held still, or false once it has been held
// kHoldToPassMs: the press is then the application's.
bool NextEventUnlessHeld(const GestureTrack *t, bool hold, std::chrono::steady_clock::time_point until, long mask,
                         XEvent *ev) {
    if (!hold || t->drawmoved >= user->sensitivity) {
        NextStrokeEvent(mask, ev);
        return true;
    }
    return NextStrokeEventBefore(mask, ev, until);
}

// The held press goes to the application: nothing of the stroke stays on the screen.
void PassHeldPress(QuorvatDraw *d, const GestureTrack *t) {
    EndArgbTrail();
    if (t->mapped) {
        if (t->full) XUnmapWindow(dpy, d->fullwindow);
        XUnmapWindow(dpy, d->window);
    }
    XTestPressThroughGrab();
}

void ShowMotion(QuorvatDraw *d, GestureTrack *t, const QuorvatTarget *g, QuorvatPluginList **node,
                const XMotionEvent *m) {
    if (!t->mapped && d->app && g->top) *node = PluginAtFirstMotion(d->app, g);
    TrailSegment s;
    int r = TrackMotion(t, m->x_root, m->y_root, &s);
    // The overlays take no input, so the hand they show is the grab's.
    if (r & TrackMapSmall) XChangeActivePointerGrab(dpy, unsigned(StrokeMask()), handCursor, CurrentTime);
    if (ArgbTrailMotion(m->x_root, m->y_root)) return;
    if (r & TrackMapSmall) {
        XMoveResizeWindow(dpy, d->window, t->ox, t->oy, unsigned(t->width), unsigned(t->height));
        XMapRaised(dpy, d->window);
    } else if (r & TrackResize) {
        XResizeWindow(dpy, d->window, unsigned(t->width), unsigned(t->height));
    }
    if (r & TrackGoFull) XMapRaised(dpy, d->fullwindow);
    XDrawLine(dpy, t->full ? d->fullwindow : d->window, d->gc, s.x1, s.y1, s.x2, s.y2);
}

// The overlays still up after a stroke.
struct ShownOverlays {
    Window small = None, full = None;
} shown;

// The unmap leaves in the same write as the keys before it, behind them.
void HideOverlays() {
    EndArgbTrail();
    if (shown.full) XUnmapWindow(dpy, shown.full);
    if (shown.small) XUnmapWindow(dpy, shown.small);
    shown = ShownOverlays{};
    XFlush(dpy);
}

// The overlays go once the action's first requests are queued: the server repaints what they
// covered after it has taken the keys. They take no input, so meanwhile a press, a key through
// XTest or a real click reaches the application beneath them.
// The ending event froze the pointer only if the grab goes on (the draw button, or another
// button, still down); only then is it let go, at that event's time, so that a later press,
// frozen by a grab of its own, waits for its own handler.
void EndStroke(QuorvatDraw *d, const GestureTrack *t, const XButtonEvent *end) {
    shown = t->mapped ? ShownOverlays{d->window, t->full ? d->fullwindow : None} : ShownOverlays{};
    HoldBackUntilActionStarts(HideOverlays);
    unsigned held = end->state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
    if (end->type == ButtonRelease && end->button >= Button1 && end->button <= Button5)
        held &= ~(Button1Mask << (end->button - Button1));
    if (!held) return;
    if (t->mapped) XChangeActivePointerGrab(dpy, unsigned(StrokeMask()), None, CurrentTime);
    XAllowEvents(dpy, AsyncPointer, end->time);
    XFlush(dpy);
}

// Presses let go while an action waited, so their motion came in as drawn: the first this many
// captured presses in the queue. Their handler finds the pointer already moving.
size_t movingPresses = 0;

// A press that the handler captures (not one it replays) and that it lets go only after the
// lookup of the draw button's own window, which the right button does not need.
bool CapturedPress(const XEvent *e) {
    const XButtonEvent &b = e->xbutton;
    return e->type == ButtonPress && b.window == root && !b.send_event && b.button == unsigned(grabbedButton) &&
           grabbedButton == Button3 && (b.state & ~grabbedLocks) == 0 && editingPlugin != 1;
}

Bool CountPress(Display *, XEvent *e, XPointer n) {
    if (CapturedPress(e)) ++*reinterpret_cast<size_t *>(n);
    return False;  // everything stays queued for the main loop
}

// Only the newest press can hold the pointer frozen; the ones before it were let go already.
void LetWaitingPressesMove() {
    size_t queued = 0;
    XEvent ev;
    XCheckIfEvent(dpy, &ev, CountPress, reinterpret_cast<XPointer>(&queued));
    if (queued <= movingPresses) return;
    movingPresses = queued;
    XChangeActivePointerGrab(dpy, unsigned(StrokeMask()), None, CurrentTime);
    XAllowEvents(dpy, SyncPointer, CurrentTime);
    XFlush(dpy);
}

bool TakeMovingPress(const XEvent *press) {
    if (!movingPresses || !CapturedPress(press)) return false;
    --movingPresses;
    return true;
}

void SetOverlayAttributes(XSetWindowAttributes *a) {
    a->override_redirect = True;
    a->save_under = False;
    a->event_mask = ButtonToMotionMask(grabbedButton) | ButtonReleaseMask;
    a->background_pixmap = None;
    a->cursor = handCursor;
}

}  // namespace

QuorvatDraw *MakeQuorvatDraw() {
    auto *d = new QuorvatDraw{};
    d->initwidth = d->initheight = 500;
    XSetWindowAttributes a;
    SetOverlayAttributes(&a);
    unsigned long mask = CWOverrideRedirect | CWSaveUnder | CWEventMask | CWBackPixmap | CWCursor;
    d->window = XCreateWindow(dpy, root, 0, 0, unsigned(d->initwidth), unsigned(d->initheight), 0,
                              CopyFromParent, InputOutput, CopyFromParent, mask, &a);
    d->fullwindow = XCreateWindow(dpy, root, 0, 0, unsigned(DisplayWidth(dpy, screen)),
                                  unsigned(DisplayHeight(dpy, screen)), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, mask, &a);
    // Input passes through them to the application beneath, even while one is still going.
    for (Window w : {d->window, d->fullwindow})
        XShapeCombineRectangles(dpy, w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XGCValues gv;
    gv.function = GXinvert;
    gv.foreground = black.pixel;
    gv.background = white.pixel;
    gv.line_width = 4;
    d->gc = XCreateGC(dpy, d->window, GCFunction | GCForeground | GCBackground | GCLineWidth, &gv);
    d->wobj = AllocWindowObj(root, d);
    SetHandler(d->wobj, ButtonPress, QuorvatDrawButtonPress);
    SetHandler(d->wobj, EnterNotify, QuorvatAppTrackEnter);
    SetHandler(d->wobj, CreateNotify, QuorvatAppTrackCreate);
    MakeArgbTrail();
    WatchRootFocus();
    SetWhileActionWaits(LetWaitingPressesMove);
    return d;
}

// Capture, from the press of the draw button on the root window:
//
//   state      event                                  action                                  next
//   idle       press, any modifier or button state    replay the press to the application     idle
//              (lock bits that the grab covers aside)
//   idle       press sent by a client                 replay                                  idle
//   idle       press while editingPlugin is 1         replay                                  idle
//   idle       press on our own window, draw button   replay, so our menus get the real press idle
//              not the right one
//   idle       press                                  let the pointer go, look up the target, capturing
//                                                     store point 0
//   capturing  first motion                           find the class's plugin (switching the  capturing
//                                                     main window unless over our own), map
//                                                     the small overlay with the motion at
//                                                     (mid, mid)
//   capturing  motion                                 store the point, grow the small overlay capturing
//                                                     or go full screen at the edge band, draw
//   capturing  release, moved less than sensitivity   synthetic press and release to the      idle
//              from the press                         click window, if there is one (with
//                                                     XTest: a real click through the grab)
//   capturing  release, moved enough                  first matching action of the plugin,    idle
//                                                     or ask about the missing plugin
//   capturing  another press                          nothing                                 idle
//   capturing  other events                           left queued for the main loop           capturing
//
// The pointer is let go before the target lookup, so motion queues up unmerged while the lookup
// runs. Before the click or the action a pointer that the ending event froze is let go; the
// overlays are unmapped behind the action's first requests (or the click); a press that comes
// during the action stays frozen for its own handler.
void QuorvatDrawButtonPress(void *owner, XEvent *event) {
    auto *d = static_cast<QuorvatDraw *>(owner);
    const XButtonEvent *press = &event->xbutton;
    HideFeedbackLabel();
    // The lock bits that the grab covers do not count as a modifier.
    if ((press->state & ~grabbedLocks) != 0 || editingPlugin == 1 || press->send_event) {
        XAllowEvents(dpy, ReplayPointer, CurrentTime);
        return;
    }
    QuorvatTarget g;
    // A draw button other than the right one reaches our own windows as the real press, and only
    // a frozen press can be replayed: for it the application is found before the pointer goes.
    bool early = grabbedButton != Button3;
    if (early) FindApplication(d, press, &g);
    // Our menus work by press, drag and release; the right button keeps the synthetic click,
    // which the popup needs.
    if (early && g.own) {
        XAllowEvents(dpy, ReplayPointer, CurrentTime);
        return;
    }
    GestureTrack t;
    StartTrack(&t, d->initwidth, d->initheight, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen),
               press->x_root, press->y_root);
    QuorvatPluginList *node = nullptr;
    long mask = StrokeMask();
    // A press that came while an action waited was let go then (its motion is queued behind it).
    bool moving = TakeMovingPress(event);
    // The passive grab reports no presses; a second press must reach the loop to end the stroke.
    if (!moving) XChangeActivePointerGrab(dpy, unsigned(mask), None, CurrentTime);
    // Synchronous mode lets motions through and freezes the pointer again at the next press or
    // release, which ends the loop. Allowing once is enough: a further request could arrive after
    // that freeze, thaw it, and leave the pointer to freeze for good at a later release.
    // Asked while the pointer is still frozen and the server idle: after the thaw its round trip
    // would wait behind a fast stroke's motions.
    BeginArgbTrail(press->x_root, press->y_root);
    WatchFocus();
    if (!moving) XAllowEvents(dpy, SyncPointer, CurrentTime);
    if (!early) FindApplication(d, press, &g);
    FindTargetWindows(&g);
    XEvent ev;
    bool hold = !g.own && HasBehaviour(user, BehaveHoldToPass) && XTestAvailable();
    auto holdUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHoldToPassMs);
    for (bool done = false; !done;) {
        if (!NextEventUnlessHeld(&t, hold, holdUntil, mask, &ev)) {
            EndFocusWatch();
            PassHeldPress(d, &t);
            SetKnownFocus(None);
            RepaintPending();
            XFlush(dpy);
            return;
        }
        if (ev.type == MotionNotify) ShowMotion(d, &t, &g, &node, &ev.xmotion);
        done = ev.type == ButtonRelease || ev.type == ButtonPress;
    }
    EndFocusWatch();
    EndStroke(d, &t, &ev.xbutton);
    SetKnownKeyboardState(true, ev.xbutton.state);
    FinishStroke(d, &t, &g, node, ev.type == ButtonRelease ? &ev.xbutton : nullptr);
    RunHeldBack();
    SetKnownKeyboardState(false);
    SetKnownFocus(None);
    // The action's keys leave before a repaint still deferred, which the server would draw first.
    XFlush(dpy);
    RepaintPending();
    XFlush(dpy);
}
