// Menus, menu bars and pulldown buttons. Start at MenuTrackMouse and MenuButtonRelease (the
// cascade), then MenuBarTrackMouse and the three bar handlers that route pointer events from the
// bar to its open menu.
#include "widgets/menu.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"

namespace {

// Where a pointer event happened, read by the event's type: x and y in the coordinates of the
// window being tracked, which tracking shifts from window to window without changing the event.
struct PointerPos {
    int x, y, x_root, y_root;
};

PointerPos PosOf(const XEvent *e) {
    if (e->type == MotionNotify) return {e->xmotion.x, e->xmotion.y, e->xmotion.x_root, e->xmotion.y_root};
    return {e->xbutton.x, e->xbutton.y, e->xbutton.x_root, e->xbutton.y_root};
}

void TrackMenuAt(XMenu *m, PointerPos p);
void TrackBarAt(XMenuBar *b, int x);

GC MakeMenuGC(Window w, XFontStruct *fontinfo) {
    XGCValues v{};
    v.foreground = black.pixel;
    v.background = white.pixel;
    v.font = fontinfo->fid;
    return XCreateGC(dpy, w, GCForeground | GCBackground | GCFont, &v);
}

void MenuKeyPress(void *menu, XEvent *event);

struct MenuHandlers {
    EventHandler draw, press, release, motion;
};
struct Box {
    int x, y, w, h;
};
struct MenuWindow {
    WindowObj *wobj;
    Window window;
    GC gc;
};

// The window, GC and handlers that menus and menu bars share; `extra` adds to the value mask.
MenuWindow MakeMenuWindow(void *owner, Window parent, Box r, unsigned long extra,
                          XSetWindowAttributes *attr, XFontStruct *fontinfo, MenuHandlers h) {
    MenuWindow mw;
    mw.window = XCreateWindow(dpy, parent, r.x, r.y, unsigned(r.w), unsigned(r.h), 0, DefaultDepth(dpy, screen),
                              InputOutput, CopyFromParent, CWBackPixel | CWEventMask | extra, attr);
    mw.gc = MakeMenuGC(mw.window, fontinfo);
    mw.wobj = AllocWindowObj(mw.window, owner);
    SetHandler(mw.wobj, Expose, h.draw);
    SetHandler(mw.wobj, ButtonPress, h.press);
    SetHandler(mw.wobj, ButtonRelease, h.release);
    SetHandler(mw.wobj, MotionNotify, h.motion);
    SetHandler(mw.wobj, KeyPress, MenuKeyPress);
    return mw;
}

int RowHeight(XFontStruct *fontinfo) { return fontinfo->max_bounds.ascent + fontinfo->max_bounds.descent + 6; }

// Lines above the items that start a group, in the padding between rows; none by default.
std::vector<std::pair<const XMenu *, int>> separators;

void DrawSeparators(XMenu *m) {
    for (const auto &[menu, k] : separators) {
        if (menu != m || k <= 0 || k >= m->nitems || m->selected == k || m->selected == k - 1) continue;
        int y = k * m->itemheight + 2;
        XSetForeground(dpy, m->gc, dgrey.pixel);
        XDrawLine(dpy, m->window, m->gc, 6, y, m->width - 7, y);
        XSetForeground(dpy, m->gc, white.pixel);
        XDrawLine(dpy, m->window, m->gc, 6, y + 1, m->width - 7, y + 1);
    }
    XSetForeground(dpy, m->gc, black.pixel);
}

void HighlightRow(XMenu *m, int i, int style) {
    XDrawBevel(style, m->window, m->gc, 2, i * m->itemheight + 2, m->width - 4, m->itemheight + 2);
    XSetForeground(dpy, m->gc, black.pixel);
    if (!separators.empty()) DrawSeparators(m);
}

// Erases the highlight and closes the submenu that the highlighted item opened.
void UnselectRow(XMenu *m) {
    if (m->selected < 0) return;
    HighlightRow(m, m->selected, BevelFlat);
    if (m->submenu) {
        PopDownMenu(m->submenu);
        m->submenu = nullptr;
    }
    m->selected = -1;
}

void HighlightEntry(XMenuBar *b, int k, int style) {
    XDrawBevel(style, b->window, b->gc, b->itemx[k] - 8, 2, b->itemwidth[k] + 16, b->itemheight + 2);
    XSetForeground(dpy, b->gc, black.pixel);
}

void CloseEntry(XMenuBar *b) {
    if (b->selected < 0) return;
    // A cascade left open below the bar's menu would stay on screen with no way to close it.
    XMenu *menu = b->items[b->selected]->menu;
    if (menu->submenu)
        PopDownMenu(menu);
    else
        PullUpMenu(menu);
    HighlightEntry(b, b->selected, BevelFlat);
    b->selected = -1;
}

// Highlights item i alone and opens its submenu, if it has one.
void SelectRow(XMenu *m, int i) {
    if (i == m->selected) return;
    UnselectRow(m);
    m->selected = i;
    HighlightRow(m, i, BevelRaised);
    if (m->items[i]->submenu) {
        m->submenu = m->items[i]->submenu;
        PopUpSubmenu(m, m->submenu);
    }
}

int EntryAt(const XMenuBar *b, int x) {
    for (int k = 0; k < b->nitems; ++k)
        if (b->itemx[k] - 8 <= x && x < b->itemx[k] + b->itemwidth[k] + 8) return k;
    return -1;
}

void OpenEntry(XMenuBar *b, int n) {
    CloseEntry(b);
    b->selected = n;
    HighlightEntry(b, n, BevelRaised);
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, b->window, root, b->itemx[n] - 8, b->itemheight + 4, &rx, &ry, &child);
    PullDownMenu(rx, ry, b->items[n]->menu);
}

