// The thinning point buffer of a stroke: a fixed buffer whose spacing doubles each time it fills,
// so a long or slow stroke keeps its shape instead of ending in one straight jump.
#include "core/stroke_buffer.h"

static_assert(kStrokePoints % 2 == 0, "thinning keeps every other point");

void KeepStrokePoint(StrokeThinning *th, int *npts, int16_t *xs, int16_t *ys, int x, int y) {
    if (th->tail) {
        --*npts;
        th->tail = 0;
    }
    if (*npts >= kStrokePoints) {
        for (int i = 1; i < kStrokePoints / 2; ++i) {
            xs[i] = xs[2 * i];
            ys[i] = ys[2 * i];
        }
        *npts = kStrokePoints / 2;
        // The dropped last kept point stood one spacing past the new last one.
        th->since += 1 << th->shift;
        ++th->shift;
    }
    xs[*npts] = int16_t(x);
    ys[*npts] = int16_t(y);
    ++*npts;
    if (++th->since >= (1 << th->shift)) th->since = 0;
    else th->tail = 1;
}
