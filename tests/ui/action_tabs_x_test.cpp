// The command tabs on a private server, through real clicks and key presses: every tab type
// turned into its QuorvatCmd and list line (a table of rows), the hot-key capture, the menu
// letter limit, and a selected command loaded back into its tab.
#include "ui/action_fixture.h"
#include "store/options_file.h"
#include "widgets/message_dialog.h"

namespace {

struct TabRow {
    int tab;
    std::string typed;
    bool box;  // tick the check box before Add
    int checked;
    std::string line;
};
const TabRow kTabRows[] = {
    {CmdMenu, "NN", false, 0, "Menu: NN"},
    {CmdText, "hello world", true, 1, "Text: hello world"},
    {CmdText, "plain", false, 0, "Text: plain"},
    {CmdSound, "ding.au", false, 0, "Sound: ding.au"},
    {CmdRun, "abcdefghijklmnopqrstuvwxyz0123", false, 0, "Run: abcdefghijklmnopqrstuvwxyz0123"},
    {CmdRun, "abcdefghijklmnopq", false, 0, "Run: abcdefghijklmnopq"},
    {CmdRun, "system:wait", false, 0, "Run: system:wait"},
    {CmdRun, "system:sync", false, 0, "Run: system:sync"},
    {CmdRun, "system:showquorvat", false, 0, "Run: system:showquorvat"},
    {CmdRun, "", false, 0, "Run: "},
    {CmdInternet, "www.example.org", true, 1, "Internet: www.example.org"},
    {CmdInternet, "news", false, 0, "Internet: news"},
};

// A line shows as much of its command as the list's width holds: a text too long for it is cut
// at the last character that leaves room for "...", and nothing is drawn at the list's edge.
TEST_F(ActionEditorTest, ListLinesShowAsMuchAsFits) {
    OpenNew();
    std::string text;
    for (int k = 0; k < 64; ++k) text += char('a' + k % 26);
    ActionEditorAddCommand(CmdRun, text.c_str(), 0, 0, 0);
    Settle();
    std::string line = ListLines()[0];
    ASSERT_GE(line.size(), 8u);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
    std::string shown = line.substr(5, line.size() - 8);
    EXPECT_EQ(line.substr(0, 5), "Run: ");
    EXPECT_EQ(text.compare(0, shown.size(), shown), 0) << line;
    XTextList *lst = CmdList();
    auto width = [](const std::string &s) { return XTextWidth(txtFontinfo, s.c_str(), int(s.size())); };
    EXPECT_LE(width(line), lst->width - 12);
    EXPECT_GT(width("Run: " + text.substr(0, shown.size() + 1) + "..."), lst->width - 12)
        << "one more character would not fit";
    EXPECT_GT(shown.size(), 17u) << "more than the short form";
    SetActionCommandSelected(lst, -1);
    DrawTextList(lst, nullptr);
    int ink = 0;
    for (int y = 2; y < 2 + lst->itemheight; ++y)
        for (int x = lst->width - 5; x < lst->width; ++x) ink += PixelAt(dpy, lst->window, x, y) == 0x000000u;
    EXPECT_EQ(ink, 0) << "the line stays inside the list";
}

TEST_F(ActionEditorTest, EachTabMakesItsCommand) {
    for (const TabRow &row : kTabRows) {
        SCOPED_TRACE(row.line);
        OpenNew();
        ClickTab(row.tab);
        ASSERT_EQ(act->tbar->selected, row.tab);
        bool boxed = row.tab == CmdText || row.tab == CmdInternet;
        EXPECT_EQ(Viewable(Tabs()->checkbox->window), boxed);
        if (!row.typed.empty()) TypeText(Tabs()->ed, row.typed);
        if (row.box) ClickIn(Tabs()->checkbox->window, 6, 6);
        ClickButton(Tabs()->badd);
        ASSERT_EQ(act->action.ncmds, 1u);
        const QuorvatCmd *c = act->action.cmds[0];
        EXPECT_EQ(c->type, row.tab);
        EXPECT_STREQ(c->text, row.typed.c_str());
        EXPECT_EQ(c->ntext, row.typed.size());
        EXPECT_EQ(c->checked, row.checked);
        EXPECT_EQ(ListLines(), std::vector<std::string>{row.line});
        EXPECT_EQ(CmdList()->selected, 0);
        if (row.tab == CmdMenu) {
            ASSERT_EQ(c->nkeys, 2);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(c->keycode[k], charTableKeycodes['N']);
                EXPECT_EQ(c->keystate[k], charTableKeystates['N'] | Mod1Mask);
            }
            EXPECT_TRUE(charTableKeystates['N'] & ShiftMask);
        } else {
            EXPECT_EQ(c->nkeys, 0);
        }
    }
}

