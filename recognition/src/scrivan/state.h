// The library's module state: one open library per process, one call at a
// time. Every module works on this one object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scrivan/features.h"
#include "scrivan/tables.h"

namespace scrivan {

// One candidate character of the class search (or of the radical re-match).
struct CandidateEntry {
    int16_t total = 0;        // ranking distance; 32000 marks an entry taken for a key
    int16_t dirDistance = 0;
    int16_t posDistance = 0;
    uint16_t code = 0;
    int16_t charIndex = 0;    // -1 for a two-character pattern
    int16_t partial8to15 = 0;
    uint16_t secondCode = 0;  // two-character entries only
};
inline constexpr int kCandidateRoom = 1000;
inline constexpr int16_t kTakenMark = 32000;
inline constexpr int16_t kVisitedMark = 28672;
inline constexpr int kNetListSize = 50;

struct ModuleState {
    bool open = false;
    std::string basePath;        // Shift-JIS, ends in a separator
    std::string patternLogPath;  // Shift-JIS, fixed at open
    LibraryTables tables;
    std::array<int16_t, kNetListSize> netList{};

    // Mode flags of the last recognition export; they stay in force.
    bool modeH = false;
    bool modeI = false;

    PatternWork work;  // the last normalised pattern and its features
    std::vector<int16_t> centroidDistances;
    std::array<CandidateEntry, kCandidateRoom> candidates{};
    int kjcodew = 0;   // character index written first by the last ranking
};

ModuleState& State();

}  // namespace scrivan
