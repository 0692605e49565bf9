// The action editor window on a private server: opening on a new and an existing action, the
// command list as a table of clicked rows, the symbol chooser, OK writing the plugin file (read
// back through the store), Cancel and the window manager's close leaving the plugin as it was.
#include "ui/action_fixture.h"
#include "widgets/message_dialog.h"

#include <X11/Xutil.h>

#include <fstream>
#include <iterator>

#include "../exec/recorder.h"
#include "core/match.h"
#include "support/wm.h"
#include "ui/main/clipboard.h"
#include "ui/main/main_window.h"
#include "widgets/iconwindow.h"
#include "widgets/scrollbar.h"

namespace {

std::vector<uint8_t> FileBytes(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool Enabled(XButton *b) { return b->state != ButtonDisabled; }

TEST_F(ActionEditorTest, NewActionStartsFromTheFirstSymbolWithNoCommands) {
    OpenEdit(0);  // leave something behind that New must clear
    OpenNew();
    EXPECT_EQ(editingPlugin, 1);
    EXPECT_STREQ(act->txt->buffer, "New");
    EXPECT_STREQ(act->action.sym.name, "alpha");
    EXPECT_EQ(act->action.sym.npoints, LibrarySymbol(0)->npoints);
    EXPECT_EQ(act->action.ncmds, 0u);
    EXPECT_EQ(act->edit, nullptr);
    EXPECT_TRUE(ListLines().empty());
    EXPECT_EQ(CmdList()->selected, -1);
    EXPECT_EQ(act->tbar->selected, 0);
    EXPECT_STREQ(Tabs()->ed->buffer, "");
    EXPECT_FALSE(Enabled(act->bmoveup));
    EXPECT_FALSE(Enabled(act->bmovedown));
    EXPECT_FALSE(Enabled(Tabs()->bupdate));
    EXPECT_FALSE(Enabled(Tabs()->bdelete));
    EXPECT_TRUE(Enabled(Tabs()->badd));
    // The icon shows the symbol: the horizontal stroke crosses the middle row in blue.
    uint32_t rgb = RgbOf(blue);
    int shown = 0;
    for (int y = 0; y < kIconWindowSize; ++y)
        for (int x = 0; x < kIconWindowSize; ++x) shown += PixelAt(dpy, act->icon->window, x, y) == rgb;
    EXPECT_GE(shown, 20) << DumpWindowPng(dpy, act->icon->window, "icon");
}

TEST_F(ActionEditorTest, EditLoadsACopyAndSelectsTheLastCommand) {
    OpenEdit(0);
    EXPECT_EQ(editingPlugin, 1);
    EXPECT_EQ(act->edit, pin->actions[0]);
    EXPECT_STREQ(act->txt->buffer, "first");
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Menu: NN", "Text: hello", "Run: xterm"}));
    EXPECT_EQ(CmdList()->selected, 2);
    EXPECT_EQ(act->tbar->selected, int(CmdRun));
    EXPECT_STREQ(Tabs()->ed->buffer, "xterm");
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(act->action.cmds[k], pin->actions[0]->cmds[k]) << "working copy shares record " << k;
        EXPECT_NE(act->action.cmds[k]->text, pin->actions[0]->cmds[k]->text);
    }
    EXPECT_TRUE(Enabled(act->bmoveup));
    EXPECT_TRUE(Enabled(Tabs()->bdelete));
}

// The command list driven by real clicks, one row per step:
//   step         | then selected | list (texts, in order) | Move Up/Down, Update, Delete enabled
enum Step { ClickRow0, ClickRow1, ClickRow2, MoveUp, MoveDown, Delete, ClickTabSound };
struct ListRow {
    Step step;
    int selected;
    std::vector<std::string> texts;
};
const ListRow kListRows[] = {
    {ClickRow0, 0, {"a", "b", "c"}},
    {MoveUp, 0, {"a", "b", "c"}},  // the first cannot move up, although the button is enabled
    {MoveDown, 1, {"b", "a", "c"}},
    {MoveDown, 2, {"b", "c", "a"}},
    {MoveDown, 2, {"b", "c", "a"}},  // nor the last down
    {MoveUp, 1, {"b", "a", "c"}},
    {ClickTabSound, -1, {"b", "a", "c"}},
    {ClickRow2, 2, {"b", "a", "c"}},
    {Delete, 1, {"b", "a"}},  // the last of three deleted: the second is selected
    {ClickRow0, 0, {"b", "a"}},
    {Delete, 0, {"a"}},  // the first deleted: the one after it is selected
    {Delete, -1, {}},    // the only one deleted: no selection, empty list
};

void DoStep(Step s) {
    switch (s) {
    case ClickRow0: ClickListRow(0); break;
    case ClickRow1: ClickListRow(1); break;
    case ClickRow2: ClickListRow(2); break;
    case MoveUp: ClickButton(act->bmoveup); break;
    case MoveDown: ClickButton(act->bmovedown); break;
    case Delete: ClickButton(Tabs()->bdelete); break;
    case ClickTabSound: ClickTab(CmdSound); break;
    }
}

TEST_F(ActionEditorTest, CommandListRows) {
    OpenNew();
    for (const char *t : {"a", "b", "c"}) ActionEditorAddCommand(CmdRun, t, 0, 0, 0);
    Settle();
    int r = 0;
    for (const ListRow &row : kListRows) {
        SCOPED_TRACE("row " + std::to_string(r++));
        DoStep(row.step);
        std::vector<std::string> texts, lines;
        for (uint32_t k = 0; k < act->action.ncmds; ++k) texts.push_back(act->action.cmds[k]->text);
        for (const std::string &t : row.texts) lines.push_back("Run: " + t);
        EXPECT_EQ(CmdList()->selected, row.selected);
        EXPECT_EQ(texts, row.texts);
        EXPECT_EQ(ListLines(), lines);
        bool on = row.selected >= 0;
        EXPECT_EQ(Enabled(act->bmoveup), on);
        EXPECT_EQ(Enabled(act->bmovedown), on);
        EXPECT_EQ(Enabled(Tabs()->bupdate), on);
        EXPECT_EQ(Enabled(Tabs()->bdelete), on);
        if (on && row.step != ClickTabSound) {
            EXPECT_STREQ(Tabs()->ed->buffer, row.texts[size_t(row.selected)].c_str());
            // The selected row is shown inverted.
            XTextList *lst = CmdList();
            int y = 4 + (row.selected - lst->top) * lst->itemheight + lst->itemheight / 2;
            EXPECT_PIXEL(dpy, lst->window, lst->width - 10, y, 0x000000u);
        }
    }
}

TEST_F(ActionEditorTest, AddIsDisabledAtTheCommandLimitAndDeleteEnablesItAgain) {
    OpenNew();
    for (int k = 0; k < kMaxCmds; ++k) ASSERT_EQ(ActionEditorAddCommand(CmdRun, "x", 0, 0, 0), k);
    EXPECT_FALSE(Enabled(Tabs()->badd));
    EXPECT_EQ(ActionEditorAddCommand(CmdRun, "y", 0, 0, 0), -1);
    EXPECT_EQ(act->action.ncmds, uint32_t(kMaxCmds));
    Settle();
    ClickButton(Tabs()->bdelete);
    EXPECT_EQ(act->action.ncmds, uint32_t(kMaxCmds - 1));
    EXPECT_TRUE(Enabled(Tabs()->badd));
}

TEST_F(ActionEditorTest, LongListScrollsToTheSelectedCommand) {
    OpenNew();
    for (int k = 0; k < 10; ++k) ActionEditorAddCommand(CmdRun, std::to_string(k).c_str(), 0, 0, 0);
    Settle();
    XTextList *lst = CmdList();
    ASSERT_GT(lst->visible, 0);
    ASSERT_LT(lst->visible, 10);
    EXPECT_GT(lst->top, 0);
    EXPECT_LE(lst->top, 9);
    EXPECT_GT(lst->top + lst->visible, 9) << "the added command is in view";
    int y = 4 + (9 - lst->top) * lst->itemheight + lst->itemheight / 2;
    EXPECT_PIXEL(dpy, lst->window, lst->width - 10, y, 0x000000u);
    ClickListRow(0);  // the first row in view, not command 0
    ASSERT_EQ(lst->selected, lst->top);
    std::string moved = act->action.cmds[lst->selected]->text;
    for (int n = lst->selected; n > 0; --n) ClickButton(act->bmoveup);
    EXPECT_EQ(lst->selected, 0);
    EXPECT_EQ(lst->top, 0) << "the moved command stays in view";
    EXPECT_EQ(ListLines()[0], "Run: " + moved);
}

// The chooser keeps its selection between showings and takes a quick second press for a double
// click, so each use starts from no selection and no recent press.
SymbolDisplay *FreshChooser() {
    auto *d = static_cast<SymbolDisplay *>(symselect->arg);
    d->selected = -1;
    SymLastClick = INT32_MIN;
    return d;
}

void ChooseSymbol(int index) {
    ClickIn(act->icon->window, 20, 20);
    ASSERT_TRUE(PumpUntil([] { return Viewable(symselect->window); }));
    SymbolDisplay *d = FreshChooser();
    int cellh = d->iconheight + 2 * txtCharht + 8;
    ClickIn(d->window, 8 + 72 * (index % 4) + 32, 8 + cellh * (index / 4) + 16);
    ASSERT_EQ(d->selected, index);
    ClickButton(symselect->yes);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(symselect->window); }));
}

