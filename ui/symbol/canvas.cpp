// The symbol canvas: creation, the vector and bitmap pictures, and the vector state machine
// (VectorDown, VectorMotion, VectorUp; the table of event rows is above VectorDown). Vector
// drawing goes through the inverting context, so each step erases by drawing again.
#include "ui/symbol/canvas.h"

#include <cstdlib>

#include "core/match.h"
#include "runtime/base_display.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/bevel.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"

namespace {

constexpr int kBitCell = 8, kBitFirstLine = 12, kBitSquare = 7;

int State(const SymWindow *sw) { return sw->owner ? sw->owner->state : SymEmpty; }
void SetState(SymWindow *sw, int state) {
    if (sw->owner) sw->owner->state = state;
}

void InvertSquare(SymWindow *sw, int px, int py) {
    XFillRectangle(dpy, sw->window, sw->linegc, px - 4, py - 4, 8, 8);
}

void InvertSegment(SymWindow *sw, int from, int to) {
    const QuorvatSymbol *s = sw->sym;
    XDrawLine(dpy, sw->window, sw->linegc, s->x[from], s->y[from], s->x[to], s->y[to]);
}

void InvertRubberBand(SymWindow *sw) {
    const QuorvatSymbol *s = sw->sym;
    XDrawLine(dpy, sw->window, sw->linegc, s->x[s->npoints], s->y[s->npoints], sw->lastx, sw->lasty);
}

void MoveRubberBand(SymWindow *sw, int px, int py) {
    InvertRubberBand(sw);
    sw->lastx = grid(px);
    sw->lasty = grid(py);
    InvertRubberBand(sw);
}

// The square of point p and the segments that meet it, inverted once.
void InvertPointAndSegments(SymWindow *sw, int p) {
    if (p >= 2) InvertSegment(sw, p - 1, p);
    if (p + 1 <= sw->sym->npoints) InvertSegment(sw, p, p + 1);
    InvertSquare(sw, sw->sym->x[p], sw->sym->y[p]);
}

void DrawCropMarks(SymWindow *sw) {
    Window w = sw->window;
    GC gc = sw->gc;
    XSetForeground(dpy, gc, lgrey.pixel);
    XDrawLine(dpy, w, gc, 15, 15, 15, 8);
    XDrawLine(dpy, w, gc, 15, 15, 8, 15);
    XDrawPoint(dpy, w, gc, 15, 15);
    XDrawLine(dpy, w, gc, 265, 8, 265, 15);
    XDrawLine(dpy, w, gc, 265, 15, 272, 15);
    XDrawLine(dpy, w, gc, 15, 265, 15, 272);
    XDrawLine(dpy, w, gc, 8, 265, 15, 265);
    XDrawLine(dpy, w, gc, 265, 265, 272, 265);
    XDrawLine(dpy, w, gc, 265, 265, 265, 272);
}

bool OnPoint(const QuorvatSymbol *s, int i, int px, int py) {
    return std::abs(px - s->x[i]) <= kHitDistance && std::abs(py - s->y[i]) <= kHitDistance;
}

void ClearWithBevel(SymWindow *sw) {
    XClearWindow(dpy, sw->window);
    XDrawBevel(BevelSunken, sw->window, sw->gc, 0, 0, kCanvasSize, kCanvasSize);
}

}  // namespace

SymWindow *MakeSymWindow(Window parent) {
    XSetWindowAttributes a{};
    a.background_pixel = white.pixel;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    auto *sw = new SymWindow{};
    sw->window = XCreateWindow(dpy, parent, kCanvasX, kCanvasY, kCanvasSize, kCanvasSize, 0,
                               DefaultDepth(dpy, screen), InputOutput, CopyFromParent,
                               CWBackPixel | CWEventMask, &a);
    XGCValues v{};
    v.function = GXcopy;
    v.foreground = black.pixel;
    v.background = white.pixel;
    v.line_width = 0;
    sw->gc = XCreateGC(dpy, sw->window, GCFunction | GCForeground | GCBackground | GCLineWidth, &v);
    v.function = GXinvert;
    v.cap_style = CapNotLast;
    sw->linegc = XCreateGC(dpy, sw->window,
                           GCFunction | GCForeground | GCBackground | GCLineWidth | GCCapStyle, &v);
    XDefineCursor(dpy, sw->window, ptCursor);
    sw->x = kCanvasX;
    sw->y = kCanvasY;
    sw->width = sw->height = kCanvasSize;
    sw->wobj = AllocWindowObj(sw->window, sw);
    SetHandler(sw->wobj, Expose, DrawSymWindow);
    SetHandler(sw->wobj, ButtonPress, SymWindowButtonPress);
    SetHandler(sw->wobj, ButtonRelease, SymWindowButtonRelease);
    SetHandler(sw->wobj, MotionNotify, SymWindowMotionNotify);
    return sw;
}

