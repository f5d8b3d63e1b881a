/*
 * Walks pen records in writing order and reduces them to boxes, stroke ends and path lengths. All
 * bounds are gathered by one builder that widens from an inverted empty box. A stroke reading
 * returns the index where the next stroke starts, and the leftmost search advances by chaining
 * those indexes.
 */
#include "geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace sorvan {
namespace {

// Starts empty, so that any coordinate, however large, widens it.
struct BoxBuilder {
    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    void Add(const PenPoint& p) {
        xMin = std::min<int>(xMin, p.x);
        xMax = std::max<int>(xMax, p.x);
        yMin = std::min<int>(yMin, p.y);
        yMax = std::max<int>(yMax, p.y);
    }
    // Needs at least one Add before it: on the empty box these subtractions overflow.
    Box Finish() const { return Box {xMin, yMin, xMax, yMax, xMax - xMin + 1, yMax - yMin + 1}; }
};

}  // namespace

StrokeReading PointList::NextStroke(int pos, Precision precision) const {
    StrokeReading r;
    BoxBuilder box;
    const int n = size();
    double length = 0.0;
    double px = (*this)[pos].x, py = (*this)[pos].y;
    r.firstX = (*this)[pos].x;
    r.firstY = (*this)[pos].y;
    int i = pos;
    for (; i < n; ++i) {
        const PenPoint& p = (*this)[i];
        box.Add(p);
        const double dx = p.x - px, dy = p.y - py;
        length = HeldAs(precision, length + std::sqrt(dx * dx + dy * dy));
        px = p.x;
        py = p.y;
        r.lastX = p.x;
        r.lastY = p.y;
        if (p.code == PenUp) break;
    }
    // Without a PenUp record the loop stops at i = n, so the end is capped there.
    r.end = std::min(i + 1, n);
    r.box = box.Finish();
    double diagonal = std::sqrt(static_cast<double>(r.box.width) * r.box.width +
                                static_cast<double>(r.box.height) * r.box.height);
    // Ten right then ten down has length 20 and an 11 by 11 box: 1.2 × 15.56 = 18.7, not straight.
    // A single point has length 0, so it counts as straight.
    r.straight = HeldAs(precision, 1.2) * diagonal > length;
    return r;
}

RangeReading PointList::MeasureRange(int first, int end) const {
    RangeReading r;
    BoxBuilder box;
    for (int i = first; i < end; ++i) {
        box.Add((*this)[i]);
        if ((*this)[i].code == PenUp) ++r.strokes;
    }
    r.box = box.Finish();
    return r;
}

LeadingStroke PointList::FindLeadingStrokes(int first, int end) const {
    LeadingStroke r {INT_MAX, first};
    int pos = first;
    do {
        StrokeReading s = NextStroke(pos);
        if (s.box.xMin < r.leftmostX) {
            r.leftmostX = s.box.xMin;
            r.leftmostEnd = s.end;
        }
        pos = s.end;
    } while (pos < end);
    return r;
}

}  // namespace sorvan
