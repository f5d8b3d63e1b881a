/*
 * Measures the used part of the text grid and spells a range of it as text. One walk, row by row,
 * serves all three functions, and the callbacks given to it decide what happens to a cell and at a
 * row's end. The two text forms differ only in a cell's spelling, the line end and the closing 0
 * byte.
 */
#include "shell/grid_text.h"

#include <algorithm>
#include <string_view>

#include "textpage/recognise.h"

namespace inkmoor::shell {

namespace {

// Calls cell(col, row, code) for each cell of the range, row by row, and
// rowEnd() after each row.
template <typename CellFn, typename RowEndFn>
void WalkRange(const TextGridCells& grid, const GridRange& range, CellFn cell, RowEndFn rowEnd) {
    // Both bounds are inclusive. An empty range has minRow 32767 above maxRow 0, so not even a
    // line end comes out.
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        for (int col = range.minCol; col <= range.maxCol; ++col)
            cell(col, row, grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]);
        rowEnd();
    }
}

// The range's cells as cellText(code) spells them, lineEnd after each row.
template <typename CellText>
std::string RangeText(const TextGridCells& grid, const GridRange& range, CellText cellText, std::string_view lineEnd) {
    std::string text;
    WalkRange(grid, range, [&](int, int, std::uint16_t code) { text += cellText(code); }, [&] { text += lineEnd; });
    return text;
}

}  // namespace

GridRange MeasureTextGrid(const TextGridCells& grid) {
    constexpr auto kLast = static_cast<std::int16_t>(textpage::kGridSide - 1);
    // The minimums start high and the maximums at 0, so a single used cell at column 5, row 3
    // gives 5 to 5 and 3 to 3.
    GridRange r;
    WalkRange(
        grid, GridRange{0, kLast, 0, kLast},
        [&](int col, int row, std::uint16_t code) {
            if (code == textpage::kEmptyCell) return;
            r.minCol = std::min<std::int16_t>(r.minCol, static_cast<std::int16_t>(col));
            r.maxCol = std::max<std::int16_t>(r.maxCol, static_cast<std::int16_t>(col));
            r.minRow = std::min<std::int16_t>(r.minRow, static_cast<std::int16_t>(row));
            r.maxRow = std::max<std::int16_t>(r.maxRow, static_cast<std::int16_t>(row));
        },
        [] {});
    return r;
}

std::string BuildGridText(const TextGridCells& grid, const GridRange& range) {
    // High byte first: code 0x82A0 becomes the bytes 82 A0.
    const auto bytes = [](std::uint16_t code) { return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; };
    // Added as a char, since a "\0" literal would append nothing.
    return RangeText(grid, range, bytes, "\r\n") + '\0';
}

std::string GridTextUtf8(const TextGridCells& grid, const GridRange& range) {
    const auto utf8 = [](std::uint16_t code) {
        const std::string c = textpage::CodeText(code);
        return c.empty() ? std::string("\xEF\xBF\xBD") : c;
    };
    return RangeText(grid, range, utf8, "\n");
}

}  // namespace inkmoor::shell
