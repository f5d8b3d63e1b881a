// The page's lines of writing, found before any character is cut, from
// where and when the strokes were written: no character run reaches from
// one line into the next, however short or close the lines, and a stroke
// written later joins the line it lies on.
#pragma once

#include <algorithm>
#include <vector>

#include "ScrivanEx.h"
#include "geometry.h"

namespace sorvan {

// A stroke's extent on the page.
struct StrokeBox {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The line of each stroke (`strokes` in writing order), the lines numbered
// top to bottom; c is the page's character size.
// - Blank paper of more than c / 10 across the whole page separates bands
//   of ink. Two neighbouring bands are one line where their strokes were
//   written in turn (the writing goes from one to the other and back more
//   than once); a band of at most 0.6 lines' height joins a neighbour with
//   which its union is at most 1.5 lines high (the strokes of ニ, こ, 三 or
//   字 that stand apart), the one it was written with where the writing
//   tells, else the nearer.
// - Within a band, the writing is cut where the pen returns: a stroke whose
//   middle lies far back to the left of the ink written since the last
//   return (by more than 1.2 c and than half that ink's width, ink of two
//   strokes or more and at least 2 c wide), at a height at least c away
//   from that ink's middle line. The pieces at one height (their strokes'
//   middles within 1.25 c of a line's middle line along its slant, 1.75 c
//   for a piece of one or two strokes) are one line. So close or slanted
//   lines whose ink touches stay apart, and a stroke reaching into the next
//   line's height stays in its own. A piece of a stroke or two after which
//   the writing goes on at once beside it in the band below (a first stroke
//   raised close to the line above) is of that line.
std::vector<int> FindLines(const std::vector<StrokeBox>& strokes, int c);

class PageLines {
public:
    PageLines() = default;
    // Finds the lines of the page's strokes; c is the page's character size.
    PageLines(const PointList& points, int c);

    // The line of the stroke that starts at `strokeStart` (0 for a position
    // that starts no stroke).
    int LineOf(int strokeStart) const;
    int count() const { return std::max<int>(1, static_cast<int>(middles_.size())); }
    // The rows from line `from` down to line `to` (> from) by the lines'
    // distance: at least one a line, and one for each further line pitch
    // (a line left empty). 0 where `to` is not below `from`.
    int RowStep(int from, int to) const;

    // The page's records in reading order: the lines top to bottom, each
    // line's strokes in the order written, a stroke written apart from the
    // rest of its line (later, or before) put among them where it lies: after
    // the last of them that begins left of its middle. The lines are then
    // those of the returned records. A page written line after line, each
    // from left to right, keeps its order.
    std::vector<PenPoint> ReadingOrder(const PointList& points);

private:
    struct Entry {
        int start = 0;  // the stroke's first record
        int line = 0;
    };
    std::vector<Entry> strokes_;   // by start
    std::vector<double> middles_;  // each line's height at the page's middle, top to bottom
    double pitch_ = 1;             // the median distance between neighbouring lines
    int c_ = 1;
};

}  // namespace sorvan
