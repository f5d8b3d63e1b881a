/*
 * Turns pen records into a grid of characters, and that grid into a flat two-byte text.
 * SegmentToGrid runs its stages in a fixed order, each on what the ones before it produced: take
 * or repair the points, measure them, find the lines, reorder, cut, lay out. SegmentPage wraps it
 * and writes the text only once its checks have passed. Running out of memory or abandoning the
 * page leaves SegmentToGrid as an exception, which SegmentPage turns into a status.
 */
#include "page.h"

#include <algorithm>
#include <new>

#include "char_step.h"
#include "page_stats.h"
#include "status.h"
#include "strokes.h"

namespace sorvan {
namespace {

// Whole strokes as the caller gives them: enough records, and a PenUp
// record last, so that every stroke reader stops inside the page.
int TakeWholeStrokes(int nPoints, const PenPoint* points, std::vector<PenPoint>& out) {
    if (points == nullptr || nPoints < 3) return status::TooFewPoints;
    // Only the two end records are looked at; those between are copied as they stand.
    if (points[0].code != PenDown || points[nPoints - 1].code != PenUp) return status::BadCodes;
    out.assign(points, points + nPoints);
    return 1;
}

}  // namespace

int SegmentToGrid(int nPoints, const PenPoint* points, Recognizer& recognizer, const Policy& policy,
                  const PageExtras& extras, PageGrid& page) {
    std::vector<PenPoint> copy;
    const int r = policy.repairInput ? NormalizeStrokes(nPoints, points, copy) : TakeWholeStrokes(nPoints, points, copy);
    if (r < 1) return r;
    const PageStats stats = MeasurePage(PointList(copy), policy);
    // The characters are cut from the strokes in reading order: line by
    // line, each stroke among the strokes of its line where it lies.
    PageLines lines {PointList(copy), stats.midSize};
    // ReadingOrder also rewrites the stroke starts held in `lines` to positions in the records it
    // returns, so it has to run before CharStep looks up lines by position in `pts`.
    const std::vector<PenPoint> read = lines.ReadingOrder(PointList(copy));
    const PointList pts(read);

    CharStep step(pts, stats, recognizer, policy, extras, &lines);
    step.records().reserve(static_cast<std::size_t>(stats.strokeCount));
    for (int first = 0; first < pts.size();) first = step.Next(first);

    const auto& records = step.records();
    const std::int64_t count = static_cast<std::int64_t>(records.size());
    // The pitches are the mean character width and height, held to at least 1 because the grid's
    // size is found by dividing by them.
    const int pitchX = static_cast<int>(std::max<std::int64_t>(1, Divide(step.widthSum(), count, policy.storeRounding)));
    const int pitchY = static_cast<int>(std::max<std::int64_t>(1, Divide(step.heightSum(), count, policy.storeRounding)));
    // The ink's width in pitches plus 50 spare columns: ink 2000 across at a pitch of 40 gives 50
    // + 50 = 100.
    const int cols = static_cast<int>(
        Divide(static_cast<std::int64_t>(stats.inkMaxX) - stats.inkMinX, pitchX, policy.storeRounding) + 50);
    const int rows = static_cast<int>(
        Divide(static_cast<std::int64_t>(stats.inkMaxY) - stats.inkMinY, pitchY, policy.storeRounding) + 50);

    page.grid = std::make_unique<CharGrid>(cols, rows, policy.clampToGridCount);
    page.layout = LayoutChars(LayoutInput {pts, stats, records, pitchX, pitchY, &step.lines()}, policy, *page.grid);
    page.characters = static_cast<int>(count);
    page.stats = stats;
    return 1;
}

int SegmentPage(int nPoints, const PenPoint* points, Recognizer& recognizer, const Policy& policy, char* out,
                std::size_t capacity, PageOutput& result) {
    try {
        PageGrid page;
        const int r = SegmentToGrid(nPoints, points, recognizer, policy, PageExtras {}, page);
        if (r < 1) return r;
        // A text without every character read would pass for the page.
        if (!page.layout.unplaced.empty()) return status::RowFull;
        const CharGrid& grid = *page.grid;

        const std::int64_t perLine = static_cast<std::int64_t>(grid.maxCol) - grid.minCol + 1;
        const std::int64_t lines = static_cast<std::int64_t>(grid.maxRow) - grid.minRow + 1;
        const std::int64_t cells = perLine * lines;
        // Two bytes a cell and the closing 0: 10 columns by 3 rows need 61 bytes. Checked in 64
        // bits and before the first write, so a failing page leaves `out` untouched.
        if (out == nullptr || cells <= 0 || 2 * cells + 1 > static_cast<std::int64_t>(capacity))
            return status::TextTooLarge;

        char* p = out;
        for (int row = grid.minRow; row <= grid.maxRow; ++row) {
            for (int col = grid.minCol; col <= grid.maxCol; ++col) {
                const std::uint16_t c = grid.at(col, row);
                *p++ = static_cast<char>(c >> 8);
                *p++ = static_cast<char>(c & 0xFF);
            }
        }
        *p = '\0';
        result.charsPerLine = static_cast<int>(perLine);
        result.lineCount = static_cast<int>(lines);
        result.displaced = std::move(page.layout.displaced);
        return static_cast<int>(cells);
    } catch (const std::bad_alloc&) {
        return status::NoMemory;
    } catch (const PageAbandoned& abandoned) {
        return abandoned.result;
    }
}

}  // namespace sorvan