TEST_F(ActionEditorTest, DoubleClickInTheChooserChoosesAtOnce) {
    OpenEdit(0);
    ClickIn(act->icon->window, 20, 20);
    ASSERT_TRUE(PumpUntil([] { return Viewable(symselect->window); }));
    SymbolDisplay *d = FreshChooser();
    InputPoint at = RootOf(d->window, 8 + 72 + 32, 8 + 16);
    ASSERT_TRUE(MovePointer(at.x, at.y));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(PumpUntil([] { return !Viewable(symselect->window); }));
    EXPECT_STREQ(act->action.sym.name, "beta");
}

TEST_F(ActionEditorTest, ChosenSymbolThenCancelLeavesPluginAndFileUnchanged) {
    std::vector<uint8_t> before = FileBytes(PluginFile());
    OpenEdit(0);
    ChooseSymbol(2);
    EXPECT_STREQ(act->action.sym.name, "gamma");
    EXPECT_STREQ(pin->actions[0]->sym.name, "alpha") << "the plugin changes only on OK";
    EXPECT_STREQ(LibrarySymbol(2)->name, "gamma");
    ClickButton(act->bcancel);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    EXPECT_EQ(editingPlugin, 0);
    EXPECT_STREQ(pin->actions[0]->sym.name, "alpha");
    EXPECT_EQ(pin->actions[0]->ncmds, 3u);
    EXPECT_EQ(FileBytes(PluginFile()), before);
}

