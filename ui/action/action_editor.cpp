// The action editor window: building it once (CreateActionEditor), opening it on a working copy
// of an action (ActionEditorOpenEdit / ActionEditorOpenNew), the command list's moves, and the
// closing buttons. OK (actClickSave) is the only path by which the plugin and its file change.
#include "ui/action/action_editor.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <utility>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "runtime/base_display.h"
#include "store/plugin_file.h"
#include "ui/plugin/plugin_edit.h"
#include "ui/symbol/symbol_display.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"
#include "widgets/message_dialog.h"
#include "widgets/scrollbar.h"
#include "widgets/tabbar.h"
#include "widgets/textfield.h"
#include "widgets/top_window.h"
#include "widgets/textlist.h"

ActionEditor *act = nullptr;

const XChar *labelActionEditor = "A c t i o n    E d i t o r";
const XChar *ActionEditorTitle = "Edit PlugIn Action:";
const XChar *labelNewName = "New";
const XChar *const ActionEditorMsgs[] = {"Click on the symbol",
                                         "to change the action symbol.",
                                         "",
                                         "Click on the tabs to add",
                                         "a command of that type.",
                                         "Fill in the values,",
                                         "and click on Add to add it.",
                                         "",
                                         "To edit an existing command,",
                                         "click on it in the",
                                         "list of commands.",
                                         nullptr};

namespace {

constexpr int kEditorWidth = 560, kEditorHeight = 454;
constexpr int kNameFieldWidth = 128;
constexpr int kListHeight = 84;

ActionTab *Tab(ActionEditor *a) { return static_cast<ActionTab *>(a->tbar->owner); }

void Enable(XButton *b, bool on) { b->state = on ? ButtonUpState : ButtonDisabled; }

// Drops the working commands and their list lines; they belong to the editor alone.
void ClearWorkingCommands(ActionEditor *a) {
    for (int k = 0; k < kMaxCmds; ++k) {
        if (k < int(a->action.ncmds) && a->action.cmds[k]) {
            delete[] a->action.cmds[k]->text;
            delete a->action.cmds[k];
        }
        a->action.cmds[k] = nullptr;
        delete[] a->cmditems[k];
        a->cmditems[k] = nullptr;
    }
    a->action.ncmds = 0;
}

// The main window may have deleted the edited action while the editor was open.
bool PluginHolds(const QuorvatPlugin *pin, const QuorvatAction *action) {
    for (int k = 0; k < pin->nactions && k < kMaxActions; ++k)
        if (pin->actions[k] == action) return true;
    return false;
}

// A plugin deleted through the main window while the editor was open must not get its file back.
bool PluginListed(const QuorvatPlugin *pin) {
    if (pin == DefaultPlugin) return true;
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next)
        if (l->plugin == pin) return true;
    return false;
}

void CloseActionEditor(ActionEditor *a) {
    XUnmapWindow(dpy, a->window);
    editingPlugin = 0;
}

void ShowActionEditor(ActionEditor *a) {
    editingPlugin = 1;
    ShowTopWindow(a->window);
}

void ExchangeCommands(ActionEditor *a, int i, int j) {
    std::swap(*a->action.cmds[i], *a->action.cmds[j]);
    std::swap(a->cmditems[i], a->cmditems[j]);
}

void MakeCommandList(ActionEditor *a, int W) {
    XScrollbar *sb = MakeScrollbar(a->window, W + 1, 304, kListHeight);
    XTextList *lst = MakeTextList(a->window, 16, 304, W - 23, kListHeight, txtFontinfo);
    lst->select = actCommandSelect;
    lst->selectarg = a;
    AttachScrollbar(lst, sb);
    a->sbar = sb;
    a->lst = lst;
    XMapWindow(dpy, sb->window);
    XMapWindow(dpy, lst->window);
    SetListItems(lst, a->cmditems, 0);
}

}  // namespace

ActionEditor *MakeActionEditor(int argc, char **argv) {
    ActionEditor *a = new ActionEditor{};
    a->width = kEditorWidth;
    a->height = kEditorHeight;
    TopWindow t = MakeTopWindow(a,
                                {a->width, a->height, "Quorvat: Action Editor", "ActionEditor", labelActionEditor,
                                 true, DrawActionEditor, ActionEditorClientMessage, ActionEditorKeyPress},
                                argc, argv);
    a->wobj = t.wobj, a->window = t.window, a->gc = t.gc, a->logo = t.logo;
    return a;
}

void MakeActionEditorButtons(ActionEditor *a) {
    int W = a->tbar->width, y = a->height - 40;
    a->bhelp = MakeButton(a, a->window, "Help", actClickHelp, 16, y);
    a->bmoveup = MakeButtonSized(a, a->window, "Move Up", actClickMoveUp, W - 168, y, 84);
    a->bmovedown = MakeButtonSized(a, a->window, "Move Down", actClickMoveDown, W - 68, y, 84);
    a->bsave = MakeButton(a, a->window, "OK", actClickSave, a->width - 160, y);
    a->bcancel = MakeButton(a, a->window, "Cancel", actClickCancel, a->width - 80, y);
    Enable(a->bmoveup, false);
    Enable(a->bmovedown, false);
}

