// The page's lines of writing, found before any character is cut, so that
// no character run reaches from one line into the next, however short the
// lines.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry.h"

namespace sorvan {

// A band of the page's height that holds ink, and when its strokes were
// written (the first records of its first and its last stroke).
struct InkBand {
    int yMin = 0, yMax = 0;
    int firstStroke = 0, lastStroke = 0;
};

// The lines of a page from its strokes (`strokes`: each stroke's vertical
// extent and first record, any order), top to bottom:
// - blank paper of more than `minGap` across the whole page separates bands;
// - two neighbouring bands are one line unless the upper one was written
//   wholly before the lower one (a character whose low stroke reaches under
//   its line's other ink, into the next line's height, is still written
//   among its line's strokes);
// - a band of at most 0.6 lines' height joins the nearer of its neighbours
//   with which its union is at most 1.5 lines high: the strokes of ニ, こ,
//   三 or 字 that stand apart are parts of one character, while a line of ・
//   or ー alone stays a line. A line is as high as the bands' median, and at
//   least the character size c.
std::vector<InkBand> FindLineBands(std::vector<InkBand> strokes, int minGap, int c);

class PageLines {
public:
    PageLines() = default;
    // Finds the lines of the page's strokes; c is the page's character size.
    PageLines(const PointList& points, int c);

    // The line of the stroke that starts at `strokeStart` (0 for a position
    // that starts no stroke, and on a page of one line).
    int LineOf(int strokeStart) const;
    int count() const { return std::max<int>(1, static_cast<int>(bands_.size())); }
    // The rows from line `from` down to the next line `to`: one, and one more
    // for every line pitch of blank paper between them (a line left empty).
    // 0 where `to` is not the next line.
    int RowStep(int from, int to) const;

private:
    struct Entry {
        int start = 0;  // the stroke's first record
        int line = 0;
    };
    std::vector<Entry> strokes_;  // by start
    std::vector<InkBand> bands_;  // top to bottom; none on a page of one line
    long long pitch_ = 0;          // the median distance between neighbouring lines' middles
};

}  // namespace sorvan
