// The page's lines of writing as one model: each line a middle line along
// its slant, each stroke in the line whose middle it fits best, where two
// fit alike the line of the strokes written just before and after it, and a
// line only where ink fits no other line. Solved for the whole page at
// once, in time proportional to the strokes.
#pragma once

#include <vector>

namespace sorvan {

// A stroke's extent on the page.
struct StrokeBox {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// One line of writing: its middle line and the extent of its ink.
struct WrittenLine {
    double x0 = 0, y0 = 0, slope = 0;  // the middle line: y0 + slope (x - x0)
    double xMin = 0, xMax = 0;         // its ink across
    double top = 0, bottom = 0;        // its ink's band about the middle line (top < 0 < bottom)
    // The band of its characters' ink about the middle line: the tops and
    // bottoms of its strokes with the highest and lowest tenth left out (a
    // drawn-out stroke, a mark below), or all where it has few strokes.
    double charTop = 0, charBottom = 0;
    int strokes = 0;
    double MiddleAt(double x) const { return y0 + slope * (x - x0); }
};

struct LineModel {
    std::vector<int> lineOf;         // each stroke's line, the lines numbered top to bottom
    std::vector<WrittenLine> lines;  // top to bottom
    double charHeight = 1;           // the page's character height, as its lines show it
};

// The lines of `strokes` (in writing order); `c` is the page's character
// size as its strokes show it, the least the model takes a character's
// height to be.
LineModel FindLineModel(const std::vector<StrokeBox>& strokes, int c);

}  // namespace sorvan
