// The point buffer of a stroke being drawn: 256 points that always span the whole stroke.
// Capture and `quorvat-tool recognise` both store every position through KeepStrokePoint.
#pragma once

#include <cstdint>

constexpr int kStrokePoints = 256;

// A stroke that fits keeps every position. When the buffer is full every other point goes and
// from then on only every second position is kept (every fourth after the next fill, ...); the
// latest position always stands last, so the stroke ends where the pointer stopped.
struct StrokeThinning {
    int shift;  // positions between kept points are 1 << shift
    int since;  // positions since the last kept point
    int tail;   // 1 when the last point is only the latest position, replaced by the next
};

// Stores position (x, y) in xs, ys (kStrokePoints each) holding *npts points.
void KeepStrokePoint(StrokeThinning *th, int *npts, int16_t *xs, int16_t *ys, int x, int y);
