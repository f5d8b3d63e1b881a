// The points where one segmentation of a page may differ from another that
// shares the same rules: how real values are stored as integers, the size
// limits, what a failed reading does and what a cell collision does.
#pragma once

#include <cstdint>

namespace sorvan {

enum class Rounding {
    TowardZero,  // integer division, fraction dropped
    HalfEven,    // computed in floating point, stored to the nearest, ties to even
};

enum class ReadingFailure {
    CountAsUnread,  // the grouping is unread: blank code, measure 30000.0
    AbandonPage,    // the whole page is given up with the recogniser's result
};

enum class CellCollision {
    Overwrite,  // a later character replaces the code already in its cell
    KeepFirst,  // the first code stays; the later one is set aside
};

struct Policy {
    // Grid pitches, grid bounds and the widened band of a short character.
    Rounding storeRounding = Rounding::TowardZero;
    // Strokes in one run, elements built from one run.
    int maxRunStrokes = 25;
    int maxElements = 7;
    // Passes of the small-mark merge (each pass that merges removes one
    // element, so any bound ends).
    int maxSmallMarkPasses = 9;
    ReadingFailure readingFailure = ReadingFailure::CountAsUnread;
    CellCollision collision = CellCollision::Overwrite;

    // The behaviour of the shared library.
    static Policy Library() { return Policy {}; }
};

// a / b stored as an integer under `rounding`; b must not be 0.
std::int64_t Divide(std::int64_t a, std::int64_t b, Rounding rounding);
// A real value stored as an integer under `rounding`.
std::int64_t Store(double value, Rounding rounding);

}  // namespace sorvan
