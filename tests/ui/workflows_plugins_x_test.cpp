// The plugin workflows on a private server with real input: a new plugin by clicking on a probe
// application (file written, put first, menu rebuilt, main window switched), an existing class
// reused, the desktop, renaming through editname, deletion through confirm, and the download
// offer opening the vendor address with the class text in a recording browser.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "core/state.h"
#include "exec/recorder.h"
#include "exec/web.h"
#include "app/apptrack.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/xserver.h"
#include "ui/main/main_window.h"
#include "ui/main/plugins_menu.h"
#include "ui/main/workflows.h"
#include "widgets/dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/menu.h"
#include "widgets/textfield.h"
#include "widgets/widget_events.h"

namespace {

void ClickButton(XButton *b) { ClickSettled(b->window, b->width / 2, b->height / 2); }

// The pick's class label, seen from another connection: a viewable override-redirect child of
// the root that is txtCharht + 4 high. None while there is none.
struct LabelSeen {
    Window window = None;
    int x = 0, y = 0, width = 0;
};

LabelSeen FindLabel(Display *d) {
    LabelSeen seen;
    Window r, p, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &p, &kids, &n)) return seen;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(d, kids[i], &wa) || wa.map_state != IsViewable) continue;
        if (!wa.override_redirect || wa.height != txtCharht + 4) continue;
        seen = {kids[i], wa.x, wa.y, wa.width};
    }
    if (kids) XFree(kids);
    return seen;
}

// Runs the Yes of the new-plugin dialog while another thread moves the pointer through `path`
// and clicks at its last point (or types Escape there): the pick reads the pointer in a loop of
// its own, so the input has to come from outside it. `labels` receives where the class label
// was after each move.
void PickThrough(const std::vector<InputPoint> &path, std::vector<LabelSeen> *labels,
                 bool escape = false) {
    mbPluginNew(nullptr, app);
    ASSERT_TRUE(PumpUntil([] { return Viewable(app->newdlog->window); }));
    XButton *yes = app->newdlog->yes;
    InputPoint o = RootOf(yes->window);
    MovePointer(o.x + yes->width / 2, o.y + yes->height / 2);
    SettleWidgets();
    PressButton(1);
    SettleWidgets();
    ReleaseButton(1);
    std::atomic<bool> over{false};
    std::thread input([&path, labels, escape, &over] {
        Display *d = OpenTestDisplay();
        WaitFor([d] { return FindLabel(d).window != None; });
        LabelSeen prev = FindLabel(d);
        for (const InputPoint &pt : path) {
            MovePointer(pt.x, pt.y);
            // The label changes only when the application under the pointer does; give the
            // pick a moment to show a change, and take what is there.
            WaitFor([&] {
                LabelSeen now = FindLabel(d);
                return now.x != prev.x || now.y != prev.y || now.width != prev.width;
            }, 300);
            prev = FindLabel(d);
            if (labels) labels->push_back(prev);
        }
        if (escape) {
            TypeKeysym(XK_Escape);
            // A pick that ignores Escape ends with a click instead, and the test fails on its
            // plugin rather than hanging.
            if (!WaitFor([&over] { return over.load(); }, 1000)) {
                PressButton(1);
                ReleaseButton(1);
            }
        } else {
            PressButton(1);
            ReleaseButton(1);
        }
        XCloseDisplay(d);
    });
    SettleWidgets();  // the Yes button's action runs the pick until the release
    over = true;
    input.join();
    SettleWidgets();
}

int RegistryCount(const char *classname) {
    int n = 0;
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next) n += strcmp(l->plugin->classname, classname) == 0;
    return n;
}

class WorkflowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        dir = new TempInstallDir;
        QuorvatPath = dir->path();
        user = new QuorvatUserOptions{};
        DefaultUserOptions(user);
        QuorvatPlugin odd{};
        strcpy(odd.appname, "Odd");
        strcpy(odd.classname, "Odd.app");
        ASSERT_NE(UnLoadPlugin(&odd, "odd"), nullptr);  // a file not named after its class
        LoadPlugins();
        GetDefaultPlugin();
        app = MakeQuorvatApp(6, 3, 0, nullptr);
        app->plugin = DefaultPlugin;
        confirm = MakeDialog("Confirm", ConfirmDeleteSymbolMsg, DialogYes, 300, 50);
        editname = MakeEditNameDialog(SaveNewPluginName);
        InstallPluginsMenu(app);
        app->dlog = MakeNoPluginDialog();
        app->newdlog = MakeNewPluginDialog();
        XMoveWindow(dpy, app->window, 0, 0);
        XMapWindow(dpy, app->window);
        ASSERT_TRUE(PumpUntil([] { return Viewable(app->window); }));
    }
    void SetUp() override {
        QuorvatPath = dir->path();
        UpdateQuorvatApp(app, defaultPluginClassname, nullptr);
    }
    static std::string PluginPath(const std::string &cls) { return dir->Sub("plugins/" + cls + ".qla"); }
    static inline TempInstallDir *dir;
};

TEST_F(WorkflowsTest, ClickingAnApplicationCreatesItsPluginFirstAndShowsIt) {
    Probe a("probeapp", "ProbeApp", "probe A", 600, 300, 200, 150);
    Probe b("other", "OtherApp", "probe B", 600, 500, 200, 150);
    ASSERT_TRUE(a.Map());
    ASSERT_TRUE(b.Map());
    std::vector<LabelSeen> labels;
    PickThrough({{620, 320}, {700, 420}, {650, 560}, {660, 570}}, &labels);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].x, 620) << "the label goes to the pointer over the first application";
    EXPECT_EQ(labels[1].x, 620) << "moving inside the same application leaves it";
    EXPECT_EQ(labels[2].x, 650) << "another application moves it";
    EXPECT_EQ(labels[2].y, 560);
    EXPECT_EQ(labels[2].width, XTextWidth(txtFontinfo, "OtherApp.other", 14) + 8);
    EXPECT_EQ(FindLabel(dpy).window, None) << "the label is gone after the release";

    const char *cls = "OtherApp.other";
    ASSERT_NE(allPlugins->plugin, nullptr);
    EXPECT_STREQ(allPlugins->plugin->classname, cls) << "the new plugin is registered first";
    EXPECT_STREQ(allPlugins->plugin->appname, cls);
    EXPECT_EQ(app->plugin, allPlugins->plugin) << "the main window shows it";
    EXPECT_STREQ(app->txt->label, cls);
    EXPECT_EQ(ReadFile(PluginPath(cls)).size(), kPluginHeaderBytes);
    XMenu *menu = static_cast<XMenu *>(app->txt->menu);
    ASSERT_NE(menu, nullptr);
    bool listed = false;
    for (int k = 0; k < menu->nitems; ++k) listed |= menu->items[k]->arg == allPlugins->plugin;
    EXPECT_TRUE(listed) << "the plugins menu was rebuilt";
    EXPECT_EQ(RegistryCount("ProbeApp.probeapp"), 0) << "only the release decides";
}

// Escape during the pick cancels it: no plugin, no label, and the pointer and keyboard are free.
TEST_F(WorkflowsTest, EscapeCancelsThePick) {
    Probe a("cancelled", "CancelledApp", "probe", 600, 300, 200, 150);
    ASSERT_TRUE(a.Map());
    QuorvatPlugin *before = app->plugin;
    PickThrough({{620, 320}, {640, 330}}, nullptr, true);
    EXPECT_EQ(RegistryCount("CancelledApp.cancelled"), 0);
    EXPECT_FALSE(FileExists(PluginPath("CancelledApp.cancelled")));
    EXPECT_EQ(FindLabel(dpy).window, None);
    EXPECT_EQ(app->plugin, before);
    Display *d = OpenTestDisplay();
    EXPECT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None,
                           None, CurrentTime), GrabSuccess);
    EXPECT_EQ(XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XCloseDisplay(d);
}