void CreateActionEditor(int argc, char **argv) {
    act = MakeActionEditor(argc, argv);
    act->tbar = MakeActionTabBar(act->window, 16, 100, 0, 180);
    XMapWindow(dpy, act->tbar->window);
    SetHandler(act->tbar->wobj, KeyPress, ActionEditorKeyPress);  // the page takes keys too
    int W = act->tbar->width;
    MakeActionEditorButtons(act);
    act->txt = MakeTextEditor(act->window, W + 28, 100, kNameFieldWidth, 24);
    act->txt->owner = act;
    act->txt->cancel = [](TextEditor *) { actClickCancel(nullptr); };
    Tab(act)->ed->cancel = act->txt->cancel;  // the HotKey page records Escape as a stroke
    XMapWindow(dpy, act->txt->window);
    // The icon stands under its label "Symbol: ".
    act->icon = MakeIconWindow(act->window, W + kNameFieldWidth + 48, 100, &act->action.sym, act);
    act->icon->action = actSelectSymbol;
    XMapWindow(dpy, act->icon->window);
    MakeCommandList(act, W);
}

void ActionEditorOpenEdit(QuorvatPlugin *pin, QuorvatAction *action, void (*stored)()) {
    if (!act || !action) return;
    act->stored = stored;
    act->plugin = pin;
    act->edit = action;
    CopySymbolForStore(&act->action.sym, &action->sym);
    DrawIconWindow(act->icon, nullptr);
    TextEditorUpdate(act->txt, action->name);
    ClearWorkingCommands(act);
    // Records are copied whole, so fields the page does not show (and types without a tab) survive.
    CopyCommands(&act->action, action);
    for (int k = 0; k < int(act->action.ncmds); ++k) ActionEditorListCommand(k);
    XTextList *lst = act->lst;
    if (act->action.ncmds > 0) {
        SetActionCommandSelected(lst, int(act->action.ncmds) - 1);
        SetListCount(lst, int(act->action.ncmds));
        ActionEditorRevealSelected();
        actCommandSelect(act);
    } else {
        SetListCount(lst, 0);
        SetActionCommandSelected(lst, -1);
        TextEditorInit(Tab(act)->ed, "");
        act->tbar->selected = 0;
        DrawTabBar(act->tbar, nullptr);
    }
    ShowActionEditor(act);
}

void ActionEditorOpenNew(QuorvatPlugin *pin, void (*stored)()) {
    if (!act) return;
    act->stored = stored;
    act->plugin = pin;
    act->edit = nullptr;
    // An empty library gives an empty symbol: no name, no points, a clear icon.
    static const QuorvatSymbol blank{};
    const QuorvatSymbol *first = FirstChooserSymbol();
    if (!first) first = &blank;
    CopySymbolForStore(&act->action.sym, first);
    DrawIconWindow(act->icon, nullptr);
    TextEditorUpdate(act->txt, labelNewName);
    TextEditorInit(Tab(act)->ed, "");
    DrawTextEditor(Tab(act)->ed, nullptr);
    ClearWorkingCommands(act);
    SetListCount(act->lst, 0);
    SetActionCommandSelected(act->lst, -1);
    act->tbar->selected = 0;
    DrawTabBar(act->tbar, nullptr);
    ShowActionEditor(act);
}

void ActionEditorRaise() {
    if (act) ShowActionEditor(act);
}

void DrawActionEditor(void *obj, XEvent *) {
    ActionEditor *a = static_cast<ActionEditor *>(obj);
    int W = a->tbar ? a->tbar->width : 0, h = txtCharht;
    auto say = [a](int x, int y, const XChar *s) {
        XDrawString(dpy, a->window, a->gc, x, y, s, int(StrLength(s)));
    };
    XClearWindow(dpy, a->window);
    XSetForeground(dpy, a->gc, black.pixel);
    say(16, 96, ActionEditorTitle);
    say(W + 32, 96, "Name: ");
    say(W + kNameFieldWidth + 48, 96, "Symbol: ");
    say(16, 300, "Commands: ");
    int y = 2 * h + 148;
    for (const XChar *const *m = ActionEditorMsgs; *m; ++m, y += h) say(W + 32, y, *m);
}

void ActionEditorClientMessage(void *obj, XEvent *event) {
    const XClientMessageEvent &m = event->xclient;
    if (wm_delete != None && m.message_type == wm_protocols && Atom(m.data.l[0]) == wm_delete)
        CloseActionEditor(static_cast<ActionEditor *>(obj));
}

