// The recognise command on the segmentation library's road: which points
// go out, the page call, its failure report, and the walk of the returned
// grid into the text page.
#include "textpage/recognise.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ink/ink.h"
#include "platform/window/message_box.h"
#include "textpage/textpage.h"

namespace inkmoor::textpage {

namespace {

// The page's text as the library returned it: lines of 2-byte cells.
struct PageText {
    const char* cells;
    int charsPerLine, lineCount;
    std::uint16_t At(int col, int row) const {
        const std::size_t at = 2 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(charsPerLine) +
                                    static_cast<std::size_t>(col));
        return static_cast<std::uint16_t>(static_cast<unsigned char>(cells[at]) << 8 |
                                          static_cast<unsigned char>(cells[at + 1]));
    }
};

constexpr const char* kInconsistentResultText = "認識結果の形式に誤りがあります。 ";
constexpr const char* kTooFarText = "テキストページに入りきらない文字があります。 ";

void ShowBox(TextEnv& env) {
    env.msgAnswer = static_cast<std::uint8_t>(
        platform::ShowMessageBox({env.msgText, env.msgTitle, platform::MsgButtons::Ok, platform::MsgIcon::None}));
}

// The whole work file into penPoints from record 0, as far as the buffer
// holds whole strokes; the record count.
std::int32_t ReloadWorkFile(ink::InkState& ink) {
    const ink::BufferedWorkFile file = ink::ReadWorkFileForBuffer(ink);
    for (std::int32_t r = 0; r < file.records; ++r) {
        const std::size_t at = 3 * static_cast<std::size_t>(r);
        ink.penPoints[static_cast<std::size_t>(r)] = {file.words[at], file.words[at + 1], file.words[at + 2]};
    }
    return file.records;
}

// Whether a successful result is one the walk can read: as many cells as
// the counts say, and all of them inside the buffer with the final 0.
bool WellFormed(int cells, int charsPerLine, int lineCount) {
    if (charsPerLine < 1 || lineCount < 1) return false;
    const std::int64_t n = static_cast<std::int64_t>(charsPerLine) * lineCount;
    return n == cells && 2 * n + 1 <= kResultTextSize;
}

void RecognisePageWithLibrary(TextPageState& text, TextEnv& env, const ink::InkState& ink) {
    // The library gets the result buffer and a 0 byte behind it; the bytes
    // it does not write keep what they held.
    std::vector<char> buffer(kResultTextSize + 1, '\0');
    std::memcpy(buffer.data(), text.resultText.data(), std::min<std::size_t>(text.resultText.size(), kResultTextSize));
    int charsPerLine = text.resultCharsPerLine, lineCount = text.resultLineCount;
    const int result =
        env.segmentPage ? env.segmentPage(ink.penPointCount, ink.penPoints.data(), &charsPerLine, &lineCount, buffer.data())
                        : -1;
    env.libResult = result;
    text.resultText.assign(buffer.data(), kResultTextSize);
    text.resultCharsPerLine = charsPerLine;
    text.resultLineCount = lineCount;
    if (result < 1) {
        ReportRecognitionFailure(env, RecogniseFailureText(result));
        return;
    }
    if (!WellFormed(result, charsPerLine, lineCount)) {
        ReportRecognitionFailure(env, kInconsistentResultText);
        return;
    }

    const PageText page{text.resultText.data(), charsPerLine, lineCount};
    std::vector<RecognisedCell> cells;
    int lastCol = -1;
    for (int row = 0; row < lineCount; ++row) {
        for (int col = 0; col < charsPerLine; ++col) {
            const std::uint16_t code = page.At(col, row);
            if (code == kEmptyCell) continue;
            cells.push_back({col, row, code});
            if (row == lineCount - 1) lastCol = col;
        }
    }
    PlaceRecognisedBlock(text, env, cells, lastCol + 1, lineCount - 1);
}

}  // namespace

