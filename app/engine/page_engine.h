// The built-in engine's page recognition, window-free: the page's points go
// in, the page's character grid comes out as the text page takes it (cell
// (c, r) goes c cells right of and r cells below the text cursor), with the
// caret cell and the layout log. The recognition library is called directly
// through its exports; the pair test searches the engine's own horizontal
// pair table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ScrivanEx.h"
#include "engine/state.h"
#include "layout.h"
#include "page_stats.h"
#include "readings.h"
#include "trace.h"

namespace inkmoor::engine {

// The recognition library's entry points the engine calls.
struct RecognitionEntries {
    int (*recognise)(int nPoints, const PenPoint* points, Candidate* out) = nullptr;   // Scrivan_Pattern_Recognition
    int (*recogniseH)(int nPoints, const PenPoint* points, Candidate* out) = nullptr;  // Daze_Pat_Recoh
};

struct PageResult {
    enum class Outcome {
        Read,          // the grid below holds the page
        NotWholePage,  // fewer than 3 records, or not whole strokes: nothing was read (`recogResult` says which)
        Abandoned,     // a recognition failed: `recogResult` says how; nothing of the page is kept
    };
    Outcome outcome = Outcome::NotWholePage;
    int recogResult = 0;
    // The cells that hold a character, row after row, each row left to
    // right; every other cell of rows 0 .. rows - 1 and columns 0 .. cols - 1
    // is blank (0x8140). Only written cells are kept, whatever the extent.
    struct Cell {
        int col = 0, row = 0;
        std::uint16_t code = 0;
    };
    std::vector<Cell> cells;
    int cols = 0, rows = 0;
    int usedMinCol = 0, usedMinRow = 0;  // the first column and row that hold a character
    // Where the caret goes: after the last character of the bottom row.
    int caretCol = 0, caretRow = 0;
    // Characters set aside by a taken cell, and each two-character result
    // followed by two ASCII blanks (0x2020); shown in the trace window.
    std::vector<std::uint16_t> layoutLog;

    // The code in a cell (0x8140 for a blank one).
    std::uint16_t at(int col, int row) const;
};

// The grid as the text page takes it: cells from (0, 0) to the used
// rectangle's last column and row, and the caret cell.
void TakeGrid(const sorvan::CharGrid& grid, PageResult& result);

class PageEngine {
public:
    // `pairTableH` (the horizontal pair table) must outlive the engine.
    PageEngine(const std::vector<PairEntry>& pairTableH, RecognitionEntries entries)
        : pairTableH_(pairTableH), entries_(entries) {}

    // Recognises the page. A recognition failure is caught here and reported
    // in the result. `trace` watches every decision when given.
    PageResult RecognisePage(std::span<const PenPoint> points, sorvan::TraceSink* trace = nullptr);

    // The Debug tool: decides the characters of records first .. end - 1 of
    // `points` one by one with the page values of the last recognised page,
    // showing each decision to `trace` and keeping nothing. 1, or the result
    // of the recognition that failed (the trace then stops there).
    int TraceSelection(std::span<const PenPoint> points, int first, int end, sorvan::TraceSink& trace);

    // The last character decided or put on the page (0 before the first): the
    // place a recognition error names.
    std::uint16_t LastChar() const { return lastChar_; }
    // A character of the last page put on the text page, as the writer chose
    // it where the page left the choice to the writer.
    void CharacterPut(std::uint16_t code) { lastChar_ = code; }

private:
    const std::vector<PairEntry>& pairTableH_;
    RecognitionEntries entries_;
    // One candidate array for every recognition call of the engine.
    sorvan::CandidateArray candidates_ = sorvan::ClearedCandidates();
    // The runner-up measure of the engine's last choice that looked for one
    // (0 before the first).
    double lastRunnerUp_ = 0.0;
    std::uint16_t lastChar_ = 0;
    // The page values of the last recognised page (all 0 before the first).
    sorvan::PageStats lastStats_ = sorvan::ThresholdsFor(0);
};

}  // namespace inkmoor::engine