TEST_F(ActionEditorTest, OkStoresTheEditedActionWithAFreshSignatureAndWritesTheFile) {
    QuorvatAction *edited = pin->actions[0];
    ASSERT_NE(SymbolSignature(&edited->sym), nullptr);  // cached for the old shape
    QuorvatCmd *oldFirst = edited->cmds[0];
    OpenEdit(0);
    ChooseSymbol(2);
    EraseField(act->txt);
    TypeText(act->txt, "renamed");
    ClickButton(act->bsave);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    EXPECT_EQ(editingPlugin, 0);
    EXPECT_STREQ(edited->name, "renamed");
    EXPECT_STREQ(edited->sym.name, "gamma");
    EXPECT_EQ(edited->sym.signature, nullptr) << "the next gesture must compare the new shape";
    EXPECT_STREQ(SymbolSignature(&edited->sym), SymbolSignature(LibrarySymbol(2)));
    EXPECT_NE(edited->cmds[0], oldFirst) << "stored commands are fresh records";
    EXPECT_STREQ(oldFirst->text, "NN") << "records the clipboard may hold stay intact";
    QuorvatPlugin *back = ReReadPlugin();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->nactions, 2);
    const QuorvatAction *a = back->actions[0];
    EXPECT_STREQ(a->name, "renamed");
    EXPECT_STREQ(a->sym.name, "gamma");
    ASSERT_EQ(a->ncmds, 3u);
    EXPECT_EQ(a->cmds[0]->type, CmdMenu);
    EXPECT_STREQ(a->cmds[0]->text, "NN");
    EXPECT_EQ(a->cmds[1]->type, CmdText);
    EXPECT_EQ(a->cmds[1]->checked, 1);
    EXPECT_STREQ(a->cmds[1]->text, "hello");
    EXPECT_STREQ(a->cmds[2]->text, "xterm");
    EXPECT_STREQ(back->actions[1]->name, "second");
}

