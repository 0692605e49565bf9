// Choosing the action a finished stroke runs: the one function that capture and the command-line
// recogniser share. The tolerance preference picks the rule: the signature rule at Low and
// Medium, shape matching at High.
#pragma once

#include <cstdint>

#include "core/records.h"

constexpr int32_t kToleranceLow = 2, kToleranceMedium = 3, kToleranceHigh = 4;

// Shape matching accepts its best symbol only when it scores at least kShapeFloor and stands
// clearly apart from every other symbol: its distance (1 - score) at most (1 - kShapeMargin) times
// the best other symbol's. Scores are MatchScore (core/shape.h). Tuned on real people's strokes
// (bench/recognise_bench); a wrong action is worse than none.
constexpr double kShapeFloor = 0.62;
constexpr double kShapeMargin = 0.05;

// The best action of pin for the stroke at High, its score, and the best score of an action whose
// symbol is another one (a copy of the same symbol does not count), or 0.
struct ShapeRanking {
    QuorvatAction *best;
    double score, runnerUp;
};
ShapeRanking RankShapes(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys);

// The action of pin that the stroke of npts points (screen pixels) chooses, or null when none.
QuorvatAction *RecogniseStroke(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys,
                               int32_t tolerance);
