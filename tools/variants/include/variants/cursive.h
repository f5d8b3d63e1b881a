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

}  // namespace variants
