// Keyboard map and screen size changes. The key table's build is the one-pass one, so a layout
// switch costs well under a millisecond; our own XTest bindings are told apart by their key codes.
#include "app/desktop_changes.h"

#include <X11/Xutil.h>

#include "app/gesture.h"
#include "app/grab.h"
#include "app/trail.h"
#include "exec/keys.h"
#include "exec/xtest.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"

void QuorvatMappingNotify(void *, XEvent *event) {
    XMappingEvent *m = &event->xmapping;
    if (m->request == MappingPointer) return;
    XRefreshKeyboardMapping(m);
    if (m->request == MappingModifier) ForgetModifierMap();
    if (IsOwnKeymapChange(m)) return;
    BuildCharToKeycode();
    // Num Lock may now sit on another modifier; the grab takes the new combinations.
    if (m->request == MappingModifier && grabbedButton) GrabDrawButton(grabbedButton);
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
