// Finding the application under the pointer (its top-level window and class text, the window to
// click and the window to type into) and following the pointer from application to application.
// Start with GetXApp; FindNewPlugin decides what a gesture over an application without a plugin does.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

struct QuorvatApp;

constexpr int kClassTextSize = 100;  // class texts come from other clients: 99 characters at most
typedef XChar ClassText[kClassTextSize];

extern const XChar *labelRoot;  // "Desktop", the class text of the bare root window

// The class texts already asked about for a missing plugin during this run.
struct RememberFindNew {
    XChar *classname;
    int32_t prompt;
    RememberFindNew *next;
};
extern RememberFindNew *RememberFindNewList;

// The window in `win`'s subtree that carries the class text (written to cname), or 0.
Window GetXApp(Window win, ClassText &cname);
// The deepest viewable window under the pointer inside `win` that takes button presses or
// releases, with the pointer's position in it; 0 when there is none.
Window GetXAppClick(Window win, int *winx, int *winy);
// As GetXAppClick, for windows that take button presses.
Window GetXAppKey(Window win, int *winx, int *winy);
// 1 when the class was asked about before and the default plugin is to be used; otherwise
// remembers it, offers the download (centred on x, y) and returns 0.
int FindNewPlugin(QuorvatApp *app, const XChar *name, int x, int y);
void CreateAppTrack();
void QuorvatAppTrackEnter(void *owner, XEvent *event);
void QuorvatAppTrackCreate(void *owner, XEvent *event);
