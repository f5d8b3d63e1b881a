// Which strokes a selection frame picks: the first run, in writing order, of
// complete strokes whose boxes meet the frame.
#pragma once

#include <cstdint>
#include <span>

#include "ScrivanEx.h"  // PenPoint

namespace inkmoor::textpage {

// A frame in page-canvas pixels, corners included, x1 <= x2 and y1 <= y2.
struct CanvasFrame {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The records first .. end - 1: whole strokes, from a PenDown to the record
// after a PenUp. 32767 and 0 when nothing was selected.
struct StrokeSelection {
    bool found = false;
    std::int32_t first = 32767;
    std::int32_t end = 0;
};

// Looks at the complete strokes among the first `committed` records of
// `screenPoints` (page-canvas pixels). A stroke's box is taken over its
// records before its PenUp; it meets the frame unless it lies wholly left
// of, above, right of or below it (a box that touches an edge meets it).
// The run ends at the first stroke after it that misses the frame; a stroke
// without its PenUp within the committed records is never taken.
StrokeSelection FindSelectedStrokes(std::span<const PenPoint> screenPoints, std::int32_t committed,
                                    const CanvasFrame& frame);

}  // namespace inkmoor::textpage