int SymPointAt(const QuorvatSymbol *sym, int px, int py) {
    for (int i = 1; i <= sym->npoints && i < kSymbolPoints; ++i)
        if (OnPoint(sym, i, px, py)) return i;
    return 0;
}

void DrawSymWindow(void *obj, XEvent *event) {
    auto *sw = static_cast<SymWindow *>(obj);
    if (event && event->xexpose.count > 0) return;  // one repaint per burst of exposures
    if (State(sw) > SymDragging)
        DrawSymAsBitmap(sw);
    else
        DrawSymAsVector(sw);
}

void DrawSymAsVector(SymWindow *sw) {
    ClearWithBevel(sw);
    DrawCropMarks(sw);
    XSetForeground(dpy, sw->gc, black.pixel);
    const QuorvatSymbol *s = sw->sym;
    int n = s->npoints < kSymbolPoints ? s->npoints : kMaxSymbolPoints;
    for (int i = 1; i <= n; ++i) XFillRectangle(dpy, sw->window, sw->gc, s->x[i] - 4, s->y[i] - 4, 8, 8);
    for (int i = 2; i <= n; ++i) InvertSegment(sw, i - 1, i);
    // The next motion erases the rubber band by drawing it again, so a repaint must show it.
    if (State(sw) == SymCapture && n > 0) InvertRubberBand(sw);
}

void DrawSymAsBitmap(SymWindow *sw) {
    ClearWithBevel(sw);
    XSetForeground(dpy, sw->gc, lgrey.pixel);
    int far = kBitFirstLine + kBitCell * kIconSize;
    for (int k = 0; k <= kIconSize; ++k) {
        int v = kBitFirstLine + kBitCell * k;
        XDrawLine(dpy, sw->window, sw->gc, v, kBitFirstLine, v, far);
        XDrawLine(dpy, sw->window, sw->gc, kBitFirstLine, v, far, v);
    }
    XSetForeground(dpy, sw->gc, blue.pixel);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            if (iconGet(sw->sym, x, y))
                XFillRectangle(dpy, sw->window, sw->gc, 13 + kBitCell * x, 13 + kBitCell * y,
                               kBitSquare, kBitSquare);
}

