// The recogniser behind capture and `quorvat-tool recognise`: one entry, RecogniseStroke.
#include "core/recognise.h"

#include <algorithm>

#include "core/match.h"
#include "core/shape.h"
#include "core/signature.h"

namespace {

QuorvatAction *BestShape(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys) {
    ShapeForm stroke;
    NormaliseStroke(npts, xs, ys, &stroke);
    QuorvatAction *best = nullptr;
    double bestScore = -1;
    int n = std::min(int(pin->nactions), kMaxActions);
    for (int i = 0; i < n; ++i) {
        QuorvatAction *a = pin->actions[i];
        if (!a) continue;
        double score = ShapeScore(SymbolShape(&a->sym), stroke);
        if (score > bestScore) {
            bestScore = score;
            best = a;
        }
    }
    return bestScore >= kShapeThreshold ? best : nullptr;
}

}  // namespace

QuorvatAction *RecogniseStroke(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys,
                               int32_t tolerance) {
    if (!pin) return nullptr;
    if (tolerance == kToleranceHigh) return BestShape(pin, npts, xs, ys);
    XChar drawn[kSignatureSize];
    StrokeSignature(drawn, npts, xs, ys);
    return FirstMatchingAction(pin, drawn);
}
