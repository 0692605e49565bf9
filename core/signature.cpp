// Stroke signatures: segments drawn point by point with an accumulating fraction, then the
// crossings of the four third-lines of the bounding box. Read StrokeSignature first.
#include "core/signature.h"

#include <algorithm>
#include <cstdlib>

namespace {

void AppendPoint(int &n, int16_t *Xpoints, int16_t *Ypoints, int x, int y) {
    Xpoints[n] = int16_t(x);
    Ypoints[n] = int16_t(y);
    ++n;
}

// The fraction is accumulated by repeated addition and truncated toward zero, and the closing
// point keeps the minor coordinate of the last pass: stored symbols were recognised that way.
int SteepLine(int n, int16_t *Xpoints, int16_t *Ypoints, int x1, int y1, int x2, int y2) {
    double slope = std::abs(double(x2 - x1) / double(y2 - y1));
    double xstep = x2 > x1 ? slope : -slope;
    int ystep = y2 > y1 ? 1 : -1;
    double x = x1;
    int ix = x1;
    for (int y = y1; y != y2; y += ystep, x += xstep) {
        ix = int(x);
        AppendPoint(n, Xpoints, Ypoints, ix, y);
    }
    AppendPoint(n, Xpoints, Ypoints, ix, y2);
    return n;
}

int FlatLine(int n, int16_t *Xpoints, int16_t *Ypoints, int x1, int y1, int x2, int y2) {
    double slope = std::abs(double(y2 - y1) / double(x2 - x1));
    double ystep = y2 > y1 ? slope : -slope;
    int xstep = x2 > x1 ? 1 : -1;
    double y = y1;
    int iy = y1;
    for (int x = x1; x != x2; x += xstep, y += ystep) {
        iy = int(y);
        AppendPoint(n, Xpoints, Ypoints, x, iy);
    }
    AppendPoint(n, Xpoints, Ypoints, x2, iy);
    return n;
}

int GridCoordinate(uint16_t v) { return std::clamp(int(uint16_t(v >> 3)) - 2, kGridMin, kGridMax); }

void Append(XChar *signature, int &len, XChar letter) {
    if (len < kSignatureLetters) signature[len++] = letter;
}

bool Crosses(int p, int q, int line) { return (p < line && q >= line) || (p >= line && q < line); }

struct Box {
    int left = 65535, top = 65535, right = 0, bottom = 0;
};

Box BoundingBox(int nPoints, const int16_t *Xcoord, const int16_t *Ycoord) {
    Box b;
    for (int i = 0; i < nPoints; ++i) {
        if (Xcoord[i] > b.right) b.right = Xcoord[i];
        if (Ycoord[i] < b.top) b.top = Ycoord[i];
        if (Xcoord[i] < b.left) b.left = Xcoord[i];
        if (Ycoord[i] > b.bottom) b.bottom = Ycoord[i];
    }
    return b;
}

// The code of a thin stroke along one axis: `first` and `last` are the end coordinates on it.
void ThinCode(XChar *signature, int first, int last, int line1, int line2, XChar low, XChar high) {
    int len = 0;
    if (first < line1) {
        for (int i = 0; i < 3; ++i) Append(signature, len, low);
        Append(signature, len, last >= line1 ? low : '-');
    } else if (first > line2) {
        for (int i = 0; i < 3; ++i) Append(signature, len, high);
        Append(signature, len, last <= line2 ? high : '-');
    }
    signature[len] = 0;
}

}  // namespace

int VectorLineToPoints(int n, int16_t *Xpoints, int16_t *Ypoints, int x1, int y1, int x2, int y2) {
    int dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) < std::abs(dy)) return SteepLine(n, Xpoints, Ypoints, x1, y1, x2, y2);
    if (dx == 0) {
        AppendPoint(n, Xpoints, Ypoints, x1, y1);
        return n;
    }
    return FlatLine(n, Xpoints, Ypoints, x1, y1, x2, y2);
}

int SymVectorToPoints(const QuorvatSymbol *sym, int16_t *Xpoints, int16_t *Ypoints) {
    int npoints = std::min(int(sym->npoints), kMaxSymbolPoints);
    int n = 0;
    for (int i = 2; i <= npoints; ++i)
        n = VectorLineToPoints(n, Xpoints, Ypoints, GridCoordinate(sym->x[i - 1]), GridCoordinate(sym->y[i - 1]),
                               GridCoordinate(sym->x[i]), GridCoordinate(sym->y[i]));
    return n;
}

int StrokeSignature(XChar *signature, int nPoints, const int16_t *Xcoord, const int16_t *Ycoord) {
    nPoints = std::max(nPoints, 0);
    Box b = BoundingBox(nPoints, Xcoord, Ycoord);
    int X1 = b.left + (b.right - b.left) / 3, X2 = X1 + (b.right - b.left) / 3;
    int Y1 = b.top + (b.bottom - b.top) / 3, Y2 = Y1 + (b.bottom - b.top) / 3;
    signature[0] = 0;
    double W = b.right - b.left + 1, H = b.bottom - b.top + 1;
    if (W / H < 0.25) {
        ThinCode(signature, Ycoord[0], Ycoord[nPoints - 1], Y1, Y2, 'c', 'd');
        return 1;
    }
    if (H / W < 0.25) {
        ThinCode(signature, Xcoord[0], Xcoord[nPoints - 1], X1, X2, 'a', 'b');
        return 1;
    }
    int len = 0;
    for (int i = 1; i < nPoints; ++i) {
        if (Crosses(Ycoord[i - 1], Ycoord[i], Y1)) Append(signature, len, 'a');
        if (Crosses(Ycoord[i - 1], Ycoord[i], Y2)) Append(signature, len, 'b');
        if (Crosses(Xcoord[i - 1], Xcoord[i], X1)) Append(signature, len, 'c');
        if (Crosses(Xcoord[i - 1], Xcoord[i], X2)) Append(signature, len, 'd');
    }
    signature[len] = 0;
    return 1;
}

int SignatureEqual(const XChar *sig1, const XChar *sig2) {
    if (!sig1) sig1 = "";
    if (!sig2) sig2 = "";
    while (*sig1 && *sig1 == *sig2) ++sig1, ++sig2;
    return *sig1 == *sig2 ? 1 : 0;
}

void SignatureCopy(XChar *dst, const XChar *src) {
    int i = 0;
    for (; src && i < kSignatureLetters && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}
