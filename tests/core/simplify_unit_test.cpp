// Simplifying a freehand path: the tolerance decides which corners stay, the cap keeps the
// corners that stray furthest, and a fit puts any stroke into the canvas square.
#include <gtest/gtest.h>

#include <vector>

#include "core/simplify.h"

namespace {

using Path = std::vector<PathPoint>;

bool Same(const Path &a, const Path &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

TEST(SimplifyPath, KeepsCornersBeyondTheToleranceAndTheFurthestWhenCapped) {
    struct Row {
        const char *what;
        Path in;
        int cap;
        Path out;
    } rows[] = {
        {"a bump of 3.9 goes", {{0, 0}, {5, 3.9}, {10, 0}}, 63, {{0, 0}, {10, 0}}},
        {"a bump of 4.1 stays", {{0, 0}, {5, 4.1}, {10, 0}}, 63, {{0, 0}, {5, 4.1}, {10, 0}}},
        {"points along a line go", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 63, {{0, 0}, {3, 3}}},
        {"the cap keeps the furthest", {{0, 0}, {10, 5}, {20, 0}, {30, 50}, {40, 0}}, 3, {{0, 0}, {30, 50}, {40, 0}}},
        {"two points stay two", {{1, 1}, {1, 1}}, 63, {{1, 1}, {1, 1}}},
    };
    for (const Row &r : rows) EXPECT_TRUE(Same(SimplifyPath(r.in, kFreehandTolerance, r.cap), r.out)) << r.what;
}

TEST(FitPath, TheLargerSideSpansTheSquareAndTheOtherIsCentred) {
    Path fit = FitPath({{500, 300}, {700, 300}, {700, 400}}, 16, 264);
    EXPECT_TRUE(Same(fit, {{16, 78}, {264, 78}, {264, 202}}));
    EXPECT_TRUE(Same(FitPath({{5, 5}, {5, 5}}, 16, 264), {{140, 140}, {140, 140}})) << "a dot sits in the middle";
}

}  // namespace
