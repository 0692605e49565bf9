// Plugin workflows: the pick of an application window for a new plugin (YesNewPlugin, a local
// pointer loop under a grab), renaming through `editname`, deletion through `confirm`, and the
// download offer. Dialogs are not modal, so each workflow goes on in its dialog's OK/Yes action.
// Start with YesNewPlugin.
#include "ui/main/workflows.h"

#include "core/state.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "runtime/target.h"
#include "runtime/base_display.h"
#include "store/plugin_file.h"
#include "ui/main/main_window.h"
#include "ui/main/plugins_menu.h"
#include "widgets/bevel.h"
#include "widgets/dialog.h"
#include "widgets/menu.h"
#include "widgets/message_dialog.h"
#include "widgets/textfield.h"

const XChar *const NewPluginMsg[] = {"After clicking on Yes,",
                                     "Click on the Application to create a plugin for it.", "",
                                     "Would you like to create one now?", nullptr};
const XChar *const NoPluginMsg[] = {"There is not a Plugin for this Application.",
                                    "One may be available for download from the Quorvat web site.",
                                    "", "Would you like to download one?", nullptr};
const XChar *const ConfirmDeletePluginMsg[] = {"Really Delete Plugin? ", nullptr};
const XChar *EmptyPluginNameMsg = "A plugin needs a name; the name was not changed. Type a name, then click OK.";

