// The symbol icon without a server: grid snapping, the line rasteriser, deriving an icon from a
// vector (including vectors from foreign files that leave the canvas) and copying symbols.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/match.h"
#include "widgets/icon.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

Cells SetPixels(const QuorvatSymbol &s) {
    Cells out;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (iconGet(&s, x, y)) out.insert({x, y});
    return out;
}

QuorvatSymbol Vector(std::vector<std::pair<int, int>> pts) {
    QuorvatSymbol s{};
    s.npoints = uint8_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        s.x[i + 1] = uint16_t(pts[i].first);
        s.y[i + 1] = uint16_t(pts[i].second);
    }
    return s;
}

TEST(Grid, SnapsToTheCanvasGrid) {
    struct Row { int n, want; } rows[] = {
        {0, 16}, {-40, 16}, {15, 16}, {16, 16}, {19, 16}, {20, 24}, {23, 24},
        {259, 256}, {260, 264}, {263, 264}, {264, 264}, {1000, 264},
    };
    for (auto r : rows) EXPECT_EQ(grid(r.n), r.want) << "grid(" << r.n << ")";
}

TEST(IconBits, ColumnIsBitAndRowIsWord) {
    QuorvatSymbol s{};
    iconSet(&s, 31, 5);
    iconSet(&s, 0, 7);
    EXPECT_EQ(s.icon[5], 0x80000000u);
    EXPECT_EQ(s.icon[7], 1u);
    EXPECT_EQ(iconGet(&s, 31, 5), 0x80000000u) << "the masked bit itself, not 1";
    iconClr(&s, 31, 5);
    EXPECT_EQ(s.icon[5], 0u);
    EXPECT_EQ(s.icon[7], 1u);
}