TEST_F(ActionEditorTest, HotKeyTabRecordsTheStrokeAndKeepsItAcrossTabClicks) {
    OpenNew();
    FocusField(Tabs()->ed);
    ASSERT_TRUE(TypeKeysym(XK_a, {XK_Control_L}));
    ASSERT_TRUE(PumpUntil([] { return Tabs()->ed->keycode != 0 && Tabs()->ed->len > 0; }));
    ClickButton(Tabs()->badd);
    ASSERT_EQ(act->action.ncmds, 1u);
    const QuorvatCmd *c = act->action.cmds[0];
    EXPECT_EQ(c->type, CmdHotKey);
    EXPECT_EQ(c->nkeys, 1);
    EXPECT_EQ(c->keycode[0], XKeysymToKeycode(dpy, XK_a));
    EXPECT_EQ(c->keystate[0], ControlMask);
    EXPECT_STREQ(c->text, "Control-a");
    EXPECT_EQ(ListLines(), std::vector<std::string>{"HotKey: Control-a"});
    // Clicking away and back empties the text but keeps the recorded key.
    ClickTab(CmdMenu);
    ClickTab(CmdHotKey);
    EXPECT_STREQ(Tabs()->ed->buffer, "");
    ClickButton(Tabs()->badd);
    ASSERT_EQ(act->action.ncmds, 2u);
    EXPECT_EQ(act->action.cmds[1]->keycode[0], c->keycode[0]);
    EXPECT_STREQ(act->action.cmds[1]->text, "Control-a");
    // A HotKey command loads back into the field, key included: Update keeps it as it was.
    ClickTab(CmdRun);
    ClickListRow(0);
    EXPECT_EQ(act->tbar->selected, int(CmdHotKey));
    EXPECT_STREQ(Tabs()->ed->buffer, "Control-a");
    ClickButton(Tabs()->bupdate);
    EXPECT_EQ(act->action.cmds[0]->type, CmdHotKey);
    EXPECT_EQ(act->action.cmds[0]->keycode[0], XKeysymToKeycode(dpy, XK_a));
    EXPECT_EQ(act->action.cmds[0]->keystate[0], ControlMask);
}

// A hot key recorded on another keyboard: its code gives another text here. With XTest delivery
// the editor shows, and Update stores, what it sends on this keyboard (its text's keys, or its
// stored key when the text names none here); with every flag off, the command as stored.
TEST_F(ActionEditorTest, WithXTestDeliveryAHotKeyShowsWhatItSendsOnThisKeyboard) {
    const unsigned w = XKeysymToKeycode(dpy, XK_w), z = XKeysymToKeycode(dpy, XK_z);
    auto hotkey = [&](const char *text) {
        QuorvatCmd *c = NewCmd(CmdHotKey, text);
        c->nkeys = 1;
        c->keycode[0] = uint16_t(z);
        c->keystate[0] = ControlMask;
        return c;
    };
    pin->actions[2] = NewAction("keys", LibrarySymbol(2), {hotkey("Control-w"), hotkey("Control-Cyrillic_ve")});
    pin->nactions = 3;
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    user = &opts;
    struct Row {
        bool xtest;
        int row;
        const char *shown;
        unsigned code;
    } rows[] = {
        {false, 0, "Control-w", z},           {false, 1, "Control-Cyrillic_ve", z},
        {true, 0, "Control-w", w},            {true, 1, "Control-z", z},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.xtest) + " row " + std::to_string(r.row));
        SetBehaviour(&opts, BehaveXTest, r.xtest);
        OpenEdit(2);
        EXPECT_EQ(ListLines()[size_t(r.row)], std::string("HotKey: ") + r.shown);
        ClickListRow(r.row);
        EXPECT_STREQ(Tabs()->ed->buffer, r.shown);
        EXPECT_EQ(unsigned(Tabs()->ed->keycode), r.code);
        XUnmapWindow(dpy, act->window);
        Settle();
    }
    OpenEdit(2);
    ClickListRow(0);
    ClickButton(Tabs()->bupdate);
    EXPECT_EQ(act->action.cmds[0]->keycode[0], w) << "Update stores the keys of this keyboard";
    EXPECT_STREQ(act->action.cmds[0]->text, "Control-w");
    user = nullptr;
}

TEST_F(ActionEditorTest, MenuTextOfMoreThanEightLettersIsRefused) {
    OpenNew();
    ClickTab(CmdMenu);
    TypeText(Tabs()->ed, "ABCDEFGHI");
    testing::internal::CaptureStdout();
    ClickButton(Tabs()->badd);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("8"), std::string::npos);
    EXPECT_EQ(act->action.ncmds, 0u);
    // The refusal is also shown; its dialog comes up at the pointer, over the Add button.
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2),
              (std::vector<std::string>{"The menu command was not stored: it holds 9 letters, and a menu command holds at most 8.",
                                        "Shorten the letters, or split them over two menu commands."}));
    ClickButton(MessageDialog()->no);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(MessageDialog()->window); }));
    EraseField(Tabs()->ed);
    TypeText(Tabs()->ed, "ABCDEFGH");
    ClickButton(Tabs()->badd);
    ASSERT_EQ(act->action.ncmds, 1u);
    EXPECT_EQ(act->action.cmds[0]->nkeys, 8);
}