// Menus that open on a click: a release that chooses nothing where the menu opened leaves the
// chain open, holding the pointer and the keyboard, until an item is chosen, a press lands
// outside the chain, or Escape.
bool openOnClick = false;
struct HeldMenu {
    XMenu *menu = nullptr;    // the chain's first menu
    XMenuBar *bar = nullptr;  // the bar whose entry opened it, or null
    XMenu *active = nullptr;  // the menu the arrow keys move in
    Window grab = None;       // the window that holds the grabs
};
HeldMenu held;
int openedX = -1000, openedY = -1000;  // the pointer's root position when the chain opened
constexpr int kClickSlack = 4;         // a hand's click may move this much

XMenu *Deepest(XMenu *m) {
    while (m->submenu) m = m->submenu;
    return m;
}

XMenu *ParentOf(XMenu *top, XMenu *m) {
    for (XMenu *p = top; p; p = p->submenu)
        if (p->submenu == m) return p;
    return nullptr;
}

bool OnChain(const XMenu *m, int rx, int ry) {
    for (; m; m = m->submenu)
        if (rx >= m->x && rx < m->x + m->width && ry >= m->y && ry < m->y + m->height) return true;
    return false;
}

bool ReleasedWhereOpened(XEvent *e) {
    PointerPos p = PosOf(e);
    return std::abs(p.x_root - openedX) <= kClickSlack && std::abs(p.y_root - openedY) <= kClickSlack;
}

