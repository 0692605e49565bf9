// XDrawBevel: the upper-left lines first, then the lower-right ones, two pixels deep.
#include "widgets/bevel.h"

#include "runtime/base_display.h"

void XDrawBevel(int up, Window win, GC gc, int x, int y, int w, int h) {
    unsigned long upperleft = lgrey.pixel, lowerright = lgrey.pixel;
    if (up == BevelRaised) {
        upperleft = white.pixel;
        lowerright = dgrey.pixel;
    } else if (up == BevelSunken) {
        upperleft = dgrey.pixel;
        lowerright = white.pixel;
    }
    int x2 = x + w - 1, y2 = y + h - 1;
    XSetForeground(dpy, gc, upperleft);
    XDrawLine(dpy, win, gc, x, y, x2, y);
    XDrawLine(dpy, win, gc, x, y, x, y2);
    XDrawLine(dpy, win, gc, x + 1, y + 1, x2, y + 1);
    XDrawLine(dpy, win, gc, x + 1, y, x + 1, y2);
    XSetForeground(dpy, gc, lowerright);
    XDrawLine(dpy, win, gc, x + 1, y2, x2, y2);
    XDrawLine(dpy, win, gc, x2, y + 1, x2, y2);
    XDrawLine(dpy, win, gc, x + 2, y + h - 2, x2, y + h - 2);
    XDrawLine(dpy, win, gc, x + w - 2, y + 2, x + w - 2, y + h - 2);
}
