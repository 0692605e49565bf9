// The main menu bar on a real server, used with real input: its menus and items in order, and
// each item reaching its effect (dialogs shown, the browser started with the right address
// through a recording script, the editors and the preferences opened).
#include <gtest/gtest.h>

#include "exec/web.h"
#include "exec/recorder.h"
#include "tests/ui/main_fixture.h"
#include "ui/action/action_editor.h"
#include "ui/main/menubar.h"
#include "ui/main/workflows.h"
#include "ui/prefs/user_options.h"
#include "ui/symbol/record.h"
#include "ui/symbol/symbol_display.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/dialog.h"
#include "widgets/menu.h"

namespace {

using namespace mainfix;

enum Entry { PlugIn, Action, Symbol, Options, Help };

class MenuBar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartMainWindow(3);
        char arg0[] = "quorvat";
        char *argv[] = {arg0, nullptr};
        about = MakeMsgDialog(labelAboutQuorvat, AboutQuorvatMsgs, 300, 50);
        confirm = MakeDialog("Confirm", ConfirmDeleteSymbolMsg, DialogYes, 300, 50);
        app->newdlog = MakeNewPluginDialog();
        CreateSymbolEditor(1, argv);
        MakeSymbolSelectDialog();
        CreateActionEditor(1, argv);
        CreateUserOptions(1, argv);
        rec = new Recorder;
        FieldCopy(user->urlcmd, rec->Command("%s").c_str());
    }
    void TearDown() override {
        ReleaseButton(1);
        XUngrabPointer(dpy, CurrentTime);
        for (Window w : {about->window, confirm->window, app->newdlog->window, sed->window, act->window,
                         opt->window})
            XUnmapWindow(dpy, w);
        editingPlugin = 0;
        rec->Clear();
        MovePointer(1000, 760);
        PumpWidgets();
    }
    // Presses on the entry, drags to the item and releases there, as a user does.
    static void Choose(Entry entry, int item) {
        XMenuBar *b = app->mbar;
        InputPoint at = RootOf(b->window, b->itemx[entry] + 4, b->height / 2);
        ASSERT_TRUE(MovePointer(at.x, at.y));
        ASSERT_TRUE(PressButton(1));
        XMenu *m = b->items[entry]->menu;
        ASSERT_TRUE(PumpUntil([m] { return Viewable(m->window); }));
        ASSERT_TRUE(MovePointer(m->x + 10, m->y + item * m->itemheight + m->itemheight / 2 + 4));
        ASSERT_TRUE(PumpUntil([m, item] { return m->selected == item; }));
        ASSERT_TRUE(ReleaseButton(1));
        ASSERT_TRUE(PumpUntil([m] { return !Viewable(m->window); }));
    }
    static void Hide(Window w) {
        XUnmapWindow(dpy, w);
        PumpUntil([w] { return !Viewable(w); });
    }
    static std::vector<std::vector<std::string>> Browsed(size_t n) {
        WaitFor([n] { return rec->Invocations().size() >= n; });
        return rec->Invocations();
    }
    static inline Recorder *rec = nullptr;
};

TEST_F(MenuBar, FiveMenusWithTheirItemsInOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> want = {
        {"Plug-In", {"New", "Edit", "Delete", "Download", "Upload", "Exit"}},
        {"Action", {"New", "Edit", "Delete", "Export"}},
        {"Symbol", {"New", "Edit", "Delete", "Record", "Record Example"}},
        {"Options", {"Preferences"}},
        {"Help", {"Index", "About"}},
    };
    XMenuBar *b = app->mbar;
    ASSERT_EQ(b->nitems, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(b->items[k]->label, want[size_t(k)].first);
        XMenu *m = b->items[k]->menu;
        std::vector<std::string> items;
        for (int i = 0; i < m->nitems; ++i) {
            items.push_back(m->items[i]->label);
            EXPECT_EQ(m->items[i]->arg, app) << "every item gets the main window";
        }
        EXPECT_EQ(items, want[size_t(k)].second);
    }
    EXPECT_GT(InkIn(b->window, b->itemx[Help], 2, b->itemwidth[Help], b->height - 4, kBlack).count, 0)
        << "the last title is drawn inside the bar";
}

TEST_F(MenuBar, RecordWaitsForTheNextStroke) {
    ASSERT_EQ(SymbolRecordingPending(), 0);
    Choose(Symbol, 3);
    EXPECT_EQ(SymbolRecordingPending(), 1);
    EXPECT_FALSE(Viewable(sed->window)) << "the editor opens with the stroke, not before";
}

TEST_F(MenuBar, AboutShowsTheAboutDialogAtThePointer) {
    Choose(Help, 1);
    EXPECT_TRUE(PumpUntil([] { return Viewable(about->window); }));
    EXPECT_STREQ(about->title, "About Quorvat");
}

TEST_F(MenuBar, ExitAsksForConfirmationAndNoKeepsRunning) {
    Choose(PlugIn, 5);
    ASSERT_TRUE(PumpUntil([] { return Viewable(confirm->window); }));
    EXPECT_STREQ(confirm->title, "Exit Quorvat");
    ASSERT_NE(confirm->msgs, nullptr);
    EXPECT_STREQ(confirm->msgs[0], "Really Exit Quorvat? ");
    EXPECT_EQ(confirm->msgs[1], nullptr);
    EXPECT_EQ(confirm->yes->action, ConfirmExitQuorvat);
    InputPoint no = RootOf(confirm->no->window, 10, 10);
    ASSERT_TRUE(MovePointer(no.x, no.y));
    ASSERT_TRUE(Click(1));
    EXPECT_TRUE(PumpUntil([] { return !Viewable(confirm->window); }));
}

TEST_F(MenuBar, HelpDownloadAndUploadOpenTheirAddressesInTheBrowser) {
    struct Case {
        Entry entry;
        int item;
        std::string address;
    } cases[] = {
        {Help, 0, "file:" + QuorvatPath + "/help/index.html"},
        {PlugIn, 3, QuorvatDownloadURLprefix},
        {PlugIn, 4, QuorvatUploadURLprefix},
    };
    for (const Case &c : cases) {
        rec->Clear();
        Choose(c.entry, c.item);
        std::vector<std::vector<std::string>> got = Browsed(1);
        ASSERT_EQ(got.size(), 1u) << c.address;
        EXPECT_EQ(got[0], std::vector<std::string>{c.address});
    }
}

TEST_F(MenuBar, ItemsOpenTheEditorsThePreferencesAndTheNewPluginQuestion) {
    user->sensitivity = 9;
    Choose(Options, 0);
    EXPECT_TRUE(PumpUntil([] { return Viewable(opt->window); }));
    EXPECT_EQ(opt->usr.sensitivity, 9) << "the dialog starts from the live preferences";
    user->sensitivity = 4;
    Hide(opt->window);  // each of these windows opens over the main window

    Choose(Action, 0);
    EXPECT_TRUE(PumpUntil([] { return Viewable(act->window); }));
    EXPECT_EQ(act->edit, nullptr) << "a new action";
    EXPECT_EQ(act->plugin, app->plugin);
    EXPECT_EQ(editingPlugin, 1);
    Hide(act->window);
    editingPlugin = 0;

    Choose(Symbol, 0);
    EXPECT_TRUE(PumpUntil([] { return Viewable(sed->window); }));
    Hide(sed->window);

    Choose(PlugIn, 0);
    EXPECT_TRUE(PumpUntil([] { return Viewable(app->newdlog->window); }));
    EXPECT_STREQ(app->newdlog->title, "New Plugin");
}

}  // namespace
