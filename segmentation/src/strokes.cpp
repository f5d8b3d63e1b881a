/*
 * Copies a page of pen records into whole strokes, dropping repeated points and single-point
 * strokes. One pass over the input appends to the output while numpoint counts the points of the
 * current stroke, and that count decides how the stroke is closed. The result is 1, or a negative
 * status with the output empty.
 */
#include "strokes.h"

#include "status.h"

namespace sorvan {

int NormalizeStrokes(int nPoints, const PenPoint* points, std::vector<PenPoint>& out) {
    out.clear();
    if (points == nullptr || nPoints < 4) return status::TooFewPoints;
    if (points[nPoints - 1].code != PenUp) return status::BadCodes;
    if (points[0].code != PenDown || points[1].code != PenMove) return status::BadCodes;

    out.reserve(static_cast<std::size_t>(nPoints) + static_cast<std::size_t>(nPoints) / 2);
    int numpoint = 0;
    auto lastIs = [&](int code) { return !out.empty() && out.back().code == code; };
    auto append = [&](int code, int x, int y) {
        out.push_back(PenPoint {static_cast<int16_t>(code), static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };

    for (int i = 0; i < nPoints; ++i) {
        const PenPoint& p = points[i];
        switch (p.code) {
        case PenDown:
            // A missing PenUp is made up for by length: one point is dropped, two gain a PenUp
            // repeating the second, and in a longer stroke the last point itself becomes the
            // PenUp.
            if (!out.empty() && !lastIs(PenUp)) {
                // The previous stroke ended without a PenUp record.
                if (numpoint == 1)
                    out.pop_back();
                else if (numpoint == 2)
                    append(PenUp, out.back().x, out.back().y);
                else
                    out.back().code = PenUp;
            }
            append(PenDown, p.x, p.y);
            numpoint = 1;
            break;
        case PenMove:
            // The first move is kept even where it repeats the PenDown, so a dot still counts two
            // points and survives.
            if (numpoint == 1 || out.empty() || p.x != out.back().x || p.y != out.back().y) {
                append(PenMove, p.x, p.y);
                ++numpoint;
            }
            break;
        case PenUp:
            if (lastIs(PenUp)) break;
            if (numpoint < 2) {
                if (!out.empty()) out.pop_back();
            } else {
                // The record's own coordinates are ignored in favour of the last point stored.
                append(PenUp, out.back().x, out.back().y);
            }
            break;
        default:
            break;  // not a point code
        }
    }
    // numpoint still describes the last stroke, so a page ending in a lone point fails even when
    // earlier strokes were good.
    if (numpoint < 2 || out.empty() || out.back().code != PenUp) {
        out.clear();
        return status::LoneLastPoint;
    }
    return 1;
}

}  // namespace sorvan