// The keyboard in the dialogs: the name field has the focus as the dialog opens, Return is OK,
// Escape is Cancel; Escape answers No to a confirmation.
TEST_F(WorkflowsTest, ReturnAndEscapeInTheDialogs) {
    QuorvatPlugin *pin = CreatePlugin("Keys.app", "Keys.app");
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "Keys.app", nullptr);
    TextEditor *txt = static_cast<TextEditor *>(editname->child);
    auto focused = [](Window w) {
        Window f;
        int revert;
        XGetInputFocus(dpy, &f, &revert);
        return f == w;
    };
    MovePointer(500, 400);
    SettleWidgets();
    mbPluginEdit(nullptr, app);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(editname->window) && focused(txt->window); }))
        << "the name field takes the keyboard as the dialog opens";
    TypeKeysym(XK_a, {XK_Control_L});
    TypeKeysym(XK_k, {XK_Control_L});
    for (char c : std::string("typed")) TypeKeysym(KeySym(c));
    TypeKeysym(XK_Return);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(editname->window); })) << "Return is OK";
    EXPECT_STREQ(pin->appname, "typed");

    mbPluginEdit(nullptr, app);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(editname->window) && focused(txt->window); }));
    TypeKeysym(XK_x);
    TypeKeysym(XK_Escape);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(editname->window); })) << "Escape is Cancel";
    EXPECT_STREQ(pin->appname, "typed");

    mbPluginDelete(nullptr, app);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(confirm->window) && focused(confirm->window); }));
    TypeKeysym(XK_Escape);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(confirm->window); })) << "Escape is No";
    EXPECT_TRUE(FileExists(PluginPath("Keys.app")));
    EXPECT_EQ(RegistryCount("Keys.app"), 1);
}

TEST_F(WorkflowsTest, AClassThatHasAPluginIsReusedAndNothingIsWritten) {
    Probe a("again", "AgainApp", "probe", 600, 300, 200, 150);
    ASSERT_TRUE(a.Map());
    PickThrough({{650, 350}}, nullptr);
    const char *cls = "AgainApp.again";
    ASSERT_EQ(RegistryCount(cls), 1);
    QuorvatPlugin *first = app->plugin;
    std::string bytes = "not rewritten";
    dir->WriteFile(std::string("plugins/") + cls + ".qla", bytes);
    UpdateQuorvatApp(app, defaultPluginClassname, nullptr);
    PickThrough({{640, 340}}, nullptr);
    EXPECT_EQ(RegistryCount(cls), 1);
    EXPECT_EQ(app->plugin, first);
    EXPECT_EQ(ReadFile(PluginPath(cls)), bytes);
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }))
        << "the reuse is said, not silent";
    EXPECT_EQ(std::string(MessageDialog()->msgs[0]),
              "The application AgainApp.again has a plugin already: AgainApp.again.");
    ASSERT_TRUE(TypeKeysym(XK_Return));
    EXPECT_TRUE(PumpUntil([] { return !Viewable(MessageDialog()->window); })) << "Return closes a message";
}

TEST_F(WorkflowsTest, ReleasingOverTheDesktopMakesTheDesktopPlugin) {
    PickThrough({{900, 40}}, nullptr);
    EXPECT_EQ(RegistryCount("Desktop"), 1);
    EXPECT_STREQ(app->plugin->classname, "Desktop");
    EXPECT_TRUE(FileExists(PluginPath("Desktop")));
}