TEST_F(ActionEditorTest, OkOnANewActionAppendsItAsTheLastAction) {
    OpenNew();
    ActionEditorAddCommand(CmdRun, "system:wait", 0, 0, 0);
    ClickButton(act->bsave);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    ASSERT_EQ(pin->nactions, 3);
    EXPECT_STREQ(pin->actions[2]->name, "New");
    EXPECT_EQ(pin->actions[2]->cmds[0]->type, CmdRun);
    EXPECT_NE(pin->actions[2]->cmds[0], act->action.cmds[0]);
    QuorvatPlugin *back = ReReadPlugin();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->nactions, 3);
    EXPECT_STREQ(back->actions[2]->name, "New");
    EXPECT_STREQ(back->actions[2]->sym.name, "alpha");
    EXPECT_STREQ(back->actions[2]->cmds[0]->text, "system:wait");
}

TEST_F(ActionEditorTest, OkWithAnEmptyNameDoesNothing) {
    OpenEdit(1);
    EraseField(act->txt);
    ClickButton(act->bsave);
    EXPECT_TRUE(Viewable(act->window));
    EXPECT_EQ(editingPlugin, 1);
    EXPECT_STREQ(pin->actions[1]->name, "second");
}

TEST_F(ActionEditorTest, WindowManagerCloseActsAsCancel) {
    OpenEdit(0);
    ChooseSymbol(1);
    Display *wm = OpenTestDisplay();
    SendDeleteWindow(wm, act->window);
    XCloseDisplay(wm);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    EXPECT_EQ(editingPlugin, 0);
    EXPECT_STREQ(pin->actions[0]->sym.name, "alpha");
}

// Escape is Cancel in the name field and on the page's text field (not on the HotKey page,
// where it is a stroke to record).
TEST_F(ActionEditorTest, EscapeIsCancelButRecordedOnTheHotKeyPage) {
    OpenNew();
    FocusField(Tabs()->ed);
    ASSERT_TRUE(TypeKeysym(XK_Escape));
    ASSERT_TRUE(PumpUntil([] { return Tabs()->ed->keycode != 0; }));
    EXPECT_EQ(unsigned(Tabs()->ed->keycode), XKeysymToKeycode(dpy, XK_Escape));
    EXPECT_TRUE(Viewable(act->window));
    ClickTab(CmdRun);
    FocusField(Tabs()->ed);
    ASSERT_TRUE(TypeKeysym(XK_Escape));
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    EXPECT_EQ(editingPlugin, 0);
    OpenEdit(0);
    FocusField(act->txt);
    ASSERT_TRUE(TypeKeysym(XK_Escape));
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    EXPECT_EQ(pin->nactions, 2);
}

