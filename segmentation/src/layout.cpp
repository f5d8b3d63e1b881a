#include "layout.h"

#include <algorithm>

#include "codes.h"
#include "elements.h"

namespace sorvan {
namespace {

int ClampCol(int col, const CharGrid& g) { return std::clamp(col, 0, std::max(0, g.lastCol())); }
int ClampRow(int row, const CharGrid& g) { return std::clamp(row, 0, std::max(0, g.lastRow())); }

// The first column from `col` on in `row` that holds no character yet (the
// spill column at the latest).
int FreeColumn(const CharGrid& grid, int col, int row) {
    while (col < grid.cols() && grid.at(col, row) != code::Blank) ++col;
    return col;
}

// Starts a new line: its row `rowStep` rows below the current one, or as
// far from the line start as the character lies (rowStep 0).
void PlaceNewLine(Placement& pl, const Box& b, const Box& e, const Box& p, const LayoutInput& in,
                  const CharGrid& grid, int rowStep = 0) {
    const Box& l = pl.lineStart;
    const int px = in.pitchX, py = in.pitchY;
    if (rowStep > 0)
        pl.row += rowStep;
    else if (b.yMin < p.yMin)
        pl.row += (b.yMax - l.yMin) / py - 1;
    else
        pl.row += (b.yMin - l.yMax) / py + 1;
    pl.row = ClampRow(pl.row, grid);

    if (b.xMin <= l.xMax && b.xMax >= l.xMin) {
        pl.col = pl.lineStartCol;
    } else if (b.xMax < l.xMin) {
        pl.col = ClampCol(pl.lineStartCol + (b.xMax - l.xMin) / px - 1, grid);
    } else {
        const int a = (b.xMin - l.xMax) / px + 1;
        const int c = (b.xMin - p.xMax) / px + 1;
        pl.col = ClampCol(a > c && c > 0 ? pl.col + c : pl.lineStartCol + a, grid);
    }
    pl.lineStartCol = pl.col;
    pl.lineStart = e;
}

// The rows from the line being left down to the line of `b`, its first
// character. After a line of four characters or more, as far as the row
// pitches of paper between the first character of that line and `b` say
// (a page written double-spaced keeps its empty rows), and at least one; a
// shorter line (too short to tell its characters' height from the lines'
// distance) by the page's line pitch. Either way a line left empty leaves
// an empty row.
int RowsDown(const Placement& pl, const Box& b, const LayoutInput& in, int from, int to, int charsOfFrom) {
    const long long byLines = std::max(1, in.lines->RowStep(from, to));
    if (charsOfFrom < 4) return static_cast<int>(byLines);
    const long long byPitch = (static_cast<long long>(b.yMin) - pl.lineStart.yMax) / in.pitchY + 1;
    return static_cast<int>(std::min(std::max(byPitch, byLines), 1LL << 20));
}

}  // namespace

std::uint16_t CharGrid::at(int col, int row) const {
    auto it = cells_.find({col, row});
    return it == cells_.end() ? code::Blank : it->second;
}

void CharGrid::set(int col, int row, std::uint16_t code) { cells_[{col, row}] = code; }

std::uint16_t CellCode(std::uint16_t c) {
    if ((c & 0xFF00) == 0 || (c & 0x00FF) == 0) return code::Blank;
    return c;
}

void PlaceFirst(Placement& pl, const Box& b, const Box& e, const LayoutInput& in, const CharGrid& grid) {
    pl.col = ClampCol((b.xMin - in.stats.inkMinX) / in.pitchX, grid);
    pl.row = ClampRow((b.yMin - in.stats.inkMinY) / in.pitchY, grid);
    pl.lineStartCol = pl.col;
    pl.lineStart = e;
}

void PlaceHorizontal(Placement& pl, const Box& b, const Box& e, const Box& p, const LayoutInput& in,
                     const CharGrid& grid) {
    const int d = in.stats.markSize;
    // Where the page's lines are known, they alone decide where a row
    // begins: a character of the same line stays on its row (one far back
    // to the left takes its column as a line's first character does).
    if (!in.lines && b.width > d && b.height > d && (b.yMax < p.yMin || b.yMin > p.yMax)) {
        PlaceNewLine(pl, b, e, p, in, grid);  // a big character beside no part of the previous one
        return;
    }
    if (static_cast<long long>(p.xMin) - b.xMax > 2LL * in.pitchX) {
        const int row = pl.row;
        PlaceNewLine(pl, b, e, p, in, grid);  // far back to the left
        if (in.lines) pl.row = row;           // on its own line's row
        return;
    }
    pl.col = ClampCol(pl.col + (b.xMin - p.xMax) / in.pitchX + 1, grid);
}

LayoutResult LayoutChars(const LayoutInput& in, const Policy& policy, CharGrid& grid) {
    LayoutResult result;
    Placement pl;
    Box previous;
    int prevRow = 0;
    std::vector<int> charsOfLine(static_cast<std::size_t>(in.lines ? in.lines->count() : 0), 0);
    if (in.lines)
        for (const CharRecord& r : in.records)
            if (r.line >= 0 && r.line < in.lines->count()) ++charsOfLine[static_cast<std::size_t>(r.line)];

    for (std::size_t i = 0; i < in.records.size(); ++i) {
        const CharRecord& r = in.records[i];
        EffectiveBoxes boxes = ComputeEffectiveBox(in.points, r.firstPoint, r.endPoint, r.runMinY, r.runMaxY,
                                                   in.stats.midSize, policy.storeRounding);
        if (i == 0)
            PlaceFirst(pl, boxes.own, boxes.effective, in, grid);
        else if (r.line != in.records[i - 1].line)  // the page's next line
            PlaceNewLine(pl, boxes.own, boxes.effective, previous, in, grid,
                         in.lines ? RowsDown(pl, boxes.own, in, in.records[i - 1].line, r.line,
                                             charsOfLine[static_cast<std::size_t>(in.records[i - 1].line)])
                                  : 0);
        else
            PlaceHorizontal(pl, boxes.own, boxes.effective, previous, in, grid);
        previous = boxes.effective;

        std::uint16_t c = r.code;
        if (policy.collision == CellCollision::KeepFirst && grid.at(pl.col, pl.row) != code::Blank) {
            // The first character keeps the cell; this one (and a second
            // character with it) goes to the log.
            result.displaced.push_back(CellCode(c));
            result.log.push_back(CellCode(c));
        } else {
            pl.col = FreeColumn(grid, pl.col, pl.row);
            if (i > 0 && pl.row != prevRow && (c == code::Overline || c == code::Underline)) c = code::KanjiOne;
            grid.set(pl.col, pl.row, CellCode(c));
            if (r.secondCode != 0) {
                grid.minCol = std::min(grid.minCol, pl.col);
                pl.col = FreeColumn(grid, pl.col + 1, pl.row);  // may reach the spill column
                grid.set(pl.col, pl.row, CellCode(r.secondCode));
                result.log.insert(result.log.end(), {CellCode(c), CellCode(r.secondCode), 0x2020});
            }
        }
        grid.minCol = std::min(grid.minCol, pl.col);
        grid.maxCol = std::max(grid.maxCol, pl.col);
        grid.minRow = std::min(grid.minRow, pl.row);
        grid.maxRow = std::max(grid.maxRow, pl.row);
        prevRow = pl.row;
    }
    return result;
}

}  // namespace sorvan
