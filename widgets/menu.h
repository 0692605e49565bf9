// Menus (a column of items that pops up over everything, items may open submenus to the right),
// menu bars (a row of entries, each pulling a menu down) and pulldown buttons (an XButton that
// opens a menu in its place). A menu stays in control only through the pointer grab: an explicit
// one by whoever opens a popup or pulldown button, the implicit one of the press on a menu bar.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/base_winobj.h"
#include "widgets/button.h"

struct XMenu;
typedef void (*XMenuAction)(XMenu *menu, void *arg);

constexpr int kMenuMaxItems = 256;
constexpr int kMenuBarMaxItems = 32;

struct XMenuItem {
    const XChar *label;  // not copied; must outlive the menu
    void *arg;
    XMenuAction action;  // action(menu, arg) when chosen; may be null
    XMenu *submenu;      // opened to the right, or null
};

struct XMenu {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t x, y;  // root position where it last opened
    int32_t width, height;
    int32_t itemheight;
    int32_t selected;  // highlighted item, -1 for none
    int32_t visible;   // == nitems
    int32_t top;       // 0
    int32_t nitems;
    XMenuItem *items[kMenuMaxItems];
    XButton *pulldown;  // set by the owner for its own reference
    XMenu *submenu;     // the submenu open from this menu, or null
};

struct XPulldown {
    const XChar *label;  // not copied
    XMenu *menu;
};

struct XMenuBar {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t x, y;  // not used
    int32_t width, height;
    int32_t itemheight;
    int32_t selected;  // open entry, -1 for none
    int32_t visible;
    int32_t top;
    int32_t nitems;
    int32_t itemwidth[kMenuBarMaxItems];
    int32_t itemx[kMenuBarMaxItems];
    XPulldown *items[kMenuBarMaxItems];
};

XMenuItem **MakeMenuItemArray(int n);
XPulldown **MakePulldownArray(int n);
XMenuItem *MakeMenuItem(const XChar *label, XMenuAction action, void *arg);
// Unmapped; every menu is made on the root at (0, 0) and placed when it opens.
XMenu *MakeMenu(Window parent, int x, int y, XFontStruct *fontinfo, XMenuItem **items, int nitems);
// Opens the menu with its top-left corner at root position (x, y), or with its right or bottom
// edge there when it would leave the screen. The caller of PopUpMenu
// grabs the pointer for menu->window (see PulldownButtonPress).
void PopUpMenu(int x, int y, XMenu *menu);
// A submenu of `parent`, opened at its right (or left) side; part of the menu tracking.
void PopUpSubmenu(XMenu *parent, XMenu *menu);
void PullDownMenu(int x, int y, XMenu *menu);
void PopDownMenu(XMenu *menu);  // closes the menu and every submenu below it
void PullUpMenu(XMenu *menu);   // closes the menu alone
void DrawMenu(void *menu, XEvent *event);
void MenuButtonPress(void *menu, XEvent *event);
void MenuMotionNotify(void *menu, XEvent *event);
void MenuButtonRelease(void *menu, XEvent *event);
void MenuTrackMouse(XMenu *menu, XEvent *event);

XPulldown *MakePulldown(const XChar *label, XMenu *menu);
// Unmapped; width 0 makes the bar as wide as its entries need.
XMenuBar *MakeMenuBar(Window parent, int x, int y, int width, XFontStruct *fontinfo, XPulldown **items,
                      int nitems);
void DrawMenuBar(void *mbar, XEvent *event);
void MenuBarButtonPress(void *mbar, XEvent *event);
void MenuBarMotionNotify(void *mbar, XEvent *event);
void MenuBarButtonRelease(void *mbar, XEvent *event);
void MenuBarTrackMouse(XMenuBar *mbar, XEvent *event);

// Handlers a caller installs on a MakeButtonSized button after setting button->menu and
// menu->pulldown: Expose and ButtonPress.
void DrawPulldownButton(void *button, XEvent *event);
void PulldownButtonPress(void *button, XEvent *event);
void UpdatePulldownButton(XButton *button, const XChar *label);
// The grab a popup or pulldown menu takes once open: the pointer's release and motion go to the
// menu window.
void GrabPointerForMenu(XMenu *menu);

// With `on`, a click on a bar entry, a pulldown button or where a popup opened leaves the menu
// open: a click on an item chooses it, a press elsewhere or Escape closes it, the arrow keys move
// and Return chooses. Press, drag and release choose as always. Off at start.
void SetMenusOpenOnClick(bool on);
// The most items a menu in this font can show within a height in pixels, its frame included.
int MenuItemsWithin(XFontStruct *fontinfo, int height);
// Draws a line between item before - 1 and item before, in the padding the rows have anyway.
void SetMenuSeparator(XMenu *menu, int before);
