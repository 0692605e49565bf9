// Record from the screen: after the Symbol menu's Record, the next stroke of the draw button,
// anywhere, runs no action but becomes the vector of a new symbol in the editor's step 1; after
// Record Example it becomes one more drawn example of a chosen library symbol.
// Capture hands every stroke to RecordStroke first.
#pragma once

#include <cstdint>

#include "core/records.h"

extern const XChar *const RecordHint;  // shown near the pointer while Record waits

// The next stroke is recorded; until then a hint stands near the pointer and Escape cancels.
void StartSymbolRecording();
// The same for a further example of the library symbol called name.
void StartExampleRecording(const XChar *name);
void CancelSymbolRecording();
int SymbolRecordingPending();
// When recording is pending: fits the stroke (root pixels) into the canvas, simplifies and snaps
// it as a freehand drag is, opens the symbol editor on it and returns 1; for an example, adds
// the stroke as captured to the symbol's examples and saves them. Otherwise returns 0.
int RecordStroke(int npts, const int16_t *xs, const int16_t *ys);