PutCells PutRecognisedCells(TextPageState& text, TextEnv& env, const std::vector<RecognisedCell>& cells) {
    PutCells put;
    for (const RecognisedCell& c : cells) {
        const std::optional<std::uint16_t> code = PutRecognisedCharacter(text, env, c.code, c.col, c.row);
        if (!code) ++put.lost;
        put.lastCode = code.value_or(c.code);
    }
    return put;
}

void PlaceRecognisedBlock(TextPageState& text, TextEnv& env, const std::vector<RecognisedCell>& cells, int caretCol,
                          int caretRow) {
    FinishRecognisedBlock(text, env, PutRecognisedCells(text, env, cells), caretCol, caretRow);
}

void FinishRecognisedBlock(TextPageState& text, TextEnv& env, const PutCells& put, int caretCol, int caretRow) {
    text.lastLineEndCol = static_cast<std::int16_t>(caretCol - 1);
    PlaceCaretAfterText(text, env, caretCol, caretRow);
    if (put.lost > 0) {
        env.msgTitle = kRecogniseErrorTitle;
        env.msgText = kTooFarText;
        ShowBox(env);
    }
}

void ReportRecognitionFailure(TextEnv& env, const std::string& text, const char* title) {
    env.msgTitle = title;
    env.msgText = text;
    env.form2.SetCursor(platform::CursorShape::Arrow);
    if (!env.msgText.empty()) ShowBox(env);
}

std::string RecogniseFailureText(int result) {
    switch (result) {
        case 0: return "認識対象文字が在りません。";
        case -1: return "認識ライブラリーが開かれていません。 ";
        case -2: return "メモリーが確保出来ません。 ";
        case -3: return "１ストローク内の点列数が１個又は２個です。 ";
        case -4: return "点列の整合性がとれていません。 ";
        case -5: return "総点列数が０個又は１個です。 ";
        case -6: return "認識結果の文字数が多すぎます。ページを分けて下さい。 ";
        case -7: return "一行に書き重ねた文字が多すぎます。ページを分けて下さい。 ";
        default: return "文字認識に失敗しました。(エラーコード＝" + std::to_string(result) + ") ";
    }
}

void RecognisePage(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    if (ink.dataKind == kKindNothing) return;
    if (ink.penPointCount < 3) {
        if (ink.committedPointCount < 3) {
            ink.penPointCount = ink.committedPointCount = 0;
            return;
        }
        ink.penPointCount = std::min(ink.committedPointCount, ink::kPointCapacity);
        if (ink.dataKind == kKindLiveTablet || ink.dataKind == kKindLiveAirpen) {
            ink.penPointCount = ReloadWorkFile(ink);
            // Live airpen input is kept unrotated in the work file.
            if (ink.dataKind == kKindLiveAirpen && ink.viewAngle[kKindLiveAirpen] != 0.0f) {
                ink.savedPointCount = ink.penPointCount;
                for (ink.penPointCount = 0; ink.penPointCount < ink.savedPointCount; ++ink.penPointCount) {
                    ink.curX = ink.penPoints[ink.penPointCount].x;
                    ink.curY = ink.penPoints[ink.penPointCount].y;
                    ink::RotatePoint(ink);
                }
            }
        }
    }
    if (env.debugTrace == 1) return;

    // Keys typed while the page is read are typed into the text page after
    // it (unless a chooser is up by then), not taken as typed at a window
    // that the click on 認識 opened.
    env.runtime.LongWorkBegins();
    SetEraserMode(env, false);
    env.form2.SetCursor(platform::CursorShape::Busy);
    env.picture2.Hide();
    env.mainForm.HideCaret();
    // The points are used up whatever the outcome (a run-time error, too).
    struct Consumed {
        ink::InkState& ink;
        ~Consumed() { ink.penPointCount = 0; }
    } consumed{ink};
    if (env.engineSwitch == 0.0f)
        RecognisePageBuiltIn(text, env, ink);
    else
        RecognisePageWithLibrary(text, env, ink);
}

}  // namespace inkmoor::textpage
