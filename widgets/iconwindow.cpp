// The icon window: creation, painting the frame and the icon in blue, and the click of a
// clickable one. The icon is drawn one screen pixel per bit at (4, 4) to (35, 35).
#include "widgets/iconwindow.h"

#include "runtime/base_display.h"
#include "widgets/bevel.h"
#include "widgets/icon.h"

IconWindow *MakeIconWindow(Window parent, int x, int y, QuorvatSymbol *sym, void *buttonarg) {
    auto *iw = new IconWindow{};
    iw->window = MakeChildWindow(parent, x, y, kIconWindowSize, kIconWindowSize,
                                 buttonarg ? lgrey.pixel : white.pixel,
                                 buttonarg ? ExposureMask | ButtonPressMask | ButtonReleaseMask : ExposureMask);
    iw->gc = XCreateGC(dpy, iw->window, 0, nullptr);
    iw->sym = sym;
    iw->buttonarg = buttonarg;
    iw->wobj = AllocWindowObj(iw->window, iw);
    SetHandler(iw->wobj, Expose, DrawIconWindow);
    SetHandler(iw->wobj, ButtonRelease, IconWindowButtonRelease);
    return iw;
}

void DrawIconWindow(void *obj, XEvent *) {
    auto *iw = static_cast<IconWindow *>(obj);
    XClearWindow(dpy, iw->window);
    if (iw->buttonarg) {
        XDrawBevel(BevelRaised, iw->window, iw->gc, 0, 0, kIconWindowSize, kIconWindowSize);
    } else {
        XSetForeground(dpy, iw->gc, dgrey.pixel);
        XDrawLine(dpy, iw->window, iw->gc, 0, 0, kIconWindowSize, 0);
        XDrawLine(dpy, iw->window, iw->gc, 0, 0, 0, kIconWindowSize);
    }
    XSetForeground(dpy, iw->gc, blue.pixel);
    if (iw->sym) DrawSymbolIcon(iw->window, iw->gc, iw->sym, 4, 4);
}

// Every release reported to a clickable icon window calls action, whatever the button and
// wherever the pointer is: the release of a press that began here is reported here even outside.
void IconWindowButtonRelease(void *obj, XEvent *) {
    auto *iw = static_cast<IconWindow *>(obj);
    if (iw->buttonarg && iw->action) iw->action(iw->buttonarg);
}

void DrawSymbolIcon(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy) {
    DrawSymbolBigIcon(w, gc, sym, wx, wy);
}
