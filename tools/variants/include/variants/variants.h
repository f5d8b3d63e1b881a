// Handwriting variants of a character's reference strokes: the same seed
// always gives the same strokes.
#pragma once

#include <cstdint>
#include <vector>

#include "ScrivanEx.h"
#include "kanjivg/geometry.h"

namespace variants {

using kanjivg::Point;
using kanjivg::Polyline;
using kanjivg::StrokeSet;

enum class Strength {
    Exact,   // the reference strokes, only resampled
    Mild,    // a careful writer
    Strong,  // a hasty writer
    Joined,  // mild, with one pair of strokes joined or swapped
};

const char* StrengthName(Strength s);

// A variant of `strokes` (any box, y downwards).
StrokeSet MakeVariant(const StrokeSet& strokes, Strength strength, std::uint64_t seed);

// A joined variant whose pair is chosen by the caller: strokes `pair` and
// `pair` + 1 joined (`join`) or swapped, after the same changes as
// MakeVariant(strokes, Strength::Joined, seed) makes. Training covers every
// pair with it; a pair out of range leaves the strokes apart.
StrokeSet MakeJoinedVariant(const StrokeSet& strokes, std::uint64_t seed, int pair, bool join);

// Scales and moves the strokes so that the larger side of their box is
// `size` units, the box starting at (originX, originY), and writes them as
// pen points: PenDown, PenMove ..., and a PenUp carrying the last point.
std::vector<PenPoint> ToPenPoints(const StrokeSet& strokes, double size, double originX = 0, double originY = 0);

// The strokes of pen points (PenUp ends a stroke and is its last point).
StrokeSet FromPenPoints(const std::vector<PenPoint>& points);

}  // namespace variants
