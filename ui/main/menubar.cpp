// The main menu bar (MakeQuorvatMenuBar builds its five menus from one table) and the commands
// that belong to it: exit with confirmation, help, about, preferences, and SelectPlugin, which
// every item of the plugins menu calls.
#include "ui/main/menubar.h"

#include <cstdlib>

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
};

constexpr int kMenus = 5;
constexpr int kMostItems = 6;

struct MenuColumn {
    const XChar **title;
    MenuEntry items[kMostItems];  // ended by a null label
};

const MenuColumn kMenuBar[kMenus] = {
    {&labelPlugIn,
     {{&labelNew, mbPluginNew},
      {&labelEdit, mbPluginEdit},
      {&labelDelete, mbPluginDelete},
      {&labelDownload, mbDownload},
      {&labelUpload, mbUpload},
      {&labelExit, mbPluginExit}}},
    {&labelAction,
     {{&labelNew, popNewAction},
      {&labelEdit, popEditAction},
      {&labelDelete, popDeleteAction},
      {&labelExport, popExportAction},
      {nullptr, nullptr}}},
    {&labelSymbol,
     {{&labelNew, mbSymbolNew},
      {&labelEdit, mbSymbolEdit},
      {&labelDelete, mbSymbolDelete},
      {&labelRecord, mbSymbolRecord},
      {&labelRecordExample, mbSymbolRecordExample},
      {nullptr, nullptr}}},
    {&labelOptions, {{&labelPreferences, mbPrefDraw}, {nullptr, nullptr}}},
    {&labelHelp, {{&labelIndex, mbHelpIndex}, {&labelAbout, mbHelpAbout}, {nullptr, nullptr}}},
};

XMenu *MakeColumnMenu(const MenuColumn &column, QuorvatApp *a) {
    int n = 0;
    while (n < kMostItems && column.items[n].label) ++n;
    XMenuItem **items = MakeMenuItemArray(n);
    for (int k = 0; k < n; ++k) items[k] = MakeMenuItem(*column.items[k].label, column.items[k].action, a);
    return MakeMenu(root, 0, 0, labelFontinfo, items, n);
}

}  // namespace

XMenuBar *MakeQuorvatMenuBar(QuorvatApp *a, Window parent, int x, int y, int width) {
    XPulldown **pulldowns = MakePulldownArray(kMenus);
    for (int m = 0; m < kMenus; ++m) pulldowns[m] = MakePulldown(*kMenuBar[m].title, MakeColumnMenu(kMenuBar[m], a));
    return MakeMenuBar(parent, x, y, width, labelFontinfo, pulldowns, kMenus);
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
