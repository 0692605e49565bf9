// Gesture capture on the root window: a press of the draw button either goes back to the
// application or starts a stroke, drawn as an inverted trail on an overlay without background
// until the release, which clicks the application or runs the matching action.
// Start with QuorvatDrawButtonPress; TrackMotion is the overlay's geometry, free of X.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/stroke_buffer.h"
#include "runtime/base_winobj.h"

struct QuorvatApp;

struct QuorvatDraw {
    WindowObj *wobj;     // serves the root window
    Window window;       // the small overlay
    Window fullwindow;   // the full-screen overlay
    GC gc;               // the trail pen: invert, width 4
    int initwidth, initheight;
    int drawmapped;
    QuorvatApp *app;
};

constexpr int kEdgeBand = 9;        // reaching this close to the small overlay's top or left edge
constexpr int kGrowBy = 100;        // the small overlay grows this far beyond the pointer

// One stroke: the points in root coordinates and where the trail stands on the overlay.
struct GestureTrack {
    int mid;               // where the first motion sits in the small overlay (both axes)
    int initwidth, initheight;
    int width, height;     // size of the small overlay
    int screenw, screenh;
    int ox, oy;            // root position of the current overlay's (0, 0)
    int mapped, full;
    int lastx, lasty;      // last trail position, current overlay coordinates
    int pressx, pressy;    // the press, root coordinates
    int drawmoved;         // largest distance along either axis from the press
    int npts;
    StrokeThinning thin;
    int16_t xbuf[kStrokePoints], ybuf[kStrokePoints];
};

struct TrailSegment {
    int x1, y1, x2, y2;
};

// What TrackMotion asks of the overlay windows.
enum : int { TrackMapSmall = 1, TrackResize = 2, TrackGoFull = 4 };

// A stroke pressed at root (x, y): point 0 stored, nothing mapped.
void StartTrack(GestureTrack *t, int initwidth, int initheight, int screenw, int screenh, int x, int y);
// One motion at root (x, y): stores it, moves the trail on and returns the TrackMapSmall,
// TrackResize and TrackGoFull requests; *seg is the line to draw on the current overlay.
int TrackMotion(GestureTrack *t, int x, int y, TrailSegment *seg);

// Creates both overlays and the pen, and the root window's object with its handlers.
QuorvatDraw *MakeQuorvatDraw();
void QuorvatDrawButtonPress(void *owner, XEvent *event);
