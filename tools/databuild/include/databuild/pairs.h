// The pair dictionaries: which two parts written apart form one character.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "databuild/layout.h"
#include "databuild/training.h"
#include "scrivan/format.h"

namespace databuild {

// Entries of characters split into a left and a right part (horizontal
// writing, direction 0) or a top and a bottom part (direction 1), both parts
// being characters of the code table. `canonical` maps a part to the code
// that segmentation looks it up by; a part whose canonical code differs
// gets an entry under both codes. Sorted, without repeats.
std::vector<scrivan::PairEntry> BuildPairs(const kanjivg::Corpus& corpus, const Layout& layout, int direction,
                                           const std::function<std::uint16_t(std::uint16_t)>& canonical);

// The same dictionary as the recogniser reads the parts. A radical written
// alone is seldom read as the character KanjiVG names it by (氵 as 水): it
// reads as シ, 扌 as 才 or キ. For every character of `chars` split in
// `direction`, each part of each of its plain training variants is read
// alone by `read` (0 for no single reading), as drawn and with the strokes
// writers commonly run together joined, and the character is filed under
// each two readings of a variant; a radical part is also filed under its usual
// look-alikes, beside the other part's code. Codes as `canonical` maps
// them, sorted, without repeats.
std::vector<scrivan::PairEntry> ReadingPairs(const std::vector<const kanjivg::CorpusChar*>& chars, const Layout& layout,
                                             int direction, const VariantPlan& plan,
                                             const std::function<std::uint16_t(const std::vector<PenPoint>&)>& read,
                                             const std::function<std::uint16_t(std::uint16_t)>& canonical);

// The same for the characters before the kanji (kana, digits, signs),
// which KanjiVG does not split into parts: one whose first strokes stand
// left of the others in its reference drawing (パ: ノ, then ＼ and ゜) is
// filed under what the library reads for the two groups of strokes of its
// first `variantsRead` plain variants, under the code it is trained as.
inline constexpr int kSideBySideVariants = 8;
std::vector<scrivan::PairEntry> SideBySidePairs(const std::vector<const kanjivg::CorpusChar*>& chars,
                                                const VariantPlan& plan,
                                                const std::function<std::uint16_t(const std::vector<PenPoint>&)>& read,
                                                const std::function<std::uint16_t(std::uint16_t)>& canonical,
                                                int variantsRead = kSideBySideVariants);

// The entries of both, sorted by whole, first and second, without repeats.
std::vector<scrivan::PairEntry> MergePairs(std::vector<scrivan::PairEntry> a, const std::vector<scrivan::PairEntry>& b);

}  // namespace databuild
