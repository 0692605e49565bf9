// The logo banner at the top of the main window and the editors: the logo picture on the left,
// an optional image and title centred in the space to its right.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XLogo {
    WindowObj *wobj;
    Window window;
    XImage *left;   // unused
    XImage *mid;    // shown centred right of the logo, or null
    XImage *right;  // unused
    const XChar *title;  // not copied; must outlive the banner; or null
    GC gc;          // logogc
    int32_t width;
    int32_t height;  // logo picture height + 4
};

// Creates and maps a banner `width` wide at (x, y) in parent.
XLogo *MakeLogo(Window parent, int x, int y, int width, XImage *mid, const XChar *title);
void DrawLogo(void *logo, XEvent *event);
// The banner takes clicks without reacting, so they do not reach the window below.
void LogoButtonPress(void *logo, XEvent *event);
void LogoButtonRelease(void *logo, XEvent *event);
