/*
 * Walks the committed pen records once, boxing each stroke up to its PenUp and testing that box
 * against the frame. The first hit opens the run and the first miss after it ends the search, so a
 * later stroke back inside the frame is left out.
 */
#include "textpage/stroke_selection.h"

#include <algorithm>

namespace inkmoor::textpage {

StrokeSelection FindSelectedStrokes(std::span<const PenPoint> screenPoints, std::int32_t committed,
                                    const CanvasFrame& frame) {
    StrokeSelection sel;
    const std::int32_t end = std::clamp<std::int32_t>(committed, 0, static_cast<std::int32_t>(screenPoints.size()));
    std::int32_t at = 0;
    std::int32_t runEnd = end;  // where a run that is not closed ends
    while (at < end) {
        const std::int32_t start = at;
        // A PenUp with no records before it leaves this box inverted: for a frame with x1 = 100,
        // maxX = -30000 counts as a miss and closes an open run.
        std::int32_t minX = 30000, minY = 30000, maxX = -30000, maxY = -30000;
        while (at < end && screenPoints[static_cast<std::size_t>(at)].code != PenUp) {
            const PenPoint& p = screenPoints[static_cast<std::size_t>(at)];
            minX = std::min<std::int32_t>(minX, p.x);
            minY = std::min<std::int32_t>(minY, p.y);
            maxX = std::max<std::int32_t>(maxX, p.x);
            maxY = std::max<std::int32_t>(maxY, p.y);
            ++at;
        }
        if (at >= end) {  // no PenUp: the stroke is not complete
            // With a hit in records 0..4 and an unclosed stroke from 5 on, end becomes 5, not the
            // committed count.
            runEnd = start;
            break;
        }
        ++at;                  // past the PenUp
        const bool misses = maxX < frame.x1 || maxY < frame.y1 || minX > frame.x2 || minY > frame.y2;
        if (!misses && !sel.found) {
            sel.found = true;
            sel.first = start;
        } else if (misses && sel.found) {
            sel.end = start;
            return sel;
        }
    }
    if (sel.found) sel.end = runEnd;
    return sel;
}

}  // namespace inkmoor::textpage