TEST_F(ActionEditorTest, EditKeepsTypesWithoutATabAndFieldsThePageDoesNotShow) {
    QuorvatCmd *foreign = NewCmd(9, "future");
    foreign->flag = 3;
    foreign->buttons[0] = 7;
    pin->actions[1]->cmds[pin->actions[1]->ncmds++] = foreign;
    OpenEdit(1);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Sound: ding.au", "Type 9: future"}));
    ClickButton(act->bsave);
    QuorvatPlugin *back = ReReadPlugin();
    ASSERT_NE(back, nullptr);
    const QuorvatCmd *c = back->actions[1]->cmds[1];
    EXPECT_EQ(c->type, 9);
    EXPECT_EQ(c->flag, 3);
    EXPECT_EQ(c->buttons[0], 7);
    EXPECT_STREQ(c->text, "future");
}

TEST_F(ActionEditorTest, OkAfterTheEditedActionWasDeletedAddsItInstead) {
    OpenEdit(1);
    pin->nactions = 1;  // the main window deleted "second" meanwhile
    ClickButton(act->bsave);
    ASSERT_EQ(pin->nactions, 2);
    EXPECT_STREQ(pin->actions[1]->name, "second");
    EXPECT_NE(pin->actions[1], act->edit);
}

TEST_F(ActionEditorTest, OkAfterThePluginWasDeletedWritesNoFile) {
    OpenEdit(0);
    ASSERT_EQ(DeletePlugin(pin, kClass), 1);
    ASSERT_FALSE(access(PluginFile().c_str(), F_OK) == 0);
    EraseField(act->txt);
    TypeText(act->txt, "late");
    testing::internal::CaptureStdout();
    ClickButton(act->bsave);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said, "");
    EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::string(MessageDialog()->msgs[0]), "The action was not stored.");
    EXPECT_EQ(std::string(MessageDialog()->msgs[1]), "Its plugin Test App was deleted while the editor was open.");
    EXPECT_EQ(editingPlugin, 0);
    EXPECT_FALSE(access(PluginFile().c_str(), F_OK) == 0) << "a deleted plugin came back";
}

// OK whose write fails shows why and keeps the editor open with the work; OK again, once the
// directory is back, stores the action once (a new action is not left in the plugin twice).
TEST_F(ActionEditorTest, AFailedWriteOnOkKeepsTheEditorOpenWithTheWork) {
    std::string plugins = QuorvatPath + "/plugins", aside = QuorvatPath + "/plugins-aside";
    for (bool isNew : {false, true}) {
        if (isNew) OpenNew(); else OpenEdit(0);
        EraseField(act->txt);
        TypeText(act->txt, "kept");
        ActionEditorAddCommand(CmdRun, "xclock", 0, 0, 0);
        uint32_t ncmds = act->action.ncmds;
        ASSERT_EQ(rename(plugins.c_str(), aside.c_str()), 0);
        testing::internal::CaptureStderr();
        ClickButton(act->bsave);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(rename(aside.c_str(), plugins.c_str()), 0);
        EXPECT_EQ(err.rfind("Save Plugin: ", 0), 0u) << err;
        ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
        EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2),
                  (std::vector<std::string>{"The plugin Test App was not saved.",
                                            "The folder plugins is missing from the installation. Create it, then save again."}));
        EXPECT_TRUE(Viewable(act->window));
        EXPECT_EQ(editingPlugin, 1);
        EXPECT_STREQ(act->txt->buffer, "kept");
        EXPECT_EQ(act->action.ncmds, ncmds);
        EXPECT_EQ(pin->nactions, 2) << (isNew ? "new" : "edit");
        ClickButton(MessageDialog()->no);
        ClickButton(act->bsave);
        EXPECT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
        QuorvatPlugin *back = ReReadPlugin();
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->nactions, isNew ? 3 : 2);
        EXPECT_STREQ(back->actions[isNew ? 2 : 0]->name, "kept");
    }
}