void Hold(XMenu *menu, XMenuBar *bar, Window grab) {
    held = {menu, bar, menu, grab};
    XGrabPointer(dpy, grab, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(dpy, grab, False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

// Before anything an item does: the item may take the pointer itself.
void LetGo() {
    if (held.grab == None) return;
    held = {};
    XUngrabKeyboard(dpy, CurrentTime);
    XUngrabPointer(dpy, CurrentTime);
}

void CloseHeld() {
    HeldMenu h = held;
    LetGo();
    if (h.bar)
        CloseEntry(h.bar);
    else if (h.menu)
        PopDownMenu(h.menu);
}

void ReleaseChain(XMenu *m, XEvent *e);

void ChooseHeld(XEvent *e) {
    HeldMenu h = held;
    LetGo();
    ReleaseChain(h.menu, e);
    if (h.bar) CloseEntry(h.bar);
}

// The pointer event, in bar coordinates, shifted into the open entry's menu and tracked there.
void TrackBarMenu(XMenuBar *b, XEvent *e) {
    PointerPos p = PosOf(e);
    p.x -= b->itemx[b->selected] - 8;
    p.y -= b->itemheight + 4;
    TrackMenuAt(b->items[b->selected]->menu, p);
}

void SwitchEntry(XMenuBar *b, int n) {
    OpenEntry(b, n);
    held.menu = held.active = b->items[n]->menu;
}

// | key            | effect                                                            |
// |----------------|-------------------------------------------------------------------|
// | Escape         | close the chain                                                   |
// | Up, Down       | highlight the item above or below in the active menu (wrapping)   |
// | Right          | into the highlighted item's submenu; else the next bar entry      |
// | Left           | out of a submenu; else the previous bar entry                     |
// | Return         | choose the highlighted item (or enter its submenu)                |
void HeldKey(XEvent *e) {
    KeySym ks = XLookupKeysym(&e->xkey, 0);
    XMenu *m = held.active;
    int n = m->nitems;
    auto into = [&] {
        int i = m->selected;
        if (i < 0 || !m->items[i]->submenu) return false;
        if (!m->submenu) {
            m->submenu = m->items[i]->submenu;
            PopUpSubmenu(m, m->submenu);
        }
        held.active = m->submenu;
        if (held.active->nitems > 0) SelectRow(held.active, 0);
        return true;
    };
    if (ks == XK_Escape) {
        CloseHeld();
    } else if ((ks == XK_Down || ks == XK_Up) && n > 0) {
        int d = ks == XK_Down ? 1 : n - 1;
        SelectRow(m, m->selected < 0 ? (ks == XK_Down ? 0 : n - 1) : (m->selected + d) % n);
    } else if (ks == XK_Right) {
        if (!into() && held.bar) SwitchEntry(held.bar, (held.bar->selected + 1) % held.bar->nitems);
    } else if (ks == XK_Left) {
        if (XMenu *parent = ParentOf(held.menu, m)) {
            PopDownMenu(m);
            parent->submenu = nullptr;
            held.active = parent;
        } else if (held.bar) {
            SwitchEntry(held.bar, (held.bar->selected + held.bar->nitems - 1) % held.bar->nitems);
        }
    } else if ((ks == XK_Return || ks == XK_KP_Enter) && m->selected >= 0) {
        if (!into()) ChooseHeld(e);
    }
}

// A held chain opened from a popup or a pulldown button: the grab puts every event in the
// coordinates of the chain's first menu.
void HeldMenuPress(XEvent *e) {
    PointerPos p = PosOf(e);
    if (!OnChain(held.menu, p.x_root, p.y_root))
        CloseHeld();
    else
        MenuTrackMouse(held.menu, e);
}

void HeldRelease(XEvent *e) {
    PointerPos p = PosOf(e);
    if (OnChain(held.menu, p.x_root, p.y_root) && Deepest(held.menu)->selected >= 0) ChooseHeld(e);
}

// A held chain opened from a bar entry: events come in bar coordinates.
// | press on                   | effect                     |
// |----------------------------|----------------------------|
// | the chain                  | track it                   |
// | the open entry             | close                      |
// | another entry              | open that entry instead    |
// | anywhere else              | close                      |
void HeldBarPress(XMenuBar *b, XEvent *e) {
    PointerPos p = PosOf(e);
    int n = p.y >= 0 && p.y < b->height ? EntryAt(b, p.x) : -1;
    if (OnChain(held.menu, p.x_root, p.y_root))
        TrackBarMenu(b, e);
    else if (n >= 0 && n != b->selected)
        SwitchEntry(b, n);
    else
        CloseHeld();
}

void HeldBarMotion(XMenuBar *b, XEvent *e) {
    PointerPos p = PosOf(e);
    int n = p.y >= 0 && p.y < b->height ? EntryAt(b, p.x) : -1;
    if (n >= 0 && n != b->selected)
        SwitchEntry(b, n);
    else if (p.y > b->height)
        TrackBarMenu(b, e);
}

void MenuKeyPress(void *, XEvent *e) {
    if (held.grab != None) HeldKey(e);
}

}  // namespace

void SetMenusOpenOnClick(bool on) { openOnClick = on; }

int MenuItemsWithin(XFontStruct *fontinfo, int height) {
    return std::max(0, (height - 6) / RowHeight(fontinfo));  // a menu is its rows and 6 px of frame
}

void SetMenuSeparator(XMenu *menu, int before) { separators.push_back({menu, before}); }

XMenuItem **MakeMenuItemArray(int n) { return new XMenuItem *[size_t(std::max(n, 0))](); }
XPulldown **MakePulldownArray(int n) { return new XPulldown *[size_t(std::max(n, 0))](); }

XMenuItem *MakeMenuItem(const XChar *label, XMenuAction action, void *arg) {
    return new XMenuItem{label, arg, action, nullptr};
}

XMenu *MakeMenu(Window parent, int x, int y, XFontStruct *fontinfo, XMenuItem **items, int nitems) {
    XMenu *m = new XMenu{};
    m->nitems = m->visible = std::clamp(nitems, 0, kMenuMaxItems);
    m->selected = -1;
    m->itemheight = RowHeight(fontinfo);
    int widest = 0;
    for (int k = 0; k < m->nitems; ++k) {
        m->items[k] = items[k];
        int w = XTextWidth(fontinfo, items[k]->label, int(StrLength(items[k]->label)));
        if (items[k]->submenu && rightmenuImage) w += rightmenuImage->width + 4;
        widest = std::max(widest, w);
    }
    m->width = widest + 16;
    m->height = m->itemheight * m->nitems + 6;
    XSetWindowAttributes attr{};
    attr.background_pixel = lgrey.pixel;
    attr.override_redirect = True;
    attr.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | Button1MotionMask;
    MenuWindow mw = MakeMenuWindow(m, parent, {x, y, m->width, m->height}, CWOverrideRedirect, &attr, fontinfo,
                                   {DrawMenu, MenuButtonPress, MenuButtonRelease, MenuMotionNotify});
    m->wobj = mw.wobj, m->window = mw.window, m->gc = mw.gc;
    return m;
}

void DrawMenu(void *obj, XEvent *) {
    XMenu *m = static_cast<XMenu *>(obj);
    int ih = m->itemheight;
    XClearWindow(dpy, m->window);
    XDrawBevel(BevelRaised, m->window, m->gc, 0, 0, m->width, m->height);
    XSetForeground(dpy, m->gc, black.pixel);
    for (int r = 0; r < m->visible && m->top + r < m->nitems; ++r) {
        int k = m->top + r, base = (r + 1) * ih;
        const XChar *label = m->items[k]->label;
        XDrawString(dpy, m->window, m->gc, 6, base - 3, label, int(StrLength(label)));
        if (m->items[k]->submenu && rightmenuImage) {
            XImage *img = rightmenuImage;
            XPutImage(dpy, m->window, m->gc, img, 0, 0, m->width - 4 - img->width,
                      base - ih + 3 + (ih - img->height) / 2, unsigned(img->width), unsigned(img->height));
        }
        if (k == m->selected) HighlightRow(m, r, BevelRaised);
    }
    if (!separators.empty()) DrawSeparators(m);
}

// Pointer tracking of an open menu; (x, y) is the event position in the menu window.
// | where the pointer is                   | effect                                             |
// |----------------------------------------|----------------------------------------------------|
// | y <= 0, x < 0, x >= width, row >= n    | not on an item (the top row and last two rows too) |
// | on the highlighted item                | nothing                                            |
// | on another item i                      | erase old highlight, close its submenu, highlight  |
// |                                        | i, open i's submenu at (x + width, y of this menu) |
// | not on an item, a submenu open         | track the submenu with the root position; keep     |
// |                                        | this highlight                                     |
// | not on an item, no submenu, highlight  | erase the highlight, selected = -1                 |
void MenuTrackMouse(XMenu *m, XEvent *e) { TrackMenuAt(m, PosOf(e)); }

namespace {

void TrackMenuAt(XMenu *m, PointerPos p) {
    int i = (p.y - 4) / m->itemheight;  // truncates toward zero: y = 1 to 3 is row 0
    if (p.y > 0 && i >= 0 && i < m->nitems && p.x >= 0 && p.x < m->width) {
        SelectRow(m, i);
    } else if (m->submenu) {
        TrackMenuAt(m->submenu, {p.x_root - m->submenu->x, p.y_root - m->submenu->y, p.x_root, p.y_root});
    } else if (m->selected >= 0) {
        HighlightRow(m, m->selected, BevelFlat);
        m->selected = -1;
    }
}

}  // namespace

void MenuButtonPress(void *obj, XEvent *e) {
    XMenu *m = static_cast<XMenu *>(obj);
    if (held.grab != None && held.grab == m->window)
        HeldMenuPress(e);
    else
        MenuTrackMouse(m, e);
}

void MenuMotionNotify(void *obj, XEvent *e) { MenuTrackMouse(static_cast<XMenu *>(obj), e); }

namespace {

// The deepest open menu chooses first, then each menu above it (its item opened the submenu).
// Unmapping the window ends a pointer grab taken on it.
void ReleaseChain(XMenu *m, XEvent *e) {
    if (m->submenu) {
        ReleaseChain(m->submenu, e);
        m->submenu = nullptr;
    }
    if (m->selected >= 0 && m->selected < m->nitems && m->items[m->selected]->action)
        m->items[m->selected]->action(m, m->items[m->selected]->arg);
    XUnmapWindow(dpy, m->window);
}

}  // namespace

// With menus opening on a click, the release of the click that opened the menu chooses nothing
// and leaves it open.
void MenuButtonRelease(void *obj, XEvent *e) {
    XMenu *m = static_cast<XMenu *>(obj);
    if (held.grab != None && held.grab == m->window)
        HeldRelease(e);
    else if (openOnClick && held.grab == None && ReleasedWhereOpened(e))
        Hold(m, nullptr, m->window);
    else
        ReleaseChain(m, e);
}

namespace {

void ShowMenuAt(XMenu *m, int x, int y) {
    m->selected = -1;
    m->x = x;
    m->y = y;
    XMoveWindow(dpy, m->window, x, y);
    XMapRaised(dpy, m->window);
}

// A menu that would cross the far edge of the screen goes to `other` instead, and then stays
// within the screen.
int FitOnScreen(int v, int size, int screenSize, int other) {
    if (v + size > screenSize) v = other;
    if (v + size > screenSize) v = screenSize - size;
    return v < 0 ? 0 : v;
}

}  // namespace

// Past the right or bottom edge the menu opens left of or above (x, y), never just pushed back:
// the pointer that opened it then stands off its items, so the release of a click chooses none.
void PopUpMenu(int x, int y, XMenu *m) {
    if (openOnClick) {
        Window r, c;
        int wx, wy;
        unsigned mask;
        if (!XQueryPointer(dpy, root, &r, &c, &openedX, &openedY, &wx, &wy, &mask)) openedX = openedY = -1000;
    }
    ShowMenuAt(m, FitOnScreen(x, m->width, DisplayWidth(dpy, screen), x - m->width),
               FitOnScreen(y, m->height, DisplayHeight(dpy, screen), y - m->height));
}

// Right of its parent, or left of it when there is no room; level with it, or raised as far
// as the bottom edge needs.
void PopUpSubmenu(XMenu *parent, XMenu *m) {
    int sh = DisplayHeight(dpy, screen);
    ShowMenuAt(m, FitOnScreen(parent->x + parent->width, m->width, DisplayWidth(dpy, screen),
                              parent->x - m->width),
               FitOnScreen(parent->y, m->height, sh, sh - m->height));
}

void PullDownMenu(int x, int y, XMenu *m) { PopUpMenu(x, y, m); }

void PopDownMenu(XMenu *m) {
    if (m->submenu) {
        PopDownMenu(m->submenu);
        m->submenu = nullptr;
    }
    m->selected = -1;
    XUnmapWindow(dpy, m->window);
}

void PullUpMenu(XMenu *m) {
    m->selected = -1;
    XUnmapWindow(dpy, m->window);
}

XPulldown *MakePulldown(const XChar *label, XMenu *menu) { return new XPulldown{label, menu}; }

XMenuBar *MakeMenuBar(Window parent, int x, int y, int width, XFontStruct *fontinfo, XPulldown **items,
                      int nitems) {
    XMenuBar *b = new XMenuBar{};
    b->nitems = b->visible = std::clamp(nitems, 0, kMenuBarMaxItems);
    b->selected = -1;
    b->itemheight = RowHeight(fontinfo);
    b->height = b->itemheight + 6;
    int ex = 8;
    for (int k = 0; k < b->nitems; ++k) {
        b->items[k] = items[k];
        b->itemwidth[k] = XTextWidth(fontinfo, items[k]->label, int(StrLength(items[k]->label)));
        b->itemx[k] = ex;
        ex += b->itemwidth[k] + 16;
    }
    b->width = width ? width : ex;
    XSetWindowAttributes attr{};
    attr.background_pixel = lgrey.pixel;
    attr.save_under = True;
    attr.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                      ButtonMotionMask;
    MenuWindow mw = MakeMenuWindow(b, parent, {x, y, b->width, b->height}, CWSaveUnder, &attr, fontinfo,
                                   {DrawMenuBar, MenuBarButtonPress, MenuBarButtonRelease, MenuBarMotionNotify});
    b->wobj = mw.wobj, b->window = mw.window, b->gc = mw.gc;
    return b;
}

void DrawMenuBar(void *obj, XEvent *) {
    XMenuBar *b = static_cast<XMenuBar *>(obj);
    XClearWindow(dpy, b->window);
    XSetForeground(dpy, b->gc, white.pixel);
    XDrawLine(dpy, b->window, b->gc, 0, 0, b->width - 1, 0);
    XDrawLine(dpy, b->window, b->gc, 0, 0, 0, b->height - 1);
    XSetForeground(dpy, b->gc, dgrey.pixel);
    XDrawLine(dpy, b->window, b->gc, 1, b->height - 1, b->width - 1, b->height - 1);
    XDrawLine(dpy, b->window, b->gc, b->width - 1, 1, b->width - 1, b->height - 1);
    XSetForeground(dpy, b->gc, black.pixel);
    for (int k = 0; k < b->nitems; ++k)
        XDrawString(dpy, b->window, b->gc, b->itemx[k], b->itemheight - 3, b->items[k]->label,
                    int(StrLength(b->items[k]->label)));
    if (b->selected >= 0) {
        HighlightEntry(b, b->selected, BevelRaised);
        XMapRaised(dpy, b->items[b->selected]->menu->window);
    }
}

// Tracking on the bar; only x counts. Entries own 8 pixels on each side of their text.
// | x                                      | effect                                          |
// |----------------------------------------|-------------------------------------------------|
// | on no entry                            | close the open entry: unmap, erase, -1          |
// | on the open entry                      | nothing                                         |
// | on entry n, another or none open       | close the other; highlight n; open its menu     |
// |                                        | under the highlight, overlapping the bar by 2   |
void MenuBarTrackMouse(XMenuBar *b, XEvent *e) { TrackBarAt(b, PosOf(e).x); }

namespace {

void TrackBarAt(XMenuBar *b, int x) {
    int n = EntryAt(b, x);
    if (n < 0) {
        CloseEntry(b);
        return;
    }
    if (n != b->selected) OpenEntry(b, n);
}

}  // namespace

void MenuBarButtonPress(void *obj, XEvent *e) {
    XMenuBar *b = static_cast<XMenuBar *>(obj);
    if (held.bar == b)
        HeldBarPress(b, e);
    else
        MenuBarTrackMouse(b, e);
}

// While the pressed button is held every pointer event comes to the bar in bar coordinates:
// | y            | effect                                                              |
// |--------------|---------------------------------------------------------------------|
// | > height     | entry open: shift into the open menu's coordinates, track the menu  |
// | < height     | track on the bar                                                    |
// | == height    | nothing                                                             |
void MenuBarMotionNotify(void *obj, XEvent *e) {
    XMenuBar *b = static_cast<XMenuBar *>(obj);
    PointerPos p = PosOf(e);
    if (held.bar == b) {
        HeldBarMotion(b, e);
    } else if (b->selected >= 0 && p.y > b->height) {
        TrackBarMenu(b, e);
    } else if (p.y < b->height) {
        MenuBarTrackMouse(b, e);
    }
}

// A release below the bar chooses in the open menu; a release on the bar chooses nothing.
// Either way the bar then closes its entry; with menus opening on a click, a release on the open
// entry leaves it open instead.
void MenuBarButtonRelease(void *obj, XEvent *e) {
    XMenuBar *b = static_cast<XMenuBar *>(obj);
    PointerPos p = PosOf(e);
    if (held.bar == b) {
        HeldRelease(e);
        return;
    }
    if (openOnClick && held.grab == None && b->selected >= 0 && p.y >= 0 && p.y <= b->height &&
        EntryAt(b, p.x) == b->selected) {
        Hold(b->items[b->selected]->menu, b, b->window);
        return;
    }
    if (b->selected >= 0 && p.y > b->height) ReleaseChain(b->items[b->selected]->menu, e);
    TrackBarAt(b, -1);
}

void DrawPulldownButton(void *obj, XEvent *e) {
    XButton *button = static_cast<XButton *>(obj);
    DrawButton(button, e);
    XDrawBevel(BevelRaised, button->window, button->gc, button->width - 24, button->height / 2 - 4, 16, 8);
    XSetForeground(dpy, button->gc, black.pixel);
}

void PulldownButtonPress(void *obj, XEvent *) {
    XButton *button = static_cast<XButton *>(obj);
    XMenu *menu = static_cast<XMenu *>(button->menu);
    if (!menu) return;
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, button->window, root, 0, 0, &rx, &ry, &child);
    PullDownMenu(rx, ry, menu);
    GrabPointerForMenu(menu);
}

// A quick click can end before its press is handled; its release then went elsewhere, and with
// menus opening on a click the menu is held at once.
void GrabPointerForMenu(XMenu *menu) {
    XGrabPointer(dpy, menu->window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    if (!openOnClick || held.grab != None) return;
    Window r, c;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    const unsigned buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    if (XQueryPointer(dpy, root, &r, &c, &rx, &ry, &wx, &wy, &mask) && !(mask & buttons))
        Hold(menu, nullptr, menu->window);
}

void UpdatePulldownButton(XButton *button, const XChar *label) {
    FieldCopy(button->label, label);
    button->label_width = XTextWidth(labelFontinfo, button->label, int(StrLength(button->label)));
    DrawPulldownButton(button, nullptr);
}
