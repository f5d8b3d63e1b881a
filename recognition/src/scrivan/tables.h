// The tables the library loads at open, and their loaders. Every loader
// builds its table into the caller's object and checks every count and
// length against the file, so that readers never index past a table; a
// file whose contents do not fit its format fails like an empty one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/table_arena.h"
#include "scrivan/data_files.h"
#include "scrivan/format.h"

namespace scrivan {

// One stroke-count class: its counts and the words of its two files. The
// counts never exceed what the tables hold.
// The large tables (centroids, patterns, radical records) may hold their
// words in a TableArena.
using TableWords = platform::Table<int16_t>;

struct ClassData {
    ClassCount counts;
    TableWords centroids;  // counts.centroids vectors of L - 1 words (at least)
    // counts.patterns records of L + 7 words, grouped by centroid: the
    // records of centroid c (for c below max(counts.centroids, 1)) are
    // records centroidStart[c] up to centroidStart[c + 1], in file order;
    // records that name no such centroid, which no search visits, come last.
    TableWords patterns;
    std::vector<int32_t> centroidStart;
};
// Reads the records of class k (the bytes of its pattern file, holding at
// least cd.counts.patterns records) into cd.patterns grouped by centroid,
// and sets cd.centroidStart (see ClassData).
void GroupByCentroid(std::span<const uint8_t> bytes, int k, ClassData& cd);

struct NetData {
    bool usable = false;  // the whole file was read
    int32_t inputs = 0;
    int32_t hidden = 0;
    int32_t outputs = 0;
    std::vector<float> weights;  // 2 + W values; weight j of the file is element 2 + j
};

struct LibraryTables {
    std::vector<int16_t> ruleGroups;     // rule group 0..255 per character index
    std::vector<uint8_t> codeTable;      // the file's bytes: codes high byte first
    std::vector<int16_t> segmentLengths; // at least kSegmentLengthWords words
    int classTotal = 0;                  // records of the class-count file (at most 40)
    std::array<ClassData, kMaxStrokes + 1> classes;  // by stroke count; above 33 always empty
    std::array<TableWords, kRadicalFiles> radicals;
    std::array<NetData, kNetCount + 1> nets;         // by net number 1..12
    std::array<std::vector<PairEntry>, 2> pairs;     // 0 horizontal, 1 vertical

    int codeCount() const { return static_cast<int>(codeTable.size() / 2); }
};

int LoadRuleGroupTable(std::string_view base, std::vector<int16_t>& out);
int LoadCodeTable(std::string_view base, std::vector<uint8_t>& out);
int LoadLengthTable(std::string_view base, std::vector<int16_t>& out);
// counts[k - 1] is class k; at most kMaxClasses records.
int LoadClassCounts(std::string_view base, std::vector<ClassCount>& counts);
// `scratch`, when given, holds the file while it is sorted into the table;
// one buffer passed to every class saves fresh memory at open. `arena`,
// when given, holds the tables' words.
int LoadClassPatterns(std::string_view base, int k, ClassCount counts, ClassData& out,
                      platform::Table<uint8_t>* scratch = nullptr,
                      const std::shared_ptr<platform::TableArena>& arena = nullptr);
// A radical table ends at its first damaged record (one without stroke
// parameters, or one cut short by the end of the file).
int LoadRadicalData(std::string_view base, std::array<TableWords, kRadicalFiles>& out,
                    platform::Table<uint8_t>* scratch = nullptr,
                    const std::shared_ptr<platform::TableArena>& arena = nullptr);
// Loads the nets listed in netList (element 0 the number, then the net
// numbers); a net that cannot be read completely is left unusable.
void LoadNeuralNets(std::string_view base, std::span<const int16_t> netList,
                    std::array<NetData, kNetCount + 1>& out);
int LoadDictionaries(std::string_view base, std::array<std::vector<PairEntry>, 2>& out);
// Every table in the open's order; the first failure ends it with its code.
int LoadTables(std::string_view base, std::span<const int16_t> netList, LibraryTables& t);

// The rule group of a character index; 0 (no special group) for an index
// outside the table, which learning creates by appending codes.
int RuleGroupOf(const LibraryTables& t, int charIndex);
void SetRuleGroup(LibraryTables& t, int charIndex, int16_t group);
// Code search: the index of the first equal code, or the code count when
// the code is missing.
int FindCode(const LibraryTables& t, uint16_t code);
bool PairListed(const LibraryTables& t, int direction, uint16_t first, uint16_t second, uint16_t whole);

}  // namespace scrivan
