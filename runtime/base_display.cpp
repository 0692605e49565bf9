// The shared drawing resources: created once at start-up in a fixed order, never freed.
#include "runtime/base_display.h"

#include <X11/cursorfont.h>

#include <cstdio>

Display *dpy = nullptr;
int screen = 0;
Window root = 0;
Colormap cmap = 0;

XColor white, black, lgrey, dgrey, grey, blue;

XImage *logoImage = nullptr, *upscrollImage = nullptr, *downscrollImage = nullptr,
       *rightmenuImage = nullptr;

Cursor handCursor = 0;
Cursor xCursor = 0, ptCursor = 0, txtCursor = 0, targetCursor = 0;

const char *txtFontname = "fixed";
const char *buttonFontname = "-*-helvetica-medium-r-normal--12-*1";
const char *logoFontname = "-*-helvetica-bold-r-normal--18-*1";
Font txtFont = 0, labelFont = 0, logoFont = 0;
XFontStruct *txtFontinfo = nullptr, *labelFontinfo = nullptr, *logoFontinfo = nullptr;
int txtCharht = 0, logoCharht = 0;

GC buttongc = 0, logogc = 0, txtgc = 0;

Atom wm_delete = 0, wm_protocols = 0;

static void AllocShade(XColor *c, unsigned short r, unsigned short g, unsigned short b) {
    c->red = r;
    c->green = g;
    c->blue = b;
    c->flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dpy, cmap, c);  // a failure leaves the pixel field as it was
}

void AllocSharedColours() {
    AllocShade(&white, 65535, 65535, 65535);
    AllocShade(&black, 0, 0, 0);
    white.pixel = WhitePixel(dpy, screen);
    black.pixel = BlackPixel(dpy, screen);
    AllocShade(&lgrey, 49152, 49152, 49152);
    AllocShade(&dgrey, 28672, 28672, 28672);
    AllocShade(&grey, 43008, 43008, 43008);
    AllocShade(&blue, 0, 0, 30976);
}

XFontStruct *LoadFontOrFixed(const char *pattern) {
    XFontStruct *info = XLoadQueryFont(dpy, pattern);
    if (!info) {
        printf("Text font %s not found, using fixed.", pattern);
        fflush(stdout);
        info = XLoadQueryFont(dpy, "fixed");
    }
    return info;
}

static int CharHeight(const XFontStruct *info) {
    return info ? info->max_bounds.ascent + info->max_bounds.descent : 0;
}

void LoadSharedFonts() {
    txtFontinfo = LoadFontOrFixed(txtFontname);
    labelFontinfo = LoadFontOrFixed(buttonFontname);
    logoFontinfo = LoadFontOrFixed(logoFontname);
    txtFont = txtFontinfo ? txtFontinfo->fid : 0;
    labelFont = labelFontinfo ? labelFontinfo->fid : 0;
    logoFont = logoFontinfo ? logoFontinfo->fid : 0;
    txtCharht = CharHeight(txtFontinfo);
    logoCharht = CharHeight(logoFontinfo);
}

static GC MakeSharedGC(Font font) {
    XGCValues v;
    v.foreground = black.pixel;
    v.background = lgrey.pixel;
    unsigned long mask = GCForeground | GCBackground;
    if (font) {
        v.font = font;
        mask |= GCFont;
    }
    return XCreateGC(dpy, root, mask, &v);
}

void CreateCursorsGCsAtoms() {
    xCursor = XCreateFontCursor(dpy, XC_crosshair);
    ptCursor = XCreateFontCursor(dpy, XC_hand1);
    txtCursor = XCreateFontCursor(dpy, XC_xterm);
    targetCursor = XCreateFontCursor(dpy, XC_hand1);
    buttongc = MakeSharedGC(labelFont);
    logogc = MakeSharedGC(logoFont);
    txtgc = MakeSharedGC(txtFont);
    // Created when missing: looked up only if they exist, they would stay None on a server where
    // no window manager has run yet, and a manager started later could not close our windows.
    // Both in one round trip.
    char *names[] = {const_cast<char *>("WM_DELETE_WINDOW"), const_cast<char *>("WM_PROTOCOLS")};
    Atom atoms[2] = {None, None};
    XInternAtoms(dpy, names, 2, False, atoms);
    wm_delete = atoms[0];
    wm_protocols = atoms[1];
}

GC MakeTextGC(Window window) {
    XGCValues v{};
    v.foreground = black.pixel;
    v.background = white.pixel;
    v.font = txtFont;
    return XCreateGC(dpy, window, GCForeground | GCBackground | GCFont, &v);
}

Window MakeTopLevelWindow(int width, int height, long event_mask) {
    XSetWindowAttributes attrs{};
    attrs.background_pixel = lgrey.pixel;
    attrs.backing_store = WhenMapped;
    attrs.event_mask = event_mask;
    return XCreateWindow(dpy, root, 0, 0, unsigned(width), unsigned(height), 1, CopyFromParent,
                         InputOutput, CopyFromParent, CWBackPixel | CWBackingStore | CWEventMask,
                         &attrs);
}

Window MakeChildWindow(Window parent, int x, int y, int width, int height, unsigned long background,
                       long events, unsigned long extra, const XSetWindowAttributes *attr) {
    XSetWindowAttributes a = attr ? *attr : XSetWindowAttributes{};
    a.background_pixel = background;
    a.event_mask = events;
    return XCreateWindow(dpy, parent, x, y, unsigned(width), unsigned(height), 0, DefaultDepth(dpy, screen),
                         InputOutput, CopyFromParent, CWBackPixel | CWEventMask | extra, &a);
}

void MakeHandCursor(const unsigned char *bits, const unsigned char *maskbits) {
    Pixmap src = XCreateBitmapFromData(dpy, root, reinterpret_cast<const char *>(bits), 32, 32);
    Pixmap mask = XCreateBitmapFromData(dpy, root, reinterpret_cast<const char *>(maskbits), 32, 32);
    handCursor = XCreatePixmapCursor(dpy, src, mask, &white, &black, 3, 7);
    XFreePixmap(dpy, src);
    XFreePixmap(dpy, mask);
}
