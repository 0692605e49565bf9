// Stroke resampling and signatures: segments drawn point by point, symbol vectors on the grid,
// the crossing letters, the thin-stroke codes and the bounds that hold for foreign vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/signature.h"
#include "support/symbol_points.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

Points Segment(int x1, int y1, int x2, int y2) {
    int16_t xs[64], ys[64];
    int n = VectorLineToPoints(0, xs, ys, x1, y1, x2, y2);
    Points out;
    for (int i = 0; i < n; ++i) out.push_back({xs[i], ys[i]});
    return out;
}

std::string Signature(const Points &pts) {
    std::vector<int16_t> xs, ys;
    for (auto [x, y] : pts) xs.push_back(int16_t(x)), ys.push_back(int16_t(y));
    XChar sig[kSignatureSize];
    EXPECT_EQ(StrokeSignature(sig, int(pts.size()), xs.data(), ys.data()), 1);
    return sig;
}

std::string SymbolSig(const QuorvatSymbol &sym, int *count = nullptr) {
    static int16_t xs[kSymbolPointBuffer], ys[kSymbolPointBuffer];
    int n = SymVectorToPoints(&sym, xs, ys);
    if (count) *count = n;
    XChar sig[kSignatureSize];
    StrokeSignature(sig, n, xs, ys);
    return sig;
}

