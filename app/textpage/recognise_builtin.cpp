// The built-in engine's road of the recognise command (engine switch 0):
// the run's engine reads the page and its grid is placed as the library
// road places its page text; a page the engine abandoned is reported and
// leaves the text page as it was.
#include <algorithm>
#include <span>

#include "engine/page_engine.h"
#include "engine/work_trace.h"
#include "engine/work_window.h"
#include "textpage/recognise.h"

namespace inkmoor::textpage {

std::string EngineFailureText(int result, std::uint16_t lastChar) {
    const std::string number = result < 0 ? std::to_string(result) : " " + std::to_string(result);
    const std::string where = lastChar == 0 ? std::string() : CodeText(lastChar);
    return "データ形式に誤りがあります。(エラーコード＝" + number + ")\n漢字 \"" + where + "\" のあたり";
}

void RecognisePageBuiltIn(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    if (!env.builtInEngine) {
        ReportRecognitionFailure(env, RecogniseFailureText(-1));
        return;
    }
    engine::PageEngine& engine = env.builtInEngine();
    const auto count = static_cast<std::size_t>(std::clamp(ink.penPointCount, 0, ink::kPointCapacity));
    const engine::PageResult page = engine.RecognisePage(std::span<const PenPoint>(ink.penPoints.data(), count));
    switch (page.outcome) {
        case engine::PageResult::Outcome::Read: {
            std::vector<RecognisedCell> cells;
            cells.reserve(page.cells.size());
            for (const engine::PageResult::Cell& c : page.cells) cells.push_back({c.col, c.row, c.code});
            const PutCells put = PutRecognisedCells(text, env, cells);
            // The last character put is the one a later error names.
            if (put.lastCode != 0) engine.CharacterPut(put.lastCode);
            // Characters that met a taken cell, and two-character results,
            // are shown in the trace window.
            if (!page.layoutLog.empty()) {
                engine::WorkWindow work(env.runtime, env.runtime.FormNamed("WORK"));
                engine::ShowLayoutLog(work, page.layoutLog);
            }
            FinishRecognisedBlock(text, env, put, page.caretCol, page.caretRow);
            return;
        }
        case engine::PageResult::Outcome::Abandoned:
            ReportRecognitionFailure(env, EngineFailureText(page.recogResult, engine.LastChar()), kEngineErrorTitle);
            ink.committedPointCount = 0;
            ink.penPointCount = 0;
            return;
        case engine::PageResult::Outcome::NotWholePage:
            // Points the engine cannot take as a page: said as the library
            // says it, nothing placed.
            ReportRecognitionFailure(env, RecogniseFailureText(page.recogResult));
            return;
    }
}

}  // namespace inkmoor::textpage
