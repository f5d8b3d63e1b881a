// Strokes as polylines: the common currency of the data tools.
#pragma once

#include <vector>

namespace kanjivg {

struct Point {
    double x = 0;
    double y = 0;
};

// One pen stroke, in writing direction.
using Polyline = std::vector<Point>;
// The strokes of one character, in stroke order.
using StrokeSet = std::vector<Polyline>;

struct Box {
    double minX, minY, maxX, maxY;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// Bounding box of all points; a zero box at the origin for no points.
Box Bounds(const StrokeSet& strokes);
// Length of a polyline along its segments.
double PathLength(const Polyline& line);
// Points spaced `step` apart along the line (first and last point kept);
// a line shorter than one step keeps its two ends.
Polyline Resample(const Polyline& line, double step);

}  // namespace kanjivg
