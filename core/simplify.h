// Reducing a freehand path to the few vertices of a symbol vector: Douglas-Peucker, with the
// most distant points kept first when the vertices run out, and fitting a screen stroke into the symbol canvas.
// Start with SimplifyPath.
#pragma once

#include <vector>

constexpr double kFreehandTolerance = 4.0;  // pixels of the canvas a vertex may be left out by

struct PathPoint {
    double x, y;
};

// The points of `path` that Douglas-Peucker keeps at `tolerance` (first and last always), at
// most maxVertices of them: the most distant points are taken first.
std::vector<PathPoint> SimplifyPath(const std::vector<PathPoint> &path, double tolerance, int maxVertices);
// The path scaled alike on both axes and centred so that its larger side spans lo to hi.
std::vector<PathPoint> FitPath(const std::vector<PathPoint> &path, double lo, double hi);
