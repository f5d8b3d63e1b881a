// The text page's characters as plain text: the rectangle of cells in use,
// row by row, two Shift-JIS bytes a cell (a blank cell inside the rectangle
// as the full-width blank, so the text keeps the page's layout), CR LF after
// every row and one 0 byte at the end; and the same text as UTF-8 for the
// programs that paste Unicode.
#pragma once

#include <cstdint>
#include <string>

#include "textpage/state.h"

namespace inkmoor::shell {

using TextGridCells = decltype(textpage::TextPageState::textGrid);

// The rectangle of used cells; an empty grid leaves the minimums at kNone
// and the maximums at 0.
struct GridRange {
    static constexpr std::int16_t kNone = 32767;
    std::int16_t minCol = kNone, maxCol = 0, minRow = kNone, maxRow = 0;
    bool Empty() const { return minCol == kNone; }
};

// Every cell other than the full-width blank counts as used.
GridRange MeasureTextGrid(const TextGridCells& grid);
// The rectangle's text; for an empty range only the 0 byte.
std::string BuildGridText(const TextGridCells& grid, const GridRange& range);
// The rectangle's text in UTF-8 with a line feed after every row and no 0
// byte; a cell that names no character comes out as U+FFFD.
std::string GridTextUtf8(const TextGridCells& grid, const GridRange& range);

}  // namespace inkmoor::shell
