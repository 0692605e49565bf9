// The scrollbar: geometry and painting, then the press loop. A press polls the pointer until
// the first mouse button is up and dispatches no events meanwhile; only the bar and its
// owner's callback draw. Start at ScrollButtonPress.
#include "widgets/scrollbar.h"

#include <sys/select.h>

#include "runtime/base_display.h"
#include "widgets/bevel.h"

namespace {

constexpr int kArrow = 11;       // the arrow pictures are 11 by 11
constexpr int kTrackTop = 13;    // first row of the track
constexpr int kDelayPolls = 25;  // initial delay: 25 polls 10 ms apart
constexpr long kDelayWait = 10000;
constexpr long kRepeatWait = 30;  // first repeat wait in microseconds, shrinking by one a step

int Track(const XScrollbar *sb) { return sb->height > 26 ? sb->height - 26 : 0; }

// Share of the content that the track shows, at most 1; an empty or tiny content fills it.
double Ratio(const XScrollbar *sb) {
    if (sb->range <= 0) return 1.0;
    double p = double(Track(sb)) / double(sb->range);
    return p > 1.0 || p <= 0.0 ? 1.0 : p;
}

void PutArrow(XScrollbar *sb, XImage *image, int y) {
    if (image) XPutImage(dpy, sb->window, sb->gc, image, 0, 0, 2, y, kArrow, kArrow);
}

// Where the pointer is in the bar; false when the query fails or the first button is up.
bool FirstButtonHeld(XScrollbar *sb, int *y) {
    Window rootw, child;
    int rx, ry, wx, wy;
    unsigned mask;
    if (!XQueryPointer(dpy, sb->window, &rootw, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    *y = wy;
    return (mask & Button1Mask) != 0;
}

struct Drag {
    int lasty, miny, maxy;
};

void DragTo(XScrollbar *sb, Drag *drag, int y) {
    if (y == drag->lasty) return;
    if (y < drag->miny) sb->pos = 0;
    else if (y > drag->maxy) sb->pos += y - drag->maxy;
    else sb->pos += y - drag->lasty;
    UpdateScrollbar(sb);
    drag->lasty = y;
}

void RunDrag(XScrollbar *sb, int y) {
    Drag drag{y, y - sb->pos, sb->height - (sb->pos + sb->size - y + kTrackTop)};
    int py;
    while (FirstButtonHeld(sb, &py)) DragTo(sb, &drag, py);
}

// One step at once; after the initial delay, steps as fast as drawing allows until release.
void RunStep(XScrollbar *sb, int step) {
    sb->pos += step;
    UpdateScrollbar(sb);
    int y;
    for (int i = 0; i < kDelayPolls; ++i) {
        if (!FirstButtonHeld(sb, &y)) return;
        ScrollWait(kDelayWait);
    }
    for (long d = kRepeatWait; FirstButtonHeld(sb, &y);) {
        sb->pos += step;
        UpdateScrollbar(sb);
        ScrollWait(d);
        if (d > 0) --d;
    }
}

}  // namespace

XScrollbar *MakeScrollbar(Window parent, int x, int y, int height) {
    auto *sb = new XScrollbar{};
    sb->window = MakeChildWindow(parent, x, y, kScrollbarWidth, height > 0 ? height : 1, grey.pixel,
                                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
    XGCValues gcv{};
    gcv.foreground = black.pixel;
    gcv.background = white.pixel;
    sb->gc = XCreateGC(dpy, sb->window, GCForeground | GCBackground, &gcv);
    sb->height = height;
    sb->range = 4 * height;
    sb->pos = 0;
    sb->page = sb->range > 0 ? int(double(height) * (double(height) / double(sb->range))) : 0;
    sb->wobj = AllocWindowObj(sb->window, sb);
    SetHandler(sb->wobj, Expose, DrawScrollbar);
    SetHandler(sb->wobj, ButtonPress, ScrollButtonPress);
    return sb;
}

void DrawScrollbar(void *obj, XEvent *) {
    auto *sb = static_cast<XScrollbar *>(obj);
    XDrawBevel(BevelSunken, sb->window, sb->gc, 0, 0, kScrollbarWidth, sb->height);
    PutArrow(sb, upscrollImage, 2);
    PutArrow(sb, downscrollImage, sb->height - kArrow - 2);
    UpdateScrollbar(sb);
}

void UpdateScrollbar(XScrollbar *sb) {
    XSetForeground(dpy, sb->gc, grey.pixel);
    XFillRectangle(dpy, sb->window, sb->gc, 2, 12, 11, unsigned(sb->height > 24 ? sb->height - 24 : 0));
    double p = Ratio(sb);
    sb->size = int(Track(sb) * p);
    if (sb->pos < 0) sb->pos = 0;
    if (sb->pos + sb->size + kTrackTop > sb->height - kTrackTop) sb->pos = sb->height - sb->size - 26;
    if (sb->size > 0) {
        XSetForeground(dpy, sb->gc, lgrey.pixel);
        XFillRectangle(dpy, sb->window, sb->gc, 2, sb->pos + kTrackTop, 11, unsigned(sb->size));
        XDrawBevel(BevelRaised, sb->window, sb->gc, 2, sb->pos + kTrackTop, 11, sb->size);
    }
    // An owner that has not set its callback yet simply hears nothing.
    if (sb->scroll) sb->scroll(sb->scrollarg, int(sb->pos * (1.0 / p)));
}

void UpdateScrollbarRange(XScrollbar *sb, int rng) {
    sb->range = rng;
    DrawScrollbar(sb, nullptr);
}

// The press, by its position y in the bar (first match wins), and what follows it:
//
//   | press at                 | zone         | at once          | while the first button is held   |
//   |--------------------------|--------------|------------------|----------------------------------|
//   | y < 12                   | up arrow     | pos -= 1         | 25 polls 10 ms apart, then -1    |
//   | y > height - 12          | down arrow   | pos += 1         | the same, +1                     |
//   | y < pos + 13             | trough above | pos -= page      | the same, -page                  |
//   | y > pos + size + 13      | trough below | pos += page      | the same, +page                  |
//   | otherwise                | thumb        | nothing          | drag, no wait between polls      |
//
//   | drag poll, pointer at y  | effect                                                          |
//   |--------------------------|-----------------------------------------------------------------|
//   | y = lasty                | nothing                                                         |
//   | y < miny                 | pos = 0                                                         |
//   | y > maxy                 | pos += y - maxy                                                 |
//   | otherwise                | pos += y - lasty                                                |
//
// Every step repaints (which clamps pos) and calls scroll. The loop ends at the first poll that
// finds the first mouse button up or the pointer on another screen, so a press with another
// button steps once (arrow, trough) or does nothing (thumb).
void ScrollButtonPress(void *obj, XEvent *event) {
    auto *sb = static_cast<XScrollbar *>(obj);
    int y = event->xbutton.y;
    if (y < 12) RunStep(sb, -1);
    else if (y > sb->height - 12) RunStep(sb, +1);
    else if (y < sb->pos + kTrackTop) RunStep(sb, -sb->page);
    else if (y > sb->pos + sb->size + kTrackTop) RunStep(sb, sb->page);
    else RunDrag(sb, y);
}

void ScrollWait(long usec) {
    if (usec <= 0) return;
    timeval tv{};
    tv.tv_sec = usec / 1000000;
    tv.tv_usec = usec % 1000000;
    select(0, nullptr, nullptr, nullptr, &tv);
}
