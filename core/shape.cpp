// Shape matching: resampling, normalising, the rotation-bounded angle score, and the cache of
// symbol forms kept per record and remade whenever the record's vector differs from the one it
// was made from. Start with ShapeScore.
#include "core/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>


namespace {

constexpr double kPi = 3.14159265358979323846;

// A record's vector, hashed: a vector edited in place, or another record at the same address,
// must not bring an old form back.
uint64_t VectorPrint(const QuorvatSymbol *sym) {
    int n = std::min(int(sym->npoints), kMaxSymbolPoints);
    uint64_t h = 1469598103934665603ull ^ uint64_t(n);
    for (int i = 1; i <= n; ++i) {
        h = (h ^ sym->x[i]) * 1099511628211ull;
        h = (h ^ sym->y[i]) * 1099511628211ull;
    }
    return h;
}

struct CachedForm {
    uint64_t print;
    ShapeForm form;
    std::vector<ShapeForm> variants;
};

std::unordered_map<const QuorvatSymbol *, CachedForm> &Cache() {
    static std::unordered_map<const QuorvatSymbol *, CachedForm> cache;
    return cache;
}

template <typename T>
void Resample(int n, const T *xs, const T *ys, double *rx, double *ry) {
    double length = 0;
    for (int i = 1; i < n; ++i) length += std::hypot(double(xs[i]) - xs[i - 1], double(ys[i]) - ys[i - 1]);
    if (length == 0) {
        std::fill(rx, rx + kShapePoints, xs[0]);
        std::fill(ry, ry + kShapePoints, ys[0]);
        return;
    }
    double step = length / (kShapePoints - 1), walked = 0;
    int k = 1;
    rx[0] = xs[0];
    ry[0] = ys[0];
    for (int i = 1; i < n && k < kShapePoints - 1; ++i) {
        double seg = std::hypot(double(xs[i]) - xs[i - 1], double(ys[i]) - ys[i - 1]);
        while (k < kShapePoints - 1 && walked + seg >= k * step) {
            double f = seg > 0 ? (k * step - walked) / seg : 0;
            rx[k] = xs[i - 1] + f * (double(xs[i]) - xs[i - 1]);
            ry[k] = ys[i - 1] + f * (double(ys[i]) - ys[i - 1]);
            ++k;
        }
        walked += seg;
    }
    // The last point is the path's end, not where rounding of the steps left it.
    for (; k < kShapePoints; ++k) {
        rx[k] = xs[n - 1];
        ry[k] = ys[n - 1];
    }
}

template <typename T>
void Normalise(int n, const T *xs, const T *ys, ShapeForm *out) {
    *out = ShapeForm{};
    if (n <= 0) return;
    double rx[kShapePoints], ry[kShapePoints], cx = 0, cy = 0;
    Resample(n, xs, ys, rx, ry);
    for (int k = 0; k < kShapePoints; ++k) {
        cx += rx[k];
        cy += ry[k];
    }
    cx /= kShapePoints;
    cy /= kShapePoints;
    double sum = 0;
    for (int k = 0; k < kShapePoints; ++k) {
        out->v[2 * k] = rx[k] - cx;
        out->v[2 * k + 1] = ry[k] - cy;
        sum += out->v[2 * k] * out->v[2 * k] + out->v[2 * k + 1] * out->v[2 * k + 1];
    }
    double norm = std::sqrt(sum);
    for (double &v : out->v) v = norm > 0 ? v / norm : 0;
    for (int k = 0; k + 1 < kShapePoints; ++k) {
        double dx = out->v[2 * k + 2] - out->v[2 * k], dy = out->v[2 * k + 3] - out->v[2 * k + 1];
        double len = std::hypot(dx, dy);
        out->seg[2 * k] = len > 1e-12 ? dx / len : 0;
        out->seg[2 * k + 1] = len > 1e-12 ? dy / len : 0;
    }
}

constexpr double kClosedGap = 0.2;  // ends this close, in parts of the larger side, close a symbol

bool IsClosed(const QuorvatSymbol *sym) {
    int n = std::min(int(sym->npoints), kMaxSymbolPoints);
    if (n < 3) return false;
    int lox = sym->x[1], hix = lox, loy = sym->y[1], hiy = loy;
    for (int i = 2; i <= n; ++i) {
        lox = std::min<int>(lox, sym->x[i]), hix = std::max<int>(hix, sym->x[i]);
        loy = std::min<int>(loy, sym->y[i]), hiy = std::max<int>(hiy, sym->y[i]);
    }
    double side = std::max(hix - lox, hiy - loy);
    return side > 0 && std::hypot(double(sym->x[n]) - sym->x[1], double(sym->y[n]) - sym->y[1]) <= kClosedGap * side;
}

// The loop of a closed form's points but the last, started at each of them in both directions.
void MakeVariants(const QuorvatSymbol *sym, const ShapeForm &form, std::vector<ShapeForm> *out) {
    out->clear();
    if (!IsClosed(sym)) return;
    constexpr int loop = kShapePoints - 1;
    for (int dir = 0; dir < 2; ++dir)
        for (int shift = 0; shift < loop; ++shift) {
            if (dir == 0 && shift == 0) continue;
            double xs[kShapePoints], ys[kShapePoints];
            for (int k = 0; k <= loop; ++k) {
                int j = dir == 0 ? (k + shift) % loop : ((loop - k) + shift) % loop;
                xs[k] = form.v[2 * j];
                ys[k] = form.v[2 * j + 1];
            }
            out->push_back({});
            Normalise(kShapePoints, xs, ys, &out->back());
        }
}

CachedForm &CachedEntry(const QuorvatSymbol *sym) {
    uint64_t print = VectorPrint(sym);
    auto it = Cache().find(sym);
    if (it != Cache().end() && it->second.print == print) return it->second;
    CachedForm &entry = Cache()[sym];
    entry.print = print;
    NormaliseSymbol(sym, &entry.form);
    MakeVariants(sym, entry.form, &entry.variants);
    return entry;
}

}  // namespace

