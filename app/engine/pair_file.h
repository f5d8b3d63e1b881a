// A pair table file ("辞書横", "辞書縦"): 6-byte records of three little-endian
// 16-bit codes (first part, second part, whole character), read whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/state.h"

namespace inkmoor::engine {

// The most records a table may hold (its index is a 16-bit number).
inline constexpr std::int64_t kMaxPairRecords = 32767;

struct PairFile {
    std::vector<PairEntry> records;  // in file order
    bool missing = false;            // the file could not be opened
    std::string problem;             // empty when the table was read (UTF-8)
};

// Reads the file at `path` (UTF-8) as size / 6 records, the quotient taken
// to the nearest whole number, a half to the even one: the trailing bytes of
// a file of 6n + 1 or 6n + 2 bytes, or of 6n + 3 bytes with n even, are left
// unread. A file that cannot be opened is `missing`. One whose count would
// take a record that is not all there (6n + 4 or 6n + 5 bytes, or 6n + 3 with
// n odd), or more than kMaxPairRecords, is refused with a message naming the
// file and its size; nothing of a refused file is kept.
PairFile ReadPairFile(const std::string& path);

// Whether the table holds (first, second, whole), all three fields equal,
// compared as 16-bit codes whatever their sign.
bool HasPair(std::span<const PairEntry> table, std::uint16_t first, std::uint16_t second, std::uint16_t whole);

}  // namespace inkmoor::engine
