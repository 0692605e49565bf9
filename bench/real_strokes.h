// Real people's strokes for the recogniser's evaluation: the public $1 unistroke logs as text
// (../shared/data/unistroke-1dollar.txt), read as capture keeps them, and symbols made from them
// as Record makes them. Start with ReadRealStrokes.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/simplify.h"
#include "core/stroke_buffer.h"
#include "ui/symbol/canvas.h"

struct RealStroke {
    std::string person, kind, speed;
    int repetition = 0;
    int npts = 0;
    int16_t x[kStrokePoints], y[kStrokePoints];
};

// Every stroke of the file, or none when it cannot be read.
inline std::vector<RealStroke> ReadRealStrokes(const std::string &path) {
    std::vector<RealStroke> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        RealStroke s;
        words >> s.person >> s.kind >> s.speed >> s.repetition;
        StrokeThinning thin{};
        for (std::string p; words >> p;) {
            int x = 0, y = 0, ms = 0;
            if (std::sscanf(p.c_str(), "%d,%d,%d", &x, &y, &ms) != 3) continue;
            KeepStrokePoint(&thin, &s.npts, s.x, s.y, x, y);
        }
        if (s.npts > 1) out.push_back(s);
    }
    return out;
}

// The symbol Record makes of the stroke: fitted into the canvas, simplified and snapped.
inline QuorvatSymbol RecordedSymbol(const RealStroke &s, const std::string &name) {
    std::vector<PathPoint> path;
    for (int i = 0; i < s.npts; ++i) path.push_back({double(s.x[i]), double(s.y[i])});
    QuorvatSymbol sym{};
    SetFreehandVector(&sym, FitPath(path, 16, 264));
    std::snprintf(sym.name, sizeof sym.name, "%s", name.c_str());
    return sym;
}
