// Choosing the action a finished stroke runs: the one function that capture and the command-line
// recogniser share. The tolerance preference picks the rule: the signature rule at Low and
// Medium, shape matching at High.
#pragma once

#include <cstdint>

#include "core/records.h"

constexpr int32_t kToleranceLow = 2, kToleranceMedium = 3, kToleranceHigh = 4;

// The action of pin that the stroke of npts points (screen pixels) chooses, or null when none.
// At High the first action with the best score wins if that score reaches kShapeThreshold.
QuorvatAction *RecogniseStroke(QuorvatPlugin *pin, int npts, const int16_t *xs, const int16_t *ys,
                               int32_t tolerance);
