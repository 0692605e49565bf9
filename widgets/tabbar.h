// The tab bar: a row of tabs over a framed page that is the bar's own window. The owner puts
// the page's widgets in `window` and repaints them from the tab action. Start with TabBarTrackMouse.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XTabBar;
// click is 1 when the user has just selected the tab, 0 when the bar repaints with it selected.
typedef void (*TabActionFn)(XTabBar *tbar, void *arg, int click);

struct XTabItem {
    WindowObj *wobj;  // a tab has no window of its own: wobj to owner stay unset
    Window window;
    GC gc;
    int32_t x, y, width, height;
    void *owner;
    const XChar *label;  // stored, not copied
    void *arg;
    TabActionFn action;
};

constexpr int kMaxTabs = 32;

struct XTabBar {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t x, y;
    int32_t width, height;
    int32_t itemheight;
    int32_t selected;
    int32_t visible;
    int32_t top;
    int32_t nitems;
    int32_t itemwidth[kMaxTabs];
    int32_t itemx[kMaxTabs];
    XTabItem *items[kMaxTabs];
    void *owner;
};

XTabItem **MakeTabItemArray(int n);
XTabItem *MakeTabItem(const XChar *label, TabActionFn action, void *arg);
// Unmapped, tab 0 selected; width 0 takes the width the tabs need. More than 32 tabs are cut.
XTabBar *MakeTabBar(Window parent, int x, int y, int width, int height, XFontStruct *fontinfo,
                    XTabItem **items, int nitems);
void XDrawTabBevel(int up, Window win, GC gc, int x, int y, int w, int h, int fullw);

void DrawTabBar(void *tbar, XEvent *event);
void TabBarButtonPress(void *tbar, XEvent *event);
void TabBarMotionNotify(void *tbar, XEvent *event);
void TabBarButtonRelease(void *tbar, XEvent *event);
void TabBarTrackMouse(XTabBar *tbar, XEvent *event);
