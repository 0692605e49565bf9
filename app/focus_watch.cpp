// Watching the focus through a stroke: FocusOut on the focus window (on the root when the focus
// is PointerRoot, None or the root) or the window's end shows a change; our mask on the watched
// window is given back as it was, and only events our own mask did not ask for are taken out.
#include "app/focus_watch.h"

#include "exec/execute.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"

namespace {

struct FocusWatch {
    bool on = false;
    Window focus = None;    // as the server said at the press; PointerRoot stands for None too
    Window watched = None;  // where a change would show
    long before = 0;        // our event mask there
    long added = 0;
    bool lasting = false;   // the root's selection, made once
} watch;

bool rootSelected = false;

struct Seen {
    Window win;
    long before, added;
    bool any;
};

long MaskOf(int type) {
    switch (type) {
        case FocusIn:
        case FocusOut: return FocusChangeMask;
        case UnmapNotify:
        case DestroyNotify: return StructureNotifyMask;
        default: return 0;
    }
}

// Notes an event of the watch; takes it out of the queue only if our mask did not ask for it.
Bool Changes(Display *, XEvent *e, XPointer arg) {
    auto *s = reinterpret_cast<Seen *>(arg);
    long m = e->xany.window == s->win ? MaskOf(e->type) & s->added : 0;
    if (!m) return False;
    s->any = true;
    return (s->before & m) ? False : True;
}

}  // namespace

void WatchRootFocus() {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, root, &wa)) return;
    XSelectInput(dpy, root, wa.your_event_mask | FocusChangeMask);
    rootSelected = true;
}

void WatchFocus() {
    watch = FocusWatch{};
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == None) focus = PointerRoot;
    Window w = focus == PointerRoot ? root : focus;
    // Selected before the question, so nothing can slip in between; its events stay queued
    // for the main loop, which has no use for them.
    if (w == root && rootSelected) {
        watch = FocusWatch{true, focus, root, FocusChangeMask, FocusChangeMask, true};
        return;
    }
    // Our own windows' masks belong to their widgets; a focus there is asked for at the end.
    if (w != root && HasWindowObj(w)) return;
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, w, &wa)) return;
    // The root's own structure events are the desktop's, not the focus's.
    long added = w == root ? FocusChangeMask : FocusChangeMask | StructureNotifyMask;
    XSelectInput(dpy, w, wa.your_event_mask | added);
    // A change before the selection took effect would go unseen: the focus is asked once more.
    Window again = None;
    XGetInputFocus(dpy, &again, &revert);
    if (again == None) again = PointerRoot;
    watch = FocusWatch{again == focus, focus, w, wa.your_event_mask, added, false};
    if (!watch.on) XSelectInput(dpy, w, wa.your_event_mask);
}

void EndFocusWatch() {
    SetKnownFocus(None);
    if (!watch.on) return;
    watch.on = false;
    Seen s{watch.watched, watch.before, watch.added, false};
    XEvent e;
    while (XCheckIfEvent(dpy, &e, Changes, reinterpret_cast<XPointer>(&s))) {
    }
    if (!watch.lasting) XSelectInput(dpy, watch.watched, watch.before);
    if (!s.any) SetKnownFocus(watch.focus);
}
