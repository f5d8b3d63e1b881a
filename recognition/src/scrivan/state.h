// The library's module state: one open library per process, one call at a
// time. Every module works on this one object.
#pragma once

#include <array>
#include <chrono>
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

// Where each character of the candidate table stands, so that the class
// search finds a character's entry without walking the table. A search
// starts it afresh by moving to a new stamp; slots of older stamps are free.
class CandidateIndex {
public:
    // The key of a character: a two-character pattern by both its codes,
    // any other by its code alone.
    static uint64_t Key(bool twoChars, uint16_t code, uint16_t secondCode) {
        return twoChars ? (uint64_t{1} << 32 | uint64_t{secondCode} << 16 | code) : code;
    }
    void Clear();
    // The entry of `key`, or -1; `slot` receives the slot to Put it into.
    int Find(uint64_t key, size_t& slot) const;
    void Put(size_t slot, uint64_t key, int entry);

private:
    static constexpr size_t kSlots = 4096;  // a power of two, above four times the table's room
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
        int32_t entry = 0;
    };
    std::array<Slot, kSlots> slots_{};
    uint32_t stamp_ = 0;
};

struct ModuleState {
    bool open = false;
    std::string basePath;        // Shift-JIS, ends in a separator
    std::string patternLogPath;  // Shift-JIS, fixed at open
    LibraryTables tables;
    std::array<int16_t, kNetListSize> netList{};

    // Mode flags of the last recognition export; they stay in force.
    bool modeH = false;
    bool modeI = false;

    // How long a learning waits for the learning of another process into
    // the same tree before it gives up.
    std::chrono::milliseconds learningLockWait{10000};

    PatternWork work;  // the last normalised pattern and its features
    std::vector<int16_t> centroidDistances;
    std::array<CandidateEntry, kCandidateRoom> candidates{};
    CandidateIndex candidateIndex;  // of the class search's entries
    int kjcodew = 0;   // character index written first by the last ranking
};

ModuleState& State();

}  // namespace scrivan
