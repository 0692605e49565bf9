// The action clipboard and the action commands of the main window. The clipboard keeps its own
// copies of the commands, so later edits and deletions of the copied action leave it as it was.
// Start with popCopyAction and popDeleteAction; the editor openings are one call each.
#include "ui/main/clipboard.h"

#include "store/plugin_file.h"
#include "ui/action/action_editor.h"
#include "ui/main/main_window.h"
#include "ui/plugin/plugin_edit.h"

namespace {

QuorvatAction *SelectedAction() {
    if (!app || !app->plugin || app->selected < 0 || app->selected >= app->plugin->nactions) return nullptr;
    return app->plugin->actions[app->selected];
}

// The action editor's OK changed the plugin: the grid shows the stored action.
void ShowStoredAction() {
    if (!app) return;
    UpdateQuorvatScrollRange();
    DrawQuorvatApp(app);
}

// The copies that a new copy replaces belong to the clipboard alone.
void DropCutCommands() {
    if (!app->validcut) return;
    for (uint32_t k = 0; k < app->cut.ncmds && k < uint32_t(kMaxCmds); ++k) {
        if (app->cut.cmds[k]) delete[] app->cut.cmds[k]->text;
        delete app->cut.cmds[k];
        app->cut.cmds[k] = nullptr;
    }
}

}  // namespace

void popCopyAction(XMenu *, void *) {
    QuorvatAction *action = SelectedAction();
    if (!action) return;
    DropCutCommands();
    app->cut = *action;
    app->cut.sym.signature = nullptr;  // the copy computes its own at its first match
    if (app->cut.ncmds > uint32_t(kMaxCmds)) app->cut.ncmds = kMaxCmds;
    for (uint32_t k = 0; k < app->cut.ncmds; ++k)
        app->cut.cmds[k] = action->cmds[k] ? CopyQuorvatCmd(action->cmds[k]) : nullptr;
    app->validcut = 1;
}

void popCutAction(XMenu *menu, void *arg) {
    popCopyAction(menu, arg);
    popDeleteAction(menu, arg);
}

void popPasteAction(XMenu *, void *) {
    if (!app || !app->validcut || !app->plugin) return;
    PluginNewAction(app->plugin, &app->cut, app->cut.name);
    UpdateQuorvatScrollRange();
    DrawQuorvatApp(app);
}

void popDeleteAction(XMenu *, void *) {
    if (!SelectedAction()) return;
    QuorvatPlugin *pin = app->plugin;
    for (int k = app->selected; k + 1 < pin->nactions; ++k) pin->actions[k] = pin->actions[k + 1];
    pin->nactions--;
    pin->actions[pin->nactions] = nullptr;
    if (app->selected == pin->nactions) app->selected = pin->nactions - 1;
    UpdateQuorvatScrollRange();
    DrawQuorvatApp(app);
    SavePluginShowingFailure(pin);
}

void popEditAction(XMenu *, void *) {
    QuorvatAction *action = SelectedAction();
    if (action) ActionEditorOpenEdit(app->plugin, action, ShowStoredAction);
}

void popNewAction(XMenu *, void *) {
    if (app && app->plugin) ActionEditorOpenNew(app->plugin, ShowStoredAction);
}

void popExportAction(XMenu *, void *) { ActionEditorRaise(); }
