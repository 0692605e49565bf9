// Recognising a finished gesture: the drawn points against a plugin's actions, running the first
// action that matches. The matching itself is core/match.h.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"

// Computes the drawn signature, executes the first matching action with the target windows and
// positions, and returns 1; returns 0, doing nothing, when no action matches.
int PluginMatch(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf, Window mwin, Window kwin,
                int winx, int winy, int rootx, int rooty);
