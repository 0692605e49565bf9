// The main window record and the switch of its current plugin. The window is bare for now: it has
// the class hint and name by which other Parts recognise it, and UpdateQuorvatApp keeps its plugin
// in step with the application under the pointer.
#include "ui/main/main_window.h"

#include <X11/Xutil.h>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/execute.h"
#include "runtime/base_display.h"
#include "store/plugin_file.h"

QuorvatApp *app = nullptr;

namespace {

constexpr int kAppWidth = 6 * 72 + 36;  // six columns of icons and the margins
constexpr int kAppHeight = 300;

void SetAppProperties(QuorvatApp *a, int argc, char **argv) {
    XClassHint hint;
    hint.res_name = const_cast<char *>("Application");
    hint.res_class = const_cast<char *>("Quorvat");
    XSizeHints *size = XAllocSizeHints();
    size->flags = PMinSize | PMaxSize | PBaseSize;
    size->min_width = size->max_width = size->base_width = a->width;
    size->min_height = size->max_height = size->base_height = a->height;
    XStoreName(dpy, a->window, "Quorvat");
    XSetClassHint(dpy, a->window, &hint);
    XSetWMNormalHints(dpy, a->window, size);
    XSetCommand(dpy, a->window, argv, argc);
    XFree(size);
    Atom protocols[] = {wm_delete};
    if (wm_delete != None) XSetWMProtocols(dpy, a->window, protocols, 1);
}

}  // namespace

QuorvatApp *MakeQuorvatApp(int argc, char **argv) {
    auto *a = new QuorvatApp{};
    a->width = kAppWidth;
    a->height = kAppHeight;
    XSetWindowAttributes attrs;
    attrs.background_pixel = lgrey.pixel;
    attrs.backing_store = WhenMapped;
    attrs.event_mask = ExposureMask | EnterWindowMask | LeaveWindowMask | ButtonPressMask;
    a->window = XCreateWindow(dpy, root, 0, 0, unsigned(a->width), unsigned(a->height), 1,
                              CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWBackingStore | CWEventMask, &attrs);
    SetAppProperties(a, argc, argv);
    a->wobj = AllocWindowObj(a->window, a);
    SetHandler(a->wobj, ClientMessage, WMClientMessage);
    QuorvatAppWindow = a->window;  // "system:showquorvat" raises it
    a->plugin = DefaultPlugin;
    return a;
}

QuorvatPluginList *UpdateQuorvatApp(QuorvatApp *a, const XChar *classname, int *updated) {
    QuorvatPluginList *node = allPlugins;
    while (node && node->plugin && StrCmp(node->plugin->classname, classname) != 0) node = node->next;
    if (node && node->plugin) {
        EnsurePluginLoaded(node);
        if (a->plugin != node->plugin) {
            if (updated) *updated = 1;
            a->plugin = node->plugin;
        }
        a->node = node;
        return node;
    }
    if (a->plugin != DefaultPlugin) {
        if (updated) *updated = 1;
        a->plugin = DefaultPlugin;
    }
    a->node = nullptr;
    return nullptr;
}

void DrawQuorvatApp(QuorvatApp *a) {
    if (a && a->window) XClearWindow(dpy, a->window);
}