void NormaliseShape(int n, const double *xs, const double *ys, ShapeForm *out) { Normalise(n, xs, ys, out); }

void NormaliseStroke(int n, const int16_t *xs, const int16_t *ys, ShapeForm *out) { Normalise(n, xs, ys, out); }

void NormaliseSymbol(const QuorvatSymbol *sym, ShapeForm *out) {
    int n = std::min(int(sym->npoints), kMaxSymbolPoints);
    double dx[kSymbolPoints], dy[kSymbolPoints];
    for (int i = 0; i < n; ++i) {
        dx[i] = sym->x[i + 1];
        dy[i] = sym->y[i + 1];
    }
    NormaliseShape(n, dx, dy, out);
}

double ShapeCosine(const ShapeForm &t, const ShapeForm &s) {
    static const double turn = kShapeMaxTurn * kPi / 180, cosTurn = std::cos(turn), sinTurn = std::sin(turn),
                        tanTurn = std::tan(turn);
    double a = 0, b = 0;
    for (int k = 0; k < 2 * kShapePoints; k += 2) {
        a += t.v[k] * s.v[k] + t.v[k + 1] * s.v[k + 1];
        b += t.v[k] * s.v[k + 1] - t.v[k + 1] * s.v[k];
    }
    // The best rotation turns by atan2(b, a); within the forgiven turn it is taken whole.
    return a > 0 && std::fabs(b) <= a * tanTurn ? std::sqrt(a * a + b * b) : a * cosTurn + std::fabs(b) * sinTurn;
}

double ScoreOfCosine(double c) { return std::max(0.0, 1 - std::acos(std::clamp(c, -1.0, 1.0)) / (kPi / 2)); }

double ShapeScore(const ShapeForm &t, const ShapeForm &s) { return ScoreOfCosine(ShapeCosine(t, s)); }

double DirectionAgreement(const ShapeForm &t, const ShapeForm &s) {
    double sum = 0;
    for (int k = 0; k < 2 * (kShapePoints - 1); k += 2) sum += t.seg[k] * s.seg[k] + t.seg[k + 1] * s.seg[k + 1];
    return sum / (kShapePoints - 1);
}

double MatchScore(const ShapeForm &t, const ShapeForm &s) {
    return ShapeScore(t, s) - kDirectionWeight * (1 - DirectionAgreement(t, s)) / 2;
}

const ShapeForm &SymbolShape(QuorvatSymbol *sym) { return CachedEntry(sym).form; }

const std::vector<ShapeForm> &SymbolVariants(QuorvatSymbol *sym) { return CachedEntry(sym).variants; }

void ForgetShape(const QuorvatSymbol *sym) { Cache().erase(sym); }
