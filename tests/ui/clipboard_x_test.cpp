// The action commands of the main window: the clipboard's copy, cut and paste, delete with the
// selection that follows, writing the plugin file after each change, and the openings of the
// action editor; checked in memory, on disk and on the grid.
#include <gtest/gtest.h>

#include "store/plugin_file.h"
#include "tests/ui/main_fixture.h"
#include "ui/action/action_editor.h"
#include "ui/main/clipboard.h"

namespace {

using namespace mainfix;

// The action names of the plugin as its file holds them.
std::vector<std::string> NamesOnDisk(const QuorvatPlugin *p) {
    QuorvatPlugin back{};
    std::vector<std::string> names;
    if (!ReadPluginActions((std::string(p->classname) + ".qla").c_str(), &back)) return {"unreadable"};
    for (int k = 0; k < back.nactions; ++k) names.push_back(back.actions[k]->name);
    return names;
}

std::vector<std::string> Names(const QuorvatPlugin *p) {
    std::vector<std::string> names;
    for (int k = 0; k < p->nactions; ++k) names.push_back(p->actions[k]->name);
    return names;
}

QuorvatCmd *RunCmd(const char *text) {
    auto *c = new QuorvatCmd{};
    c->type = CmdRun;
    c->text = StrDup(text);
    return c;
}

class Clipboard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartMainWindow(0);
        char arg0[] = "quorvat";
        char *argv[] = {arg0, nullptr};
        CreateActionEditor(1, argv);
    }
    // A fresh current plugin of n actions; the clipboard emptied.
    void Use(QuorvatPlugin *p) {
        SetRegistry({DefaultPlugin, p});
        app->plugin = nullptr;
        UpdateQuorvatApp(app, p->classname, nullptr);
        DrawQuorvatApp(app);
        app->validcut = 0;
    }
    void TearDown() override {
        XUnmapWindow(dpy, act->window);
        editingPlugin = 0;
        PumpWidgets();
    }
};

TEST_F(Clipboard, PasteNeedsACopyAndCopyNeedsASelection) {
    QuorvatPlugin *p = TestPlugin("Five.five", 5);
    Use(p);
    popPasteAction(nullptr, nullptr);
    EXPECT_EQ(p->nactions, 5) << "nothing to paste yet";
    app->selected = -1;
    popCopyAction(nullptr, nullptr);
    EXPECT_EQ(app->validcut, 0);
    app->selected = 1;
    popCopyAction(nullptr, nullptr);
    app->selected = -1;
    popCopyAction(nullptr, nullptr);
    EXPECT_EQ(app->validcut, 1);
    EXPECT_STREQ(app->cut.name, "a1") << "a copy without a selection keeps the clipboard";
}

TEST_F(Clipboard, CutTheThirdOfFiveThenPasteItAtTheEnd) {
    QuorvatPlugin *p = TestPlugin("Cut.cut", 5);
    Use(p);
    app->selected = 2;
    popCutAction(nullptr, nullptr);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"a0", "a1", "a3", "a4"}));
    EXPECT_EQ(app->selected, 2) << "the former fourth action is selected";
    EXPECT_EQ(NamesOnDisk(p), Names(p));
    EXPECT_EQ(ActionInCell(3), 4) << "the grid closes up";
    popPasteAction(nullptr, nullptr);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"a0", "a1", "a3", "a4", "a2"}));
    EXPECT_EQ(NamesOnDisk(p), Names(p));
    EXPECT_EQ(app->selected, 2) << "paste leaves the selection";
    EXPECT_EQ(ActionInCell(4), 2) << "the grid shows the pasted action last";
}

TEST_F(Clipboard, DeletingTheLastOrOnlyActionMovesOrClearsTheSelection) {
    QuorvatPlugin *p = TestPlugin("Del.del", 2);
    Use(p);
    app->selected = 1;
    popDeleteAction(nullptr, nullptr);
    EXPECT_EQ(app->selected, 0);
    popDeleteAction(nullptr, nullptr);
    EXPECT_EQ(p->nactions, 0);
    EXPECT_EQ(app->selected, -1);
    EXPECT_EQ(NamesOnDisk(p), std::vector<std::string>{});
    popDeleteAction(nullptr, nullptr);
    EXPECT_EQ(p->nactions, 0) << "nothing selected, nothing deleted";
}

TEST_F(Clipboard, APasteIntoAnotherPluginIsTheActionAsItWasWhenCopied) {
    QuorvatPlugin *from = TestPlugin("From.from", 2);
    from->actions[1]->cmds[from->actions[1]->ncmds++] = RunCmd("echo one");
    QuorvatPlugin *to = TestPlugin("To.to", 1);
    Use(from);
    app->selected = 1;
    popCopyAction(nullptr, nullptr);
    FieldCopy(from->actions[1]->name, "renamed");
    from->actions[1]->cmds[0]->text[5] = 'X';  // even a change in place does not reach the copy
    Use(to);
    app->validcut = 1;
    popPasteAction(nullptr, nullptr);
    ASSERT_EQ(Names(to), (std::vector<std::string>{"a0", "a1"}));
    ASSERT_EQ(to->actions[1]->ncmds, 1u);
    EXPECT_STREQ(to->actions[1]->cmds[0]->text, "echo one");
    EXPECT_EQ(NamesOnDisk(to), Names(to));
    EXPECT_EQ(from->nactions, 2) << "the first plugin is unchanged";
}

TEST_F(Clipboard, APasteStopsAtTheLimitOfAPlugin) {
    QuorvatPlugin *full = TestPlugin("Full.full", kMaxActions);
    Use(full);
    app->selected = 0;
    popCopyAction(nullptr, nullptr);
    popPasteAction(nullptr, nullptr);
    EXPECT_EQ(full->nactions, kMaxActions);
}

TEST_F(Clipboard, EditNeedsASelectionExportRaisesTheEditorAsItWas) {
    QuorvatPlugin *p = TestPlugin("Edit.edit", 3);
    Use(p);
    act->edit = nullptr;
    app->selected = -1;
    popEditAction(nullptr, nullptr);
    PumpWidgets();
    EXPECT_FALSE(Viewable(act->window));
    EXPECT_EQ(editingPlugin, 0);
    app->selected = 2;
    popEditAction(nullptr, nullptr);
    EXPECT_TRUE(PumpUntil([] { return Viewable(act->window); }));
    EXPECT_EQ(act->edit, p->actions[2]);
    EXPECT_EQ(editingPlugin, 1);
    XUnmapWindow(dpy, act->window);
    editingPlugin = 0;
    PumpUntil([] { return !Viewable(act->window); });
    popExportAction(nullptr, nullptr);
    EXPECT_TRUE(PumpUntil([] { return Viewable(act->window); }));
    EXPECT_EQ(act->edit, p->actions[2]) << "what it held when it was closed";
    EXPECT_EQ(editingPlugin, 1);
}

}  // namespace
