// Symbols made from the corners a person clicks on the symbol canvas, for tests and benchmarks:
// SymbolThrough({{16, 16}, {256, 256}}) is the diagonal; point 0 stays unused, as in the files.
#pragma once

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/records.h"

inline QuorvatSymbol SymbolThrough(const std::vector<std::pair<int, int>> &corners) {
    assert(corners.size() <= size_t(kMaxSymbolPoints) && "a symbol holds at most 63 points");
    QuorvatSymbol sym{};
    for (auto [x, y] : corners) {
        ++sym.npoints;
        sym.x[sym.npoints] = uint16_t(x);
        sym.y[sym.npoints] = uint16_t(y);
    }
    return sym;
}