// | selection n | Move Up, Move Down, Update, Delete | Add                          |
// |-------------|------------------------------------|------------------------------|
// | -1          | disabled                           | enabled below 128 commands   |
// | 0 to ncmds-1| enabled (moves check the position)  | enabled below 128 commands   |
void SetActionCommandSelected(XTextList *lst, int n) {
    lst->selected = n;
    if (!act || !act->tbar) return;
    ActionTab *tab = Tab(act);
    bool on = n != -1;
    Enable(act->bmoveup, on);
    Enable(act->bmovedown, on);
    Enable(tab->bupdate, on);
    Enable(tab->bdelete, on);
    Enable(tab->badd, act->action.ncmds < uint32_t(kMaxCmds));
    for (XButton *b : {act->bmoveup, act->bmovedown, tab->bupdate, tab->bdelete, tab->badd})
        DrawButton(b, nullptr);
}

// Scrolls the command list so that the selected command is in view; the scrollbar decides the
// list's first row, so the thumb is moved and the list follows it.
void ActionEditorRevealSelected() {
    XTextList *lst = act->lst;
    XScrollbar *sb = act->sbar;
    int n = lst->selected;
    if (n < 0 || lst->visible <= 0 || (n >= lst->top && n < lst->top + lst->visible)) return;
    int top = n < lst->top ? n : n - lst->visible + 1;
    int track = sb->height - 26;
    if (track <= 0 || sb->range <= track) return;
    double p = double(track) / double(sb->range);
    sb->pos = int(double(top * lst->itemheight) * p + 0.999);
    UpdateScrollbar(sb);
}

void actClickHelp(void *) { LaunchQuorvatFileURL(ActionHelpFile); }

void actClickMoveUp(void *) {
    int n = act->lst->selected;
    if (n < 1 || n >= int(act->action.ncmds)) return;
    ExchangeCommands(act, n - 1, n);
    SetActionCommandSelected(act->lst, n - 1);
    SetListCount(act->lst, int(act->action.ncmds));
    ActionEditorRevealSelected();
}

void actClickMoveDown(void *) {
    int n = act->lst->selected;
    if (n < 0 || n >= int(act->action.ncmds) - 1) return;
    ExchangeCommands(act, n, n + 1);
    SetActionCommandSelected(act->lst, n + 1);
    SetListCount(act->lst, int(act->action.ncmds));
    ActionEditorRevealSelected();
}

// A failed write keeps the editor open with the work in it, so OK can be pressed again once the
// cause is mended; a new action whose write failed is taken back out of the plugin for that.
void actClickSave(void *) {
    const XChar *name = act->txt->buffer;
    if (!name[0]) return;
    if (act->plugin && !PluginListed(act->plugin)) {
        std::string gone = std::string("The PlugIn ") + act->plugin->classname +
                           " no longer exists; the action is not stored";
        printf("%s\n", gone.c_str());
        fflush(stdout);
        ShowMessageDialog("Action Not Stored",
                          {"The action was not stored.",
                           std::string("Its plugin ") + act->plugin->appname + " was deleted while the editor was open.",
                           "Click Cancel, then make the action again in another plugin."});
    } else if (act->plugin && act->edit && PluginHolds(act->plugin, act->edit)) {
        QuorvatAction *e = act->edit;
        const QuorvatAction before = *e;
        CopySymbolForStore(&e->sym, &act->action.sym);
        FieldCopy(e->name, name);
        // Fresh records: the old ones may still be referred to by the clipboard.
        CopyCommands(e, &act->action);
        if (!SavePluginShowingFailure(act->plugin)) {
            // The plugin goes on holding what its file holds, so a Cancel now takes nothing
            // back and no later save of the plugin writes the abandoned edit.
            *e = before;
            return;
        }
    } else if (act->plugin) {
        int before = act->plugin->nactions;
        bool written = false;
        QuorvatAction *added = PluginNewAction(act->plugin, &act->action, name, &written);
        if (!added) return;  // refused; the reason is shown
        if (!written) {
            act->plugin->actions[before] = nullptr;
            act->plugin->nactions = uint8_t(before);
            return;
        }
    }
    CloseActionEditor(act);
    if (act->stored) act->stored();
}

void actClickCancel(void *) { CloseActionEditor(act); }

void ActionEditorKeyPress(void *, XEvent *event) {
    if (IsEscapeKey(event)) actClickCancel(nullptr);
}

int actSelectSymbol(void *) {
    if (!symselect || !symselect->yes) return 0;
    symselect->yes->action = YesActSelectSymbol;
    MousePopUpDialog(symselect, labelSelectSymbol);
    return 1;
}

// OK with nothing selected closes the chooser and keeps the action's symbol.
void YesActSelectSymbol(void *obj) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    const QuorvatSymbol *sym = SymbolDisplayChoice(dlog);
    if (sym) CopyQuorvatSymbol(&act->action.sym, sym);
    XUnmapWindow(dpy, dlog->window);
    DrawIconWindow(act->icon, nullptr);
}
