// The layout of the code table and the rule-group table: which character
// sits at which index, and which rule group each index has.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kanjivg/corpus.h"

namespace databuild {

// Character indexes that recognition treats specially.
inline constexpr int kSlashIndex = 13;           // ／: a symbol the kana rules read in mode H
inline constexpr int kBackslashIndex = 14;       // ＼: likewise
inline constexpr int kSevenIndex = 55;           // ７: joins the ク group for two-stroke patterns
inline constexpr int kSmallZIndex = 109;         // ｚ: keeps its case after the net's Ｚ
inline constexpr int kGroup15Index = 207;        // set to group 15 by every recognition call
inline constexpr int kModeHExcludedFirst = 2349; // indexes never read as parts in mode H
inline constexpr int kModeHExcludedLast = 2450;

// Radical groups: rule group, the leading component that defines it (as
// KanjiVG names it), where it stands, and the strokes recognition drops.
struct RadicalGroup {
    int group;
    const char* element;
    const char* position;
    int drop;  // 0: matched whole (group 170)
};
const std::vector<RadicalGroup>& RadicalGroups();
// Strokes dropped for groups 110..127 (as recognition drops them).
int DropStrokes(int group);

// The classes of the groups that a neural net re-decides, class 0 first.
struct NetGroup {
    int group;
    int net;             // file number 1..12
    int width, height;   // raster
    std::vector<std::uint16_t> classes;
};
const std::vector<NetGroup>& NetGroups();

struct Layout {
    std::vector<std::uint16_t> codes;  // code table: index -> code
    std::vector<std::uint8_t> groups;  // rule group per index
    std::map<std::uint16_t, int> indexOf;
    int index(std::uint16_t code) const {
        auto it = indexOf.find(code);
        return it == indexOf.end() ? -1 : it->second;
    }
    int groupOf(std::uint16_t code) const {
        const int i = index(code);
        return i < 0 ? 0 : groups[i];
    }
};

// Codes of the look-alike groups with a fixed membership (overrides, nets,
// ranking groups), by rule group.
const std::map<int, std::vector<std::uint16_t>>& FixedGroups();
// The 102 codes of the mode-H exclusion block (technical and math symbols).
std::vector<std::uint16_t> ModeHExcludedCodes();

// Lays out every corpus character. Radical groups come from the corpus's
// component data.
Layout BuildLayout(const kanjivg::Corpus& corpus);

// The radical group (110..127, 170) of a corpus character, or 0.
int RadicalGroupOf(const kanjivg::CorpusChar& c);

}  // namespace databuild
