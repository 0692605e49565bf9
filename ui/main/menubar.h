// The main window's menu bar: "Plug-In", "Action", "Symbol", "Options" and "Help", and the small
// commands that live here (exit, help, about, preferences, the choice of a plugin). Every item
// gets the main window record as its argument. Start with MakeQuorvatMenuBar.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

struct QuorvatApp;
struct XMenu;
struct XMenuBar;

extern const XChar *labelPlugIn, *labelAction, *labelSymbol, *labelOptions, *labelHelp;
extern const XChar *labelNew, *labelEdit, *labelDelete, *labelDownload, *labelUpload, *labelExit,
    *labelExport, *labelPreferences, *labelIndex, *labelAbout, *labelExitQuorvat, *labelRecord;
extern const XChar *const ConfirmExitMsg[];

// The five pulldowns over `width` at (x, y) of parent, unmapped.
XMenuBar *MakeQuorvatMenuBar(QuorvatApp *app, Window parent, int x, int y, int width);

void mbPluginExit(XMenu *menu, void *arg);
// The confirmation's Yes: ends the process with status 0; everything was written when it changed.
void ConfirmExitQuorvat(void *dlog);
void mbSymbolNew(XMenu *menu, void *arg);
// "Record": the next stroke of the draw button becomes a new symbol's vector (ui/symbol/record.h).
void mbSymbolRecord(XMenu *menu, void *arg);
void mbHelpIndex(XMenu *menu, void *arg);
void mbHelpAbout(XMenu *menu, void *arg);
void mbPrefDraw(XMenu *menu, void *arg);
// The item of every plugin in the plugins menu: arg is the plugin record.
void SelectPlugin(XMenu *menu, void *arg);
