// The plugins menu on the main window's name pulldown: every registered plugin by its display
// name, in registry order, spread over a chain of menus of at most 20 items joined by "more..."
// (with the hints: menus as tall as the screen, "more..." ending every menu but the last).
// Start with MakePluginsMenu; InstallPluginsMenu is what callers use after the registry changes.
#pragma once

#include "core/records.h"

struct QuorvatApp;
struct XMenu;

constexpr int kPluginsMenuItems = 20;
extern const XChar *labelMenuMore;

// The first menu of a new chain, or null when the registry is empty.
XMenu *MakePluginsMenu();
// The "more..." item's action: the item only carries the next menu of the chain.
void MenuMore(XMenu *menu, void *arg);
// Builds a fresh chain and puts it on the name pulldown; the previous chain's windows are
// destroyed. Call it after a plugin was created, renamed or deleted.
void InstallPluginsMenu(QuorvatApp *app);
