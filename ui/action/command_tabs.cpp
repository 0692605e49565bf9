// The command tabs of the action editor: one page per command type, and the translation between
// a page and a QuorvatCmd both ways (ActionEditorUpdateCommand builds a command, actCommandSelect
// loads one back). Start with ActionEditorUpdateCommand.
#include "ui/action/command_tabs.h"

#include <cstdio>
#include <string>

#include "core/strutil.h"
#include "exec/hotkey_text.h"
#include "exec/keys.h"
#include "runtime/base_display.h"
#include "ui/action/action_editor.h"
#include "widgets/button.h"
#include "widgets/hotkey_field.h"
#include "widgets/message_dialog.h"
#include "widgets/tabbar.h"
#include "widgets/textfield.h"
#include "widgets/textlist.h"

const XChar *const tabcmdNames[CmdLast] = {"HotKey", "Menu", "Text", "Sound", "Run", "Internet"};
const XChar *const tabcmdTypeNames[CmdLast] = {"HotKey: ", "Menu: ", "Text: ",
                                               "Sound: ",  "Run: ",  "Internet: "};
const XChar *labelUseFile = "Use As Filename";
const XChar *labelQuorvatForum = "Goto Quorvat Forum";

const XChar *const tabHotKeyMsgs[] = {"Place the mouse in the text box",
                                      "and enter the keystroke to send.", nullptr};
const XChar *const tabMenuMsgs[] = {"Enter the letters corresponding to the",
                                    "active letters in the menu selection,",
                                    "for example, NN for New->Navigator", nullptr};
const XChar *const tabTextMsgs[] = {"Enter the text to insert or ",
                                    "check the box to specify a filename",
                                    "that contains the text.", nullptr};
const XChar *const tabSoundMsgs[] = {"Enter a sound file to play.", nullptr};
// Beside the command, the window commands that act on the window under the pointer.
const XChar *const tabRunMsgs[] = {"Enter the command to execute.", "For the window under the pointer:",
                                   "system:close, system:minimize,", "system:maximize or system:raise.", nullptr};
const XChar *const tabWebsiteMsgs[] = {"Enter the web site, for example www.gnu.org,",
                                       "or any URL.  Check Quorvat Forum for",
                                       "drawn-on application-specific forum.", nullptr};

