// What the data tree is trained on: the characters, and the variants of
// each character's reference strokes.
#pragma once

#include <cstdint>
#include <vector>

#include "ScrivanEx.h"
#include "kanjivg/corpus.h"
#include "variants/variants.h"

namespace databuild {

// Every pattern is fitted into a square of this many units before its
// features are computed; scrivan-eval fits its input the same way.
inline constexpr double kTrainBox = 160.0;

// Seed spaces: training variants use these, held-out sets others.
inline constexpr std::uint32_t kTrainSeedSpace = 1;
inline constexpr std::uint32_t kHeldOutSeedSpace = 1000;

struct VariantPlan {
    int mild = 6;
    int strong = 4;
    int joined = 4;
};

// A training pattern: the pen points of one variant.
struct Sample {
    std::uint16_t code;
    std::vector<PenPoint> points;
};

// The whole corpus, or a subset of a few hundred characters (kana, digits,
// letters, signs, the look-alike groups, a few members of each radical
// group and some common kanji) for quick builds.
std::vector<const kanjivg::CorpusChar*> SelectCharacters(const kanjivg::Corpus& corpus, bool full);

// The training variants of one character: the reference strokes and the
// planned variants, in a fixed order.
std::vector<std::vector<PenPoint>> TrainingVariants(const kanjivg::CorpusChar& c, const VariantPlan& plan);

}  // namespace databuild
