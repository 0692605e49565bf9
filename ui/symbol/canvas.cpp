// The symbol canvas: creation, the vector and bitmap pictures, and the vector state machine
// (VectorDown, VectorMotion, VectorUp; the table of event rows is above VectorDown). The vector
// picture, with its marks (start dot, arrowhead, the signature's third lines), is drawn on a
// pixmap and copied whenever the vector changes; the rubber band and a freehand path in the
// making go through the inverting context on the window, so each step erases by drawing again.
#include "ui/symbol/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/match.h"
#include "core/signature.h"
#include "runtime/base_display.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/bevel.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"

namespace {

constexpr int kBitCell = 8, kBitFirstLine = 12, kBitSquare = 7;
constexpr int kStartDot = 16;  // diameter of the first point's dot, around its 8-pixel square

int State(const SymWindow *sw) { return sw->owner ? sw->owner->state : SymEmpty; }
void SetState(SymWindow *sw, int state) {
    if (sw->owner) sw->owner->state = state;
}

void InvertSegment(SymWindow *sw, Drawable on, int from, int to) {
    const QuorvatSymbol *s = sw->sym;
    XDrawLine(dpy, on, sw->linegc, s->x[from], s->y[from], s->x[to], s->y[to]);
}

void InvertRubberBandOn(SymWindow *sw, Drawable on) {
    const QuorvatSymbol *s = sw->sym;
    XDrawLine(dpy, on, sw->linegc, s->x[s->npoints], s->y[s->npoints], sw->lastx, sw->lasty);
}

void InvertRubberBand(SymWindow *sw) { InvertRubberBandOn(sw, sw->window); }

void MoveRubberBand(SymWindow *sw, int px, int py) {
    InvertRubberBand(sw);
    sw->lastx = grid(px);
    sw->lasty = grid(py);
    InvertRubberBand(sw);
}

void DrawCropMarks(SymWindow *sw, Drawable w) {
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

void ClearWithBevel(SymWindow *sw, Drawable on) {
    if (on == sw->window) {
        XClearWindow(dpy, sw->window);
    } else {
        XSetForeground(dpy, sw->gc, white.pixel);
        XFillRectangle(dpy, on, sw->gc, 0, 0, kCanvasSize, kCanvasSize);
    }
    XDrawBevel(BevelSunken, on, sw->gc, 0, 0, kCanvasSize, kCanvasSize);
}

// Canvas pixel of the boundary before grid cell g: where a crossing of grid line g happens.
int CellEdge(int g) { return 8 * (g + 2) - 4; }

// The lines at one and two thirds of the vector's box on the 32 by 32 grid, which the
// signature counts crossings of: light grey, dotted.
void DrawThirdLines(SymWindow *sw, Drawable on) {
    int16_t xs[kSymbolPointBuffer], ys[kSymbolPointBuffer];
    int n = SymVectorToPoints(sw->sym, xs, ys);
    if (n < 2) return;
    int left = *std::min_element(xs, xs + n), right = *std::max_element(xs, xs + n);
    int top = *std::min_element(ys, ys + n), bottom = *std::max_element(ys, ys + n);
    int x1 = left + (right - left) / 3, x2 = x1 + (right - left) / 3;
    int y1 = top + (bottom - top) / 3, y2 = y1 + (bottom - top) / 3;
    int l = CellEdge(left), r = CellEdge(right + 1), t = CellEdge(top), b = CellEdge(bottom + 1);
    XSetForeground(dpy, sw->dotgc, lgrey.pixel);
    for (int x : {x1, x2})
        if (right > left) XDrawLine(dpy, on, sw->dotgc, CellEdge(x), t, CellEdge(x), b);
    for (int y : {y1, y2})
        if (bottom > top) XDrawLine(dpy, on, sw->dotgc, l, CellEdge(y), r, CellEdge(y));
}

// The last point's direction: from the nearest earlier point at another position.
bool LastDirection(const QuorvatSymbol *s, int n, double *ux, double *uy) {
    for (int i = n - 1; i >= 1; --i) {
        double dx = double(s->x[n]) - s->x[i], dy = double(s->y[n]) - s->y[i], len = std::hypot(dx, dy);
        if (len > 0) {
            *ux = dx / len;
            *uy = dy / len;
            return true;
        }
    }
    return false;
}

// A filled dot behind the first point's square and an arrowhead just beyond the last one,
// pointing the way the vector is drawn. Both go under the squares, which stay as they are.
void DrawStartAndDirection(SymWindow *sw, Drawable on, int n) {
    const QuorvatSymbol *s = sw->sym;
    XSetForeground(dpy, sw->gc, blue.pixel);
    XFillArc(dpy, on, sw->gc, s->x[1] - kStartDot / 2, s->y[1] - kStartDot / 2, kStartDot, kStartDot, 0, 360 * 64);
    double ux, uy;
    if (n < 2 || !LastDirection(s, n, &ux, &uy)) return;
    double bx = s->x[n] + ux * 3, by = s->y[n] + uy * 3, tip = 13, half = 6;
    XPoint head[3] = {
        {short(std::lround(bx + ux * tip)), short(std::lround(by + uy * tip))},
        {short(std::lround(bx - uy * half)), short(std::lround(by + ux * half))},
        {short(std::lround(bx + uy * half)), short(std::lround(by - ux * half))},
    };
    XFillPolygon(dpy, on, sw->gc, head, 3, Convex, CoordModeOrigin);
}

// The freehand path in the making, inverted on the window from point `from` on.
void InvertFreehand(SymWindow *sw, size_t from) {
    const std::vector<PathPoint> &p = sw->drag.path;
    for (size_t i = std::max<size_t>(from, 1); i < p.size(); ++i)
        XDrawLine(dpy, sw->window, sw->linegc, int(p[i - 1].x), int(p[i - 1].y), int(p[i].x), int(p[i].y));
}

void AddFreehandPoint(SymWindow *sw, int x, int y) {
    std::vector<PathPoint> &p = sw->drag.path;
    if (p.size() >= size_t(kFreehandPoints)) p.pop_back();
    p.push_back({double(x), double(y)});
}

bool HoldsButton(unsigned state) {
    return state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
}

}  // namespace

SymWindow *MakeSymWindow(Window parent) {
    auto *sw = new SymWindow{};
    sw->window = MakeChildWindow(parent, kCanvasX, kCanvasY, kCanvasSize, kCanvasSize, white.pixel,
                                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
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
    v.function = GXcopy;
    v.line_style = LineOnOffDash;
    v.dashes = 2;
    sw->dotgc = XCreateGC(dpy, sw->window, GCFunction | GCForeground | GCBackground | GCLineWidth | GCLineStyle | GCDashList, &v);
    sw->back = XCreatePixmap(dpy, sw->window, kCanvasSize, kCanvasSize, unsigned(DefaultDepth(dpy, screen)));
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
    Drawable on = sw->back ? sw->back : sw->window;
    ClearWithBevel(sw, on);
    DrawCropMarks(sw, on);
    const QuorvatSymbol *s = sw->sym;
    int n = s->npoints < kSymbolPoints ? s->npoints : kMaxSymbolPoints;
    DrawThirdLines(sw, on);
    if (n > 0) DrawStartAndDirection(sw, on, n);
    XSetForeground(dpy, sw->gc, black.pixel);
    for (int i = 1; i <= n; ++i) XFillRectangle(dpy, on, sw->gc, s->x[i] - 4, s->y[i] - 4, 8, 8);
    for (int i = 2; i <= n; ++i) InvertSegment(sw, on, i - 1, i);
    // The next motion erases the rubber band by drawing it again, so a repaint must show it.
    if (State(sw) == SymCapture && n > 0 && sw->drag.mode != FreeDrawing) InvertRubberBandOn(sw, on);
    if (on != sw->window) XCopyArea(dpy, on, sw->window, sw->gc, 0, 0, kCanvasSize, kCanvasSize, 0, 0);
    if (sw->drag.mode == FreeDrawing) InvertFreehand(sw, 0);
}

void DrawSymAsBitmap(SymWindow *sw) {
    ClearWithBevel(sw, sw->window);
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

int SetFreehandVector(QuorvatSymbol *sym, const std::vector<PathPoint> &path) {
    int n = 0;
    for (const PathPoint &p : SimplifyPath(path, kFreehandTolerance, kMaxSymbolPoints)) {
        int x = grid(int(std::lround(p.x))), y = grid(int(std::lround(p.y)));
        if (n > 0 && sym->x[n] == x && sym->y[n] == y) continue;
        ++n;
        sym->x[n] = uint16_t(x);
        sym->y[n] = uint16_t(y);
    }
    sym->npoints = uint8_t(n);
    ForgetSignature(sym);
    return n;
}

// Vector mode, one row per event (state = the owner's state, n = npoints):
//
// | state       | event                                   | next        | effect                                             |
// |-------------|-----------------------------------------|-------------|----------------------------------------------------|
// | SymEmpty    | press                                   | SymCapture  | point 1 at the snapped pointer; a drag may follow  |
// | SymCapture  | drag from that press past hit distance  | SymCapture  | the path is recorded freehand                      |
// | SymCapture  | release after such a drag               | SymComplete | the path, simplified and snapped, is the vector;   |
// |             |                                         |             | crosshair cursor                                   |
// | SymCapture  | release without a drag                  | SymCapture  | nothing: capture goes on click by click            |
// | SymCapture  | press on point n                        | SymComplete | crosshair cursor                                   |
// | SymCapture  | press elsewhere, n < 63                 | SymCapture  | point n + 1 at the snapped pointer                 |
// | SymCapture  | press elsewhere, n = 63                 | SymCapture  | ignored                                            |
// | SymCapture  | motion                                  | SymCapture  | rubber band from point n follows                   |
// | SymComplete | press with onpt > 0                     | SymDragging | grab the pointer on the canvas                     |
// | SymComplete | press with onpt = 0                     | SymComplete | nothing                                            |
// | SymComplete | motion onto a point, onpt 0             | SymComplete | onpt = that point; point cursor                    |
// | SymComplete | motion off all points                   | SymComplete | onpt = 0; crosshair cursor                         |
// | SymDragging | motion                                  | SymDragging | point onpt follows the snapped pointer             |
// | SymDragging | release                                 | SymComplete | ungrab                                             |
//
// Any other row does nothing. The pressed button is not examined.
void VectorDown(SymWindow *sw, XButtonEvent *e) {
    QuorvatSymbol *s = sw->sym;
    sw->drag.mode = FreeNone;
    switch (State(sw)) {
    case SymEmpty:
        sw->lastx = grid(e->x);
        sw->lasty = grid(e->y);
        s->npoints = 1;
        s->x[1] = uint16_t(sw->lastx);
        s->y[1] = uint16_t(sw->lasty);
        ForgetSignature(s);
        SetState(sw, SymCapture);
        sw->drag.mode = FreePending;
        sw->drag.pressx = e->x;
        sw->drag.pressy = e->y;
        sw->drag.path.assign(1, PathPoint{double(e->x), double(e->y)});
        DrawSymAsVector(sw);
        break;
    case SymCapture:
        if (s->npoints > 0 && OnPoint(s, s->npoints, e->x, e->y)) {
            SetState(sw, SymComplete);
            XDefineCursor(dpy, sw->window, xCursor);
        } else if (s->npoints < kMaxSymbolPoints) {
            // The new point is where the press is, whether or not a motion brought the band there.
            sw->lastx = grid(e->x);
            sw->lasty = grid(e->y);
            s->npoints = uint8_t(s->npoints + 1);
            s->x[s->npoints] = uint16_t(sw->lastx);
            s->y[s->npoints] = uint16_t(sw->lasty);
            ForgetSignature(s);
            DrawSymAsVector(sw);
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

// A drag from the first press: once it leaves the hit distance the rubber band goes and the
// path is drawn as the pointer moves.
void FreehandMotion(SymWindow *sw, XMotionEvent *e) {
    FreehandDrag &f = sw->drag;
    if (f.mode == FreePending) {
        if (std::abs(e->x - f.pressx) <= kHitDistance && std::abs(e->y - f.pressy) <= kHitDistance) {
            MoveRubberBand(sw, e->x, e->y);
            return;
        }
        InvertRubberBand(sw);
        f.mode = FreeDrawing;
    }
    AddFreehandPoint(sw, e->x, e->y);
    InvertFreehand(sw, f.path.size() - 1);
}

void VectorMotion(SymWindow *sw, XMotionEvent *e) {
    QuorvatSymbol *s = sw->sym;
    if (sw->drag.mode != FreeNone && !HoldsButton(e->state)) sw->drag.mode = FreeNone;  // its release was lost
    switch (State(sw)) {
    case SymCapture:
        if (sw->drag.mode != FreeNone)
            FreehandMotion(sw, e);
        else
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
        s->x[p] = uint16_t(grid(e->x));
        s->y[p] = uint16_t(grid(e->y));
        ForgetSignature(s);
        DrawSymAsVector(sw);
        break;
    }
    default:
        break;
    }
}

void VectorUp(SymWindow *sw) {
    if (State(sw) == SymCapture && sw->drag.mode == FreeDrawing) {
        sw->drag.mode = FreeNone;
        SetFreehandVector(sw->sym, sw->drag.path);
        sw->drag.path.clear();
        SetState(sw, SymComplete);
        XDefineCursor(dpy, sw->window, xCursor);
        DrawSymAsVector(sw);
        return;
    }
    sw->drag.mode = FreeNone;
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
