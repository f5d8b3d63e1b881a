#include "layout.h"

#include <algorithm>
#include <utility>

#include "codes.h"
#include "elements.h"

namespace sorvan {
namespace {

int ClampCol(int col, const CharGrid& g) { return std::clamp(col, 0, std::max(0, g.lastCol())); }
int ClampRow(int row, const CharGrid& g) { return std::clamp(row, 0, std::max(0, g.lastRow())); }

// A character's x extent as the column step sees it: a narrow one (a 1, ｜,
// ：, ！ or ・, no wider than a small mark) stands in the middle of a
// character's width, as it was written.
std::pair<int, int> ColumnExtent(const Box& b, const PageStats& stats) {
    if (b.xMax - b.xMin + 1 > stats.markSize) return {b.xMin, b.xMax};
    const int middle = b.xMin + (b.xMax - b.xMin) / 2;
    return {middle - stats.midSize / 2, middle + stats.midSize / 2};
}

// The columns from the previous character (effective box p) to this one
// (own box b) on a line: the next column, and one more for every whole pitch
// of gap. Measured from the characters' edges alone, two narrow characters
// written side by side at the page's pitch would stand a pitch apart and be
// parted by a blank cell the writer never left; where either is narrow the
// gap is measured between the widths they stand in. That only closes such
// gaps: a step of one column or less stays as it is.
int ColumnStep(const Box& b, const Box& p, const LayoutInput& in) {
    const int step = (b.xMin - p.xMax) / in.pitchX + 1;
    if (step < 2) return step;
    const int gap = ColumnExtent(b, in.stats).first - ColumnExtent(p, in.stats).second;
    return std::max(1, gap / in.pitchX + 1);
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

    // A narrow character (a bullet ・, a 1) stands in the middle of a
    // character's width, as at the column step: lines that begin with one
    // under another begin in one column.
    const auto [bMin, bMax] = ColumnExtent(b, in.stats);
    const auto [lMin, lMax] = ColumnExtent(l, in.stats);
    if (bMin <= lMax && bMax >= lMin) {
        pl.col = pl.lineStartCol;
    } else if (bMax < lMin) {
        pl.col = ClampCol(pl.lineStartCol + (bMax - lMin) / px - 1, grid);
    } else {
        const int a = (bMin - lMax) / px + 1;
        const int c = (b.xMin - p.xMax) / px + 1;
        pl.col = ClampCol(a > c && c > 0 ? pl.col + c : pl.lineStartCol + a, grid);
    }
    pl.lineStartCol = pl.col;
    pl.lineStart = e;
}

}  // namespace

std::uint16_t CharGrid::at(int col, int row) const {
    auto it = cells_.find({col, row});
    return it == cells_.end() ? code::Blank : it->second;
}

void CharGrid::set(int col, int row, std::uint16_t code) {
    cells_[{col, row}] = code;
    if (code != code::Blank) {
        nextFree_[row].emplace(col, col + 1);
        return;
    }
    auto links = nextFree_.find(row);
    if (links == nextFree_.end() || links->second.erase(col) == 0) return;
    // A character taken back: a link may jump over its cell, now free.
    for (auto& [at, next] : links->second) next = at + 1;
}

int CharGrid::FreeColumn(int col, int row) {
    auto found = nextFree_.find(row);
    if (found == nextFree_.end()) return col;
    auto& links = found->second;
    int free = col;
    for (auto it = links.find(free); it != links.end(); it = links.find(free)) free = it->second;
    for (auto it = links.find(col); it != links.end(); it = links.find(col)) {
        col = it->second;
        it->second = free;
    }
    return free;
}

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
    pl.col = ClampCol(pl.col + ColumnStep(b, p, in), grid);
}

LayoutResult LayoutChars(const LayoutInput& in, const Policy& policy, CharGrid& grid) {
    LayoutResult result;
    Placement pl;
    Box previous;
    int prevRow = 0;

    for (std::size_t i = 0; i < in.records.size(); ++i) {
        const CharRecord& r = in.records[i];
        EffectiveBoxes boxes = ComputeEffectiveBox(in.points, r.firstPoint, r.endPoint, r.runMinY, r.runMaxY,
                                                   in.stats.midSize, policy.storeRounding);
        if (i == 0)
            PlaceFirst(pl, boxes.own, boxes.effective, in, grid);
        else if (r.line != in.records[i - 1].line)  // the page's next line
            PlaceNewLine(pl, boxes.own, boxes.effective, previous, in, grid,
                         in.lines ? std::max(1, in.lines->RowStep(in.records[i - 1].line, r.line)) : 0);
        else
            PlaceHorizontal(pl, boxes.own, boxes.effective, previous, in, grid);
        previous = boxes.effective;

        std::uint16_t c = r.code;
        // A character with no free cell left in its row up to the spill
        // column is not written over another: it goes to the log (a blank
        // loses nothing).
        auto unplaced = [&result](std::uint16_t lost) {
            if (lost == code::Blank) return;
            result.unplaced.push_back(lost);
            result.log.push_back(lost);
        };
        if (policy.collision == CellCollision::KeepFirst && grid.at(pl.col, pl.row) != code::Blank) {
            // The first character keeps the cell; this one (and a second
            // character with it) goes to the log.
            result.displaced.push_back(CellCode(c));
            result.log.push_back(CellCode(c));
        } else if (const int free = grid.FreeColumn(pl.col, pl.row); free > grid.spillCol()) {
            unplaced(CellCode(c));
            if (r.secondCode != 0) unplaced(CellCode(r.secondCode));
        } else {
            pl.col = free;
            if (i > 0 && pl.row != prevRow && (c == code::Overline || c == code::Underline)) c = code::KanjiOne;
            grid.set(pl.col, pl.row, CellCode(c));
            if (r.secondCode != 0) {
                grid.minCol = std::min(grid.minCol, pl.col);
                result.log.insert(result.log.end(), {CellCode(c), CellCode(r.secondCode), 0x2020});
                const int second = grid.FreeColumn(pl.col + 1, pl.row);  // may reach the spill column
                if (second > grid.spillCol()) {
                    unplaced(CellCode(r.secondCode));
                } else {
                    pl.col = second;
                    grid.set(pl.col, pl.row, CellCode(r.secondCode));
                }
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
