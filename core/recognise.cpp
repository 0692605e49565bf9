// The recogniser behind capture and `quorvat-tool recognise`: one entry, RecogniseStroke. At
// High every action scores its best form (vertices, the library symbol's examples, and for a
// closed symbol its other start points and direction); RankShapes then weighs the best against
// the best other symbol.
#include "core/recognise.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/examples.h"
#include "core/match.h"
#include "core/shape.h"
#include "core/signature.h"

namespace {

// A closed symbol drawn another way counts only when no other symbol is drawn that way: the
// variant must come this close to beating the other symbols' own forms.
constexpr double kVariantTaken = 0.02;

struct Scored {
    QuorvatAction *a;
    double direct, variant;
};

bool SameSymbol(const QuorvatAction *a, const QuorvatAction *b) {
    if (a == b) return true;
    const QuorvatSymbol &s = a->sym, &t = b->sym;
    if (std::strncmp(s.name, t.name, kSymbolNameSize) != 0 || s.npoints != t.npoints) return false;
    int n = std::min(int(s.npoints), kMaxSymbolPoints);
    for (int i = 1; i <= n; ++i)
        if (s.x[i] != t.x[i] || s.y[i] != t.y[i]) return false;
    return true;
}

// The shape score bounds MatchScore from above and grows with the cosine, so a form whose cosine
// cannot beat the best so far is passed over before any angle is worked out.
double Best(const std::vector<ShapeForm> &forms, const ShapeForm &stroke, double from) {
    constexpr double kQuarter = 1.57079632679489661923;
    double least = from >= 0 ? std::cos((1 - std::min(from, 1.0)) * kQuarter) : -2;
    for (const ShapeForm &f : forms) {
        double c = ShapeCosine(f, stroke);
        if (c <= least) continue;
        double score = ScoreOfCosine(c) - kDirectionWeight * (1 - DirectionAgreement(f, stroke)) / 2;
        if (score <= from) continue;
        from = score;
        least = from >= 0 ? std::cos((1 - std::min(from, 1.0)) * kQuarter) : -2;
    }
    return from;
}

// The best of `by` (sorted, highest first) over actions that are not a's symbol.
double BestOther(const std::vector<Scored> &by, const QuorvatAction *a, double Scored::*field) {
    for (const Scored &s : by)
        if (!SameSymbol(s.a, a)) return s.*field;
    return 0;
}

// A stroke whose ends meet, as a closed symbol's do (within a fifth of its larger side).
bool StrokeClosed(int npts, const int16_t *xs, const int16_t *ys) {
    if (npts < 3) return false;
    int lox = xs[0], hix = xs[0], loy = ys[0], hiy = ys[0];
    for (int i = 1; i < npts; ++i) {
        lox = std::min<int>(lox, xs[i]), hix = std::max<int>(hix, xs[i]);
        loy = std::min<int>(loy, ys[i]), hiy = std::max<int>(hiy, ys[i]);
    }
    double side = std::max(hix - lox, hiy - loy);
    return side > 0 && std::hypot(double(xs[npts - 1]) - xs[0], double(ys[npts - 1]) - ys[0]) <= 0.2 * side;
}

std::vector<Scored> ScoreActions(QuorvatPlugin *pin, const ShapeForm &stroke, bool closed) {
    std::vector<Scored> out;
    int n = std::min(int(pin->nactions), kMaxActions);
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        QuorvatAction *a = pin->actions[i];
        if (!a) continue;
        double direct = Best(SymbolExampleShapes(a->sym.name), stroke, MatchScore(SymbolShape(&a->sym), stroke));
        // Only a closed stroke can be a closed symbol begun elsewhere: an open arc is no circle.
        double variant = closed ? Best(SymbolVariants(&a->sym), stroke, -kDirectionWeight - 1) : -kDirectionWeight - 1;
        out.push_back({a, direct, variant});
    }
    return out;
}

}  // namespace

ShapeRanking RankShapes(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys) {
    ShapeRanking r{nullptr, 0, 0};
    if (!pin) return r;
    ShapeForm stroke;
    NormaliseStroke(npts, xs, ys, &stroke);
    std::vector<Scored> scored = ScoreActions(pin, stroke, StrokeClosed(npts, xs, ys));
    std::vector<Scored> byDirect = scored;
    std::stable_sort(byDirect.begin(), byDirect.end(), [](const Scored &p, const Scored &q) { return p.direct > q.direct; });
    for (Scored &s : scored)
        if (s.variant > s.direct && BestOther(byDirect, s.a, &Scored::direct) < s.variant - kVariantTaken)
            s.direct = s.variant;
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &p, const Scored &q) { return p.direct > q.direct; });
    if (scored.empty()) return r;
    r.best = scored[0].a;
    r.score = scored[0].direct;
    r.runnerUp = BestOther(scored, r.best, &Scored::direct);
    return r;
}

QuorvatAction *RecogniseStroke(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys,
                               int32_t tolerance) {
    if (!pin) return nullptr;
    if (tolerance == kToleranceHigh) {
        ShapeRanking r = RankShapes(pin, npts, xs, ys);
        bool apart = 1 - r.score <= (1 - kShapeMargin) * (1 - r.runnerUp);
        return r.best && r.score >= kShapeFloor && apart ? r.best : nullptr;
    }
    XChar drawn[kSignatureSize];
    StrokeSignature(drawn, npts, xs, ys);
    return FirstMatchingAction(pin, drawn);
}
