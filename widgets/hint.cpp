// The pointer hint: one override-redirect window made at its first use, with an empty input
// shape so that presses and strokes go to whatever lies below, and its picture as background so
// that it needs no exposure handling.
#include "widgets/hint.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>

#include "runtime/base_display.h"

namespace {

constexpr int kPad = 5, kOffset = 16;

Window hint = None;
Pixmap picture = None;

void MakeHintWindow() {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.border_pixel = black.pixel;
    hint = XCreateWindow(dpy, root, 0, 0, 1, 1, 1, CopyFromParent, InputOutput, CopyFromParent,
                         CWOverrideRedirect | CWBorderPixel, &a);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(dpy, hint, &hints);
    XShapeCombineRectangles(dpy, hint, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

}  // namespace

void ShowPointerHint(const XChar *text) {
    if (!dpy || !txtFontinfo) return;
    if (hint == None) MakeHintWindow();
    int len = int(std::strlen(text));
    int w = XTextWidth(txtFontinfo, text, len) + 2 * kPad;
    int h = txtFontinfo->ascent + txtFontinfo->descent + 2 * kPad;
    if (picture != None) XFreePixmap(dpy, picture);
    picture = XCreatePixmap(dpy, hint, unsigned(w), unsigned(h), unsigned(DefaultDepth(dpy, screen)));
    XSetForeground(dpy, txtgc, white.pixel);
    XFillRectangle(dpy, picture, txtgc, 0, 0, unsigned(w), unsigned(h));
    XSetForeground(dpy, txtgc, black.pixel);
    XDrawString(dpy, picture, txtgc, kPad, kPad + txtFontinfo->ascent, text, len);
    XSetWindowBackgroundPixmap(dpy, hint, picture);
    XStoreName(dpy, hint, text);
    Window r, c;
    int px = 0, py = 0, wx, wy;
    unsigned mask;
    XQueryPointer(dpy, root, &r, &c, &px, &py, &wx, &wy, &mask);
    int sw = DisplayWidth(dpy, screen), sh = DisplayHeight(dpy, screen);
    int x = px + kOffset + w + 2 > sw ? px - kOffset - w - 2 : px + kOffset;
    int y = py + kOffset + h + 2 > sh ? py - kOffset - h - 2 : py + kOffset;
    XMoveResizeWindow(dpy, hint, std::max(0, x), std::max(0, y), unsigned(w), unsigned(h));
    XMapRaised(dpy, hint);
    XClearWindow(dpy, hint);
    XFlush(dpy);
}

void HidePointerHint() {
    if (hint == None) return;
    XUnmapWindow(dpy, hint);
    XFlush(dpy);
}

Window PointerHintWindow() { return hint; }
