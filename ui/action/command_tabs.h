// The command tabs of the action editor: one tab per command type (tab index = type code), a
// shared text field, a check box for Text and Internet, and Add / Update / Delete. Also the
// translation between a page and a QuorvatCmd both ways. Start with ActionEditorUpdateCommand.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

struct TextEditor;
struct XButton;
struct XCheckBox;
struct XTabBar;
struct ActionEditor;

struct ActionTab {
    TextEditor *ed;
    XButton *sys;  // unused
    XCheckBox *checkbox;
    GC gc;  // unused
    XTabBar *tbar;
    XButton *bdelete;
    XButton *bupdate;
    XButton *badd;
};

extern const XChar *const tabcmdNames[CmdLast];
extern const XChar *const tabcmdTypeNames[CmdLast];
extern const XChar *labelUseFile, *labelQuorvatForum;
extern const XChar *const tabHotKeyMsgs[], *const tabMenuMsgs[], *const tabTextMsgs[],
    *const tabSoundMsgs[], *const tabRunMsgs[], *const tabWebsiteMsgs[];
constexpr int kMenuTextMax = 8;  // a menu command sends one key stroke per letter

XTabBar *MakeActionTabBar(Window parent, int x, int y, int width, int height);

void tabHotKey(XTabBar *tbar, void *arg, int click);
void tabMenu(XTabBar *tbar, void *arg, int click);
void tabText(XTabBar *tbar, void *arg, int click);
void tabSound(XTabBar *tbar, void *arg, int click);
void tabRun(XTabBar *tbar, void *arg, int click);
void tabWebsite(XTabBar *tbar, void *arg, int click);
void DoTabMsgs(XTabBar *tbar, const XChar *const *msgs, int aty);
void tabDeselectCommand();

void tabcmdAdd(void *button);
void tabcmdUpdate(void *button);
void tabcmdDelete(void *button);
void actClickFilebox(void *box, int on);

// Appends a command to the editor's working action; returns its index, or -1 when the action
// already holds kMaxCmds commands (nothing changes then).
int ActionEditorAddCommand(int ntype, const XChar *cmdstr, unsigned keycode, unsigned keystate,
                           int checkbox);
// Rewrites command n from page values and its list line; returns 0 when n is not a command.
// A Menu text longer than kMenuTextMax letters is refused (returns 0, message on standard output).
int ActionEditorUpdateCommand(int n, int ntype, const XChar *cmdstr, unsigned keycode,
                              unsigned keystate, int checkbox);
// Rebuilds the list line of command n from its record (after the editor copied records in).
void ActionEditorListCommand(int n);
// Loads the selected command into the tabs. Also the command list's selection callback.
void actCommandSelect(void *act, XChar *string = nullptr);
