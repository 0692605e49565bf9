// The stroke's point buffer: a stroke that fits keeps every position; a longer one is thinned
// evenly over its whole length, ends at its last position and is recognised as it was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/recognise.h"
#include "core/stroke_buffer.h"
#include "support/symbol_points.h"

namespace {

struct Buffer {
    StrokeThinning thin{};
    int npts = 0;
    int16_t x[kStrokePoints], y[kStrokePoints];
    void Keep(int px, int py) { KeepStrokePoint(&thin, &npts, x, y, px, py); }
};

TEST(StrokeBuffer, KeepsPositionsEvenlyOverTheWholeStroke) {
    struct Row {
        int positions, npts, spacing;
    };
    const Row kRows[] = {
        // positions npts spacing
        {1, 1, 1},
        {256, 256, 1},
        {257, 129, 2},
        {258, 130, 2},  // the last position stands in for the next kept one
        {600, 151, 4},
        {5000, 158, 32},
    };
    for (const Row &r : kRows) {
        SCOPED_TRACE(r.positions);
        Buffer b;
        for (int k = 0; k < r.positions; ++k) b.Keep(k, 2 * k);
        ASSERT_EQ(b.npts, r.npts);
        EXPECT_EQ(b.x[0], 0);
        EXPECT_EQ(b.x[b.npts - 1], r.positions - 1) << "the stroke ends where the pointer stopped";
        EXPECT_EQ(b.y[b.npts - 1], 2 * (r.positions - 1));
        for (int i = 1; i + 1 < b.npts; ++i) ASSERT_EQ(b.x[i] - b.x[i - 1], r.spacing) << "point " << i;
        EXPECT_LE(b.x[b.npts - 1] - b.x[b.npts - 2 < 0 ? 0 : b.npts - 2], r.spacing);
    }
}

// The corners walked in steps of `step` pixels.
std::vector<std::pair<int, int>> Walk(const std::vector<std::pair<int, int>> &c, double step) {
    std::vector<std::pair<int, int>> out{c[0]};
    for (size_t i = 1; i < c.size(); ++i) {
        double len = std::hypot(c[i].first - c[i - 1].first, c[i].second - c[i - 1].second);
        int n = std::max(1, int(len / step));
        for (int k = 1; k <= n; ++k)
            out.push_back({int(std::lround(c[i - 1].first + (c[i].first - c[i - 1].first) * double(k) / n)),
                           int(std::lround(c[i - 1].second + (c[i].second - c[i - 1].second) * double(k) / n))});
    }
    return out;
}

TEST(StrokeBuffer, ASixHundredPointStrokeIsRecognisedAsTheSameStrokeThinned) {
    const std::vector<std::pair<int, int>> kSquare = {{40, 40}, {40, 240}, {240, 240}, {240, 40}, {40, 40}};
    const std::vector<std::pair<int, int>> kDown = {{140, 16}, {140, 264}};
    std::vector<std::unique_ptr<QuorvatAction>> owned;
    QuorvatPlugin pin{};
    for (const auto &c : {kDown, kSquare}) {
        owned.push_back(std::make_unique<QuorvatAction>());
        owned.back()->sym = SymbolThrough(c);
        pin.actions[pin.nactions++] = owned.back().get();
    }
    QuorvatAction *square = owned[1].get();
    std::vector<std::pair<int, int>> slow = Walk(kSquare, 800.0 / 600);
    ASSERT_GE(slow.size(), 600u);
    Buffer kept, thinned;
    for (auto [x, y] : slow) kept.Keep(x + 300, y + 200);
    for (size_t i = 0; i < slow.size(); i += 3) thinned.Keep(slow[i].first + 300, slow[i].second + 200);
    thinned.Keep(slow.back().first + 300, slow.back().second + 200);
    ASSERT_LE(thinned.npts, kStrokePoints);
    // The old buffer: the first 255 positions, then a jump to the last one.
    Buffer cut;
    for (size_t i = 0; i < 255; ++i) cut.Keep(slow[i].first + 300, slow[i].second + 200);
    cut.Keep(slow.back().first + 300, slow.back().second + 200);
    for (int32_t t : {kToleranceMedium, kToleranceHigh}) {
        SCOPED_TRACE(t);
        QuorvatAction *got = RecogniseStroke(&pin, kept.npts, kept.x, kept.y, t);
        EXPECT_EQ(got, RecogniseStroke(&pin, thinned.npts, thinned.x, thinned.y, t));
        EXPECT_EQ(got, square);
        EXPECT_NE(RecogniseStroke(&pin, cut.npts, cut.x, cut.y, t), square) << "a cut stroke is another shape";
    }
}

}  // namespace