namespace {

constexpr int kShortTextSize = 20;  // without a list to measure: up to 17 characters of a text
constexpr int kListTextInset = 6;   // the text list draws its lines from x 6
constexpr unsigned kMenuModifier = Mod1Mask;

ActionTab *Tab(XTabBar *tbar) { return static_cast<ActionTab *>(tbar->owner); }

int LineWidth(const std::string &s) { return XTextWidth(txtFontinfo, s.c_str(), int(s.size())); }

// The room for a line in the command list: its width less the text's left inset on both sides.
int ListTextRoom() {
    XTextList *lst = act ? act->lst : nullptr;
    return lst ? lst->width - 2 * kListTextInset : 0;
}

// With XTest delivery a hot key shows what it sends on this keyboard, which is its text unless
// the text names no key here and its stored key gives another; with every flag off, its text.
std::string ShownText(const QuorvatCmd *cmd, unsigned *keycode = nullptr, unsigned *keystate = nullptr) {
    std::string text = cmd->text ? cmd->text : "";
    unsigned code, state;
    if (!HotKeySentStroke(cmd, &code, &state)) return text;
    if (keycode) *keycode = code, *keystate = state;
    XChar buf[kKeyStrokeBufSize];
    KeyStrokeToString(buf, code, state);
    return buf[0] ? buf : text;
}

// The list line of a command: the type's prefix and as much of its text as the list shows,
// ended by "..." when cut. Without a list to measure, the text is cut to its short form.
XChar *CommandLine(const QuorvatCmd *cmd) {
    std::string shown = ShownText(cmd);
    const XChar *text = shown.c_str();
    std::string prefix = cmd->type < CmdLast ? std::string(tabcmdTypeNames[cmd->type])
                                             : "Type " + std::to_string(cmd->type) + ": ";
    std::string line = prefix + text;
    int room = ListTextRoom();
    if (room <= 0) {
        XChar *shortText = MaxStrCopy(text, kShortTextSize);
        line = prefix + shortText;
        delete[] shortText;
    } else if (LineWidth(line) > room) {
        std::string body = text;
        while (!body.empty() && LineWidth(prefix + body + "...") > room) body.pop_back();
        line = prefix + body + "...";
    }
    return StrDup(line.c_str());
}

void SetCommandText(QuorvatCmd *cmd, XChar *text) {
    delete[] cmd->text;
    cmd->text = text;
    cmd->ntext = uint32_t(StrLength(text));
}

void WriteMenuKeys(QuorvatCmd *cmd, const XChar *cmdstr) {
    int n = int(StrLength(cmdstr));
    cmd->nkeys = uint8_t(n);
    for (int i = 0; i < n && i < kMaxKeys; ++i) {
        unsigned keycode = 0, keystate = 0;
        CharToKeycode(cmdstr[i], &keycode, &keystate);
        cmd->keycode[i] = uint16_t(keycode);
        cmd->keystate[i] = uint16_t(keystate | kMenuModifier);
    }
}

void WriteHotKey(QuorvatCmd *cmd, unsigned keycode, unsigned keystate) {
    cmd->keycode[0] = uint16_t(keycode);
    cmd->keystate[0] = uint16_t(keystate);
    cmd->nkeys = 1;
    XChar *text = new XChar[kKeyStrokeBufSize]();
    KeyStrokeToString(text, keycode, keystate);
    SetCommandText(cmd, text);
}

bool MenuTextTooLong(int ntype, const XChar *cmdstr) {
    if (ntype != CmdMenu || StrLength(cmdstr) <= size_t(kMenuTextMax)) return false;
    std::string refusal = "A menu command holds at most " + std::to_string(kMenuTextMax) + " letters";
    printf("%s\n", refusal.c_str());
    fflush(stdout);
    ShowMessageDialog("Command Not Stored",
                      {"The menu command was not stored: it holds " + std::to_string(StrLength(cmdstr)) +
                           " letters, and a menu command holds at most " + std::to_string(kMenuTextMax) + ".",
                       "Shorten the letters, or split them over two menu commands."});
    return true;
}

struct TabPage {
    const XChar *const *msgs;
    int firstline;  // in text lines below y 40
    bool checkbox;
    const XChar *boxlabel;
    bool hotkey;  // the field records a key stroke instead of text
};

void ShowPage(XTabBar *tbar, ActionTab *tab, int click, const TabPage &page) {
    if (!page.checkbox) XUnmapWindow(dpy, tab->checkbox->window);
    SetHandler(tab->ed->wobj, KeyPress, page.hotkey ? ActionHotKeyPress : TextEditorKeyPress);
    if (click) {
        tabDeselectCommand();
        TextEditorUpdate(tab->ed, "");
        if (page.checkbox) {
            tab->checkbox->state = 0;
            DrawCheckBox(tab->checkbox, nullptr);  // a box still showing on would lie about Add
        }
    }
    XMapWindow(dpy, tab->ed->window);
    if (page.checkbox) XMapWindow(dpy, tab->checkbox->window);
    DoTabMsgs(tbar, page.msgs, page.firstline * txtCharht + 40);
    if (page.checkbox)
        XDrawString(dpy, tbar->window, tbar->gc, 32, 72 + txtCharht, page.boxlabel,
                    int(StrLength(page.boxlabel)));
}

}  // namespace

void tabHotKey(XTabBar *tbar, void *arg, int click) {
    ShowPage(tbar, static_cast<ActionTab *>(arg), click, {tabHotKeyMsgs, 4, false, nullptr, true});
}
void tabMenu(XTabBar *tbar, void *arg, int click) {
    ShowPage(tbar, static_cast<ActionTab *>(arg), click, {tabMenuMsgs, 4, false, nullptr, false});
}
void tabText(XTabBar *tbar, void *arg, int click) {
    ShowPage(tbar, static_cast<ActionTab *>(arg), click, {tabTextMsgs, 5, true, labelUseFile, false});
}
void tabSound(XTabBar *tbar, void *arg, int click) {
    ShowPage(tbar, static_cast<ActionTab *>(arg), click, {tabSoundMsgs, 4, false, nullptr, false});
}
void tabRun(XTabBar *tbar, void *arg, int click) {
    ShowPage(tbar, static_cast<ActionTab *>(arg), click, {tabRunMsgs, 4, false, nullptr, false});
}
void tabWebsite(XTabBar *tbar, void *arg, int click) {
    ShowPage(tbar, static_cast<ActionTab *>(arg), click,
             {tabWebsiteMsgs, 5, true, labelQuorvatForum, false});
}