TEST(VectorLineToPoints, SegmentsOfEveryDirection) {
    // One point more than the larger delta; the closing point keeps the minor coordinate of the
    // pass before it instead of the end value.
    EXPECT_EQ(Segment(5, 7, 5, 7), (Points{{5, 7}}));
    EXPECT_EQ(Segment(0, 0, 3, 3), (Points{{0, 0}, {1, 1}, {2, 2}, {3, 2}}));
    EXPECT_EQ(Segment(3, 3, 0, 0), (Points{{3, 3}, {2, 2}, {1, 1}, {0, 1}}));
    EXPECT_EQ(Segment(0, 0, 1, 4), (Points{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(Segment(0, 4, 0, 0), (Points{{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Segment(4, 0, 0, 2), (Points{{4, 0}, {3, 0}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(Segment(0, 0, -2, 2), (Points{{0, 0}, {-1, 1}, {-2, 1}}));
}

TEST(VectorLineToPoints, FractionIsAccumulatedNotMultiplied) {
    // Six additions of 1/3 give 1.9999999999999998, which truncates to 1 where 6 * 1/3 gives 2.
    EXPECT_EQ(Segment(0, 0, 3, 9),
              (Points{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}}));
}

TEST(VectorLineToPoints, AppendsAtTheGivenCount) {
    int16_t xs[8] = {}, ys[8] = {};
    xs[0] = 99;
    EXPECT_EQ(VectorLineToPoints(1, xs, ys, 0, 0, 2, 0), 4);
    EXPECT_EQ(xs[0], 99);
    EXPECT_EQ(xs[1], 0);
    EXPECT_EQ(xs[3], 2);
}

TEST(SymVectorToPoints, LShapeOnTheGrid) {
    QuorvatSymbol sym = SymbolThrough({{16, 16}, {16, 256}, {256, 256}});
    int16_t xs[kSymbolPointBuffer], ys[kSymbolPointBuffer];
    ASSERT_EQ(SymVectorToPoints(&sym, xs, ys), 62);
    // Down from (0, 0) to (0, 30), then the common vertex again and right to (30, 30).
    EXPECT_EQ(std::make_pair(xs[30], ys[30]), std::make_pair(int16_t(0), int16_t(30)));
    EXPECT_EQ(std::make_pair(xs[31], ys[31]), std::make_pair(int16_t(0), int16_t(30)));
    EXPECT_EQ(std::make_pair(xs[61], ys[61]), std::make_pair(int16_t(30), int16_t(30)));
    EXPECT_EQ(SymbolSig(sym), "abcd");
}

TEST(SymVectorToPoints, ShortAndDegenerateVectors) {
    int n = -1;
    EXPECT_EQ(SymbolSig(SymbolThrough({}), &n), "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(SymbolSig(SymbolThrough({{100, 100}}), &n), "");
    EXPECT_EQ(n, 0);
    // Two vector points in the same cell give a segment of length zero: one point.
    SymbolSig(SymbolThrough({{100, 100}, {103, 103}}), &n);
    EXPECT_EQ(n, 1);
    // Values below 16 map to the cells -2 and -1.
    int16_t xs[kSymbolPointBuffer], ys[kSymbolPointBuffer];
    QuorvatSymbol low = SymbolThrough({{0, 8}, {8, 8}});
    ASSERT_EQ(SymVectorToPoints(&low, xs, ys), 2);
    EXPECT_EQ(xs[0], -2);
    EXPECT_EQ(ys[0], -1);
    EXPECT_EQ(xs[1], -1);
}

TEST(SymVectorToPoints, ForeignVectorsStayInsideTheArrays) {
    // The largest values, jumping corner to corner at every point, with npoints far past 63.
    static int16_t xs[kSymbolPointBuffer + 64], ys[kSymbolPointBuffer + 64];
    for (int i = 0; i < kSymbolPointBuffer + 64; ++i) xs[i] = ys[i] = 0x5a5a;
    QuorvatSymbol sym{};
    sym.npoints = 255;
    for (int i = 0; i < kSymbolPoints; ++i) sym.x[i] = sym.y[i] = (i % 2) ? 65535 : 0;
    int n = SymVectorToPoints(&sym, xs, ys);
    EXPECT_LE(n, kSymbolPointBuffer);
    for (int i = kSymbolPointBuffer; i < kSymbolPointBuffer + 64; ++i) ASSERT_EQ(xs[i], 0x5a5a);
    // npoints beyond the arrays counts as 63, so the text equals that of the same vector at 63.
    QuorvatSymbol capped = sym;
    capped.npoints = kMaxSymbolPoints;
    EXPECT_EQ(SymbolSig(sym), SymbolSig(capped));
    // Values up to 527 keep their own cells.
    QuorvatSymbol wide = SymbolThrough({{16, 16}, {520, 16}});
    SymbolSig(wide, &n);
    EXPECT_EQ(n, 64);
}

Points Diagonal(int size) {
    Points pts;
    for (int i = 0; i < size; ++i) pts.push_back({i, i});
    return pts;
}

TEST(StrokeSignature, CrossingsInDrawingOrder) {
    EXPECT_EQ(Signature({}), "");
    EXPECT_EQ(Signature({{500, 300}}), "");
    // 31 by 31: lines at 10 and 20; a and c at the step onto 10, b and d at the step onto 20.
    EXPECT_EQ(Signature(Diagonal(31)), "acbd");
    Points back = Diagonal(31);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(Signature(back), "bdac");
    // One step can cross all four lines.
    EXPECT_EQ(Signature({{0, 0}, {30, 30}}), "abcd");
}

TEST(StrokeSignature, ThinStrokeCodes) {
    struct Row {
        Points pts;
        const char *sig;
    } rows[] = {
        {{{0, 0}, {2, 40}}, "cccc"},            // down
        {{{0, 0}, {2, 40}, {1, 5}}, "ccc-"},    // starts and ends in the top third
        {{{0, 40}, {2, 0}}, "dddd"},            // up
        {{{0, 40}, {2, 0}, {1, 30}}, "ddd-"},   // starts and ends in the bottom third
        {{{0, 20}, {2, 0}, {1, 40}}, ""},       // starts in the middle third
        {{{0, 0}, {40, 2}}, "aaaa"},            // right
        {{{0, 0}, {40, 2}, {5, 1}}, "aaa-"},
        {{{40, 0}, {0, 2}}, "bbbb"},            // left
        {{{40, 0}, {0, 2}, {30, 1}}, "bbb-"},
        {{{20, 0}, {0, 2}, {40, 1}}, ""},
        // Exactly 0.25 is not thin: 10 by 40 and 40 by 10 take the general rule.
        {{{0, 0}, {9, 39}}, "abcd"},
        {{{0, 0}, {39, 9}}, "abcd"},
        {{{0, 0}, {8, 39}}, "cccc"},  // 9 by 40 is thin
    };
    for (const Row &r : rows) EXPECT_EQ(Signature(r.pts), r.sig) << "stroke of " << r.pts.size() << " points";
}

TEST(StrokeSignature, LettersStopAtTheCap) {
    Points zigzag;
    for (int i = 0; i < 256; ++i) zigzag.push_back(i % 2 ? std::make_pair(30, 30) : std::make_pair(0, 0));
    std::string sig = Signature(zigzag);
    ASSERT_EQ(sig.size(), size_t(kSignatureLetters));
    EXPECT_EQ(sig.substr(0, 8), "abcdabcd");
    EXPECT_EQ(sig.substr(252), "abcdabc");
}

TEST(SignatureText, EqualAndCopy) {
    EXPECT_EQ(SignatureEqual("acbd", "acbd"), 1);
    EXPECT_EQ(SignatureEqual("acbd", "acb"), 0);
    EXPECT_EQ(SignatureEqual("", nullptr), 1);
    std::string longer(300, 'a');
    XChar dst[kSignatureSize + 8];
    for (XChar &c : dst) c = 'x';
    SignatureCopy(dst, longer.c_str());
    EXPECT_EQ(std::string(dst), std::string(kSignatureLetters, 'a'));
    EXPECT_EQ(dst[kSignatureSize], 'x');
}

}  // namespace
