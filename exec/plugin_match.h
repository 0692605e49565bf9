// Recognising a finished gesture: the drawn points against a plugin's actions, running the
// action they choose. The choice itself is core/recognise.h, shared with quorvat-tool.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/target.h"

// Executes the action that the drawn points choose at the live tolerance preference, with the
// target (windows, positions, the release time), and returns it; null, doing nothing, when none is chosen.
QuorvatAction *PluginRecognise(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf,
                               const QuorvatTarget *target);
// The same, returning 1 when an action ran and 0 when none did.
int PluginMatch(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf,
                const QuorvatTarget *target);
