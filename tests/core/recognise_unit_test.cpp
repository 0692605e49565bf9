// Choosing the action of a stroke: shape matching at tolerance High (its score, threshold, ties
// and the cached symbol forms) and the signature rule, untouched, at Low and Medium.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/match.h"
#include "core/recognise.h"
#include "core/shape.h"
#include "support/symbol_points.h"

namespace {

using Corners = std::vector<std::pair<int, int>>;

struct Stroke {
    std::vector<int16_t> x, y;
};

// One point every 2 pixels along the corners, turned by `degrees` about (cx, cy), scaled, moved.
Stroke Along(const Corners &c, double degrees = 0, double scale = 1, int dx = 0, int dy = 0) {
    Stroke s;
    double t = degrees * M_PI / 180, cx = 140, cy = 140;
    auto put = [&](double x, double y) {
        double rx = cx + (x - cx) * std::cos(t) - (y - cy) * std::sin(t);
        double ry = cy + (x - cx) * std::sin(t) + (y - cy) * std::cos(t);
        s.x.push_back(int16_t(std::lround(rx * scale) + dx));
        s.y.push_back(int16_t(std::lround(ry * scale) + dy));
    };
    put(c[0].first, c[0].second);
    for (size_t i = 1; i < c.size(); ++i) {
        double len = std::hypot(c[i].first - c[i - 1].first, c[i].second - c[i - 1].second);
        int steps = std::max(1, int(len / 2));
        for (int k = 1; k <= steps; ++k)
            put(c[i - 1].first + (c[i].first - c[i - 1].first) * double(k) / steps,
                c[i - 1].second + (c[i].second - c[i - 1].second) * double(k) / steps);
    }
    return s;
}

double Score(const Corners &sym, const Stroke &s) {
    ShapeForm t, f;
    QuorvatSymbol q = SymbolThrough(sym);
    NormaliseSymbol(&q, &t);
    NormaliseStroke(int(s.x.size()), s.x.data(), s.y.data(), &f);
    return ShapeScore(t, f);
}

const Corners kLine = {{16, 140}, {264, 140}};
const Corners kSeven = {{40, 40}, {240, 40}, {130, 260}};  // foot at 45 % of the width
const Corners kSquare = {{40, 40}, {40, 240}, {240, 240}, {240, 40}, {40, 40}};

TEST(ShapeScore, RotationUpToFifteenDegreesIsForgivenAndBeyondItCosts) {
    struct Row {
        Corners sym;
        Stroke stroke;
        double score;
    } rows[] = {
        {kSeven, Along(kSeven, 0, 2.5, 300, 100), 1.0},  // size and position do not count
        {kSeven, Along(kSeven, 10), 1.0},
        {kSeven, Along(kSeven, -15), 1.0},
        {kLine, Along(kLine, 30), 1 - 15.0 / 90},        // c = cos 30 cos 15 + sin 30 sin 15
        {kLine, Along(kLine, -45), 1 - 30.0 / 90},
        {kLine, Along({{264, 140}, {16, 140}}), 0.0},     // drawn backwards
    };
    for (const Row &r : rows) EXPECT_NEAR(Score(r.sym, r.stroke), r.score, 3e-3);  // pixels are rounded
}

TEST(ShapeScore, APathWithoutLengthScoresNothing) {
    Stroke dot{{100, 100, 100}, {50, 50, 50}};
    EXPECT_EQ(Score(kLine, dot), 0.0);
    EXPECT_EQ(Score({{16, 16}}, Along(kLine)), 0.0) << "a one-point symbol";
    ShapeForm f;
    NormaliseStroke(0, nullptr, nullptr, &f);
    for (double v : f.v) EXPECT_EQ(v, 0.0);
}

struct Plugin {
    QuorvatPlugin pin{};
    std::vector<std::unique_ptr<QuorvatAction>> actions;
    QuorvatAction *Add(const Corners &c) {
        actions.push_back(std::make_unique<QuorvatAction>());
        actions.back()->sym = SymbolThrough(c);
        pin.actions[pin.nactions++] = actions.back().get();
        return actions.back().get();
    }
    QuorvatAction *Recognise(const Stroke &s, int32_t tolerance) {
        return RecogniseStroke(&pin, int(s.x.size()), s.x.data(), s.y.data(), tolerance);
    }
};

TEST(RecogniseStroke, HighRunsTheFirstBestShapeAboveTheThreshold) {
    Plugin p;
    QuorvatAction *line = p.Add(kLine);
    QuorvatAction *seven = p.Add(kSeven);
    QuorvatAction *sevenAgain = p.Add(kSeven);
    QuorvatAction *square = p.Add(kSquare);
    EXPECT_EQ(p.Recognise(Along(kSeven, 5, 0.5), kToleranceHigh), seven) << "a tie goes to the first";
    EXPECT_NE(p.Recognise(Along(kSeven), kToleranceHigh), sevenAgain);
    EXPECT_EQ(p.Recognise(Along(kSquare, -8, 1.7), kToleranceHigh), square);
    EXPECT_EQ(p.Recognise(Along(kLine, 30), kToleranceHigh), line);     // 0.833, its steps 30 degrees off
    EXPECT_EQ(p.Recognise(Along(kLine, 40), kToleranceHigh), nullptr);  // 0.72, its steps 40 degrees off
    EXPECT_EQ(p.Recognise(Along({{140, 16}, {140, 264}}), kToleranceHigh), nullptr);
    EXPECT_EQ(RecogniseStroke(nullptr, 0, nullptr, nullptr, kToleranceHigh), nullptr);
}

TEST(RecogniseStroke, LowAndMediumKeepTheSignatureRule) {
    Plugin p;
    QuorvatAction *seven = p.Add(kSeven);
    // A seven whose foot lands at 20 % of the width crosses other grid lines: the signature
    // rule sees another shape, shape matching the same one.
    Stroke narrowFoot = Along({{40, 40}, {240, 40}, {80, 260}});
    for (int32_t t : {kToleranceLow, kToleranceMedium, 0, 5}) {
        EXPECT_EQ(p.Recognise(Along(kSeven, 0, 0.5), t), seven) << "tolerance " << t;
        EXPECT_EQ(p.Recognise(narrowFoot, t), nullptr) << "tolerance " << t;
    }
    EXPECT_EQ(p.Recognise(narrowFoot, kToleranceHigh), seven);
}

TEST(RecogniseStroke, HighTakesAClosedSymbolFromAnyStartEitherWayUnlessThatWayIsBound) {
    const Corners kTriangle = {{140, 40}, {240, 240}, {40, 240}, {140, 40}};    // down its right side
    const Corners kLeftFirst = {{140, 40}, {40, 240}, {240, 240}, {140, 40}};   // reversed
    const Corners kFromCorner = {{40, 240}, {240, 240}, {140, 40}, {40, 240}};  // another start
    const Corners kOpen = {{140, 40}, {240, 240}, {40, 240}};                   // ends apart
    {
        Plugin p;
        QuorvatAction *triangle = p.Add(kTriangle);
        p.Add(kLine);
        EXPECT_EQ(p.Recognise(Along(kTriangle), kToleranceHigh), triangle);
        EXPECT_EQ(p.Recognise(Along(kLeftFirst), kToleranceHigh), triangle);
        EXPECT_EQ(p.Recognise(Along(kFromCorner), kToleranceHigh), triangle);
    }
    {
        Plugin p;
        QuorvatAction *triangle = p.Add(kTriangle);
        QuorvatAction *reversed = p.Add(kLeftFirst);
        EXPECT_EQ(p.Recognise(Along(kTriangle), kToleranceHigh), triangle) << "direction tells them apart";
        EXPECT_EQ(p.Recognise(Along(kLeftFirst), kToleranceHigh), reversed);
    }
    {
        Plugin p;
        p.Add(kOpen);
        EXPECT_EQ(p.Recognise(Along({{40, 240}, {240, 240}, {140, 40}}), kToleranceHigh), nullptr)
            << "an open symbol keeps its direction";
    }
}

TEST(RecogniseStroke, HighRunsNothingWhenTwoSymbolsAreAlmostEquallyClose) {
    Plugin p;
    p.Add({{40, 40}, {240, 40}, {248, 240}});
    p.Add({{40, 40}, {240, 40}, {232, 240}});
    Stroke between = Along({{40, 40}, {240, 40}, {240, 240}});
    ShapeRanking r = RankShapes(&p.pin, int(between.x.size()), between.x.data(), between.y.data());
    EXPECT_GT(r.score, 0.9) << "close to both";
    EXPECT_EQ(p.Recognise(between, kToleranceHigh), nullptr) << r.score << " against " << r.runnerUp;
    QuorvatAction *far = p.Add({{40, 40}, {40, 240}});
    EXPECT_EQ(p.Recognise(Along({{40, 40}, {40, 240}}), kToleranceHigh), far);
}

TEST(SymbolShape, TheCachedFormFollowsTheVector) {
    Plugin p;
    QuorvatAction *a = p.Add(kLine);
    Stroke down = Along({{140, 16}, {140, 264}});
    EXPECT_EQ(p.Recognise(down, kToleranceHigh), nullptr);
    a->sym.x[1] = a->sym.x[2] = 140;
    a->sym.y[1] = 16;
    a->sym.y[2] = 264;
    EXPECT_EQ(p.Recognise(down, kToleranceHigh), a) << "the vector edited in place is compared";
    // A record that is a copy of another (its signature text shared) has a form of its own.
    QuorvatAction *b = p.Add(kLine);
    b->sym.signature = a->sym.signature;
    EXPECT_EQ(p.Recognise(Along(kLine), kToleranceHigh), b);
    ForgetShape(&b->sym);
    EXPECT_EQ(p.Recognise(Along(kLine), kToleranceHigh), b) << "a forgotten form is made again";
}

}  // namespace
