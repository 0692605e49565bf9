// The main menu bar (MakeQuorvatMenuBar builds its five menus from one table) and the commands
// that belong to it: exit with confirmation, help, about, preferences, and SelectPlugin, which
// every item of the plugins menu calls.
#include "ui/main/menubar.h"

#include <cstdlib>
#include <string>

#include "core/state.h"
#include "core/strutil.h"
#include "store/options_file.h"

#include "exec/launch.h"
#include "exec/web.h"
#include "runtime/base_display.h"
#include "ui/main/clipboard.h"
#include "ui/main/main_window.h"
#include "ui/main/workflows.h"
#include "ui/prefs/user_options.h"
#include "ui/symbol/record.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/dialog.h"
#include "widgets/menu.h"

const XChar *labelPlugIn = "Plug-In";
const XChar *labelAction = "Action";
const XChar *labelSymbol = "Symbol";
const XChar *labelOptions = "Options";
const XChar *labelHelp = "Help";
const XChar *labelNew = "New";
const XChar *labelEdit = "Edit";
const XChar *labelDelete = "Delete";
const XChar *labelDownload = "Download";
const XChar *labelUpload = "Upload";
const XChar *labelExit = "Exit";
const XChar *labelExport = "Export";
const XChar *labelPreferences = "Preferences";
const XChar *labelIndex = "Index";
const XChar *labelAbout = "About";
const XChar *labelExitQuorvat = "Exit Quorvat";
const XChar *labelRecord = "Record";
const XChar *labelRecordExample = "Record Example";
const XChar *const ConfirmExitMsg[] = {"Really Exit Quorvat? ", nullptr};

namespace {

void mbDownload(XMenu *menu, void *arg) { mbPluginDownload(menu, arg); }
void mbUpload(XMenu *menu, void *arg) { mbPluginUpload(menu, arg); }

struct MenuEntry {
    const XChar **label;  // the label globals, read when the bar is made
    XMenuAction action;
    bool dialog = false;  // opens a dialog or window: "..." with the hints on
    bool group = false;   // starts a group: a line above it with the hints on
};

constexpr int kMenus = 5;
constexpr int kMostItems = 6;

struct MenuColumn {
    const XChar **title;
    MenuEntry items[kMostItems];  // ended by a null label
};

const MenuColumn kMenuBar[kMenus] = {
    {&labelPlugIn,
     {{&labelNew, mbPluginNew, true},
      {&labelEdit, mbPluginEdit, true},
      {&labelDelete, mbPluginDelete, true},
      {&labelDownload, mbDownload, false, true},
      {&labelUpload, mbUpload},
      {&labelExit, mbPluginExit, true, true}}},
    {&labelAction,
     {{&labelNew, popNewAction, true},
      {&labelEdit, popEditAction, true},
      {&labelDelete, popDeleteAction},
      {&labelExport, popExportAction, true, true},
      {nullptr, nullptr}}},
    {&labelSymbol,
     {{&labelNew, mbSymbolNew, true},
      {&labelEdit, mbSymbolEdit, true},
      {&labelDelete, mbSymbolDelete, true},
      {&labelRecord, mbSymbolRecord, false, true},
      {&labelRecordExample, mbSymbolRecordExample},
      {nullptr, nullptr}}},
    {&labelOptions, {{&labelPreferences, mbPrefDraw, true}, {nullptr, nullptr}}},
    {&labelHelp, {{&labelIndex, mbHelpIndex}, {&labelAbout, mbHelpAbout, true, true}, {nullptr, nullptr}}},
};

XMenu *MakeColumnMenu(const MenuColumn &column, QuorvatApp *a) {
    int n = 0;
    while (n < kMostItems && column.items[n].label) ++n;
    bool hints = HasBehaviour(user, BehaveGuide);
    XMenuItem **items = MakeMenuItemArray(n);
    for (int k = 0; k < n; ++k) {
        const MenuEntry &e = column.items[k];
        const XChar *label = hints && e.dialog ? StrDup((std::string(*e.label) + "...").c_str()) : *e.label;
        items[k] = MakeMenuItem(label, e.action, a);
    }
    XMenu *menu = MakeMenu(root, 0, 0, labelFontinfo, items, n);
    delete[] items;  // the menu keeps the item pointers, not the array
    for (int k = 0; hints && k < n; ++k)
        if (column.items[k].group) SetMenuSeparator(menu, k);
    return menu;
}

}  // namespace

XMenuBar *MakeQuorvatMenuBar(QuorvatApp *a, Window parent, int x, int y, int width) {
    XPulldown **pulldowns = MakePulldownArray(kMenus);
    for (int m = 0; m < kMenus; ++m) pulldowns[m] = MakePulldown(*kMenuBar[m].title, MakeColumnMenu(kMenuBar[m], a));
    XMenuBar *bar = MakeMenuBar(parent, x, y, width, labelFontinfo, pulldowns, kMenus);
    delete[] pulldowns;  // the bar keeps the pulldown pointers, not the array
    return bar;
}

void mbPluginExit(XMenu *, void *) {
    if (!confirm) return;
    confirm->msgs = ConfirmExitMsg;
    if (confirm->yes) confirm->yes->action = ConfirmExitQuorvat;
    MousePopUpDialog(confirm, labelExitQuorvat);
}

void ConfirmExitQuorvat(void *) { exit(0); }

void mbSymbolNew(XMenu *, void *) {
    if (sed) SymInit(sed, nullptr);
}

void mbSymbolRecord(XMenu *, void *) { StartSymbolRecording(); }

void mbHelpIndex(XMenu *, void *) { LaunchQuorvatFileURL(QuorvatHelpFile); }

void mbHelpAbout(XMenu *, void *) {
    if (about) MousePopUpDialog(about, labelAboutQuorvat);
}

void mbPrefDraw(XMenu *, void *) { OpenUserOptions(); }

void SelectPlugin(XMenu *, void *arg) {
    auto *plugin = static_cast<QuorvatPlugin *>(arg);
    if (!plugin || !app) return;
    UpdateQuorvatApp(app, plugin->classname, nullptr);
    DrawQuorvatApp(app);
}