// Cancel after a failed OK takes the edit back everywhere: the plugin in memory, the editor
// opened on the action again, and the file at the plugin's next successful write.
TEST_F(ActionEditorTest, CancelAfterAFailedWriteLeavesTheActionAsItWas) {
    std::string plugins = QuorvatPath + "/plugins", aside = QuorvatPath + "/plugins-aside";
    OpenEdit(0);
    EraseField(act->txt);
    TypeText(act->txt, "abandoned");
    ActionEditorAddCommand(CmdRun, "xclock", 0, 0, 0);
    ASSERT_EQ(rename(plugins.c_str(), aside.c_str()), 0);
    testing::internal::CaptureStderr();
    ClickButton(act->bsave);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(rename(aside.c_str(), plugins.c_str()), 0);
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    ClickButton(MessageDialog()->no);
    ClickButton(act->bcancel);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    EXPECT_STREQ(pin->actions[0]->name, "first");
    EXPECT_EQ(pin->actions[0]->ncmds, 3u);
    OpenEdit(0);
    EXPECT_STREQ(act->txt->buffer, "first") << "the editor reopens on the action as it was";
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Menu: NN", "Text: hello", "Run: xterm"}));
    ClickButton(act->bcancel);
    ASSERT_NE(SavePluginFile(pin), nullptr);  // any later write of the plugin, a paste say
    QuorvatPlugin *back = ReReadPlugin();
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->actions[0]->name, "first");
    EXPECT_EQ(back->actions[0]->ncmds, 3u);
}

TEST_F(ActionEditorTest, NewActionIsRefusedByAFullPluginAndWithoutAName) {
    QuorvatAction src{};
    src.sym = *LibrarySymbol(0);
    EXPECT_EQ(PluginNewAction(pin, &src, ""), nullptr);
    EXPECT_EQ(pin->nactions, 2);
    while (pin->nactions < kMaxActions) pin->actions[pin->nactions++] = NewAction("x", LibrarySymbol(0), {});
    testing::internal::CaptureStdout();
    EXPECT_EQ(PluginNewAction(pin, &src, "one more"), nullptr);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said, "");
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::string(MessageDialog()->msgs[1]), "Delete an action or cut it to another plugin, then try again.");
    EXPECT_EQ(pin->nactions, kMaxActions);
    pin->nactions = kMaxActions - 1;
    QuorvatAction *added = PluginNewAction(pin, &src, "last one");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(pin->actions[kMaxActions - 1], added);
    EXPECT_EQ(pin->nactions, kMaxActions);
}

}  // namespace

namespace {

TEST_F(ActionEditorTest, HelpOpensTheEditorsPageInTheBrowser) {
    Recorder rec;
    QuorvatUserOptions options{};
    FieldCopy(options.urlcmd, rec.Command("web %s").c_str());
    QuorvatUserOptions *saved = user;
    user = &options;
    OpenNew();
    ClickButton(act->bhelp);
    EXPECT_TRUE(WaitFor([&] { return !rec.Invocations().empty(); }));
    user = saved;
    ASSERT_EQ(rec.Invocations().size(), 1u);
    EXPECT_EQ(rec.Invocations()[0],
              (std::vector<std::string>{"web", "file:" + QuorvatPath + "/help/action_editor.html"}));
}

TEST_F(ActionEditorTest, ANameLongerThanTheRecordIsCut) {
    OpenEdit(1);
    std::string longName(100, 'n');
    TextEditorUpdate(act->txt, longName.c_str());
    ClickButton(act->bsave);
    EXPECT_EQ(std::string(pin->actions[1]->name), longName.substr(0, kNameSize - 1));
    QuorvatPlugin *back = ReReadPlugin();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->actions[1]->name), longName.substr(0, kNameSize - 1));
}

}  // namespace

