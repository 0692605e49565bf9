// Shared by the action editor tests: one private server with the editor, the symbol chooser, a
// small symbol library and a plugin on disk; XTest helpers that click widgets and type into the
// focused field; readers for the list and the plugin file.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <climits>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/keys.h"
#include "runtime/base_display.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "ui/action/action_editor.h"
#include "ui/plugin/plugin_edit.h"
#include "ui/symbol/symbol_display.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/icon.h"
#include "widgets/tabbar.h"
#include "widgets/textfield.h"
#include "widgets/textlist.h"
#include "../widgets/widget_events.h"

inline constexpr const char *kClass = "ActTestApp";

inline QuorvatSymbol *NewSymbol(const char *name, std::vector<std::pair<int, int>> pts) {
    auto *s = new QuorvatSymbol{};
    FieldCopy(s->name, name);
    s->npoints = uint8_t(pts.size());
    for (size_t k = 0; k < pts.size(); ++k) {
        s->x[k + 1] = uint16_t(pts[k].first);
        s->y[k + 1] = uint16_t(pts[k].second);
    }
    VectorToBitmap(s);
    return s;
}

// Library: "alpha" (a horizontal stroke), "beta" (vertical), "gamma" (an L).
inline void MakeLibrary() {
    QuorvatSymbol *syms[] = {NewSymbol("alpha", {{16, 140}, {264, 140}}),
                             NewSymbol("beta", {{140, 16}, {140, 264}}),
                             NewSymbol("gamma", {{16, 16}, {16, 264}, {264, 264}})};
    QuorvatSymbolList *tail = new QuorvatSymbolList{nullptr, nullptr, nullptr};
    for (int k = 2; k >= 0; --k) tail = new QuorvatSymbolList{StrDup(syms[k]->name), syms[k], tail};
    allSymbols = tail;
}

inline QuorvatCmd *NewCmd(int type, const char *text, int checked = 0) {
    auto *c = new QuorvatCmd{};
    c->type = uint8_t(type);
    c->checked = uint8_t(checked);
    c->text = StrDup(text);
    c->ntext = uint32_t(StrLength(text));
    return c;
}

inline QuorvatAction *NewAction(const char *name, const QuorvatSymbol *sym,
                                std::vector<QuorvatCmd *> cmds) {
    auto *a = new QuorvatAction{};
    a->sym = *sym;
    a->sym.signature = nullptr;
    FieldCopy(a->name, name);
    for (QuorvatCmd *c : cmds) a->cmds[a->ncmds++] = c;
    return a;
}

inline QuorvatSymbol *LibrarySymbol(int k) {
    QuorvatSymbolList *l = allSymbols;
    while (k-- > 0) l = l->next;
    return l->sym;
}

inline ActionTab *Tabs() { return static_cast<ActionTab *>(act->tbar->owner); }
inline XTextList *CmdList() { return act->lst; }

inline std::vector<std::string> ListLines() {
    std::vector<std::string> lines;
    XTextList *lst = CmdList();
    for (int k = 0; k < lst->nitems; ++k) lines.push_back(lst->items[k]);
    return lines;
}

inline std::string PluginFile() { return QuorvatPath + "/plugins/" + kClass + ".qla"; }

inline QuorvatPlugin *ReReadPlugin() {
    QuorvatPlugin *pin = new QuorvatPlugin{};
    return ReadPluginActions((std::string(kClass) + ".qla").c_str(), pin);
}

inline void Settle() {
    XSync(InputDisplay(), False);
    PumpWidgets();
    PumpWidgets();
}

// Moves the pointer to (x, y) of window w and clicks the first button there.
inline void ClickIn(Window w, int x, int y) {
    InputPoint at = RootOf(w, x, y);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    Settle();
    ASSERT_TRUE(Click(1));
    Settle();
}

inline void ClickButton(XButton *b) { ClickIn(b->window, b->width / 2, b->height / 2); }

// The centre of tab k of the command tabs.
inline void ClickTab(int k) {
    XTabBar *tb = act->tbar;
    ClickIn(tb->window, tb->itemx[k] + tb->itemwidth[k] / 2, tb->itemheight / 2);
}

