// Signatures of strokes: a point list reduced to the grid-line crossings of its own bounding box.
// Start with StrokeSignature; SymVectorToPoints turns a symbol's vector into the dense point list
// that StrokeSignature reads.
#pragma once

#include <cstdint>

#include "core/records.h"

constexpr int kSignatureLetters = 259;                   // letters beyond these are not appended
constexpr int kSignatureSize = kSignatureLetters + 1;    // with the terminator
constexpr int kSymbolPointBuffer = 4096;                 // arrays passed to SymVectorToPoints
// Grid coordinates of a symbol's vector are held to this range before they are drawn, so that a
// foreign vector (values outside 16..264) cannot produce more points than the arrays hold.
constexpr int kGridMin = -2;
constexpr int kGridMax = 63;
static_assert((kMaxSymbolPoints - 1) * (kGridMax - kGridMin + 1) <= kSymbolPointBuffer,
              "the longest vector must fit the point arrays");

// Appends the points of the segment (x1, y1) to (x2, y2) at index n on and returns the new count.
// The arrays need room for max(|x2 - x1|, |y2 - y1|) + 1 more points.
int VectorLineToPoints(int n, int16_t *Xpoints, int16_t *Ypoints, int x1, int y1, int x2, int y2);
// Fills arrays of kSymbolPointBuffer entries with the dense grid points of the symbol's vector.
// npoints above 63 counts as 63 (the arrays hold indices 1 to 63).
int SymVectorToPoints(const QuorvatSymbol *sym, int16_t *Xpoints, int16_t *Ypoints);
// Writes the signature of the point list into a buffer of kSignatureSize; always returns 1.
int StrokeSignature(XChar *signature, int nPoints, const int16_t *Xcoord, const int16_t *Ycoord);
int SignatureEqual(const XChar *sig1, const XChar *sig2);  // null reads as the empty text
// Copies at most kSignatureLetters letters and the terminator: dst holds kSignatureSize.
void SignatureCopy(XChar *dst, const XChar *src);
