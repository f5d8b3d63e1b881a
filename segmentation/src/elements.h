// Elements: groups of consecutive strokes of a run that lie together
// horizontally, built from left to right. A character is one or more
// leading elements.
#pragma once

#include <vector>

#include "geometry.h"
#include "page_stats.h"
#include "policy.h"

namespace sorvan {

struct Element {
    int strokes = 0;
    int firstPoint = 0;
    int endPoint = 0;  // one past the element's last PenUp record
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int width = 0, height = 0;
    int gap = 0;  // xMin - previous element's xMax - 1; 0 for element 0

    bool Small(int d) const { return width < d && height < d; }
    bool Within(int d) const { return width <= d && height <= d; }
};

class ElementTable {
public:
    int count() const { return static_cast<int>(items_.size()); }
    // Element i; an element past the last one reads as empty.
    const Element& at(int i) const;
    Element& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    void push_back(const Element& e) { items_.push_back(e); }
    void clear() { items_.clear(); }
    // Keeps the first n elements (n >= 1).
    void Truncate(int n);

    // Element k + 1 joins element k, which is measured anew; gaps stay.
    void Merge(int k, const PointList& points);
    // Elements 1 to i join element 0, which is measured anew; gaps stay.
    void AbsorbUpTo(int i, const PointList& points);
    // Element 0 absorbs up to the last element it overlaps, once.
    void AbsorbOverlaps(const PointList& points);

    // Strokes of the first k elements.
    int StrokesOf(int k) const;

private:
    void Remeasure(int k, const PointList& points);
    std::vector<Element> items_;
};

// Cuts the run first .. end (whole strokes) into at most policy.maxElements
// elements (the tail margin as the policy takes it).
ElementTable BuildElements(const PointList& points, const PageStats& st, int first, int end, const Policy& policy);
// The library's cut into at most `maxElements` elements.
ElementTable BuildElements(const PointList& points, const PageStats& st, int first, int end, int maxElements);

// How far right of an element's right edge (exclusive) a falling stroke may
// start and still join the element as its tail.
double TailMarginOf(const PageStats& st, const Policy& policy);

// round-half-up(0.72 × width): how far right of the leftmost stroke a stroke
// may start and still join the element.
int JoinAllowance(int width);

// The box by which a character counts in the pitches and the layout: its
// own box, widened to at least c; a short character takes the vertical
// band of its run (widened by c / 2 each way when the band is short too).
struct EffectiveBoxes {
    Box own;
    Box effective;
};
EffectiveBoxes ComputeEffectiveBox(const PointList& points, int first, int end, int runMinY, int runMaxY, int c,
                                   Rounding rounding);

}  // namespace sorvan
