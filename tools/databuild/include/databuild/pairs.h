// The pair dictionaries: which two parts written apart form one character.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "databuild/layout.h"
#include "scrivan/format.h"

namespace databuild {

// Entries of characters split into a left and a right part (horizontal
// writing, direction 0) or a top and a bottom part (direction 1), both parts
// being characters of the code table. `canonical` maps a part to the code
// that segmentation looks it up by; a part whose canonical code differs
// gets an entry under both codes. Sorted, without repeats.
std::vector<scrivan::PairEntry> BuildPairs(const kanjivg::Corpus& corpus, const Layout& layout, int direction,
                                           const std::function<std::uint16_t(std::uint16_t)>& canonical);

}  // namespace databuild
