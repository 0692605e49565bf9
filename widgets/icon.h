// The 32 by 32 one-bit icon of a symbol: bit operations, snapping canvas pixels to the grid, the
// line rasteriser that derives an icon from the vector, the whole-symbol copy and icon drawing.
// Only the Draw functions need the X server; everything else is plain arithmetic on the record.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"

constexpr int kIconSize = 32;  // columns and rows of the icon

// The masked bit of pixel (x, y): non-zero when set (not necessarily 1). 0 outside the icon.
uint32_t iconGet(const QuorvatSymbol *sym, int x, int y);
// Set or clear pixel (x, y); a pixel outside the icon is ignored.
void iconSet(QuorvatSymbol *sym, int x, int y);
void iconClr(QuorvatSymbol *sym, int x, int y);
// Snaps a canvas coordinate to the nearest multiple of 8 from 16 to 264 (halfway snaps up).
int grid(int n);
// The icon cell of a canvas coordinate; a coordinate off the canvas gives a cell off the icon.
int IconCell(int v);
// Sets the pixels of the digital line between two cells, both ends included; the parts of the
// line that fall outside the icon are clipped.
void IconLine(QuorvatSymbol *sym, int x1, int y1, int x2, int y2);
// Replaces the whole icon by the rasterised vector (points 1 to npoints).
void VectorToBitmap(QuorvatSymbol *sym);
// Copies name, point count, points and icon; drops dst's cached signature, keeps dst's spare.
void CopyQuorvatSymbol(QuorvatSymbol *dst, const QuorvatSymbol *src);
// Draws the set pixels at (wx, wy) in w with the current foreground of gc, one point per bit.
void DrawSymbolBigIcon(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy);
// Over an icon drawn at (wx, wy): a dot where the vector starts and an arrowhead where it ends,
// pointing along its last segment, so that up and down, left and right look different.
void DrawSymbolDirection(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy);
// The icon and its direction marks: how the main window and the chooser show a symbol.
void DrawDirectedIcon(Window w, GC gc, const QuorvatSymbol *sym, int wx, int wy);
