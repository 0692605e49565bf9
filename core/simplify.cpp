// Douglas-Peucker driven by a queue of spans (a long slow drag has thousands of points, and
// no recursion), and the uniform fit of a stroke into the canvas square.
#include "core/simplify.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

namespace {

double DistanceToSegment(const PathPoint &p, const PathPoint &a, const PathPoint &b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct Span {
    double far;     // the largest distance of an inner point from the chord
    size_t first, last, at;
    bool operator<(const Span &o) const { return far < o.far; }
};

Span Measure(const std::vector<PathPoint> &path, size_t first, size_t last) {
    Span s{-1, first, last, first};
    for (size_t i = first + 1; i < last; ++i) {
        double d = DistanceToSegment(path[i], path[first], path[last]);
        if (d > s.far) s.far = d, s.at = i;
    }
    return s;
}

}  // namespace

// The span that strays furthest is split first, so that when the vertices run out before the
// tolerance is met, those kept are the ones that matter most.
std::vector<PathPoint> SimplifyPath(const std::vector<PathPoint> &path, double tolerance, int maxVertices) {
    if (path.size() <= 2) return path;
    std::vector<char> keep(path.size(), 0);
    keep.front() = keep.back() = 1;
    int kept = 2;
    std::priority_queue<Span> spans;
    spans.push(Measure(path, 0, path.size() - 1));
    while (!spans.empty() && kept < maxVertices) {
        Span s = spans.top();
        spans.pop();
        if (s.far <= tolerance) break;
        keep[s.at] = 1;
        ++kept;
        spans.push(Measure(path, s.first, s.at));
        spans.push(Measure(path, s.at, s.last));
    }
    std::vector<PathPoint> out;
    for (size_t i = 0; i < path.size(); ++i)
        if (keep[i]) out.push_back(path[i]);
    return out;
}

std::vector<PathPoint> FitPath(const std::vector<PathPoint> &path, double lo, double hi) {
    if (path.empty()) return path;
    double minx = path[0].x, maxx = minx, miny = path[0].y, maxy = miny;
    for (const PathPoint &p : path) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
    double side = std::max(maxx - minx, maxy - miny);
    double scale = side > 0 ? (hi - lo) / side : 0, mid = (lo + hi) / 2;
    std::vector<PathPoint> out;
    for (const PathPoint &p : path)
        out.push_back({mid + (p.x - (minx + maxx) / 2) * scale, mid + (p.y - (miny + maxy) / 2) * scale});
    return out;
}
