// Reading and checking a page file: the format is a headerless run of 6-byte
// PenPoint records (little-endian int16 code, x, y). Reading never creates,
// writes or moves the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ink/state.h"

namespace inkmoor::ink {

enum class PageCheck {
    Ok,
    NoData,   // missing, not a plain file (a folder, a symbolic link), unreadable or empty
    Invalid,  // broken or unusable: a size that is not whole records, unknown codes, a failed check
    TooLong,  // more records than the stroke buffer holds
};

// Reads the page file at `nativePath` into words (file size / 2 of them,
// followed by ten spare zero words).
PageCheck ReadPageFile(const std::string& nativePath, std::vector<std::int16_t>& words, std::int32_t& wordCount);

// Repairs and checks the page words of a page of `category` (1 airpen,
// 2 Technote, 3 Tablet, 4 airpen tablet) in place: the end repair for every
// category; the range, code and stroke-size checks for the airpen ones;
// every category refuses unknown point codes and coordinates that would not
// turn and scale within int16 at every view angle.
PageCheck CheckPageWords(const InkState& ink, int category, std::vector<std::int16_t>& words, std::int32_t& wordCount);

}  // namespace inkmoor::ink