XTabBar *MakeActionTabBar(Window parent, int x, int y, int width, int height) {
    static const TabActionFn actions[CmdLast] = {tabHotKey, tabMenu, tabText,
                                                 tabSound,  tabRun,  tabWebsite};
    ActionTab *tab = new ActionTab{};
    XTabItem **items = MakeTabItemArray(CmdLast);
    for (int k = 0; k < CmdLast; ++k) items[k] = MakeTabItem(tabcmdNames[k], actions[k], tab);
    XTabBar *tbar = MakeTabBar(parent, x, y, width, height, labelFontinfo, items, CmdLast);
    delete[] items;  // the tab bar keeps the item pointers, not the array
    tbar->owner = tab;
    tab->tbar = tbar;
    int W = tbar->width;
    tab->ed = MakeTextEditor(tbar->window, 16, 40, W - 32, 24);
    SetHandler(tab->ed->wobj, KeyPress, ActionHotKeyPress);
    tab->checkbox = MakeCheckBox(tbar, tbar->window, actClickFilebox, 16, 72);
    tab->bdelete = MakeButton(tbar, tbar->window, "Delete", tabcmdDelete, W - 72, height - 32);
    tab->bupdate = MakeButton(tbar, tbar->window, "Update", tabcmdUpdate, W - 144, height - 32);
    tab->badd = MakeButton(tbar, tbar->window, "Add", tabcmdAdd, W - 216, height - 32);
    tab->bdelete->state = ButtonDisabled;
    tab->bupdate->state = ButtonDisabled;
    return tbar;
}

void DoTabMsgs(XTabBar *tbar, const XChar *const *msgs, int aty) {
    XSetForeground(dpy, tbar->gc, black.pixel);
    int y = aty ? aty : 4 * txtCharht + 40;
    XClearArea(dpy, tbar->window, 4, 40, unsigned(tbar->width - 8), unsigned(tbar->height - 80),
               False);
    for (; msgs && *msgs; ++msgs, y += txtCharht)
        XDrawString(dpy, tbar->window, tbar->gc, 16, y, *msgs, int(StrLength(*msgs)));
}

void tabDeselectCommand() {
    XTextList *lst = act->lst;
    if (lst->selected == -1) return;
    SetActionCommandSelected(lst, -1);
    DrawTextList(lst, nullptr);
}

void actClickFilebox(void *, int) {}

void tabcmdAdd(void *) {
    ActionTab *tab = Tab(act->tbar);
    ActionEditorAddCommand(act->tbar->selected, tab->ed->buffer, unsigned(tab->ed->keycode),
                           unsigned(tab->ed->keystate), tab->checkbox->state);
}

void tabcmdUpdate(void *) {
    ActionTab *tab = Tab(act->tbar);
    int n = act->lst->selected;
    if (n < 0) return;
    ActionEditorUpdateCommand(n, act->tbar->selected, tab->ed->buffer, unsigned(tab->ed->keycode),
                              unsigned(tab->ed->keystate), tab->checkbox->state);
}

// Records after the deleted one move forward; the list lines move with them. Then:
// | deleted command n     | new selection                        |
// |-----------------------|--------------------------------------|
// | none selected         | nothing happens                      |
// | the last (n = ncmds)  | n - 1, which is -1 for an empty list |
// | any other             | n: the command that followed it      |
void tabcmdDelete(void *) {
    XTextList *lst = act->lst;
    int n = lst->selected, count = int(act->action.ncmds);
    if (n < 0 || n >= count) return;
    QuorvatCmd *gone = act->action.cmds[n];
    delete[] gone->text;
    delete gone;
    delete[] act->cmditems[n];
    for (int i = n; i < count - 1; ++i) {
        act->action.cmds[i] = act->action.cmds[i + 1];
        act->cmditems[i] = act->cmditems[i + 1];
    }
    act->action.cmds[count - 1] = nullptr;
    act->cmditems[count - 1] = nullptr;
    act->action.ncmds = uint32_t(--count);
    SetActionCommandSelected(lst, n == count ? n - 1 : n);
    SetListCount(lst, count);
    ActionEditorRevealSelected();
    if (lst->selected >= 0) actCommandSelect(act);
}

