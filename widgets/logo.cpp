// The logo banner widget: MakeLogo creates it, DrawLogo paints it on every exposure.
#include "widgets/logo.h"

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"

XLogo *MakeLogo(Window parent, int x, int y, int width, XImage *mid, const XChar *title) {
    XLogo *logo = new XLogo{};
    logo->mid = mid;
    logo->title = title;
    logo->gc = logogc;
    logo->width = width;
    logo->height = (logoImage ? logoImage->height : 0) + 4;
    XSetWindowAttributes attr{};
    attr.backing_store = WhenMapped;
    logo->window = MakeChildWindow(parent, x, y, width, logo->height, white.pixel,
                                   ExposureMask | ButtonPressMask | ButtonReleaseMask, CWBackingStore, &attr);
    logo->wobj = AllocWindowObj(logo->window, logo);
    SetHandler(logo->wobj, Expose, DrawLogo);
    SetHandler(logo->wobj, ButtonPress, LogoButtonPress);
    SetHandler(logo->wobj, ButtonRelease, LogoButtonRelease);
    XMapWindow(dpy, logo->window);
    return logo;
}

void DrawLogo(void *obj, XEvent *) {
    XLogo *logo = static_cast<XLogo *>(obj);
    XClearWindow(dpy, logo->window);
    XDrawBevel(0, logo->window, logo->gc, 0, 0, logo->width, logo->height);
    int logow = 0, logoh = 0;
    if (logoImage) {
        logow = logoImage->width;
        logoh = logoImage->height;
        XPutImage(dpy, logo->window, logo->gc, logoImage, 0, 0, 6, 2, unsigned(logow), unsigned(logoh));
    }
    int space = logo->width - 8 - logow;
    if (logo->mid) {
        XImage *m = logo->mid;
        XPutImage(dpy, logo->window, logo->gc, m, 0, 0, logow + (space - m->width) / 2 + 6,
                  (logo->height - m->height) / 2, unsigned(m->width), unsigned(m->height));
    }
    if (logo->title) {
        int len = int(StrLength(logo->title));
        int tw = XTextWidth(logoFontinfo, logo->title, len);
        XSetForeground(dpy, logo->gc, black.pixel);
        XDrawString(dpy, logo->window, logo->gc, logow + (space - tw) / 2 + 6,
                    logoh / 2 + logoCharht / 2, logo->title, len);
    }
}

void LogoButtonPress(void *, XEvent *) {}
void LogoButtonRelease(void *, XEvent *) {}
