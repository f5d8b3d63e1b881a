// How writers' hands form a character differently from its reference
// drawing, beyond the careless copy that MakeVariant makes: strokes bowed
// more or less, the character wider or narrower and slanted, a stroke end
// with a hook the reference lacks or without the one it has, a loop left
// open or closed past its start, neighbouring strokes run together, a
// stroke with a sharp corner written as two. Kana and digits differ this
// way from writer to writer far more than kanji do.
#pragma once

#include <cstdint>

#include "variants/variants.h"

namespace variants {

struct HandShape {
    double bend = 0;     // standard deviation of a stroke's bow, share of its chord
    double aspect = 0;   // standard deviation of the width's change (log scale)
    double slant = 0;    // standard deviation of the shear
    double endChange = 0;  // chance that one end of a stroke is changed
    double runOn = 0;    // chance that a stroke runs on into the next one
    double apart = 0;    // chance that a stroke with a sharp corner is written as two
    bool any() const { return bend > 0 || aspect > 0 || slant > 0 || endChange > 0 || runOn > 0 || apart > 0; }
};

// The hand of the writers of kana and digits.
HandShape WritersHand();

// The reference strokes as one writer forms them (same seed, same strokes).
// Hooks and the strokes too short to change are measured against `cell`,
// the side of the box the character is drawn in (KanjiVG's 109), so that a
// dot stays a dot; 0 takes the larger side of the strokes' own box.
StrokeSet FormByHand(const StrokeSet& strokes, const HandShape& hand, std::uint64_t seed, double cell = 0);

// A strong variant of the strokes as that writer forms them.
StrokeSet MakeHandVariant(const StrokeSet& strokes, const HandShape& hand, std::uint64_t seed, double cell = 0);

}  // namespace variants
