// Whole-plugin work from the Plug-In menu: create a plugin by clicking on an application window,
// rename it through `editname`, delete it through `confirm`, and the download offer that a gesture
// over an application without a plugin pops up. Each continues in its dialog's Yes/OK action.
// Start with mbPluginNew and YesNewPlugin.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "core/records.h"

struct XMenu;
struct XDialog;
struct QuorvatApp;

extern const XChar *const NewPluginMsg[];
extern const XChar *const NoPluginMsg[];
extern const XChar *const ConfirmDeletePluginMsg[];
extern const XChar *EmptyPluginNameMsg;

// Start-up, after the plugins: the "Plugin Update" download offer and the "New Plugin" question.
XDialog *MakeNoPluginDialog();
XDialog *MakeNewPluginDialog();

// Plug-In menu items; arg is the main window (QuorvatApp*).
void mbPluginNew(XMenu *menu, void *app);
void mbPluginEdit(XMenu *menu, void *app);
void mbPluginDelete(XMenu *menu, void *app);

// Dialog actions; the argument is the XDialog*.
void YesNewPlugin(void *dlog);
void YesDownloadPlugin(void *dlog);
void SaveNewPluginName(void *dlog);
void YesDeletePlugin(void *dlog);

// The pick of YesNewPlugin: grabs the pointer with targetCursor, labels the application under it
// and returns the class text of the window under the pointer at the first button release
// (empty when none was found).
std::string PickApplicationClass(int rootx, int rooty);
// Creates (or reuses) the plugin of `classname`, rebuilds the plugins menu and makes it current.
QuorvatPlugin *NewPluginForClass(QuorvatApp *app, const XChar *classname);
// The address the download offer opens: the download prefix and the class text unchanged.
std::string PluginDownloadURL(const XChar *classname);
