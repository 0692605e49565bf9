// The plugins menu chain. MakePluginsMenu cuts the registry, Default first and then by name, into
// menus of 20 items, the first item of every menu but the last being "more..." (with the hints:
// menus as tall as the screen, "more..." last); InstallPluginsMenu replaces the pulldown's chain.
#include "ui/main/plugins_menu.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"
#include "ui/main/main_window.h"
#include "ui/main/menubar.h"
#include "widgets/button.h"
#include "widgets/menu.h"

const XChar *labelMenuMore = "more...";

namespace {

bool IsDefault(const QuorvatPlugin *p) {
    return p == DefaultPlugin || StrCmp(p->classname, defaultPluginClassname) == 0;
}

// The registry as the menu lists it: the Default plugin first, then by display name without
// regard to case; plugins of equal names keep their registry order.
std::vector<QuorvatPlugin *> RegisteredPlugins() {
    std::vector<QuorvatPlugin *> all;
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next) all.push_back(l->plugin);
    std::stable_sort(all.begin(), all.end(), [](const QuorvatPlugin *a, const QuorvatPlugin *b) {
        if (IsDefault(a) != IsDefault(b)) return IsDefault(a);
        return strcasecmp(a->appname, b->appname) < 0;
    });
    return all;
}

// The menu that the "more..." item opens, first item or last, or null for the chain's end.
XMenu *NextInChain(const XMenu *menu) {
    for (int k = 0; k < menu->nitems; ++k)
        if (menu->items[k]->submenu) return menu->items[k]->submenu;
    return nullptr;
}

// The chain's windows go back to the server, their window objects to the table, and the menu
// and item records to the heap, so rebuilding the chain never grows anything.
void DestroyPluginsMenu(XMenu *menu) {
    while (menu) {
        XMenu *next = NextInChain(menu);
        XUnmapWindow(dpy, menu->window);
        XDestroyWindow(dpy, menu->window);
        XFreeGC(dpy, menu->gc);
        ReleaseWindowObj(menu->wobj);
        for (int k = 0; k < menu->nitems; ++k) delete menu->items[k];
        delete menu;
        menu = next;
    }
}

}  // namespace

void MenuMore(XMenu *, void *) {}

// The chain is made from its last menu back to its first, so that every "more..." item has its
// submenu when its menu is sized (the arrow takes room).
XMenu *MakePluginsMenu() {
    std::vector<QuorvatPlugin *> all = RegisteredPlugins();
    // With the hints a menu takes as many rows as the screen has room for, so few cascades are
    // needed, and "more..." stands at its end, after the plugins, where the eye ends the list.
    bool tall = HasBehaviour(user, BehaveGuide);
    size_t per = kPluginsMenuItems;
    if (tall) per = size_t(std::max(2, MenuItemsWithin(labelFontinfo, DisplayHeight(dpy, screen))));
    std::vector<size_t> starts;  // first plugin of each menu
    for (size_t next = 0; next < all.size();) {
        starts.push_back(next);
        next += all.size() - next <= per ? all.size() - next : per - 1;
    }
    XMenu *after = nullptr;
    for (size_t m = starts.size(); m-- > 0;) {
        size_t end = m + 1 < starts.size() ? starts[m + 1] : all.size();
        int count = int(end - starts[m]) + (after ? 1 : 0);
        XMenuItem **items = MakeMenuItemArray(count);
        int k = 0;
        if (after && !tall) {
            items[k] = MakeMenuItem(labelMenuMore, MenuMore, nullptr);
            items[k++]->submenu = after;
        }
        for (size_t p = starts[m]; p < end; ++p) items[k++] = MakeMenuItem(all[p]->appname, SelectPlugin, all[p]);
        if (after && tall) {
            items[k] = MakeMenuItem(labelMenuMore, MenuMore, nullptr);
            items[k++]->submenu = after;
        }
        after = MakeMenu(root, 0, 0, labelFontinfo, items, count);
        delete[] items;  // the menu keeps the item pointers, not the array
    }
    return after;
}

void InstallPluginsMenu(QuorvatApp *a) {
    if (!a || !a->txt) return;
    XMenu *old = static_cast<XMenu *>(a->txt->menu);
    XMenu *menu = MakePluginsMenu();
    if (menu) menu->pulldown = a->txt;
    a->txt->menu = menu;
    // Only the "more..." item of a menu carries a submenu, so the walk finds the whole chain.
    if (old && old != menu) DestroyPluginsMenu(old);
}