int ActionEditorAddCommand(int ntype, const XChar *cmdstr, unsigned keycode, unsigned keystate,
                           int checkbox) {
    int n = int(act->action.ncmds);
    if (n >= kMaxCmds) {
        std::string refusal = "An action holds at most " + std::to_string(kMaxCmds) + " commands";
        printf("%s\n", refusal.c_str());
        fflush(stdout);
        ShowMessageDialog("Command Not Added",
                          {"The command was not added: this action already holds " + std::to_string(kMaxCmds) +
                               " commands, the most an action can hold.",
                           "Delete a command first, or put the rest into another action."});
        return -1;
    }
    if (MenuTextTooLong(ntype, cmdstr)) return -1;
    act->action.cmds[n] = new QuorvatCmd{};
    act->action.ncmds = uint32_t(n + 1);
    SetActionCommandSelected(act->lst, n);
    ActionEditorUpdateCommand(n, ntype, cmdstr, keycode, keystate, checkbox);
    ActionEditorRevealSelected();
    return n;
}

int ActionEditorUpdateCommand(int n, int ntype, const XChar *cmdstr, unsigned keycode,
                              unsigned keystate, int checkbox) {
    if (n < 0 || n >= int(act->action.ncmds) || ntype < 0 || ntype > 255) return 0;
    if (MenuTextTooLong(ntype, cmdstr)) return 0;
    if (!cmdstr) cmdstr = "";
    QuorvatCmd *cmd = act->action.cmds[n];
    cmd->type = uint8_t(ntype);
    switch (ntype) {
    case CmdHotKey: WriteHotKey(cmd, keycode, keystate); break;
    case CmdMenu:
        SetCommandText(cmd, StrDup(cmdstr));
        WriteMenuKeys(cmd, cmdstr);
        break;
    case CmdText:
    case CmdInternet:
        cmd->checked = uint8_t(checkbox);
        SetCommandText(cmd, StrDup(cmdstr));
        break;
    default: SetCommandText(cmd, StrDup(cmdstr)); break;
    }
    delete[] act->cmditems[n];
    act->cmditems[n] = CommandLine(cmd);
    SetListCount(act->lst, int(act->action.ncmds));
    return 1;
}

void ActionEditorListCommand(int n) {
    if (n < 0 || n >= int(act->action.ncmds)) return;
    delete[] act->cmditems[n];
    act->cmditems[n] = CommandLine(act->action.cmds[n]);
}

void actCommandSelect(void *obj, XChar *) {
    ActionEditor *ed = static_cast<ActionEditor *>(obj);
    XTextList *lst = ed->lst;
    int n = lst->selected;
    if (n < 0 || n >= int(ed->action.ncmds)) return;
    const QuorvatCmd *cmd = ed->action.cmds[n];
    ActionTab *tab = Tab(ed->tbar);
    SetActionCommandSelected(lst, n);
    // A type without a tab keeps the current tab; Update would give it that tab's type.
    if (cmd->type < CmdLast) ed->tbar->selected = cmd->type;
    // With XTest delivery the field holds the stroke sent here, so Update stores this keyboard's keys.
    unsigned keycode = cmd->keycode[0], keystate = cmd->keystate[0];
    std::string shown = ShownText(cmd, &keycode, &keystate);
    if (cmd->type == CmdHotKey) {
        tab->ed->keycode = int32_t(keycode);
        tab->ed->keystate = int32_t(keystate);
    }
    TextEditorUpdate(tab->ed, shown.c_str());
    if (cmd->type == CmdText || cmd->type == CmdInternet) {
        tab->checkbox->state = cmd->checked;
        DrawCheckBox(tab->checkbox, nullptr);
    }
    DrawTabBar(ed->tbar, nullptr);
}
