// One page call: points in, the page's text out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ScrivanEx.h"
#include "char_step.h"
#include "layout.h"
#include "page_stats.h"
#include "policy.h"
#include "readings.h"
#include "recognizer.h"
#include "trace.h"

namespace sorvan {

struct PageOutput {
    int charsPerLine = 0;
    int lineCount = 0;
    std::vector<std::uint16_t> displaced;  // codes a KeepFirst collision left out
};

// A page cut into characters and laid into its grid.
struct PageGrid {
    std::unique_ptr<CharGrid> grid;  // with its used rectangle
    LayoutResult layout;
    int characters = 0;
    PageStats stats;  // the page's character size and thresholds
};

// Takes the points (repaired, or as they stand when the policy takes whole
// strokes from its caller: at least 3 records, the last a PenUp record),
// cuts them into characters and places the characters into the grid.
// Returns 1, or a negative status (see status.h). Throws PageAbandoned under
// ReadingFailure::AbandonPage and std::bad_alloc when memory runs out.
int SegmentToGrid(int nPoints, const PenPoint* points, Recognizer& recognizer, const Policy& policy,
                  const PageExtras& extras, PageGrid& page);

// Validates the points, cuts them into characters, places the characters
// into the grid and writes the used rectangle into `out` (2 bytes per cell,
// high byte first, then one 0 byte). Returns the number of cells, or a
// negative status (see status.h; a character that found no free cell in its
// row fails the page); on failure nothing is written to `out` or `result`.
// `capacity` is the size of `out` in bytes.
int SegmentPage(int nPoints, const PenPoint* points, Recognizer& recognizer, const Policy& policy, char* out,
                std::size_t capacity, PageOutput& result);

}  // namespace sorvan