inline void ClickListRow(int row) {
    XTextList *lst = CmdList();
    ClickIn(lst->window, 20, 4 + row * lst->itemheight + lst->itemheight / 2);
}

// Puts the pointer in the field (which takes the focus on entering) and waits for the focus.
inline void FocusField(TextEditor *ed) {
    InputPoint at = RootOf(ed->window, 10, 12);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    ASSERT_TRUE(PumpUntil([ed] {
        Window f;
        int rev;
        XGetInputFocus(dpy, &f, &rev);
        return f == ed->window;
    }));
}

// Real key presses for each character, with Shift where the keyboard needs it.
inline void TypeText(TextEditor *ed, const std::string &text) {
    FocusField(ed);
    for (char c : text) {
        unsigned kc = 0, ks = 0;
        ASSERT_NE(CharToKeycode(c, &kc, &ks), 0u) << "no key types " << c;
        std::vector<KeySym> mods;
        if (ks & ShiftMask) mods.push_back(XK_Shift_L);
        ASSERT_TRUE(TypeKeysym(KeySym(static_cast<unsigned char>(c)), mods));
    }
    std::string want = text;
    ASSERT_TRUE(PumpUntil([&] { return std::string(ed->buffer).size() >= want.size(); }))
        << "field holds '" << ed->buffer << "'";
}

inline void EraseField(TextEditor *ed) {
    FocusField(ed);
    int n = ed->len;
    for (int k = 0; k < n; ++k) ASSERT_TRUE(TypeKeysym(XK_BackSpace));
    ASSERT_TRUE(PumpUntil([ed] { return ed->len == 0; }));
}

class ActionEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        BuildCharToKeycode();
        char tmpl[] = "/tmp/quorvat-act-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        QuorvatPath = tmpl;
        for (const char *sub : {"symbols", "plugins", "options"})
            mkdir((QuorvatPath + "/" + sub).c_str(), 0755);
        MakeLibrary();
        MakeSymbolSelectDialog();
        static char arg0[] = "quorvat";
        static char *argv[] = {arg0, nullptr};
        CreateActionEditor(1, argv);
        ASSERT_NE(act, nullptr);
    }
    static void TearDownTestSuite() {
        for (const char *sub : {"symbols", "plugins", "options"}) {
            std::string dir = QuorvatPath + "/" + sub;
            std::string cmd = dir + "/" + kClass + ".qla";
            unlink(cmd.c_str());
            rmdir(dir.c_str());
        }
        rmdir(QuorvatPath.c_str());
    }
    // A fresh plugin of class kClass with two actions, written to its file.
    void SetUp() override {
        ASSERT_TRUE(MovePointer(1000, 750));
        pin = new QuorvatPlugin{};
        FieldCopy(pin->appname, "Test App");
        FieldCopy(pin->classname, kClass);
        pin->actions[0] = NewAction("first", LibrarySymbol(0),
                                    {NewCmd(CmdMenu, "NN"), NewCmd(CmdText, "hello", 1),
                                     NewCmd(CmdRun, "xterm")});
        pin->actions[1] = NewAction("second", LibrarySymbol(1), {NewCmd(CmdSound, "ding.au")});
        pin->nactions = 2;
        ASSERT_NE(UnLoadPlugin(pin, kClass), nullptr);
        // Registered as the only plugin, as the main window's plugins are.
        allPlugins = new QuorvatPluginList{StrDup("ActTestApp.qla"), 1, pin,
                                           new QuorvatPluginList{nullptr, 0, nullptr, nullptr}};
        editingPlugin = 0;
    }
    void TearDown() override {
        if (act) XUnmapWindow(dpy, act->window);
        if (symselect) XUnmapWindow(dpy, symselect->window);
        if (MessageDialog()) XUnmapWindow(dpy, MessageDialog()->window);
        Settle();
    }
    void OpenNew() {
        ActionEditorOpenNew(pin, nullptr);
        ASSERT_TRUE(PumpUntil([] { return Viewable(act->window); }));
        Settle();
    }
    void OpenEdit(int k) {
        ActionEditorOpenEdit(pin, pin->actions[k], nullptr);
        ASSERT_TRUE(PumpUntil([] { return Viewable(act->window); }));
        Settle();
    }
    QuorvatPlugin *pin = nullptr;
};