TEST_F(WorkflowsTest, RenamingChangesTheDisplayNameAndItsFileOnly) {
    QuorvatPlugin *pin = CreatePlugin("Renamed.app", "Renamed.app");
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "Renamed.app", nullptr);
    mbPluginEdit(nullptr, app);
    ASSERT_TRUE(PumpUntil([] { return Viewable(editname->window); }));
    TextEditor *txt = static_cast<TextEditor *>(editname->child);
    EXPECT_STREQ(txt->buffer, "Renamed.app");
    EXPECT_STREQ(editname->title, "Renamed.app");
    InputPoint o = RootOf(txt->window);
    MovePointer(o.x + 5, o.y + 12);
    SettleWidgets();
    TypeKeysym(XK_a, {XK_Control_L});
    TypeKeysym(XK_k, {XK_Control_L});
    for (char c : std::string("my editor")) TypeKeysym(c == ' ' ? XK_space : KeySym(c));
    SettleWidgets();
    XMenu *before = static_cast<XMenu *>(app->txt->menu);
    ClickButton(editname->yes);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(editname->window); }));
    EXPECT_STREQ(pin->appname, "my editor");
    EXPECT_STREQ(pin->classname, "Renamed.app");
    EXPECT_EQ(app->plugin, pin);
    EXPECT_STREQ(app->txt->label, "my editor");
    EXPECT_NE(app->txt->menu, before) << "a fresh plugins menu";
    std::string file = ReadFile(PluginPath("Renamed.app"));
    ASSERT_EQ(file.size(), kPluginHeaderBytes);
    EXPECT_STREQ(file.c_str() + 13, "my editor");
    EXPECT_STREQ(file.c_str() + 13 + 64, "Renamed.app");
}

TEST_F(WorkflowsTest, DeletingThroughConfirmUnlinksTheFileAndShowsDefault) {
    QuorvatPlugin *pin = CreatePlugin("Doomed.app", "Doomed.app");
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "Doomed.app", nullptr);
    ASSERT_TRUE(FileExists(PluginPath("Doomed.app")));
    mbPluginDelete(nullptr, app);
    ASSERT_TRUE(PumpUntil([] { return Viewable(confirm->window); }));
    EXPECT_EQ(confirm->msgs, ConfirmDeletePluginMsg);
    EXPECT_STREQ(confirm->msgs[0], "Really Delete Plugin? ");
    EXPECT_STREQ(confirm->title, "Doomed.app");
    EXPECT_EQ(confirm->arg, pin);
    ClickButton(confirm->yes);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(confirm->window); }));
    EXPECT_FALSE(FileExists(PluginPath("Doomed.app")));
    EXPECT_EQ(RegistryCount("Doomed.app"), 0);
    EXPECT_EQ(app->plugin, DefaultPlugin);
    EXPECT_STREQ(app->txt->label, "Default");
}

TEST_F(WorkflowsTest, APluginFromAFileNamedOtherwiseKeepsThatFile) {
    UpdateQuorvatApp(app, "Odd.app", nullptr);
    ASSERT_STREQ(app->plugin->classname, "Odd.app");
    mbPluginEdit(nullptr, app);
    TextEditorInit(static_cast<TextEditor *>(editname->child), "Odd one");
    SaveNewPluginName(editname);
    EXPECT_STREQ(ReadFile(dir->Sub("plugins/odd.qla")).c_str() + 13, "Odd one");
    EXPECT_FALSE(FileExists(PluginPath("Odd.app"))) << "no second file for the same plugin";
    mbPluginDelete(nullptr, app);
    YesDeletePlugin(confirm);
    SettleWidgets();
    EXPECT_FALSE(FileExists(dir->Sub("plugins/odd.qla")));
    EXPECT_EQ(RegistryCount("Odd.app"), 0);
}

TEST_F(WorkflowsTest, RenamingAPluginDeletedMeanwhileWritesNothing) {
    CreatePlugin("Gone.app", "Gone.app");
    UpdateQuorvatApp(app, "Gone.app", nullptr);
    mbPluginEdit(nullptr, app);
    mbPluginDelete(nullptr, app);
    YesDeletePlugin(confirm);
    ASSERT_FALSE(FileExists(PluginPath("Gone.app")));
    TextEditorInit(static_cast<TextEditor *>(editname->child), "late name");
    SaveNewPluginName(editname);
    SettleWidgets();
    EXPECT_FALSE(FileExists(PluginPath("Gone.app")));
    EXPECT_FALSE(Viewable(editname->window));
}

