// The main window in-process on the private server, for the X tests of the main window, its menus
// and its commands: a registry built in memory, plugins whose actions show which one they are,
// and pixel counts over areas of a window.
//   action k of TestPlugin carries icon pixel (k % 32, 0) and, for k >= 32, (k / 32, 31)
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "ui/main/main_window.h"
#include "ui/main/plugins_menu.h"
#include "widgets/icon.h"
#include "widgets/widget_events.h"

namespace mainfix {

constexpr uint32_t kWhite = 0xffffff, kBlack = 0x000000;

inline uint32_t Rgb(const XColor &c) { return uint32_t(c.pixel & 0xffffff); }

inline QuorvatAction *IconAction(int k, const std::string &name) {
    auto *a = new QuorvatAction{};
    iconSet(&a->sym, k % 32, 0);
    if (k >= 32) iconSet(&a->sym, k / 32, 31);
    FieldCopy(a->name, name.c_str());
    return a;
}

// Every plugin TestPlugin made, freed with their actions when the test binary ends: tests keep
// pointers to them across registries.
struct PluginPool {
    std::vector<QuorvatPlugin *> made;
    ~PluginPool() {
        for (QuorvatPlugin *p : made) {
            FreePluginActions(p);
            delete p;
        }
    }
};
inline PluginPool pluginPool;

inline QuorvatPlugin *TestPlugin(const std::string &cls, int nactions, const std::string &appname = "") {
    auto *p = new QuorvatPlugin{};
    FieldCopy(p->appname, (appname.empty() ? cls : appname).c_str());
    FieldCopy(p->classname, cls.c_str());
    for (int k = 0; k < nactions; ++k) p->actions[p->nactions++] = IconAction(k, "a" + std::to_string(k));
    pluginPool.made.push_back(p);
    return p;
}

// The registry in this order, every node loaded, ended by the terminator node. The nodes of the
// registry it replaces are freed; their plugins stay.
inline void SetRegistry(const std::vector<QuorvatPlugin *> &plugins) {
    while (QuorvatPluginList *l = allPlugins) {
        allPlugins = l->next;
        delete[] l->filename;
        delete l;
    }
    allPlugins = new QuorvatPluginList{nullptr, 0, nullptr, nullptr};
    for (size_t k = plugins.size(); k-- > 0;) allPlugins = new QuorvatPluginList{nullptr, 1, plugins[k], allPlugins};
}

// A fresh installation directory with plugins/ and help/, for the files that commands write.
inline std::string MakeInstallDir() {
    char tmpl[] = "/tmp/quorvat-mainwin-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    mkdir((dir + "/plugins").c_str(), 0700);
    mkdir((dir + "/help").c_str(), 0700);
    return dir;
}

// The display, the preferences, a Default plugin of n actions and the mapped main window at the
// top-left of the screen, as start-up leaves them.
inline void StartMainWindow(int ndefault) {
    InitQuorvatDisplayForTest();
    user = new QuorvatUserOptions{};
    DefaultUserOptions(user);
    QuorvatPath = MakeInstallDir();
    DefaultPlugin = TestPlugin("Default", ndefault);
    SetRegistry({DefaultPlugin});
    char arg0[] = "quorvat";
    char *argv[] = {arg0, nullptr};
    app = MakeQuorvatApp(6, 3, 1, argv);
    InstallPluginsMenu(app);
    XMapRaised(dpy, app->window);
    UpdateQuorvatApp(app, defaultPluginClassname, nullptr);
    ShowQuorvatAppPlugin(app);
    PumpUntil([] { return Viewable(app->window); });
}

// The pixels of colour rgb in an area of a window, and the columns they span.
struct Ink {
    int count = 0, left = 1 << 30, right = -1;
};

inline Ink InkIn(Window w, int x, int y, int width, int height, uint32_t rgb) {
    Ink ink;
    XSync(dpy, False);
    XImage *img = XGetImage(dpy, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return ink;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if ((XGetPixel(img, i, j) & 0xffffff) == rgb) {
                ++ink.count;
                ink.left = std::min(ink.left, x + i);
                ink.right = std::max(ink.right, x + i);
            }
    XDestroyImage(img);
    return ink;
}

// The action whose marker pixel sits in visible cell n, or -1 when the cell shows none of 0 to 63.
inline int ActionInCell(int n) {
    int x, y;
    QuorvatAppCellOrigin(app, n, &x, &y);
    XSync(dpy, False);
    XImage *img = XGetImage(dpy, app->window, x + 16, y, 32, 32, AllPlanes, ZPixmap);
    if (!img) return -1;
    int found = -1;
    for (int k = 0; k < 32 && found < 0; ++k)
        if ((XGetPixel(img, k, 0) & 0xffffff) == Rgb(blue)) found = k;
    for (int k = 1; k < 2 && found >= 0; ++k)
        if ((XGetPixel(img, k, 31) & 0xffffff) == Rgb(blue)) found += 32;
    XDestroyImage(img);
    return found;
}

}  // namespace mainfix
