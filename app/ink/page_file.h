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
    Invalid,  // broken or unusable: a failed check
    NotAPage, // another kind of file: a size that is not whole records, or no PenDown at all
    TooLong,  // more records than the stroke buffer holds: refused unread
};

// The largest page file read: as many records as the stroke buffer holds.
inline constexpr std::uint64_t kPageFileLimit = 6 * static_cast<std::uint64_t>(kPointCapacity);

// Reads the page file at `nativePath` into words (file size / 2 of them,
// followed by ten spare zero words). Only a regular file is read, and only
// after its size is known to be within kPageFileLimit.
PageCheck ReadPageFile(const std::string& nativePath, std::vector<std::int16_t>& words, std::int32_t& wordCount);

// Repairs and checks the page words of a page of `category` (1 airpen,
// 2 Technote, 3 Tablet, 4 airpen tablet) in place: the end repair for every
// category; a Technote or Tablet page without a single PenDown record is
// no page (another kind of file under a page's name); for the airpen ones the refusal of unknown point codes and the
// range, code and stroke-size checks; every category refuses points that
// would not turn and scale within int16 at every view angle (records of an
// unknown code, which the replay passes over, are not looked at).
PageCheck CheckPageWords(const InkState& ink, int category, std::vector<std::int16_t>& words, std::int32_t& wordCount);

}  // namespace inkmoor::ink
