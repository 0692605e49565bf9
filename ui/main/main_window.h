// The main window: the record `app` of the program's own top-level window and the plugin it shows.
// UpdateQuorvatApp switches the shown plugin to the one of a window class (loading it on first
// use); DrawQuorvatApp repaints. Start with UpdateQuorvatApp.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XDialog;

struct QuorvatApp {
    WindowObj *wobj;
    Window window;
    int width, height;
    QuorvatPluginList *node;  // registry node of the current plugin; null while it is the default
    QuorvatPlugin *plugin;    // the current plugin; never null after start-up
    XDialog *dlog;            // the missing-plugin dialog; null until it is made
    XChar *dlogarg;           // class text it offers a download for (owned; dlog->arg points here)
};

extern QuorvatApp *app;

// Creates the main window (class "Quorvat", instance "Application", name "Quorvat"), unmapped.
QuorvatApp *MakeQuorvatApp(int argc, char **argv);
// The registry node of the first plugin of `classname`, its actions loaded, or null when the class
// has none. Makes that plugin current, or the default plugin when there is none; sets *updated to 1
// (when given) if the current plugin changed.
QuorvatPluginList *UpdateQuorvatApp(QuorvatApp *app, const XChar *classname, int *updated);
void DrawQuorvatApp(QuorvatApp *app);