// Vector mode, one row per event (state = the owner's state, n = npoints):
//
//   state  event                         action                                   next
//   0      press                         point 1 at the snapped pointer           1
//   1      press on point n              complete; crosshair cursor               2
//   1      press elsewhere, n < 63       point n + 1 at the snapped pointer       1
//   1      press elsewhere, n = 63       ignored                                  1
//   1      motion                        rubber band from point n follows         1
//   2      press with onpt > 0           grab the pointer on the canvas           3
//   2      press with onpt = 0           nothing                                  2
//   2      motion onto a point, onpt 0   onpt = that point; point cursor          2
//   2      motion off all points         onpt = 0; crosshair cursor               2
//   3      motion                        point onpt follows the snapped pointer   3
//   3      release                       ungrab                                   2
//
// Any other row does nothing. The pressed button is not examined.
void VectorDown(SymWindow *sw, XButtonEvent *e) {
    QuorvatSymbol *s = sw->sym;
    switch (State(sw)) {
    case SymEmpty:
        sw->lastx = grid(e->x);
        sw->lasty = grid(e->y);
        InvertSquare(sw, sw->lastx, sw->lasty);
        s->npoints = 1;
        s->x[1] = uint16_t(sw->lastx);
        s->y[1] = uint16_t(sw->lasty);
        ForgetSignature(s);
        SetState(sw, SymCapture);
        break;
    case SymCapture:
        if (s->npoints > 0 && OnPoint(s, s->npoints, e->x, e->y)) {
            SetState(sw, SymComplete);
            XDefineCursor(dpy, sw->window, xCursor);
        } else if (s->npoints < kMaxSymbolPoints) {
            // The rubber band becomes the new segment; a press without a motion to its
            // position first brings the band there, so no stale line stays on screen.
            if (grid(e->x) != sw->lastx || grid(e->y) != sw->lasty) MoveRubberBand(sw, e->x, e->y);
            s->npoints = uint8_t(s->npoints + 1);
            s->x[s->npoints] = uint16_t(sw->lastx);
            s->y[s->npoints] = uint16_t(sw->lasty);
            ForgetSignature(s);
            InvertSquare(sw, sw->lastx, sw->lasty);
        }
        break;
    case SymComplete:
        if (sw->onpt == 0) break;
        XGrabPointer(dpy, sw->window, True, ButtonMotionMask | ButtonReleaseMask, GrabModeAsync,
                     GrabModeAsync, sw->window, None, CurrentTime);
        SetState(sw, SymDragging);
        break;
    default:
        break;
    }
}

void VectorMotion(SymWindow *sw, XMotionEvent *e) {
    QuorvatSymbol *s = sw->sym;
    switch (State(sw)) {
    case SymCapture:
        MoveRubberBand(sw, e->x, e->y);
        break;
    case SymComplete: {
        int found = SymPointAt(s, e->x, e->y);
        if (sw->onpt > 0 && found == 0) {
            XDefineCursor(dpy, sw->window, xCursor);
            sw->onpt = 0;
        } else if (sw->onpt == 0 && found > 0) {
            XDefineCursor(dpy, sw->window, ptCursor);
            sw->onpt = found;
        }
        break;
    }
    case SymDragging: {
        int p = sw->onpt;
        if (p < 1 || p > s->npoints) break;
        InvertPointAndSegments(sw, p);
        s->x[p] = uint16_t(grid(e->x));
        s->y[p] = uint16_t(grid(e->y));
        ForgetSignature(s);
        InvertPointAndSegments(sw, p);
        break;
    }
    default:
        break;
    }
}

void VectorUp(SymWindow *sw) {
    if (State(sw) != SymDragging) return;
    XUngrabPointer(dpy, CurrentTime);
    SetState(sw, SymComplete);
}

// Bitmap mode: the press toggles the nearest cell, so presses in the margin hit border cells.
void BitDown(SymWindow *sw, XButtonEvent *e) {
    int gx = grid(e->x), gy = grid(e->y);
    int cx = gx / kBitCell - 2, cy = gy / kBitCell - 2;
    bool on = iconGet(sw->sym, cx, cy) != 0;
    XSetForeground(dpy, sw->gc, on ? white.pixel : blue.pixel);
    XFillRectangle(dpy, sw->window, sw->gc, gx - 3, gy - 3, kBitSquare, kBitSquare);
    if (on)
        iconClr(sw->sym, cx, cy);
    else
        iconSet(sw->sym, cx, cy);
    if (sw->owner && sw->owner->icon) DrawIconWindow(sw->owner->icon, nullptr);
}

void SymWindowButtonPress(void *obj, XEvent *event) {
    auto *sw = static_cast<SymWindow *>(obj);
    if (State(sw) > SymDragging)
        BitDown(sw, &event->xbutton);
    else
        VectorDown(sw, &event->xbutton);
}

void SymWindowButtonRelease(void *obj, XEvent *) {
    auto *sw = static_cast<SymWindow *>(obj);
    if (State(sw) <= SymDragging) VectorUp(sw);
}

void SymWindowMotionNotify(void *obj, XEvent *event) {
    auto *sw = static_cast<SymWindow *>(obj);
    if (State(sw) <= SymDragging) VectorMotion(sw, &event->xmotion);
}
