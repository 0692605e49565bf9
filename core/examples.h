// Further drawn examples of library symbols, kept by symbol name: strokes in screen pixels as
// capture kept them. Shape matching at High compares a stroke with them beside the symbol's
// vertices. Start with SetSymbolExamples; the file they live in is store/examples_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/shape.h"

constexpr int kMaxExamplePoints = 256;  // as many as capture keeps of one stroke
constexpr int kMaxExamples = 64;        // per symbol

struct StrokeExample {
    std::vector<int16_t> x, y;
};

// The examples of the symbol called name (none for an unknown name).
const std::vector<StrokeExample> &SymbolExamples(const XChar *name);
int SymbolExampleCount(const XChar *name);
// Replaces them; an empty list drops the name. Examples beyond the bounds are cut.
void SetSymbolExamples(const XChar *name, std::vector<StrokeExample> examples);
// Appends one; 0 when the symbol already holds kMaxExamples or the stroke has no points.
int AddSymbolExample(const XChar *name, const StrokeExample &example);
void ClearAllSymbolExamples();
// Every name that has examples, in name order.
std::vector<std::string> SymbolExampleNames();
// The examples' normalised forms, made once per change.
const std::vector<ShapeForm> &SymbolExampleShapes(const XChar *name);
