// The X error handler: a table of the errors that other clients' windows cause by vanishing or
// holding a grab, which are part of normal use, and one printed line for anything else (once per
// kind, so a fault in a loop does not flood the terminal). Start with QuorvatXErrorHandler.
#include "app/x_errors.h"

#include <X11/Xproto.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

struct ExpectedXError {
    unsigned char error;    // the error code
    unsigned char request;  // the major request code; 0 for any request
};

// Another client's window can be destroyed between any two of our requests, so the lookup,
// property reads, key events and selections on it may meet BadWindow, and XGetWindowAttributes'
// geometry BadDrawable. A dialog hidden again before its focus request arrives gives BadMatch. A
// button or key already grabbed by another client refuses our grab with BadAccess.
constexpr ExpectedXError kExpectedXErrors[] = {
    {BadWindow, 0},
    {BadDrawable, X_GetGeometry},
    {BadMatch, X_SetInputFocus},
    {BadAccess, X_GrabButton},
    {BadAccess, X_GrabKey},
};

bool IsExpected(const XErrorEvent *e) {
    for (const ExpectedXError &x : kExpectedXErrors)
        if (e->error_code == x.error && (x.request == 0 || e->request_code == x.request)) return true;
    return false;
}

std::string RequestName(Display *display, int request) {
    char name[80] = "";
    if (request < 128)
        XGetErrorDatabaseText(display, "XRequest", std::to_string(request).c_str(), "", name, sizeof name);
    return name;
}

}  // namespace

int QuorvatXErrorHandler(Display *display, XErrorEvent *event) {
    if (IsExpected(event)) return 0;
    static std::set<unsigned> shown;
    unsigned kind = unsigned(event->error_code) << 16 | unsigned(event->request_code) << 8 | event->minor_code;
    if (!shown.insert(kind).second) return 0;
    char text[160] = "";
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::string name = RequestName(display, event->request_code);
    if (!name.empty()) name = " (" + name + ")";
    fprintf(stderr, "X error: %s, request code %d%s, minor code %d, resource 0x%lx\n", text,
            event->request_code, name.c_str(), event->minor_code, event->resourceid);
    return 0;
}