namespace {

TEST_F(ActionEditorTest, TheMainWindowShowsANewActionInTheLastCellAfterOk) {
    static char arg0[] = "quorvat";
    static char *argv[] = {arg0, nullptr};
    app = MakeQuorvatApp(6, 3, 1, argv);
    app->plugin = pin;
    XMapWindow(dpy, app->window);
    ASSERT_TRUE(PumpUntil([] { return Viewable(app->window); }));
    popNewAction(nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Viewable(act->window); }));
    Settle();
    ChooseSymbol(1);
    ClickButton(act->bsave);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(act->window); }));
    Settle();
    EXPECT_EQ(app->nicons, 3);
    // Cell 2 shows the new action's icon (a vertical stroke) in blue.
    int x = 0, y = 0;
    QuorvatAppCellOrigin(app, 2, &x, &y);
    uint32_t rgb = RgbOf(blue);
    int shown = 0;
    for (int dy = 0; dy < 40; ++dy)
        for (int dx = 0; dx < 64; ++dx) shown += PixelAt(dpy, app->window, x + dx, y + dy) == rgb;
    EXPECT_GE(shown, 20) << DumpWindowPng(dpy, app->window, "main");
    XUnmapWindow(dpy, app->window);
    app = nullptr;
}

}  // namespace

namespace {

struct Place {
    const char *what;
    Window window;
    int x, y, width, height;
};

TEST_F(ActionEditorTest, WidgetsStandWhereTheLayoutPutsThem) {
    int W = act->tbar->width;
    ActionTab *t = Tabs();
    XScrollbar *sb = act->sbar;
    const Place places[] = {
        {"tab bar", act->tbar->window, 16, 100, W, 180},
        {"name field", act->txt->window, W + 28, 100, 128, 24},
        {"symbol icon", act->icon->window, W + 176, 100, 40, 40},
        {"command list", CmdList()->window, 16, 304, W - 23, 84},
        {"list scrollbar", sb->window, W + 1, 304, 15, 84},
        {"Help", act->bhelp->window, 16, 414, 64, 24},
        {"Move Up", act->bmoveup->window, W - 168, 414, 84, 24},
        {"Move Down", act->bmovedown->window, W - 68, 414, 84, 24},
        {"OK", act->bsave->window, 400, 414, 64, 24},
        {"Cancel", act->bcancel->window, 480, 414, 64, 24},
        {"command field", t->ed->window, 16, 40, W - 32, 24},
        {"check box", t->checkbox->window, 16, 72, 12, 12},
        {"Add", t->badd->window, W - 216, 148, 64, 24},
        {"Update", t->bupdate->window, W - 144, 148, 64, 24},
        {"Delete", t->bdelete->window, W - 72, 148, 64, 24},
    };
    for (const Place &p : places) {
        Window r;
        int x, y;
        unsigned w, h, bw, depth;
        ASSERT_TRUE(XGetGeometry(dpy, p.window, &r, &x, &y, &w, &h, &bw, &depth)) << p.what;
        EXPECT_EQ((std::vector<int>{x, y, int(w), int(h)}),
                  (std::vector<int>{p.x, p.y, p.width, p.height}))
            << p.what;
    }
    EXPECT_EQ(act->width, 560);
    EXPECT_EQ(act->height, 454);
}

}  // namespace

namespace {

TEST_F(ActionEditorTest, TopLevelWindowNamesItselfAndAsksForTheCloseMessage) {
    char *name = nullptr;
    ASSERT_TRUE(XFetchName(dpy, act->window, &name));
    EXPECT_STREQ(name, "Quorvat: Action Editor");
    XFree(name);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(dpy, act->window, &hint));
    EXPECT_STREQ(hint.res_name, "ActionEditor");
    EXPECT_STREQ(hint.res_class, "Quorvat");
    XFree(hint.res_name);
    XFree(hint.res_class);
    Atom *protocols = nullptr;
    int n = 0;
    ASSERT_TRUE(XGetWMProtocols(dpy, act->window, &protocols, &n));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(protocols[0], wm_delete);
    XFree(protocols);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(dpy, act->window, &hints, &supplied));
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize) << "a fixed size";
    EXPECT_EQ(hints.min_width, 560);
    EXPECT_EQ(hints.max_width, 560);
    EXPECT_EQ(hints.min_height, 454);
    EXPECT_EQ(hints.max_height, 454);
    EXPECT_FALSE(Viewable(act->window)) << "hidden while no one edits";
}

}  // namespace
