// The action editor: one hidden top-level window, made at start-up and held in `act`, in which
// the user builds one action of a plugin (name, symbol, commands) on a working copy. OK stores
// the copy in the plugin and writes its file; Cancel and the window manager's close drop it.
// Start with ActionEditorOpenEdit / ActionEditorOpenNew, then actClickSave.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"
#include "ui/action/command_tabs.h"

struct XButton;
struct XLogo;
struct TextEditor;
struct XTabBar;
struct XTextList;
struct XScrollbar;
struct IconWindow;

struct ActionEditor {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t width;   // 560
    int32_t height;  // 454
    QuorvatAction action;   // the working copy; its name is not read (the name lives in txt)
    QuorvatAction *edit;    // the plugin's action being edited; null for a new action
    QuorvatPlugin *plugin;  // the plugin that receives the action
    XButton *bhelp, *bcancel, *bmoveup, *bmovedown, *bsave;
    XLogo *logo;
    TextEditor *txt;  // the action's name
    XScrollbar *sbar;  // of the command list
    XTabBar *tbar;    // the command tabs
    XTextList *lst;    // the commands
    int32_t ncmditems;  // unused: the list's count is action.ncmds
    XChar *cmditems[kMaxCmds];  // list line k describes command k of the working action
    IconWindow *icon;           // the action's symbol; clicking it opens the chooser
    void (*stored)();           // the opener's repaint after OK stored the action; may be null
};

extern ActionEditor *act;

extern const XChar *labelActionEditor, *ActionEditorTitle, *labelNewName;
extern const XChar *const ActionEditorMsgs[];

// Start-up, after the symbol chooser exists: builds the editor, hidden, and sets `act`.
void CreateActionEditor(int argc, char **argv);
ActionEditor *MakeActionEditor(int argc, char **argv);
void MakeActionEditorButtons(ActionEditor *act);

// Opening from the main window. Both set editingPlugin to 1 and map and raise the editor.
// Edit loads a copy of `action` (of plugin `pin`); New starts from the library's first symbol,
// the name "New" and no commands. `stored` (may be null) runs after OK has stored the action,
// so the opener can show it. Raise shows the editor with what it held when last closed.
void ActionEditorOpenEdit(QuorvatPlugin *pin, QuorvatAction *action, void (*stored)());
void ActionEditorOpenNew(QuorvatPlugin *pin, void (*stored)());
void ActionEditorRaise();

void DrawActionEditor(void *act, XEvent *event);
// Expose on the editor window, and the window manager's delete request (which acts as Cancel).
void ActionEditorClientMessage(void *act, XEvent *event);
// Selects command n (-1: none) and sets the buttons that depend on a selection.
void SetActionCommandSelected(XTextList *lst, int n);

// Scrolls the command list to the selected command when it is out of view.
void ActionEditorRevealSelected();

void actClickHelp(void *button);
void actClickMoveUp(void *button);
void actClickMoveDown(void *button);
void actClickSave(void *button);
void actClickCancel(void *button);
// Escape anywhere in the editor is Cancel, but in the HotKey field, where it is a key stroke.
void ActionEditorKeyPress(void *act, XEvent *event);
int actSelectSymbol(void *act);
void YesActSelectSymbol(void *dlog);