TEST_F(WorkflowsTest, APluginWhoseFileCannotBeDeletedStays) {
    QuorvatPlugin *pin = CreatePlugin("Stuck.app", "Stuck.app");
    unlink(PluginPath("Stuck.app").c_str());
    UpdateQuorvatApp(app, "Stuck.app", nullptr);
    mbPluginDelete(nullptr, app);
    testing::internal::CaptureStderr();
    YesDeletePlugin(confirm);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Delete Plugin: ", 0), 0u) << err;
    EXPECT_EQ(RegistryCount("Stuck.app"), 1);
    EXPECT_EQ(app->plugin, pin);
    // Shown too, and the question stays up, since nothing was deleted.
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2),
              (std::vector<std::string>{"The plugin Stuck.app was not deleted.",
                                        "The plugin file plugins/Stuck.app.qla is missing. Restart Quorvat to see the files as they are."}));
    EXPECT_TRUE(Viewable(confirm->window));
    ClickButton(MessageDialog()->no);
    ClickButton(confirm->no);
    SettleWidgets();
}

// An empty name and a failed write are both shown; the dialog stays open with what was typed.
TEST_F(WorkflowsTest, RenamingRefusesAnEmptyNameAndKeepsTheDialogWhenTheWriteFails) {
    QuorvatPlugin *pin = CreatePlugin("Kept.app", "Kept.app");
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "Kept.app", nullptr);
    mbPluginEdit(nullptr, app);
    ASSERT_TRUE(PumpUntil([] { return Viewable(editname->window); }));
    TextEditor *txt = static_cast<TextEditor *>(editname->child);
    TextEditorUpdate(txt, "");
    ClickButton(editname->yes);
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_STREQ(MessageDialog()->msgs[0], EmptyPluginNameMsg);
    EXPECT_TRUE(Viewable(editname->window));
    EXPECT_STREQ(pin->appname, "Kept.app");
    ClickButton(MessageDialog()->no);

    std::string plugins = dir->Sub("plugins"), aside = dir->Sub("plugins-aside");
    ASSERT_EQ(rename(plugins.c_str(), aside.c_str()), 0);
    TextEditorUpdate(txt, "new name");
    testing::internal::CaptureStderr();
    ClickButton(editname->yes);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rename(aside.c_str(), plugins.c_str()), 0);
    EXPECT_EQ(err.rfind("Save Plugin: ", 0), 0u) << err;
    ASSERT_TRUE(PumpUntil([] { return Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2),
              (std::vector<std::string>{"The plugin Kept.app was not saved.",
                                        "The folder plugins is missing from the installation. Create it, then save again."}));
    EXPECT_TRUE(Viewable(editname->window));
    EXPECT_STREQ(txt->buffer, "new name");
    ClickButton(MessageDialog()->no);
    ClickButton(editname->yes);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(editname->window); }));
    EXPECT_STREQ(ReadFile(PluginPath("Kept.app")).c_str() + 13, "new name");
}

// The dialog says what failed, why and what to do; standard error keeps the perror line.
TEST_F(WorkflowsTest, AReadOnlyPluginFileIsNamedWithWhatToDo) {
    QuorvatPlugin *pin = CreatePlugin("XTerm.xterm", "XTerm.xterm");
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "XTerm.xterm", nullptr);
    ASSERT_EQ(chmod(PluginPath("XTerm.xterm").c_str(), 0444), 0);
    mbPluginEdit(nullptr, app);
    ASSERT_TRUE(PumpUntil([] { return Viewable(editname->window); }));
    TextEditorUpdate(static_cast<TextEditor *>(editname->child), "Terminal");
    testing::internal::CaptureStderr();
    ClickButton(editname->yes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save Plugin: Permission denied\n");
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_STREQ(MessageDialog()->title, "Save Plugin");
    EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2),
              (std::vector<std::string>{
                  "The plugin XTerm.xterm was not saved.",
                  "The plugin file plugins/XTerm.xterm.qla is read-only. Make it writable, then save again."}));
    EXPECT_EQ(MessageDialog()->msgs[2], nullptr);
    ClickButton(MessageDialog()->no);
    ClickButton(editname->no);
    chmod(PluginPath("XTerm.xterm").c_str(), 0644);
    EXPECT_STREQ(pin->appname, "XTerm.xterm");
}

