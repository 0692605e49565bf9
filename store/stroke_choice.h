// The action a finished stroke chooses, as capture and `quorvat-tool recognise` both ask it: the
// recogniser (core/recognise.h) on the plugin, then, with the Default-fallback preference on, on
// the Default plugin's actions.
#pragma once

#include <cstdint>

#include "core/records.h"

// The chosen action, or null; *pin becomes the plugin it belongs to.
QuorvatAction *ChooseStrokeAction(QuorvatPlugin **pin, int npts, const int16_t *xs, const int16_t *ys,
                                  int32_t tolerance, const QuorvatUserOptions *opts);
