// Keyboard map and screen size changes. A change marks the key table stale and it is built again
// at its next use, so a flood of changes costs next to nothing; our own XTest bindings are told
// apart by their request serials.
#include "app/desktop_changes.h"

#include <X11/Xutil.h>

#include "app/gesture.h"
#include "app/grab.h"
#include "app/trail.h"
#include "exec/keys.h"
#include "exec/xtest.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"

namespace {

bool regrabPending = false;

Bool NoteMapping(Display *, XEvent *e, XPointer found) {
    if (e->type == MappingNotify && e->xmapping.request != MappingPointer) *reinterpret_cast<bool *>(found) = true;
    return False;  // left queued
}

bool MappingQueued() {
    bool found = false;
    XEvent e;
    XCheckIfEvent(dpy, &e, NoteMapping, reinterpret_cast<XPointer>(&found));
    return found;
}

}  // namespace

void QuorvatMappingNotify(void *, XEvent *event) {
    XMappingEvent *m = &event->xmapping;
    if (m->request == MappingPointer) return;
    if (m->request == MappingModifier) ForgetModifierMap();
    // Our own bindings are few and leave the key table as it is. Another client may change the map
    // hundreds of times a second: Xlib's copy and the key table are read again once, when they are
    // next used.
    if (IsOwnKeymapChange(m)) {
        XRefreshKeyboardMapping(m);
        return;
    }
    KeyTableStale(m);
    // Num Lock may now sit on another modifier; the grab takes the new combinations, once the
    // changes queued behind this one are in.
    if (m->request == MappingModifier) regrabPending = true;
    if (MappingQueued()) return;
    if (regrabPending && grabbedButton) GrabDrawButton(grabbedButton);
    regrabPending = false;
}

// Xlib keeps the screen size from the connection set-up; RandR's own update does what this does.
void QuorvatRootConfigure(void *owner, XEvent *event) {
    const XConfigureEvent *c = &event->xconfigure;
    if (c->window != root || c->width <= 0 || c->height <= 0) return;
    Screen *s = ScreenOfDisplay(dpy, screen);
    if (c->width == s->width && c->height == s->height) return;
    s->width = c->width;
    s->height = c->height;
    auto *d = static_cast<QuorvatDraw *>(owner);
    if (d) XResizeWindow(dpy, d->fullwindow, unsigned(c->width), unsigned(c->height));
    ResizeArgbTrail(c->width, c->height);
}

void FollowDesktopChanges(QuorvatDraw *draw) {
    if (defaultWindowObj) SetHandler(defaultWindowObj, MappingNotify, QuorvatMappingNotify);
    if (draw) {
        SetHandler(draw->wobj, MappingNotify, QuorvatMappingNotify);
        SetHandler(draw->wobj, ConfigureNotify, QuorvatRootConfigure);
    }
    XWindowAttributes wa;
    long mine = XGetWindowAttributes(dpy, root, &wa) ? wa.your_event_mask : 0;
    XSelectInput(dpy, root, mine | StructureNotifyMask);
}
