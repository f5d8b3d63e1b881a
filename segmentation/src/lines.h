// The page's lines of writing, found before any character is cut (see
// line_model.h): no character run reaches from one line into the next,
// however short or close the lines, and a stroke written later joins the
// line it lies on. The rows of the page come from the lines.
#pragma once

#include <algorithm>
#include <vector>

#include "ScrivanEx.h"
#include "geometry.h"
#include "line_model.h"

namespace sorvan {

// The line of each stroke (`strokes` in writing order), the lines numbered
// top to bottom; c is the page's character size (see FindLineModel).
std::vector<int> FindLines(const std::vector<StrokeBox>& strokes, int c);

class PageLines {
public:
    PageLines() = default;
    // Finds the lines of the page's strokes; c is the page's character size.
    PageLines(const PointList& points, int c);

    // The line of the stroke that starts at `strokeStart` (0 for a position
    // that starts no stroke).
    int LineOf(int strokeStart) const;
    int count() const { return std::max<int>(1, static_cast<int>(model_.lines.size())); }
    // The rows from line `from` down to line `to` (> from): one a line, and
    // an empty row where the writer left a line's place empty, each two
    // lines' distance in line pitches, rounded. 0 where `to` is not below
    // `from`.
    int RowStep(int from, int to) const;
    // The band of line `line`'s characters' ink at x (a character written
    // there at the line's height fills it); an empty box (height 0) for a
    // line lower than half a character (a mark or a flat character alone).
    Box LineBand(int line, int x) const;

    // The page's records in reading order: the lines top to bottom, each
    // line's strokes in the order written, strokes written apart from the
    // rest of their line (later, or before) put among them where they lie:
    // after the last of them that begins left of their right edge (of a
    // character's width from their left edge, for a long stroke), so that a
    // dakuten or 。 written later follows the character it belongs to. The
    // lines are then those of the returned records. A page written line
    // after line, each from left to right, keeps its order.
    std::vector<PenPoint> ReadingOrder(const PointList& points);

private:
    struct Entry {
        int start = 0;  // the stroke's first record
        int line = 0;
    };
    std::vector<Entry> strokes_;  // by start
    LineModel model_;
    std::vector<int> steps_;  // the rows from each line to the next
};

}  // namespace sorvan
