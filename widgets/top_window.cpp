// The editors' and the preferences' top-level window set-up, one order for all three: window,
// properties, graphics context, banner, window object and handlers. Start with MakeTopWindow.
#include "widgets/top_window.h"

#include <algorithm>

#include "exec/execute.h"

#include "runtime/base_display.h"
#include "widgets/logo.h"

TopWindow MakeTopWindow(void *owner, const TopWindowPlan &plan, int argc, char **argv) {
    TopWindow t;
    t.window = MakeTopLevelWindow(plan.width, plan.height, ExposureMask | KeyPressMask);
    SetTopLevelProperties(t.window, plan.title, plan.resname, argc, argv);
    if (plan.fixedsize) SetFixedSizeHints(t.window, plan.width, plan.height);
    t.gc = MakeTextGC(t.window);
    t.logo = MakeLogo(t.window, 16, 16, plan.width - 32, nullptr, plan.banner);
    t.wobj = AllocWindowObj(t.window, owner);
    SetHandler(t.wobj, Expose, plan.draw);
    SetHandler(t.wobj, ClientMessage, plan.message);
    SetHandler(t.wobj, KeyPress, plan.key);
    return t;
}

namespace {

bool besideMain = false;

}  // namespace

void PlaceTopWindowsBesideMain(bool on) { besideMain = on; }

void ShowTopWindow(Window w) {
    XWindowAttributes wa, ma;
    if (besideMain && XGetWindowAttributes(dpy, w, &wa) && wa.map_state == IsUnmapped &&
        QuorvatAppWindow != None && XGetWindowAttributes(dpy, QuorvatAppWindow, &ma) &&
        ma.map_state == IsViewable) {
        int mx = 0, my = 0;
        Window child;
        XTranslateCoordinates(dpy, QuorvatAppWindow, root, 0, 0, &mx, &my, &child);
        int x = std::min(mx + ma.width + 12, DisplayWidth(dpy, screen) - wa.width - 8);
        XMoveWindow(dpy, w, std::max(0, x), std::max(0, my));
    }
    XMapRaised(dpy, w);
}
