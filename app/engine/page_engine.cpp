/*
 * Runs the shared segmentation core over a page's points and turns the grid it fills into a
 * PageResult. RecognisePage wraps the recognition entries and the pair table in a recognizer made
 * for that one call, and TakeGrid copies out the written cells and places the caret. What outlasts
 * a call is in the engine: the candidate array, the runner-up measure, the page values and the
 * last character. TraceSelection decides characters again with the page values the last successful
 * RecognisePage left behind.
 */
#include "engine/page_engine.h"

#include <algorithm>

#include "codes.h"
#include "engine/engine_policy.h"
#include "engine/pair_file.h"
#include "char_step.h"
#include "page.h"
#include "recognizer.h"

namespace inkmoor::engine {
namespace {

// Recognition through the library's exports; the pair test in the engine's
// own table (horizontal writing only).
class EngineRecognizer final : public sorvan::Recognizer {
public:
    EngineRecognizer(const std::vector<PairEntry>& table, RecognitionEntries entries)
        : table_(table), entries_(entries) {}
    int Recognise(int n, const PenPoint* p, Candidate* out) override { return entries_.recognise(n, p, out); }
    int RecogniseH(int n, const PenPoint* p, Candidate* out) override { return entries_.recogniseH(n, p, out); }
    int PairCheck(int direction, std::uint16_t a, std::uint16_t b, std::uint16_t whole) override {
        return direction == 0 && HasPair(table_, a, b, whole) ? 1 : 0;
    }

private:
    // Held by reference, so the table must outlive the recognizer.
    const std::vector<PairEntry>& table_;
    RecognitionEntries entries_;
};

// Made once: every step of the engine keeps a reference to it.
const sorvan::Policy& EnginePolicy() {
    static const sorvan::Policy policy = BuiltInPolicy();
    return policy;
}

}  // namespace

EngineState::EngineState() = default;
EngineState::~EngineState() = default;

// Searches the kept cells one by one; a position outside the grid also reads as blank.
std::uint16_t PageResult::at(int col, int row) const {
    for (const Cell& c : cells)
        if (c.col == col && c.row == row) return c.code;
    return sorvan::code::Blank;
}

void TakeGrid(const sorvan::CharGrid& grid, PageResult& result) {
    result.outcome = PageResult::Outcome::Read;
    result.cols = grid.maxCol + 1;
    result.rows = grid.maxRow + 1;
    result.usedMinCol = grid.minCol;
    result.usedMinRow = grid.minRow;
    result.cells.clear();
    for (const auto& [at, code] : grid.written())
        if (code != sorvan::code::Blank) result.cells.push_back({at.first, at.second, code});
    // Row first, then column, so the last cell is the rightmost one of the lowest row that has
    // any. Both the caret below and the last character in RecognisePage rely on this order.
    std::sort(result.cells.begin(), result.cells.end(), [](const PageResult::Cell& a, const PageResult::Cell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    // The caret follows the last character of the bottom row, which always
    // holds one.
    result.caretRow = grid.maxRow;
    // Stays at the first used column unless the last kept cell lies in the bottom row.
    result.caretCol = grid.minCol;
    if (!result.cells.empty() && result.cells.back().row == grid.maxRow) result.caretCol = result.cells.back().col + 1;
}

PageResult PageEngine::RecognisePage(std::span<const PenPoint> points, sorvan::TraceSink* trace) {
    PageResult result;
    EngineRecognizer recognizer(pairTableH_, entries_);
    sorvan::PageGrid page;
    try {
        const int r = sorvan::SegmentToGrid(static_cast<int>(points.size()), points.data(), recognizer, EnginePolicy(),
                                            sorvan::PageExtras {&candidates_, trace, &lastRunnerUp_}, page);
        // The outcome keeps its initial NotWholePage, and the engine's page values and last
        // character stay those of the page before.
        if (r < 1) {
            result.recogResult = r;
            return result;
        }
    } catch (const sorvan::PageAbandoned& abandoned) {
        result.outcome = PageResult::Outcome::Abandoned;
        result.recogResult = abandoned.result;
        // A code of 0 would wipe out the character an error message names, so the earlier one is
        // kept.
        if (abandoned.lastCode != 0) lastChar_ = abandoned.lastCode;
        return result;
    }

    // Reached only when the page was read, so a page that failed does not change the values
    // TraceSelection works with.
    lastStats_ = page.stats;
    TakeGrid(*page.grid, result);
    if (!result.cells.empty()) lastChar_ = result.cells.back().code;
    result.layoutLog = std::move(page.layout.log);
    return result;
}

int PageEngine::TraceSelection(std::span<const PenPoint> points, int first, int end, sorvan::TraceSink& trace) {
    // The selection must be whole strokes, from a PenDown record to a PenUp record just before
    // `end`. Anything else returns 1 with nothing traced, the same value as a finished trace.
    if (first < 0 || end > static_cast<int>(points.size()) || first >= end || points[first].code != PenDown ||
        points[end - 1].code != PenUp)
        return 1;
    EngineRecognizer recognizer(pairTableH_, entries_);
    // Cut off at `end` so that no decision takes in records after the selection, but not at
    // `first`, so that indexes still count from the start of the page.
    const sorvan::PointList pts(points.first(static_cast<std::size_t>(end)));
    sorvan::CharStep step(pts, lastStats_, recognizer, EnginePolicy(),
                          sorvan::PageExtras {&candidates_, &trace, &lastRunnerUp_});
    try {
        // Each decision returns the record at which the next one starts; the loop also stops once
        // the trace has ended.
        for (int at = first; at < end && !trace.Ended();) at = step.DecideOnly(at);
    } catch (const sorvan::PageAbandoned& abandoned) {
        return abandoned.result;
    }
    return 1;
}

}  // namespace inkmoor::engine
