// The vertical scrollbar: 15 pixels wide, an arrow at each end and a proportional thumb. It
// knows nothing of what it scrolls; it reports a content position through `scroll` at every
// repaint of its thumb. Start with ScrollButtonPress, which runs its own press loop.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "runtime/base_winobj.h"

typedef void (*ScrollFn)(void *scrollarg, int ypos);

constexpr int kScrollbarWidth = 15;

struct XScrollbar {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t height;
    int32_t range;  // length of the scrolled content, in the owner's units
    int32_t size;   // thumb length in pixels, recomputed at every repaint
    int32_t page;   // thumb movement for a click in the trough
    int32_t pos;    // thumb offset in pixels from the top of the track
    void *scrollarg;
    ScrollFn scroll;
};

// Unmapped; range 4 x height, pos 0. The owner sets scroll and scrollarg before the first paint.
XScrollbar *MakeScrollbar(Window parent, int x, int y, int height);
void DrawScrollbar(void *sb, XEvent *event);
// Repaints trough and thumb, clamps pos and calls scroll.
void UpdateScrollbar(XScrollbar *sb);
// Keeps pos, clamped to the new track, and repaints.
void UpdateScrollbarRange(XScrollbar *sb, int rng);
void ScrollButtonPress(void *sb, XEvent *event);
void ScrollWait(long usec);
