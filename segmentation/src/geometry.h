// Readers of the page's point list: one stroke, a range of records, the
// leftmost stroke of a stretch.
#pragma once

#include <span>

#include "ScrivanEx.h"
#include "policy.h"

namespace sorvan {

// A box; width and height count both edges, so one position is 1 by 1.
struct Box {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
    int width = 0;
    int height = 0;
};

struct StrokeReading {
    Box box;
    int end = 0;  // index after the stroke's PenUp record
    int firstX = 0, firstY = 0;
    int lastX = 0, lastY = 0;
    bool straight = false;  // path shorter than 1.2 times the box diagonal
};

struct RangeReading {
    Box box;
    int strokes = 0;  // PenUp records in the range
};

struct LeadingStroke {
    int leftmostX = 0;    // smallest stroke left edge (earliest on a tie)
    int leftmostEnd = 0;  // end of that stroke
};

// A page's validated points: every stroke ends with a PenUp record and the
// last record is a PenUp record.
class PointList {
public:
    PointList() = default;
    explicit PointList(std::span<const PenPoint> points) : points_(points) {}

    int size() const { return static_cast<int>(points_.size()); }
    const PenPoint* data() const { return points_.data(); }
    const PenPoint& operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }

    // Reads the stroke that starts at `pos` (pos < size()); its path length
    // and straightness factor held in `precision`.
    StrokeReading NextStroke(int pos, Precision precision = Precision::Double) const;
    // Measures records first .. end - 1 (at least one).
    RangeReading MeasureRange(int first, int end) const;
    // Reads the strokes from `first` (a stroke start) up to `end` (a stroke
    // end), at least one, and finds the leftmost.
    LeadingStroke FindLeadingStrokes(int first, int end) const;

private:
    std::span<const PenPoint> points_;
};

}  // namespace sorvan
