/*
 * Measures strokes and spaces their points evenly, keeping no state between calls. Resample takes
 * the total from PathLength, divides it into equal pieces and walks the segments once to place the
 * points.
 */
#include "kanjivg/geometry.h"

#include <algorithm>
#include <cmath>

namespace kanjivg {

Box Bounds(const StrokeSet& strokes) {
    Box box{0, 0, 0, 0};
    // The first point seeds the box; starting from zeros would stretch it to the origin.
    bool first = true;
    for (const auto& line : strokes) {
        for (const auto& p : line) {
            if (first) {
                box = {p.x, p.y, p.x, p.y};
                first = false;
            } else {
                box.minX = std::min(box.minX, p.x);
                box.minY = std::min(box.minY, p.y);
                box.maxX = std::max(box.maxX, p.x);
                box.maxY = std::max(box.maxY, p.y);
            }
        }
    }
    return box;
}

double PathLength(const Polyline& line) {
    double len = 0;
    for (size_t i = 1; i < line.size(); ++i) len += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    return len;
}

Polyline Resample(const Polyline& line, double step) {
    if (line.empty()) return {};
    // A lone point is doubled, so a line that is not empty yields at least two points.
    if (line.size() == 1) return {line[0], line[0]};
    const double total = PathLength(line);
    if (step <= 0 || total < step) return {line.front(), line.back()};
    // The step is adjusted to fit a whole number of pieces: length 10 with step 4 gives 3 pieces
    // of 3.33.
    const int pieces = std::max(1, static_cast<int>(std::lround(total / step)));
    const double spacing = total / pieces;
    Polyline out;
    out.reserve(pieces + 1);
    out.push_back(line.front());
    double walked = 0;  // length up to the start of segment i
    size_t i = 1;
    // i and walked carry over between targets, since several points may fall in one segment.
    for (int k = 1; k < pieces; ++k) {
        const double target = k * spacing;
        while (i < line.size()) {
            const double seg = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
            // The test for seg > 0 keeps repeated points from causing a division by zero.
            if (walked + seg >= target && seg > 0) {
                const double t = (target - walked) / seg;
                out.push_back({line[i - 1].x + t * (line[i].x - line[i - 1].x),
                               line[i - 1].y + t * (line[i].y - line[i - 1].y)});
                break;
            }
            walked += seg;
            ++i;
        }
    }
    out.push_back(line.back());
    return out;
}

}  // namespace kanjivg
