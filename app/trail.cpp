// The ARGB trail overlay: created once, mapped at a stroke's first motion, drawn segment by
// segment (dark edge first, then the colour over the previous and the new segment, so the edge
// of one never cuts across the colour of the other) and unmapped at the end.
#include "app/trail.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cstdio>

#include "runtime/base_display.h"

namespace {

constexpr unsigned long kTrailColour = 0xfff28c1c;  // the logo's orange, opaque
constexpr unsigned long kEdgeColour = 0xff1c2b4e;   // the logo's navy, opaque
constexpr int kTrailWidth = 4;
constexpr int kEdgeWidth = kTrailWidth + 2;

struct ArgbTrail {
    Window window = None;
    GC pen = nullptr, edge = nullptr;
    Atom cmSelection = None;
    bool active = false, mapped = false;
    int lastx = 0, lasty = 0;
    XSegment previous{};
    bool hasPrevious = false;
};
ArgbTrail trail;

GC MakePen(unsigned long pixel, int width) {
    XGCValues gv;
    gv.foreground = pixel;
    gv.line_width = width;
    gv.cap_style = CapRound;
    gv.join_style = JoinRound;
    return XCreateGC(dpy, trail.window, GCForeground | GCLineWidth | GCCapStyle | GCJoinStyle, &gv);
}

bool CompositorRunning() {
    return trail.cmSelection != None && XGetSelectionOwner(dpy, trail.cmSelection) != None;
}

void DrawSegment(GC gc, const XSegment &s) { XDrawLine(dpy, trail.window, gc, s.x1, s.y1, s.x2, s.y2); }

}  // namespace

void MakeArgbTrail() {
    if (trail.window) return;
    char name[32];
    snprintf(name, sizeof name, "_NET_WM_CM_S%d", screen);
    trail.cmSelection = XInternAtom(dpy, name, False);
    XVisualInfo vi;
    if (!XMatchVisualInfo(dpy, screen, 32, TrueColor, &vi)) return;
    XSetWindowAttributes a;
    a.colormap = XCreateColormap(dpy, root, vi.visual, AllocNone);
    a.background_pixel = 0;  // fully transparent
    a.border_pixel = 0;
    a.override_redirect = True;
    a.save_under = False;
    a.event_mask = 0;
    a.cursor = handCursor;
    unsigned long mask = CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWSaveUnder |
                         CWEventMask | CWCursor;
    trail.window = XCreateWindow(dpy, root, 0, 0, unsigned(DisplayWidth(dpy, screen)),
                                 unsigned(DisplayHeight(dpy, screen)), 0, 32, InputOutput, vi.visual, mask, &a);
    XStoreName(dpy, trail.window, "Quorvat trail");
    // Like capture's overlays it takes no input: keys and clicks find the application beneath.
    XShapeCombineRectangles(dpy, trail.window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    trail.pen = MakePen(kTrailColour, kTrailWidth);
    trail.edge = MakePen(kEdgeColour, kEdgeWidth);
}

bool BeginArgbTrail(int x, int y) {
    trail.active = trail.window != None && CompositorRunning();
    trail.mapped = false;
    trail.hasPrevious = false;
    trail.lastx = x;
    trail.lasty = y;
    return trail.active;
}

bool ArgbTrailMotion(int x, int y) {
    if (!trail.active) return false;
    if (!trail.mapped) {
        trail.mapped = true;
        XMapRaised(dpy, trail.window);
    }
    XSegment s{short(trail.lastx), short(trail.lasty), short(x), short(y)};
    DrawSegment(trail.edge, s);
    if (trail.hasPrevious) DrawSegment(trail.pen, trail.previous);
    DrawSegment(trail.pen, s);
    trail.previous = s;
    trail.hasPrevious = true;
    trail.lastx = x;
    trail.lasty = y;
    return true;
}

void EndArgbTrail() {
    if (trail.mapped) XUnmapWindow(dpy, trail.window);
    trail.active = trail.mapped = false;
}

void ResizeArgbTrail(int width, int height) {
    if (trail.window) XResizeWindow(dpy, trail.window, unsigned(width), unsigned(height));
}
