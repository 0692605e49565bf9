// Finding a running Quorvat's main window and sending it a control message (see the header).
#include "runtime/control_message.h"

#include <X11/Xutil.h>

#include <cstring>

namespace {

bool IsQuorvatMain(Display *d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return false;
    bool ours = hint.res_class && hint.res_name && !std::strcmp(hint.res_class, "Quorvat") &&
                !std::strcmp(hint.res_name, "Application");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return ours;
}

Window SearchTree(Display *d, Window w, int depth) {
    Window root_return, parent, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root_return, &parent, &kids, &n)) return None;
    Window found = None;
    for (unsigned int i = 0; i < n && found == None; ++i)
        if (IsQuorvatMain(d, kids[i])) found = kids[i];
    for (unsigned int i = 0; i < n && found == None && depth > 1; ++i) found = SearchTree(d, kids[i], depth - 1);
    if (kids) XFree(kids);
    return found;
}

XErrorHandler otherErrors = nullptr;

// Another client's window can vanish between the tree query and the question about its class;
// that is no reason to end the command.
int PassVanishedWindows(Display *d, XErrorEvent *e) {
    if (e->error_code == BadWindow) return 0;
    return otherErrors ? otherErrors(d, e) : 0;
}

}  // namespace

Window FindQuorvatMainWindow(Display *d) {
    otherErrors = XSetErrorHandler(PassVanishedWindows);
    Window found = SearchTree(d, DefaultRootWindow(d), 3);
    XSync(d, False);
    XSetErrorHandler(otherErrors);
    return found;
}

bool SendControlMessage(Display *d, Window w, ControlCommand cmd) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, kControlAtomName, False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = cmd;
    bool ok = XSendEvent(d, w, False, NoEventMask, &ev) != 0;
    XSync(d, False);
    return ok;
}