namespace {

// The borderless label that follows the pointer with the class text of the application under it.
struct ClassLabel {
    Window window;
    GC gc;
};

ClassLabel MakeClassLabel(int x, int y) {
    XSetWindowAttributes a;
    a.background_pixel = lgrey.pixel;
    a.override_redirect = True;
    a.save_under = True;
    ClassLabel l;
    l.window = XCreateWindow(dpy, root, x, y, 1, unsigned(txtCharht + 4), 0, CopyFromParent,
                             InputOutput, CopyFromParent,
                             CWBackPixel | CWOverrideRedirect | CWSaveUnder, &a);
    XGCValues v;
    v.foreground = black.pixel;
    v.background = grey.pixel;
    v.font = txtFont;
    l.gc = XCreateGC(dpy, l.window, GCForeground | GCBackground | GCFont, &v);
    return l;
}

void ShowClassLabel(const ClassLabel &l, int x, int y, const XChar *name) {
    int len = int(StrLength(name));
    int w = XTextWidth(txtFontinfo, name, len) + 8, h = txtCharht + 4;
    XMoveResizeWindow(dpy, l.window, x, y, unsigned(w), unsigned(h));
    XClearWindow(dpy, l.window);
    XSetForeground(dpy, l.gc, black.pixel);
    XDrawString(dpy, l.window, l.gc, 3, txtFontinfo->max_bounds.ascent + 2, name, len);
    XDrawBevel(BevelRaised, l.window, l.gc, 0, 0, w, h);
    XSetForeground(dpy, l.gc, black.pixel);
}

bool Registered(const QuorvatPlugin *pin) {
    for (QuorvatPluginList *n = allPlugins; n && n->plugin; n = n->next)
        if (n->plugin == pin) return true;
    return false;
}

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

// The offer comes up over the application the user was drawing on: it leaves that application
// the keyboard (Escape still reaches it while the pointer is over it and the focus follows).
XDialog *MakeNoPluginDialog() {
    XDialog *dlog = MakeDialog("Plugin Update", NoPluginMsg, YesDownloadPlugin, 0, 0);
    dlog->takefocus = 0;
    return dlog;
}

XDialog *MakeNewPluginDialog() { return MakeDialog("New Plugin", NewPluginMsg, YesNewPlugin, 0, 0); }

std::string PluginDownloadURL(const XChar *classname) {
    // The class text comes from another client: any character that could end the query value or
    // start another parameter is escaped, so the address always asks for exactly that class.
    static const char hex[] = "0123456789ABCDEF";
    std::string url = QuorvatDownloadURLprefix;
    for (const XChar *p = classname ? classname : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (Unreserved(c)) {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

void YesDownloadPlugin(void *obj) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    std::string url = PluginDownloadURL(static_cast<const XChar *>(dlog->arg));
    XUnmapWindow(dpy, dlog->window);
    LaunchBrowserURL(url.c_str());
}

void mbPluginNew(XMenu *, void *obj) {
    QuorvatApp *a = static_cast<QuorvatApp *>(obj);
    if (a && a->newdlog) MousePopUpDialog(a->newdlog, "New Plugin");
}

namespace {

// The application under the root position (x, y), looked up below whatever child of the root
// is there now.
void ClassAtRootPosition(int x, int y, ClassText &cname) {
    Window child = None;
    int wx, wy;
    XTranslateCoordinates(dpy, root, root, x, y, &wx, &wy, &child);
    cname[0] = 0;
    GetXApp(child, cname);
}

}  // namespace

// | event          | effect                                                              |
// |----------------|---------------------------------------------------------------------|
// | motion         | look up the application under the pointer; when it differs from    |
// |                | the last one found, move and redraw the label with its class text   |
// | button release | ends the loop; the window under the pointer at the release decides  |
// | Escape         | ends the loop with no class: the pick is cancelled                   |
// | button press   | ignored                                                              |
std::string PickApplicationClass(int rootx, int rooty) {
    ClassLabel label = MakeClassLabel(rootx, rooty);
    int grabbed = XGrabPointer(dpy, root, False, ButtonReleaseMask | PointerMotionMask,
                               GrabModeSync, GrabModeAsync, None, targetCursor, CurrentTime);
    // The keyboard too, so that Escape reaches the pick wherever the focus is; without it the
    // pick still ends with the release.
    bool keys = grabbed == GrabSuccess &&
                XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    ClassText cname = "";
    XEvent ev{};
    bool cancelled = false;
    if (grabbed == GrabSuccess) {
        XMapRaised(dpy, label.window);
        Window last = None;
        for (;;) {
            XAllowEvents(dpy, SyncPointer, CurrentTime);
            XWindowEvent(dpy, root, ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask, &ev);
            if (ev.type == ButtonRelease) break;
            if (ev.type == KeyPress) {
                if ((cancelled = IsEscapeKey(&ev))) break;
                continue;
            }
            if (ev.type != MotionNotify || ev.xmotion.subwindow == label.window) continue;
            Window found = GetXApp(ev.xmotion.subwindow, cname);
            if (!found || found == last) continue;
            last = found;
            ShowClassLabel(label, ev.xmotion.x_root, ev.xmotion.y_root, cname);
        }
        if (keys) XUngrabKeyboard(dpy, CurrentTime);
        XUngrabPointer(dpy, CurrentTime);
    }
    XDestroyWindow(dpy, label.window);
    XFreeGC(dpy, label.gc);
    XFlush(dpy);
    if (grabbed != GrabSuccess || cancelled) return std::string();
    // The label sits at the pointer, so the release's own child may be the label itself: the
    // application is looked up at the release position once the label is gone.
    ClassAtRootPosition(ev.xbutton.x_root, ev.xbutton.y_root, cname);
    return std::string(cname);
}

QuorvatPlugin *NewPluginForClass(QuorvatApp *a, const XChar *classname) {
    if (!classname || !*classname) return nullptr;  // nothing was found under the pointer
    int written = 1;
    bool existed = FindPluginNode(classname) != nullptr;
    QuorvatPlugin *pin = CreatePlugin(classname, classname, &written);
    if (!pin) return nullptr;
    if (!written) ShowPluginFailureDialog(pin->appname, PluginFileName(pin), false);
    // Reusing the plugin changes nothing on screen when it was current already: say so.
    if (existed)
        ShowMessageDialog("New Plugin", {std::string("The application ") + classname + " has a plugin already: " +
                                             pin->appname + ".",
                                         "It is the current plugin now; add actions with Action > New."});
    InstallPluginsMenu(a);
    if (a) {
        UpdateQuorvatApp(a, pin->classname, nullptr);
        DrawQuorvatApp(a);
    }
    return pin;
}

void YesNewPlugin(void *obj) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    Window r, c;
    int rx = 0, ry = 0, wx, wy;
    unsigned mask;
    XQueryPointer(dpy, root, &r, &c, &rx, &ry, &wx, &wy, &mask);
    XUnmapWindow(dpy, dlog->window);
    std::string cname = PickApplicationClass(rx, ry);
    NewPluginForClass(app, cname.c_str());
}

void mbPluginEdit(XMenu *, void *obj) {
    QuorvatApp *a = static_cast<QuorvatApp *>(obj);
    if (!a || !a->plugin || !editname) return;
    TextEditor *txt = static_cast<TextEditor *>(editname->child);
    editname->arg = a->plugin;
    TextEditorInit(txt, a->plugin->appname);
    DrawTextEditor(txt, nullptr);
    MousePopUpDialog(editname, a->plugin->appname);
}

// An empty name is refused and a failed write is shown; both keep the dialog open with the
// typed name, so the user can mend it or cancel.
void SaveNewPluginName(void *obj) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    QuorvatPlugin *pin = static_cast<QuorvatPlugin *>(dlog->arg);
    TextEditor *txt = static_cast<TextEditor *>(dlog->child);
    // Dialogs are not modal: the plugin may have been deleted while the name was being edited,
    // and writing it then would bring its file back.
    if (!pin || !txt || !Registered(pin)) {
        XUnmapWindow(dpy, dlog->window);
        return;
    }
    if (txt->len == 0) {
        ShowMessageDialog("Plugin Update", {EmptyPluginNameMsg});
        return;
    }
    decltype(pin->appname) before;
    FieldCopy(before, pin->appname);
    FieldCopy(pin->appname, txt->buffer);  // the field takes 64 characters, the name holds 63
    if (!SavePluginFile(pin)) {
        // The plugin keeps the name its file holds: Cancel then leaves everything as it was.
        FieldCopy(pin->appname, before);
        ShowPluginFailureDialog(pin->appname, PluginFileName(pin), false);
        return;
    }
    XUnmapWindow(dpy, dlog->window);
    InstallPluginsMenu(app);
    if (!app) return;
    UpdateQuorvatApp(app, pin->classname, nullptr);
    if (app->txt) UpdatePulldownButton(app->txt, pin->appname);
    DrawQuorvatApp(app);
}

void mbPluginDelete(XMenu *, void *obj) {
    QuorvatApp *a = static_cast<QuorvatApp *>(obj);
    if (!a || !a->plugin || !confirm) return;
    confirm->msgs = ConfirmDeletePluginMsg;
    confirm->arg = a->plugin;
    confirm->yes->action = YesDeletePlugin;
    MousePopUpDialog(confirm, a->plugin->appname);
}

void YesDeletePlugin(void *obj) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    QuorvatPlugin *pin = static_cast<QuorvatPlugin *>(dlog->arg);
    if (!pin) {
        XUnmapWindow(dpy, dlog->window);
        return;
    }
    // A failed deletion is shown, and the question stays up: nothing was deleted.
    if (!DeletePlugin(pin, pin->classname)) {
        ShowPluginFailureDialog(pin->appname, PluginFileName(pin), true);
        return;
    }
    XUnmapWindow(dpy, dlog->window);
    InstallPluginsMenu(app);
    if (app) {
        UpdateQuorvatApp(app, defaultPluginClassname, nullptr);
        DrawQuorvatApp(app);
    }
}