TEST_F(WorkflowsTest, FailureAdviceByCause) {
    FileFailure f{"Save Plugin", "The plugin P was not saved.", "plugin file", "plugins/P.qla", "plugins", false, ""};
    struct Row {
        int err;
        bool readOnly, deleting;
        const char *why;
    } rows[] = {
        {EACCES, true, false, "The plugin file plugins/P.qla is read-only. Make it writable, then save again."},
        {EACCES, false, false, "The folder plugins is read-only. Make it writable, then save again."},
        {EROFS, false, true, "The folder plugins is read-only. Make it writable, then delete again."},
        {ENOSPC, false, false, "The disk is full. Make room, then save again."},
        {EIO, false, false, "The system said: Input/output error. Check the folder plugins, then save again."},
    };
    for (const Row &r : rows) {
        f.deleting = r.deleting;
        std::vector<std::string> lines = FileFailureLines(f, r.err, r.readOnly);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], r.why);
    }
}

TEST_F(WorkflowsTest, CancelAfterAFailedRenameKeepsTheOldName) {
    QuorvatPlugin *pin = CreatePlugin("Undone.app", "Undone.app");
    InstallPluginsMenu(app);
    UpdateQuorvatApp(app, "Undone.app", nullptr);
    std::string before = ReadFile(PluginPath("Undone.app"));
    mbPluginEdit(nullptr, app);
    ASSERT_TRUE(PumpUntil([] { return Viewable(editname->window); }));
    TextEditor *txt = static_cast<TextEditor *>(editname->child);
    TextEditorUpdate(txt, "abandoned");
    std::string plugins = dir->Sub("plugins"), aside = dir->Sub("plugins-aside");
    ASSERT_EQ(rename(plugins.c_str(), aside.c_str()), 0);
    testing::internal::CaptureStderr();
    ClickButton(editname->yes);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(rename(aside.c_str(), plugins.c_str()), 0);
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    ClickButton(MessageDialog()->no);
    ClickButton(editname->no);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(editname->window); }));
    EXPECT_STREQ(pin->appname, "Undone.app");
    EXPECT_STREQ(app->txt->label, "Undone.app");
    ASSERT_NE(SavePluginFile(pin), nullptr);
    EXPECT_EQ(ReadFile(PluginPath("Undone.app")), before) << "the next write brought the abandoned name";
    mbPluginEdit(nullptr, app);
    EXPECT_STREQ(txt->buffer, "Undone.app");
    ClickButton(editname->no);
}

TEST_F(WorkflowsTest, TheFirstGestureOffersTheDownloadOnceAndYesOpensTheAddress) {
    Recorder rec;
    std::string cmd = rec.Command("%s");
    strcpy(user->urlcmd, cmd.c_str());
    EXPECT_EQ(FindNewPlugin(app, "Probe App.x&y=1", 300, 300), 0);
    ASSERT_TRUE(PumpUntil([] { return Viewable(app->dlog->window); }));
    EXPECT_STREQ(app->dlog->title, "Probe App.x&y=1");
    EXPECT_EQ(app->dlog->msgs, NoPluginMsg);
    ClickButton(app->dlog->yes);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(app->dlog->window); }));
    ASSERT_TRUE(WaitFor([&] { return rec.Invocations().size() == 1; }));
    // One argument, the class text escaped so that it stays the value of the last parameter.
    EXPECT_EQ(rec.Invocations()[0], std::vector<std::string>{std::string(QuorvatDownloadURLprefix) +
                                                             "Probe%20App.x%26y%3D1"});
    EXPECT_EQ(FindNewPlugin(app, "Probe App.x&y=1", 300, 300), 1) << "asked once per run";
    SettleWidgets();
    EXPECT_FALSE(Viewable(app->dlog->window));
    EXPECT_EQ(PluginDownloadURL("XTerm.xterm"), std::string(QuorvatDownloadURLprefix) + "XTerm.xterm");
    strcpy(user->urlcmd, defaultURLcmd);
}

}  // namespace