// A tab click turns the box off and the box must show it: the state is what Add stores.
TEST_F(ActionEditorTest, ATabClickShowsTheBoxOffAfterATickedTextCommand) {
    OpenNew();
    ActionEditorAddCommand(CmdText, "file.txt", 0, 0, 1);
    ActionEditorAddCommand(CmdRun, "xterm", 0, 0, 0);
    Settle();
    ClickListRow(0);
    ASSERT_EQ(Tabs()->checkbox->state, 1);
    ClickTab(CmdInternet);
    ASSERT_TRUE(PumpUntil([] { return Viewable(Tabs()->checkbox->window); }));
    Settle();
    EXPECT_EQ(Tabs()->checkbox->state, 0);
    EXPECT_PIXEL(dpy, Tabs()->checkbox->window, 6, 6, RgbOf(lgrey)) << "shown off, as it is";
    EXPECT_PIXEL(dpy, Tabs()->checkbox->window, 0, 0, RgbOf(white)) << "raised";
    TypeText(Tabs()->ed, "www.example.org");
    ClickButton(Tabs()->badd);
    ASSERT_EQ(act->action.ncmds, 3u);
    EXPECT_EQ(act->action.cmds[2]->checked, 0);
}

TEST_F(ActionEditorTest, SelectedCommandLoadsIntoItsTabAndATabClickDropsIt) {
    OpenNew();
    ActionEditorAddCommand(CmdText, "file.txt", 0, 0, 1);
    ActionEditorAddCommand(CmdRun, "xterm", 0, 0, 0);
    Settle();
    ClickListRow(0);
    EXPECT_EQ(act->tbar->selected, int(CmdText));
    EXPECT_STREQ(Tabs()->ed->buffer, "file.txt");
    EXPECT_EQ(Tabs()->checkbox->state, 1);
    EXPECT_TRUE(Viewable(Tabs()->checkbox->window));
    uint32_t on = RgbOf(grey);
    EXPECT_PIXEL(dpy, Tabs()->checkbox->window, 6, 6, on);  // a ticked box is filled grey
    ClickTab(CmdSound);
    EXPECT_EQ(CmdList()->selected, -1);
    EXPECT_STREQ(Tabs()->ed->buffer, "");
    EXPECT_FALSE(Viewable(Tabs()->checkbox->window));
    EXPECT_EQ(Tabs()->bupdate->state, ButtonDisabled);
    EXPECT_EQ(Tabs()->bdelete->state, ButtonDisabled);
    ClickButton(Tabs()->bupdate);  // disabled: nothing happens
    EXPECT_EQ(act->action.cmds[0]->type, CmdText);
    // Update rewrites the selected command in place.
    ClickListRow(1);
    EXPECT_EQ(act->tbar->selected, int(CmdRun));
    EraseField(Tabs()->ed);
    TypeText(Tabs()->ed, "xclock");
    ClickButton(Tabs()->bupdate);
    EXPECT_EQ(act->action.ncmds, 2u);
    EXPECT_STREQ(act->action.cmds[1]->text, "xclock");
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Text: file.txt", "Run: xclock"}));
}

// Every page's help lines stay inside the page: the frame's right edge is not drawn over.
TEST_F(ActionEditorTest, HelpLinesStayInsideThePageFrame) {
    OpenNew();
    XTabBar *tb = act->tbar;
    for (int k = 0; k < CmdLast; ++k) {
        ClickTab(k);
        Settle();
        int over = 0;
        for (int y = tb->itemheight + 4; y < tb->height - 40; ++y)
            for (int x = tb->width - 6; x < tb->width; ++x)
                over += PixelAt(dpy, tb->window, x, y) == 0x000000u;
        EXPECT_EQ(over, 0) << tabcmdNames[k] << ": text reaches the frame";
    }
}

TEST_F(ActionEditorTest, LookOfTheEditor) {
    OpenEdit(0);
    ClickListRow(1);
    std::string png = DumpWindowPng(dpy, act->window, "editor");
    EXPECT_NE(png, "");
    // The title and the labels are drawn in black on the grey window.
    int dark = 0;
    for (int x = 16; x < 120; ++x)
        for (int y = 86; y < 97; ++y) dark += PixelAt(dpy, act->window, x, y) == 0x000000u;
    EXPECT_GT(dark, 30) << png;
}

}  // namespace
