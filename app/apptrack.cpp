// Application tracking: following the pointer from application to application, and what a
// gesture over an application without a plugin does. Start with QuorvatAppTrackEnter.
#include "app/apptrack.h"

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/options_file.h"
#include "ui/main/main_window.h"
#include "widgets/dialog.h"

RememberFindNew *RememberFindNewList = nullptr;

namespace {

// Enter events on a top-level window of another client; our own windows' masks stay as they are.
void TrackWindow(Window win) {
    if (HasWindowObj(win)) return;
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, win, &wa)) return;
    XSelectInput(dpy, win, wa.your_event_mask | EnterWindowMask);
}

}  // namespace

int FindNewPlugin(QuorvatApp *a, const XChar *name, int x, int y) {
    // Without the download offer the Default plugin serves from the first gesture.
    if (HasBehaviour(user, BehaveNoDownloadOffer)) return 1;
    if (a) {
        a->dlogarg = StrDup(name);  // the old copy is dropped, not freed: a handler may still hold it
        if (a->dlog) a->dlog->arg = a->dlogarg;
    }
    for (RememberFindNew *r = RememberFindNewList; r; r = r->next)
        if (StrCmp(r->classname, name) == 0) return 1;
    RememberFindNewList = new RememberFindNew{StrDup(name), 0, RememberFindNewList};
    if (a && a->dlog) PopUpDialog(a->dlog, name, x, y);
    return 0;
}

void CreateAppTrack() {
    defaultWindowObj = AllocWindowObj(Window(1), nullptr);
    SetHandler(defaultWindowObj, EnterNotify, QuorvatAppTrackEnter);
    SetHandler(defaultWindowObj, CreateNotify, QuorvatAppTrackCreate);
    XWindowAttributes wa;
    long mine = XGetWindowAttributes(dpy, root, &wa) ? wa.your_event_mask : 0;
    XSelectInput(dpy, root, mine | SubstructureNotifyMask | EnterWindowMask);
    Window rootRet, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, root, &rootRet, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) TrackWindow(children[i]);
    if (children) XFree(children);
}

void QuorvatAppTrackCreate(void *, XEvent *event) {
    if (event->xcreatewindow.parent == root) TrackWindow(event->xcreatewindow.window);
}

void QuorvatAppTrackEnter(void *, XEvent *event) {
    if (event->xcrossing.mode == NotifyGrab || editingPlugin == 1 || !app) return;
    // A menu or dialog of ours that closed under the pointer leaves the plugin the user chose.
    if (PointerAtLastOwnEvent(event->xcrossing.x_root, event->xcrossing.y_root)) return;
    ClassText cname = "";
    Window top = GetXApp(event->xcrossing.window, cname);
    // On its way to the main window the pointer crosses the bare desktop and our own dialogs and
    // editors; only another application's window names a plugin the user is looking for.
    if (!top || top == app->window || top == root || HasWindowObj(top)) return;
    int updated = 0;
    UpdateQuorvatApp(app, cname, &updated);
    if (updated) DrawQuorvatApp(app);
}
