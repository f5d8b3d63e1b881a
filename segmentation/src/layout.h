// The page character grid: every decided character placed into a column
// along its line and a row for its line, from the gaps between characters.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "char_step.h"
#include "lines.h"
#include "page_stats.h"
#include "policy.h"

namespace sorvan {

// Cells that never received a code read as the full-width blank; only the
// cells that did are stored, so a page of any extent costs memory by its
// characters alone.
class CharGrid {
public:
    // `lastIndex`: the regular columns and rows run to cols and rows
    // themselves (one more of each), not to cols - 1 and rows - 1.
    CharGrid(int cols, int rows, bool lastIndex = false) : cols_(cols), rows_(rows), lastIndex_(lastIndex) {}

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    // The last regular column and row.
    int lastCol() const { return lastIndex_ ? cols_ : cols_ - 1; }
    int lastRow() const { return lastIndex_ ? rows_ : rows_ - 1; }
    // The spill column right of the last regular one, for the second
    // character of a two-character result; nothing is written past it.
    int spillCol() const { return lastCol() + 1; }
    std::uint16_t at(int col, int row) const;
    bool occupied(int col, int row) const { return cells_.count({col, row}) != 0; }
    void set(int col, int row, std::uint16_t code);
    // The first column from `col` on in `row` that holds no character (a
    // blank code counts as none). Each filled cell keeps a link to a column
    // further right that was free when last looked at, and every search
    // shortens the links it walks: a row written over and over again costs
    // no more than a row written once.
    int FreeColumn(int col, int row);
    // The cells that received a code, keyed (column, row).
    const std::map<std::pair<int, int>, std::uint16_t>& written() const { return cells_; }

    // The used rectangle: the cells that received a code.
    int minCol = INT_MAX, maxCol = 0, minRow = INT_MAX, maxRow = 0;

private:
    int cols_, rows_;
    bool lastIndex_;
    std::map<std::pair<int, int>, std::uint16_t> cells_;
    // Per row: each cell that holds a character, linked to a column right of
    // it from which the search for a free cell goes on.
    std::unordered_map<int, std::unordered_map<int, int>> nextFree_;
};

// A code as a cell holds it: a code with a 0 byte would end the text early,
// so it reads as the blank.
std::uint16_t CellCode(std::uint16_t code);

struct LayoutInput {
    const PointList& points;
    const PageStats& stats;
    const std::vector<CharRecord>& records;
    int pitchX = 1;
    int pitchY = 1;
    // The page's lines, which the records' `line` index (none: every record
    // is taken as the line's that its place says).
    const PageLines* lines = nullptr;
};

struct LayoutResult {
    std::vector<std::uint16_t> displaced;  // codes a collision kept out of the grid
    // Codes that found no free cell in their row up to the spill column (a
    // full row): they are not in the grid.
    std::vector<std::uint16_t> unplaced;
    // In order: the code of each character a collision kept out or that found
    // no free cell, and of each two-character result its two codes followed
    // by two ASCII blanks (0x2020).
    std::vector<std::uint16_t> log;
};

// Places every record in order.
LayoutResult LayoutChars(const LayoutInput& in, const Policy& policy, CharGrid& grid);

// The position state of the placement, for the rules of one character.
struct Placement {
    int col = 0, row = 0;
    int lineStartCol = 0;
    Box lineStart;  // effective box of the character that began the line
};
// First character of the page (own box b, effective box e).
void PlaceFirst(Placement& pl, const Box& b, const Box& e, const LayoutInput& in, const CharGrid& grid);
// Every later character, against the previous character's effective box p.
void PlaceHorizontal(Placement& pl, const Box& b, const Box& e, const Box& p, const LayoutInput& in,
                     const CharGrid& grid);

}  // namespace sorvan
