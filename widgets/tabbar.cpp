// The tab bar: layout of the tab row, the tab frame joined to the page, painting, and selection
// by press or by dragging with the first button. Start with TabBarTrackMouse.
#include "widgets/tabbar.h"

#include <algorithm>

#include "core/strutil.h"
#include "runtime/base_display.h"

namespace {

void Line(Window win, GC gc, int x1, int y1, int x2, int y2) {
    XDrawLine(dpy, win, gc, x1, y1, x2, y2);
}

// The upper-left and lower-right colours of the three bevel modes: raised, sunken, flat.
void BevelColours(int up, unsigned long *ul, unsigned long *lr) {
    switch (up) {
    case 1: *ul = white.pixel; *lr = dgrey.pixel; break;
    case 0: *ul = dgrey.pixel; *lr = white.pixel; break;
    default: *ul = lgrey.pixel; *lr = lgrey.pixel; break;
    }
}

// The tab under x in the tab row, or -1.
int TabAt(const XTabBar *tbar, int x) {
    for (int k = 0; k < tbar->nitems; ++k)
        if (tbar->itemx[k] - 8 <= x && x < tbar->itemx[k] + tbar->itemwidth[k] + 8) return k;
    return -1;
}

void DrawTabFrame(XTabBar *tbar, int up, int k) {
    XDrawTabBevel(up, tbar->window, tbar->gc, tbar->itemx[k] - 8, 2, tbar->itemwidth[k] + 16,
                  tbar->itemheight + 2, tbar->width - 1);
}

}  // namespace

XTabItem **MakeTabItemArray(int n) { return new XTabItem *[size_t(std::max(n, 0))](); }

XTabItem *MakeTabItem(const XChar *label, TabActionFn action, void *arg) {
    XTabItem *item = new XTabItem{};
    item->label = label;
    item->action = action;
    item->arg = arg;
    return item;
}

void XDrawTabBevel(int up, Window win, GC gc, int x, int y, int w, int h, int fullw) {
    unsigned long ul, lr;
    BevelColours(up, &ul, &lr);
    XSetForeground(dpy, gc, lr);
    Line(win, gc, x + w - 1, y + 1, x + w - 1, y + h - 1);
    Line(win, gc, x + w - 2, y + 2, x + w - 2, y + h - 1);
    XSetForeground(dpy, gc, ul);
    Line(win, gc, x, y, x + w - 1, y);
    Line(win, gc, x, y, x, y + h - 1);
    Line(win, gc, x + 1, y + 1, x + w - 2, y + 1);
    Line(win, gc, x + 1, y, x + 1, y + h - 1);
    Line(win, gc, 0, y + h - 2, x, y + h - 2);
    Line(win, gc, 0, y + h - 1, x, y + h - 1);
    if (fullw - (x + w) > 1) {
        Line(win, gc, x + w, y + h - 2, fullw, y + h - 2);
        Line(win, gc, x + w - 1, y + h - 1, fullw - 1, y + h - 1);
    }
}

XTabBar *MakeTabBar(Window parent, int x, int y, int width, int height, XFontStruct *fontinfo,
                    XTabItem **items, int nitems) {
    XTabBar *tbar = new XTabBar{};
    tbar->nitems = tbar->visible = std::clamp(nitems, 0, kMaxTabs);
    tbar->itemheight = fontinfo->max_bounds.ascent + fontinfo->max_bounds.descent + 6;
    tbar->height = height;
    int tx = 8, natural = 0;
    for (int k = 0; k < tbar->nitems; ++k) {
        tbar->items[k] = items[k];
        tbar->itemx[k] = tx;
        tbar->itemwidth[k] = XTextWidth(fontinfo, items[k]->label, int(StrLength(items[k]->label)));
        tx += tbar->itemwidth[k] + 16;
        natural += tbar->itemwidth[k] + 16;
    }
    tbar->width = width ? width : natural;
    XSetWindowAttributes a{};
    a.save_under = True;
    tbar->window = MakeChildWindow(parent, x, y, tbar->width, height, lgrey.pixel,
                                   ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                       ButtonReleaseMask | Button1MotionMask,
                                   CWSaveUnder, &a);
    XGCValues v;
    v.foreground = black.pixel;
    v.background = white.pixel;
    v.font = fontinfo->fid;
    tbar->gc = XCreateGC(dpy, tbar->window, GCForeground | GCBackground | GCFont, &v);
    tbar->wobj = AllocWindowObj(tbar->window, tbar);
    SetHandler(tbar->wobj, Expose, DrawTabBar);
    SetHandler(tbar->wobj, ButtonPress, TabBarButtonPress);
    SetHandler(tbar->wobj, ButtonRelease, TabBarButtonRelease);
    SetHandler(tbar->wobj, MotionNotify, TabBarMotionNotify);
    return tbar;
}

void DrawTabBar(void *obj, XEvent *) {
    XTabBar *tbar = static_cast<XTabBar *>(obj);
    Window w = tbar->window;
    GC gc = tbar->gc;
    int ih = tbar->itemheight, W = tbar->width, H = tbar->height;
    XClearWindow(dpy, w);
    XSetForeground(dpy, gc, white.pixel);
    Line(w, gc, 0, ih + 2, 0, H - 1);
    Line(w, gc, 1, ih + 2, 1, H - 1);
    XSetForeground(dpy, gc, dgrey.pixel);
    Line(w, gc, W - 1, ih + 2, W - 1, H - 1);
    Line(w, gc, W - 2, ih + 3, W - 2, H - 1);
    Line(w, gc, 2, H - 2, W - 1, H - 2);
    Line(w, gc, 1, H - 1, W - 1, H - 1);
    XSetForeground(dpy, gc, black.pixel);
    for (int k = 0; k < tbar->nitems; ++k) {
        const XChar *label = tbar->items[k]->label;
        XDrawString(dpy, w, gc, tbar->itemx[k], ih - 3, label, int(StrLength(label)));
    }
    int s = tbar->selected;
    if (s < 0 || s >= tbar->nitems) return;
    DrawTabFrame(tbar, 1, s);
    XTabItem *item = tbar->items[s];
    if (item->action) item->action(tbar, item->arg, 0);
}

// Selection, for a press and for motion with the first button held:
//   pointer                               | effect
//   y > itemheight (below the tab row)    | nothing
//   x over no tab                         | nothing
//   x over the selected tab               | nothing
//   x over tab n, not selected            | old frame erased flat, n raised, action(tbar, arg, 1)
void TabBarTrackMouse(XTabBar *tbar, XEvent *event) {
    int x = event->type == MotionNotify ? event->xmotion.x : event->xbutton.x;
    int y = event->type == MotionNotify ? event->xmotion.y : event->xbutton.y;
    if (y > tbar->itemheight) return;
    int n = TabAt(tbar, x);
    if (n < 0 || n == tbar->selected) return;
    if (tbar->selected >= 0 && tbar->selected < tbar->nitems) DrawTabFrame(tbar, 2, tbar->selected);
    tbar->selected = n;
    DrawTabFrame(tbar, 1, n);
    XTabItem *item = tbar->items[n];
    if (item->action) item->action(tbar, item->arg, 1);
}

void TabBarButtonPress(void *obj, XEvent *event) {
    TabBarTrackMouse(static_cast<XTabBar *>(obj), event);
}

// A drag that has left the panel downwards changes nothing.
void TabBarMotionNotify(void *obj, XEvent *event) {
    XTabBar *tbar = static_cast<XTabBar *>(obj);
    if (event->xmotion.y < tbar->height) TabBarTrackMouse(tbar, event);
}

void TabBarButtonRelease(void *, XEvent *) {}
