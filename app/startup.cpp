// Start-up in its fixed order, then the event loop. QuorvatMain reads like the list of steps:
// command line, display, installation directory, shared resources, preferences, the draw-button
// grab, every window once, error handler, application tracking, loop.
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/state.h"
#include "exec/keys.h"
#include "exec/xtest.h"
#include "exec/launch.h"
#include "app/apptrack.h"
#include "app/feedback.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "app/cmdline.h"
#include "app/control.h"
#include "app/desktop_changes.h"
#include "app/gesture.h"
#include "app/grab.h"
#include "app/x_errors.h"
#include "store/atomic_file.h"
#include "store/file_names.h"
#include "store/options_file.h"
#include "widgets/menu.h"
#include "store/plugin_file.h"
#include "store/transaction.h"
#include "ui/action/action_editor.h"
#include "ui/main/main_window.h"
#include "ui/main/plugins_menu.h"
#include "ui/main/workflows.h"
#include "ui/prefs/user_options.h"
#include "ui/symbol/symbol_display.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/dialog.h"
#include "widgets/image.h"
#include "widgets/images/handcursor.h"
#include "widgets/splash.h"
#include "widgets/top_window.h"

namespace {

// A button the server does not have (or 0, which would grab every button) cannot be the draw
// button; the right button stands in. Without the grab the program has nothing to do; on the way
// out the shared resources are still made when they are not yet, so that a missing font is
// reported first, as it always was.
void TakeDrawButton(bool resourcesMade) {
    if (user->button < Button1 || user->button > Button5) user->button = Button3;
    if (!GrabDrawButton(user->button)) {
        if (!resourcesMade) CreateSharedResources();
        printf("Drawing Button used by another application.\n");
        fflush(stdout);
        exit(0);
    }
}

void OpenQuorvatDisplay(const char *name) {
    dpy = XOpenDisplay(name);
    if (!dpy) {
        fprintf(stderr, "unable to open display '%s'\n", XDisplayName(name));
        exit(1);
    }
}

void TakeDefaultScreen() {
    screen = DefaultScreen(dpy);
    root = RootWindow(dpy, screen);
    cmap = DefaultColormap(dpy, screen);
}

}  // namespace

void CreateSharedResources() {
    AllocSharedColours();
    MakeBuiltinImages();
    MakeHandCursor(handcursor_bits.data(), handcursormask_bits.data());
    LoadSharedFonts();
    CreateCursorsGCsAtoms();
}

void QuorvatEventLoop() {
    XEvent event;
    for (;;) {
        WaitForEventOrFeedback();
        XNextEvent(dpy, &event);
        DispatchEvent(&event);
    }
}

void QuorvatMain(int argc, char **argv) {
    ProgramName = argv[0];
    CommandLine cl;
    if (!ParseCommandLine(argc, argv, &cl)) {
        fprintf(stderr, "quorvat: %s\n", cl.fault.c_str());
        usage();
    }
    if (cl.help || cl.version) {
        if (cl.help) PrintUsage(stdout, true);
        else printf("%s\n", QuorvatVersionLine());
        exit(0);
    }
    OpenQuorvatDisplay(cl.display);
    QuorvatPath = ResolveQuorvatPath(cl.path, getenv("QUORVAT"));
    // A -p that names no installation is a typing mistake: nothing the program would do there
    // helps. Without -p the working directory stays a valid choice, with the warning.
    if (WarnIfNotInstallationDirectory(QuorvatPath) && cl.path && *cl.path) exit(1);
    TakeDefaultScreen();

    // An import killed part-way is finished or undone before its temporaries look stale.
    RecoverStoreTransaction(QuorvatPath);
    for (const XChar *sub : {symbolDirectory, pluginDirectory, optionDirectory})
        RemoveStaleTempFiles(StoreDirectory(sub));
    // Only the preferences stand between the display and the draw button's grab, so strokes work
    // as early as they can. The shared resources (a round trip per colour, cursor theme lookups,
    // font loads) and the key table follow the grab; nothing uses them before the windows are
    // made. The splash draws with the resources, so with the splash on they come first.
    user = GetUserOptions();
    SetMenusOpenOnClick(HasBehaviour(user, BehaveClickMenus));
    XTestDeliveryOn();  // with the preference on a server without XTest, says so at once
    atexit(XTestReleaseBindings);
    bool resourcesMade = user->splash != 0;
    if (resourcesMade) {
        CreateSharedResources();
        DoSplash();
    }
    InstallChildReaper();
    editingPlugin = 0;
    TakeDrawButton(resourcesMade);
    if (!resourcesMade) CreateSharedResources();
    BuildCharToKeycode();

    if (HasBehaviour(user, BehaveGuide)) {
        UseSmallDialogLogo();
        PlaceTopWindowsBesideMain(true);
    }
    about = MakeAboutDialog();
    QuorvatDraw *draw = MakeQuorvatDraw();
    app = MakeQuorvatApp(6, 3, argc, argv);
    draw->app = app;
    InstallMainWindowControl(app->window);
    confirm = MakeDialog("Confirm", ConfirmDeleteSymbolMsg, DialogYes, 300, 50);
    editname = MakeEditNameDialog(SaveNewPluginName);

    LoadPlugins();  // headers only; a plugin's actions are read when it is first wanted
    GetDefaultPlugin();
    app->plugin = DefaultPlugin;
    InstallPluginsMenu(app);
    app->dlog = MakeNoPluginDialog();
    app->newdlog = MakeNewPluginDialog();
    CreateSymbolEditor(argc, argv);  // also loads the symbol library
    MakeSymbolSelectDialog();

    CreateActionEditor(argc, argv);
    CreateUserOptions(argc, argv);
    UpdateUserOptions(user);
    DrawButtonChangeHook = ChangeDrawButton;

    if (!cl.iconic) XMapWindow(dpy, app->window);
    UpdateQuorvatApp(app, defaultPluginClassname, nullptr);
    ShowQuorvatAppPlugin(app);
    XSetErrorHandler(QuorvatXErrorHandler);
    CreateAppTrack();
    FollowDesktopChanges(draw);
    QuorvatEventLoop();
}
