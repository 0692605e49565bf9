// Following the pointer from application to application, and the offer for applications
// without a plugin. Start with QuorvatAppTrackEnter; FindNewPlugin decides what a gesture over
// an application without a plugin does.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/target.h"

struct QuorvatApp;

// The class texts already asked about for a missing plugin during this run.
struct RememberFindNew {
    XChar *classname;
    int32_t prompt;
    RememberFindNew *next;
};
extern RememberFindNew *RememberFindNewList;

// 1 when the class was asked about before and the default plugin is to be used; otherwise
// remembers it, offers the download (centred on x, y) and returns 0.
int FindNewPlugin(QuorvatApp *app, const XChar *name, int x, int y);
void CreateAppTrack();
void QuorvatAppTrackEnter(void *owner, XEvent *event);
void QuorvatAppTrackCreate(void *owner, XEvent *event);
