// A small valid data tree whose patterns lead recognition through every
// table: classes 1 to 12 each hold a character of a net group (rule group
// 209 + k, so net k re-decides it) and a plain kanji; class 13 holds one
// character for each radical file, of its radical group, with a record in
// that file.
#pragma once

#include <ScrivanEx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "seed_tree.h"

namespace scrivan_fuzz {

using Points = std::vector<PenPoint>;

inline constexpr int kNetClasses = 12;      // classes 1..12
inline constexpr int kRadicalClass = 13;

const scrivan::testing::SeedTree& ProbeTree();

// Inks near the stored patterns (bent, so that their measure is not 0).
Points NetProbe(int k);        // class k, the net character; k = 1..12
Points PlainProbe(int k);      // class k, the plain kanji
Points RadicalProbe(int file); // radical file 0..18
std::uint16_t NetCode(int k);
std::uint16_t RadicalCode(int file);
// A file of the probe tree as written (for the seeds).
std::vector<std::uint8_t> ProbeFile(const std::string& relSjis);

// Two Shift-JIS bytes of a code.
std::string CodeText(std::uint16_t code);

}  // namespace scrivan_fuzz
