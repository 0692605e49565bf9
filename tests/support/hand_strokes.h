// Strokes as a hand draws them, made from a polyline on the symbol canvas: bowed lines, rounded
// corners, overshoot and hooks at the ends, scale 0.3 to 3 times, aspect 0.7 to 1.3, rotation up to 10
// degrees, jitter and a slow wobble, and points spaced as a fast or slow mouse reports them.
// For the recogniser's evaluation and for strokes drawn through XTest:
//   std::mt19937 rng(1); HandStroke s = DrawLikeAHand({{16, 16}, {264, 264}}, rng, {.x = 300});
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

struct HandStroke {
    std::vector<int16_t> x, y;  // screen pixels, at most 256 points as capture keeps them
};

struct HandPlace {
    double x = 100, y = 100;  // where the stroke's bounding box starts, roughly
    double minScale = 0.3, maxScale = 3.0;
    int maxPoints = 256;
};

namespace handstroke {

using Pt = std::pair<double, double>;

inline double Uniform(std::mt19937 &rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Each inner corner replaced by a quadratic curve from a point before it to a point after it.
inline std::vector<Pt> RoundCorners(const std::vector<Pt> &p, std::mt19937 &rng) {
    if (p.size() < 3) return p;
    std::vector<Pt> out{p[0]};
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        double f = Uniform(rng, 0.0, 0.4);
        Pt a{p[i].first + (p[i - 1].first - p[i].first) * f, p[i].second + (p[i - 1].second - p[i].second) * f};
        Pt b{p[i].first + (p[i + 1].first - p[i].first) * f, p[i].second + (p[i + 1].second - p[i].second) * f};
        for (int k = 0; k <= 6; ++k) {
            double t = k / 6.0, u = 1 - t;
            out.push_back({u * u * a.first + 2 * u * t * p[i].first + t * t * b.first,
                           u * u * a.second + 2 * u * t * p[i].second + t * t * b.second});
        }
    }
    out.push_back(p.back());
    return out;
}

// A hand's straight lines bow a little: each segment gets a middle point pushed sideways.
inline std::vector<Pt> Bow(const std::vector<Pt> &p, std::mt19937 &rng) {
    std::vector<Pt> out{p[0]};
    for (size_t i = 1; i < p.size(); ++i) {
        double dx = p[i].first - p[i - 1].first, dy = p[i].second - p[i - 1].second;
        double f = Uniform(rng, -0.08, 0.08);
        out.push_back({p[i - 1].first + dx / 2 - dy * f, p[i - 1].second + dy / 2 + dx * f});
        out.push_back(p[i]);
    }
    return out;
}

// A short hook at one end: the hand starts moving before it is on the line, or flicks away.
inline Pt Hook(Pt end, Pt towards, double size, std::mt19937 &rng) {
    double dx = towards.first - end.first, dy = towards.second - end.second;
    double len = std::max(std::hypot(dx, dy), 1e-9);
    double side = Uniform(rng, -1, 1), back = Uniform(rng, -0.5, 0.2);
    double h = size * Uniform(rng, 0.0, 0.12);
    return {end.first + (back * dx - side * dy) / len * h, end.second + (back * dy + side * dx) / len * h};
}

}  // namespace handstroke

inline HandStroke DrawLikeAHand(const std::vector<std::pair<int, int>> &canvas, std::mt19937 &rng,
                                const HandPlace &place = {}) {
    using handstroke::Pt;
    using handstroke::Uniform;
    std::vector<Pt> p;
    for (auto [x, y] : canvas) p.push_back({double(x) - 140, double(y) - 140});
    HandStroke s;
    if (p.empty()) return s;
    if (p.size() >= 2) {
        // Overshoot: the last segment runs on a little.
        Pt &e = p.back();
        const Pt &b = p[p.size() - 2];
        double over = Uniform(rng, 0.0, 0.12);
        e = {e.first + (e.first - b.first) * over, e.second + (e.second - b.second) * over};
    }
    p = handstroke::Bow(p, rng);
    p = handstroke::RoundCorners(p, rng);
    if (p.size() >= 2) {
        p.insert(p.begin(), handstroke::Hook(p[0], p[1], 248, rng));
        p.push_back(handstroke::Hook(p.back(), p[p.size() - 2], 248, rng));
    }
    double scale = std::exp(Uniform(rng, std::log(place.minScale), std::log(place.maxScale)));
    double aspect = Uniform(rng, 0.7, 1.3), turn = Uniform(rng, -10, 10) * M_PI / 180;
    double sx = scale * std::sqrt(aspect), sy = scale / std::sqrt(aspect);
    for (Pt &q : p) {
        double x = q.first * sx, y = q.second * sy;
        q = {x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn)};
    }
    // The mouse reports about a hundred positions a second: a quick stroke gives 15 of them, a
    // slow one 200, and the hand's speed changes along the way.
    double length = 0;
    for (size_t i = 1; i < p.size(); ++i) length += std::hypot(p[i].first - p[i - 1].first, p[i].second - p[i - 1].second);
    double fast = length / Uniform(rng, 15, 200), size = 248 * scale;
    double wobble = size * Uniform(rng, 0.0, 0.03), phase = Uniform(rng, 0, 6.3);
    std::normal_distribution<double> jitter(0, Uniform(rng, 0.3, 1.5));
    double minx = 1e9, miny = 1e9;
    for (const Pt &q : p) minx = std::min(minx, q.first), miny = std::min(miny, q.second);
    std::vector<Pt> out;
    double walked = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        double seg = std::hypot(p[i].first - p[i - 1].first, p[i].second - p[i - 1].second);
        for (double t = 0; t < seg;) {
            double f = t / seg;
            double x = p[i - 1].first + (p[i].first - p[i - 1].first) * f;
            double y = p[i - 1].second + (p[i].second - p[i - 1].second) * f;
            double w = wobble * std::sin(phase + walked / std::max(size, 1.0) * 9);
            out.push_back({x + w + jitter(rng), y - w + jitter(rng)});
            double step = std::max(1.0, fast * Uniform(rng, 0.3, 1.7));
            t += step;
            walked += step;
        }
    }
    out.push_back(p.back());
    for (const Pt &q : out) {
        size_t i = s.x.size() < size_t(place.maxPoints) ? s.x.size() : size_t(place.maxPoints - 1);
        s.x.resize(i + 1);
        s.y.resize(i + 1);
        s.x[i] = int16_t(std::lround(q.first - minx + place.x));
        s.y[i] = int16_t(std::lround(q.second - miny + place.y));
    }
    return s;
}
