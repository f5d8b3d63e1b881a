// The recognise command: the page's points go to the segmentation library
// (or, with the engine switch at 0, to the built-in engine) and the
// characters that come back are placed on the text page as a block whose
// first cell is the text cursor; the caret ends after the last character of
// the last line. Failures are reported in a box and change no cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codes.h"  // the segmentation's ７-or-ク marker
#include "ink/state.h"
#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

inline constexpr const char* kRecogniseErrorTitle = "文字認識エラー";
inline constexpr std::uint16_t kSevenOrKuCode = sorvan::code::SevenOrKu;  // 牴: a two-stroke ７ or ク

// The command word "recog". Does nothing while the handwriting window shows
// nothing; takes the points written since the last recognition, or all of
// the page again when nothing new was written.
void RecognisePage(TextPageState& text, TextEnv& env, ink::InkState& ink);

// The text of the failure box for a result of the page call below 1.
std::string RecogniseFailureText(int result);
// FORM2's pointer back to the arrow and `text` shown in a box under `title`
// (OK button, no icon); the answer in msgAnswer.
void ReportRecognitionFailure(TextEnv& env, const std::string& text, const char* title = kRecogniseErrorTitle);

// The built-in engine's road (engine switch 0): the run's engine reads the
// points and the characters are placed as the library road places them. A
// page the engine abandons is reported under kEngineErrorTitle with the
// failed result and the last character read, both point counts become 0 and
// nothing is placed.
void RecognisePageBuiltIn(TextPageState& text, TextEnv& env, ink::InkState& ink);
inline constexpr const char* kEngineErrorTitle = "ERROR";
// The text of that box; `lastChar` 0 when no character was read yet.
std::string EngineFailureText(int result, std::uint16_t lastChar);

// ---- placing recognised characters
// A Shift-JIS code as UTF-8; empty when it names no character.
std::string CodeText(std::uint16_t code);
// A character of a recognised page: `col`, `row` cells right of and below
// the text cursor.
struct RecognisedCell {
    int col = 0, row = 0;
    std::uint16_t code = 0;
};
// The block of a recognised page: PutRecognisedCells, then
// FinishRecognisedBlock.
void PlaceRecognisedBlock(TextPageState& text, TextEnv& env, const std::vector<RecognisedCell>& cells, int caretCol,
                          int caretRow);
// What putting the cells of a block came to: the last character put, as the
// writer chose it (0 for an empty block), and how many cells lay past the
// text grid.
struct PutCells {
    std::uint16_t lastCode = 0;
    int lost = 0;
};
// Every cell of a block put with PutRecognisedCharacter, in order.
PutCells PutRecognisedCells(TextPageState& text, TextEnv& env, const std::vector<RecognisedCell>& cells);
// The caret placed `caretCol`, `caretRow` cells on with PlaceCaretAfterText;
// cells that lay past the text grid reported in a box.
void FinishRecognisedBlock(TextPageState& text, TextEnv& env, const PutCells& put, int caretCol, int caretRow);
// One recognised character into the cell `col`, `row` cells right of and
// below the text cursor: an ambiguous code (the ７-or-ク marker, a letter
// whose small and large forms look alike, ０) is first put to the writer
// through the chooser (chooser.h), then the character is drawn with
// DrawGlyphInCell; a question closed without a pick leaves the character as
// it was read (the marker as ７). The code drawn (the writer's choice), or
// none (nothing asked, drawn or stored) when the cell lies outside the text
// grid.
std::optional<std::uint16_t> PutRecognisedCharacter(TextPageState& text, TextEnv& env, std::uint16_t code, int col,
                                                    int row);
// The character drawn through the glyph surface into its cell of the
// canvas and the main window, its code stored in the text grid, the ink box
// widened. False (nothing drawn or stored) outside the text grid.
bool DrawGlyphInCell(TextPageState& text, TextEnv& env, std::uint16_t code, int col, int row);
// Moves the text cursor `col`, `row` cells (kept on the caret cells) and
// shows the caret there; FORM2's pointer back to the arrow.
void PlaceCaretAfterText(TextPageState& text, TextEnv& env, int col, int row);

}  // namespace inkmoor::textpage
