// Symbol icons: pixel access, grid snapping, the incremental line rasteriser and icon drawing.
// Start at VectorToBitmap. Vectors from foreign symbol files may map to cells off the icon, so
// every pixel write goes through the bounds check of iconSet and the line is clipped there.
#include "widgets/icon.h"

#include <cmath>
#include <cstdlib>

#include "core/match.h"
#include "core/strutil.h"
#include "runtime/base_display.h"

namespace {

bool InIcon(int x, int y) { return x >= 0 && x < kIconSize && y >= 0 && y < kIconSize; }

uint32_t Bit(int x) { return uint32_t(1) << x; }

// Walks the line along its major axis. Points are passed as (major, minor) and swapped back by
// `swapped`, so the x-major and y-major halves share one loop.
void WalkLine(QuorvatSymbol *sym, long a1, long b1, long a2, long b2, bool swapped) {
    long da = std::labs(a2 - a1), db = std::labs(b2 - b1);
    long incr1 = 2 * db, d = incr1 - da, incr2 = 2 * (db - da);
    long a = a1, b = b1, stop = a2, s = 1;
    if (a1 > a2) {
        a = a2, b = b2, stop = a1, s = -1;
    }
    long bstep = (b2 - b1) * s > 0 ? 1 : -1;
    auto plot = [&] {
        if (swapped) iconSet(sym, int(b), int(a));
        else iconSet(sym, int(a), int(b));
    };
    plot();
    while (a < stop) {
        ++a;
        if (d < 0) {
            d += incr1;
        } else {
            b += bstep;
            d += incr2;
        }
        plot();
    }
}

}  // namespace

uint32_t iconGet(const QuorvatSymbol *sym, int x, int y) {
    if (!InIcon(x, y)) return 0;
    return sym->icon[y] & Bit(x);
}

void iconSet(QuorvatSymbol *sym, int x, int y) {
    if (InIcon(x, y)) sym->icon[y] |= Bit(x);
}

void iconClr(QuorvatSymbol *sym, int x, int y) {
    if (InIcon(x, y)) sym->icon[y] &= ~Bit(x);
}

int grid(int n) {
    if (n < 16) return 16;
    if (n > 264) return 264;
    int r = n % 8;
    return r <= 3 ? n - r : n - r + 8;
}

int IconCell(int v) { return (v >> 3) - 2; }

void IconLine(QuorvatSymbol *sym, int x1, int y1, int x2, int y2) {
    if (std::labs(long(y2) - y1) <= std::labs(long(x2) - x1))
        WalkLine(sym, x1, y1, x2, y2, false);
    else
        WalkLine(sym, y1, x1, y2, x2, true);
}

void VectorToBitmap(QuorvatSymbol *sym) {
    for (uint32_t &row : sym->icon) row = 0;
    // A foreign record may claim more points than the arrays hold.
    int n = sym->npoints > kMaxSymbolPoints ? kMaxSymbolPoints : sym->npoints;
    if (n == 0) return;
    int cx = IconCell(sym->x[1]), cy = IconCell(sym->y[1]);
    for (int i = 2; i <= n; ++i) {
        int nx = IconCell(sym->x[i]), ny = IconCell(sym->y[i]);
        IconLine(sym, cx, cy, nx, ny);
        cx = nx;
        cy = ny;
    }
}

void CopyQuorvatSymbol(QuorvatSymbol *dst, const QuorvatSymbol *src) {
    if (dst == src) return;
    FieldCopy(dst->name, src->name);
    dst->npoints = src->npoints;
    for (int i = 0; i < kSymbolPoints; ++i) {
        dst->x[i] = src->x[i];
        dst->y[i] = src->y[i];
    }
    for (int y = 0; y < kIconSize; ++y) dst->icon[y] = src->icon[y];
    // The cached signature described the old vector; the next comparison computes it afresh.
    ForgetSignature(dst);
}

void DrawSymbolBigIcon(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy) {
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
            if (iconGet(sym, x, y)) XDrawPoint(dpy, w, gc, wx + x, wy + y);
}

namespace {

// Where vector point i falls on an icon drawn at (wx, wy), kept on the icon.
XPoint MarkCell(const QuorvatSymbol *sym, int i, int wx, int wy) {
    auto on = [](int c) { return c < 0 ? 0 : c >= kIconSize ? kIconSize - 1 : c; };
    return XPoint{short(wx + on(IconCell(sym->x[i]))), short(wy + on(IconCell(sym->y[i])))};
}

}  // namespace

void DrawSymbolDirection(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy) {
    int n = sym->npoints > kMaxSymbolPoints ? kMaxSymbolPoints : sym->npoints;
    if (n == 0) return;
    XPoint start = MarkCell(sym, 1, wx, wy), end = MarkCell(sym, n, wx, wy);
    XFillArc(dpy, w, gc, start.x - 2, start.y - 2, 5, 5, 0, 360 * 64);
    int j = n - 1;
    while (j >= 1 && MarkCell(sym, j, wx, wy).x == end.x && MarkCell(sym, j, wx, wy).y == end.y) --j;
    if (j < 1) return;
    XPoint from = MarkCell(sym, j, wx, wy);
    double dx = end.x - from.x, dy = end.y - from.y, len = std::hypot(dx, dy);
    dx /= len, dy /= len;
    // A solid head 6 pixels long and 6 wide, its tip on the last point.
    XPoint head[3] = {end,
                      {short(std::lround(end.x - 6 * dx + 3 * dy)), short(std::lround(end.y - 6 * dy - 3 * dx))},
                      {short(std::lround(end.x - 6 * dx - 3 * dy)), short(std::lround(end.y - 6 * dy + 3 * dx))}};
    XFillPolygon(dpy, w, gc, head, 3, Convex, CoordModeOrigin);
}

void DrawDirectedIcon(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy) {
    DrawSymbolBigIcon(w, gc, sym, wx, wy);
    DrawSymbolDirection(w, gc, sym, wx, wy);
}
