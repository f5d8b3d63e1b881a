// The strokes people run together: in a hurry a writer joins some strokes
// of common components into one (口 in two strokes, the last two of 氵,
// the zigzag of 糸, the bumps of 阝 ...), so that the character has fewer
// strokes than its reference drawing.
#pragma once

#include <vector>

#include "kanjivg/corpus.h"
#include "variants/variants.h"

namespace variants {

// The strokes of `c` that a writer commonly joins to the stroke after
// them, from the components the character is made of (and the character
// itself when it is such a component): stroke indices, ascending, without
// repeats.
std::vector<int> CommonJoins(const kanjivg::CorpusChar& c);

// Joins stroke i and i + 1 by the pen's path between them, for every i of
// `firsts` (indices of `strokes` as given; out-of-range ones are left out).
StrokeSet JoinStrokes(StrokeSet strokes, std::vector<int> firsts);

// Moves the strokes first .. last (inclusive) by (dx, dy).
void MoveStrokes(StrokeSet& strokes, int first, int last, double dx, double dy);

// A left-right kanji as hasty writers form it: the left part moved away
// from the right one by gapMin .. gapMax of the character's width, made
// narrower (its width times narrowMin .. 1, about its middle), slanted
// (a shear of standard deviation `slant`), and, with odds `joinShare`,
// its strokes that writers commonly run together joined. Characters that
// are not written as a left and a right part keep their strokes.
struct LeftApart {
    double gapMin = 0.04, gapMax = 0.18;
    double narrowMin = 0.75;
    double slant = 0.1;
    double joinShare = 0.3;
};
StrokeSet FormLeftApart(const kanjivg::CorpusChar& c, const LeftApart& shape, std::uint64_t seed);

}  // namespace variants