TEST(IconLine, FirstNonNegativeDecisionStepsTheMinorAxis) {
    QuorvatSymbol s{};
    IconLine(&s, 0, 0, 3, 1);
    EXPECT_EQ(SetPixels(s), (Cells{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    QuorvatSymbol r{};
    IconLine(&r, 1, 3, 0, 0);  // y-major, drawn from the end with the smaller y
    EXPECT_EQ(SetPixels(r), (Cells{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
}

TEST(IconLine, ClearsNothing) {
    QuorvatSymbol s{};
    iconSet(&s, 10, 20);
    IconLine(&s, 0, 0, 5, 0);
    EXPECT_TRUE(iconGet(&s, 10, 20));
    EXPECT_EQ(SetPixels(s).size(), 7u);
}

TEST(VectorToBitmap, FullDiagonalAndRowZeroBothWays) {
    QuorvatSymbol diag = Vector({{16, 16}, {264, 264}});
    Cells want;
    for (int i = 0; i < 32; ++i) want.insert({i, i});
    VectorToBitmap(&diag);
    EXPECT_EQ(SetPixels(diag), want);

    QuorvatSymbol fwd = Vector({{16, 16}, {264, 16}}), back = Vector({{264, 16}, {16, 16}});
    VectorToBitmap(&fwd);
    VectorToBitmap(&back);
    EXPECT_EQ(fwd.icon[0], 0xffffffffu);
    for (int y = 0; y < 32; ++y) EXPECT_EQ(back.icon[y], fwd.icon[y]) << "row " << y;
}

TEST(VectorToBitmap, NoOrOnePointGivesABlankIcon) {
    for (int n : {0, 1}) {
        QuorvatSymbol s = Vector({{16, 16}, {264, 264}});
        s.npoints = uint8_t(n);
        for (uint32_t &w : s.icon) w = 0xdeadbeef;
        VectorToBitmap(&s);
        EXPECT_TRUE(SetPixels(s).empty()) << n << " points";
    }
}

TEST(VectorToBitmap, PolylineDrawsEverySegment) {
    QuorvatSymbol s = Vector({{16, 16}, {16, 32}, {39, 32}});  // 39 lies in the cell of 32
    VectorToBitmap(&s);
    EXPECT_EQ(SetPixels(s), (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

// A symbol file written elsewhere may hold any 16-bit value and any count up to 255. The
// record sits between guard bytes; the rasteriser must clip to the icon and touch nothing else.
TEST(VectorToBitmap, ForeignValuesAreClippedToTheIcon) {
    struct Guarded {
        unsigned char before[64];
        QuorvatSymbol sym;
        unsigned char after[64];
    } g;
    std::memset(&g, 0xa5, sizeof g);
    QuorvatSymbol &s = g.sym;
    s.npoints = 255;  // more than the arrays hold: only points 1 to 63 count
    for (int i = 0; i < 64; ++i) s.x[i] = s.y[i] = 16;
    s.x[1] = 0, s.y[1] = 0;          // cell (-2, -2)
    s.x[2] = 65535, s.y[2] = 65535;  // cell (8189, 8189)
    s.x[3] = 0, s.y[3] = 136;        // row 15, from off the left edge
    s.x[4] = 400, s.y[4] = 136;      // ... to off the right edge
    s.x[5] = 24, s.y[5] = 24;
    VectorToBitmap(&s);
    for (unsigned char c : g.before) ASSERT_EQ(c, 0xa5);
    for (unsigned char c : g.after) ASSERT_EQ(c, 0xa5);
    EXPECT_EQ(s.spare, 0xa5a5a5a5u);
    EXPECT_EQ(s.icon[15], 0xffffffffu) << "the in-icon part of a clipped line is drawn";
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(iconGet(&s, i, i)) << "diagonal cell " << i;
}

TEST(CopyQuorvatSymbol, CopiesEverythingButSpareAndDropsTheSignature) {
    QuorvatSymbol src = Vector({{16, 16}, {264, 264}});
    std::strcpy(src.name, "zigzag");
    src.x[0] = 7, src.y[63] = 99;  // entries outside the points are copied too
    VectorToBitmap(&src);
    src.spare = 1;
    XChar srcsig[] = "ab";
    src.signature = srcsig;

    QuorvatSymbol dst{};
    std::memset(dst.name, 'x', sizeof dst.name);  // an unterminated old name
    dst.spare = 42;
    XChar oldsig[] = "cd-";
    dst.signature = oldsig;
    CopyQuorvatSymbol(&dst, &src);

    EXPECT_STREQ(dst.name, "zigzag");
    EXPECT_EQ(dst.npoints, 2);
    EXPECT_EQ(std::memcmp(dst.x, src.x, sizeof dst.x), 0);
    EXPECT_EQ(std::memcmp(dst.y, src.y, sizeof dst.y), 0);
    EXPECT_EQ(std::memcmp(dst.icon, src.icon, sizeof dst.icon), 0);
    EXPECT_EQ(dst.spare, 42u);
    EXPECT_EQ(dst.signature, nullptr);
    EXPECT_EQ(src.signature, srcsig) << "the source keeps its own signature";
}

TEST(CopyQuorvatSymbol, NextRecognitionUsesTheNewVector) {
    QuorvatSymbol line = Vector({{16, 16}, {264, 16}}), other = Vector({{16, 16}, {16, 264}});
    QuorvatSymbol dst = other;
    dst.signature = nullptr;
    std::string before = SymbolSignature(&dst);
    CopyQuorvatSymbol(&dst, &line);
    line.signature = nullptr;
    EXPECT_EQ(std::string(SymbolSignature(&dst)), std::string(SymbolSignature(&line)));
    EXPECT_NE(std::string(SymbolSignature(&dst)), before);
}

TEST(CopyQuorvatSymbol, UnterminatedSourceNameIsCutToTheField) {
    QuorvatSymbol src{}, dst{};
    std::memset(src.name, 'n', sizeof src.name);
    CopyQuorvatSymbol(&dst, &src);
    EXPECT_EQ(std::strlen(dst.name), sizeof dst.name - 1);
}

}  // namespace
