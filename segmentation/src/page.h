// One page call: points in, the page's text out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ScrivanEx.h"
#include "policy.h"
#include "recognizer.h"

namespace sorvan {

struct PageOutput {
    int charsPerLine = 0;
    int lineCount = 0;
    std::vector<std::uint16_t> displaced;  // codes a KeepFirst collision left out
};

// Validates the points, cuts them into characters, places the characters
// into the grid and writes the used rectangle into `out` (2 bytes per cell,
// high byte first, then one 0 byte). Returns the number of cells, or a
// negative status (see status.h); on failure nothing is written to `out` or
// `result`. `capacity` is the size of `out` in bytes.
int SegmentPage(int nPoints, const PenPoint* points, Recognizer& recognizer, const Policy& policy, char* out,
                std::size_t capacity, PageOutput& result);

}  // namespace sorvan
