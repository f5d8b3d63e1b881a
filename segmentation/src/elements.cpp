/*
 * Splits a run of strokes into elements, the pieces a character may be made of, and lets callers
 * join them again. BuildElements starts each element where the previous one ends, so joining means
 * taking over the later end point, dropping the later entries and measuring the box anew from the
 * points. The last function gives small characters a box of at least normal size for comparison
 * with their neighbours.
 */
#include "elements.h"

#include <cmath>

namespace sorvan {
namespace {

// Returned by reference for an index outside the table, so callers can look one element past the
// end without a check.
const Element kNoElement {};

void StoreBox(Element& e, const Box& b, int strokes) {
    e.strokes = strokes;
    e.xMin = b.xMin;
    e.yMin = b.yMin;
    e.xMax = b.xMax;
    e.yMax = b.yMax;
    // Edges are inclusive: a box from 10 to 10 is 1 wide. The gap and the point range are not
    // touched here.
    e.width = b.xMax - b.xMin + 1;
    e.height = b.yMax - b.yMin + 1;
}

}  // namespace

const Element& ElementTable::at(int i) const {
    if (i < 0 || i >= count()) return kNoElement;
    return items_[static_cast<std::size_t>(i)];
}

// A count below 1 or not below the present length changes nothing, so the table is never emptied
// or lengthened.
void ElementTable::Truncate(int n) {
    if (n >= 1 && n < count()) items_.resize(static_cast<std::size_t>(n));
}

void ElementTable::Remeasure(int k, const PointList& points) {
    Element& e = items_[static_cast<std::size_t>(k)];
    RangeReading r = points.MeasureRange(e.firstPoint, e.endPoint);
    StoreBox(e, r.box, r.strokes);
}

void ElementTable::Merge(int k, const PointList& points) { 
    if (k < 0 || k + 1 >= count()) return;
    items_[static_cast<std::size_t>(k)].endPoint = items_[static_cast<std::size_t>(k) + 1].endPoint;
    items_.erase(items_.begin() + k + 1);
    Remeasure(k, points);
}

void ElementTable::AbsorbUpTo(int i, const PointList& points) {
    if (i < 1 || i >= count()) return;
    items_[0].endPoint = items_[static_cast<std::size_t>(i)].endPoint;
    items_.erase(items_.begin() + 1, items_.begin() + i + 1);
    Remeasure(0, points);
}

// The search runs from the right, so the farthest element reaching back over element 0 is found
// first and everything between is absorbed with it, overlapping or not. Sharing one column is
// enough.
void ElementTable::AbsorbOverlaps(const PointList& points) {
    for (int i = count() - 1; i >= 1; --i) {
        if (items_[0].xMax >= items_[static_cast<std::size_t>(i)].xMin) {
            AbsorbUpTo(i, points);
            return;
        }
    }
}

int ElementTable::StrokesOf(int k) const {
    int sum = 0;
    for (int i = 0; i < k && i < count(); ++i) sum += items_[static_cast<std::size_t>(i)].strokes;
    return sum;
}

// Rounds 0.72 of the width with halves going up: 10 gives 7.2 and so 7, 12 gives 8.64 and so 9.
int JoinAllowance(int width) {
    const double v = 0.72 * width;
    const double t = std::trunc(v);
    return static_cast<int>(t) + (v - t >= 0.5 ? 1 : 0);
}

double TailMarginOf(const PageStats& st, const Policy& policy) {
    if (policy.tailMargin == TailMargin::ExactProduct) return policy.Constant(0.4) * st.size04;
    return Scaled(0.4, st.size04);
}

ElementTable BuildElements(const PointList& points, const PageStats& st, int first, int end, int maxElements) {
    Policy policy;
    policy.maxElements = maxElements;
    return BuildElements(points, st, first, end, policy);
}

ElementTable BuildElements(const PointList& points, const PageStats& st, int first, int end, const Policy& policy) {
    const int maxElements = policy.maxElements;
    const int d = st.markSize;
    const double tailMargin = TailMarginOf(st, policy);
    ElementTable table;
    int start = first;
    while (true) {
        LeadingStroke lead = points.FindLeadingStrokes(start, end);
        Element e;
        // The number of empty columns between the elements: after an xMax of 50, a start at 51
        // gives 0 and one at 61 gives 10. Overlap makes it negative.
        e.gap = table.count() == 0 ? 0 : lead.leftmostX - table.at(table.count() - 1).xMax - 1;

        // The seed: every stroke up to and including the leftmost one.
        int rangeEnd = lead.leftmostEnd;
        RangeReading seed = points.MeasureRange(start, rangeEnd);
        Box box = seed.box;
        int strokes = seed.strokes;
        int allowance = JoinAllowance(box.width);
        const bool seedSmall = box.width < d && box.height < d;
        if (table.count() == 0) {
            // A large first seed reaches at least d: with d = 40, a seed 50 wide would allow 36
            // and gets 40.
            if ((box.width > d || box.height > d) && allowance < d) allowance = d;
        } else if (seedSmall) {
            // A negative allowance keeps a small later mark to itself: a stroke would have to
            // start 30 units left of the mark's own left edge to join.
            allowance = -30;
        }

        // Later strokes that start within the allowance join, with every
        // stroke between them.
        for (int pos = rangeEnd; pos < end;) {
            StrokeReading s = points.NextStroke(pos);
            // The limit stays tied to the seed's left edge while the allowance follows the grown
            // width, replacing the special values set above. At a width of 60 it becomes 43.
            if (s.box.xMin <= lead.leftmostX + allowance) {
                rangeEnd = s.end;
                RangeReading grown = points.MeasureRange(start, rangeEnd);
                box = grown.box;
                strokes = grown.strokes;
                allowance = JoinAllowance(box.width);
            }
            pos = s.end;
        }

        // A final sweep to the right and down below a large element.
        if (rangeEnd < end) {
            StrokeReading s = points.NextStroke(rangeEnd);
            // The sweep must start in the lower half and run right and down, and the element must
            // already have more than 4 strokes. It adds its points and a stroke, but the box stays
            // as measured.
            if (s.firstX < box.xMax + tailMargin && s.lastX > s.firstX && s.lastY > s.firstY &&
                s.firstY > box.yMin + (box.yMax - box.yMin) / 2 && strokes > 4) {
                rangeEnd = s.end;
                ++strokes;
            }
        }
        // Strokes lying under the element.
        while (rangeEnd < end) {
            StrokeReading s = points.NextStroke(rangeEnd);
            // Just the right edge is tested, and the first stroke passing it ends the element.
            if (s.box.xMax > box.xMax) break;
            rangeEnd = s.end;
            ++strokes;
        }

        e.firstPoint = start;
        e.endPoint = rangeEnd;
        StoreBox(e, box, strokes);
        table.push_back(e);
        start = rangeEnd;
        // Tested at the end, so the table holds at least one element. Strokes beyond the cap are
        // left out of it.
        if (table.count() >= maxElements || start >= end) break;
    }
    return table;
}

EffectiveBoxes ComputeEffectiveBox(const PointList& points, int first, int end, int runMinY, int runMaxY, int c,
                                   Rounding rounding) {
    EffectiveBoxes r;
    r.own = points.MeasureRange(first, end).box;
    r.effective = r.own;
    // Width and height are raised without moving xMin or xMax, so they need not match the edges.
    // With c = 60 and a run from y = 100 to 120, the edges become 70 and 150 while the height is
    // 60.
    if (r.own.width < c) r.effective.width = c;
    if (r.own.height < c) {
        r.effective.height = c;
        r.effective.yMin = runMinY;
        r.effective.yMax = runMaxY;
        if (runMaxY - runMinY < c) {
            if (rounding == Rounding::TowardZero) {
                r.effective.yMin = runMinY - c / 2;
                r.effective.yMax = runMaxY + c / 2;
            } else {
                // Half of an odd c keeps its fraction until Store: with c = 61 and runMinY = 101
                // it receives 70.5, where the whole-number branch gives 71.
                r.effective.yMin = static_cast<int>(Store(runMinY - c / 2.0, rounding));
                r.effective.yMax = static_cast<int>(Store(runMaxY + c / 2.0, rounding));
            }
        }
    }
    return r;
}

}  // namespace sorvan
