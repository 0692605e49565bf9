// Shape matching of a stroke against symbol vectors: both are resampled to 32 points evenly
// spaced along the path, centred and scaled to unit length, then compared by the angle between
// them after the best rotation within 15 degrees. Start with ShapeScore; SymbolShape caches.
#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

constexpr int kShapePoints = 32;
constexpr double kShapeMaxTurn = 15.0;     // degrees of rotation forgiven between stroke and symbol

// The 32 resampled points as one vector (x0, y0, x1, y1, ...) of length 1, or all zeros.
struct ShapeForm {
    double v[2 * kShapePoints];
    double seg[2 * (kShapePoints - 1)];  // each step's direction as a unit vector, or zeros
};

// How much the direction of each step counts beside the shape: it tells a rounded stroke from
// one with corners (a brace from a bracket), which the shape alone hardly does.
constexpr double kDirectionWeight = 2.0;

// From a path of n points (n = 0 gives zeros; a path of length 0 gives 32 copies of its first
// point, so zeros once centred).
void NormaliseShape(int n, const double *xs, const double *ys, ShapeForm *out);
void NormaliseStroke(int n, const int16_t *xs, const int16_t *ys, ShapeForm *out);
// From the vector points 1 to npoints (canvas pixels, y down).
void NormaliseSymbol(const QuorvatSymbol *sym, ShapeForm *out);
// 0 to 1: 1 for the same shape, falling with the angle between the two vectors.
double ShapeScore(const ShapeForm &sym, const ShapeForm &stroke);
// The same in two steps, for comparing many forms: the score grows with the cosine.
double ShapeCosine(const ShapeForm &sym, const ShapeForm &stroke);
double ScoreOfCosine(double cosine);
// -1 to 1: the mean agreement of the two forms' step directions.
double DirectionAgreement(const ShapeForm &sym, const ShapeForm &stroke);
// What shape matching ranks by: ShapeScore, less kDirectionWeight times half the disagreement
// of the step directions.
double MatchScore(const ShapeForm &sym, const ShapeForm &stroke);
// The symbol's normalised form, computed once per vector: kept per record and made anew when the
// record's vector has changed.
const ShapeForm &SymbolShape(QuorvatSymbol *sym);
// A closed symbol (its ends close together) drawn from each other start point and the other way
// round, made with its form; none for an open one.
const std::vector<ShapeForm> &SymbolVariants(QuorvatSymbol *sym);
// Drops what is kept for a record that is about to be freed (the program frees none).
void ForgetShape(const QuorvatSymbol *sym);
