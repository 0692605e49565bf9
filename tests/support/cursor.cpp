// Reading the shown cursor through XFixes; CursorOf parks the pointer over a throw-away window
// that defines the cursor and waits until the server shows it.
#include "support/cursor.h"

#include "support/input.h"
#include "support/xserver.h"

#include <X11/extensions/Xfixes.h>

CursorPicture ShownCursor(Display *display) {
    CursorPicture shape;
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image) return shape;
    shape.width = image->width;
    shape.height = image->height;
    shape.xhot = image->xhot;
    shape.yhot = image->yhot;
    shape.pixels.assign(image->pixels, image->pixels + size_t(image->width) * image->height);
    XFree(image);
    return shape;
}

CursorPicture CursorOf(Display *display, Cursor cursor) {
    Window r;
    int rx = 0, ry = 0, wx, wy;
    unsigned mask;
    XQueryPointer(display, DefaultRootWindow(display), &r, &r, &rx, &ry, &wx, &wy, &mask);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.cursor = cursor;
    Window w = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, CopyFromParent,
                             InputOnly, CopyFromParent, CWOverrideRedirect | CWCursor, &a);
    XMapRaised(display, w);
    XSync(display, False);
    MovePointer(20, 20);
    CursorPicture before = ShownCursor(display), shape = before;
    WaitFor([&] { return (shape = ShownCursor(display)).width > 0; }, 1000);
    XDestroyWindow(display, w);
    XSync(display, False);
    MovePointer(rx, ry);
    return shape;
}
