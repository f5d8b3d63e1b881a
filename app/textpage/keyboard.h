// Keyboard editing of the text page: the keys of the main window's queue
// insert full-width characters at the text cursor, delete with BackSpace
// and Delete, and move the cursor with the arrows; a row is edited on its
// own (no line break), its canvas pixels moving with its characters, and
// the page scrolls so that the caret stays in the window.
#pragma once

#include <cstdint>

#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

// Text cells of a row: columns 1..73; the cursor may also stand on column
// 74, behind the last one.
inline constexpr int kFirstTextColumn = 1;
inline constexpr int kLastTextColumn = 73;

// One arrow key (platform::key::kRight .. kDown): the text cursor one cell
// on, kept within columns and rows 1..73.
void MoveCaretByArrow(TextPageState& text, std::uint8_t arrowKey);

// The caret step after every key: scrolls the page in 16-pixel steps until
// the caret lies inside the window (repainting once when it scrolled), then
// shows the caret.
void ShowCaretAfterKey(TextPageState& text, TextEnv& env);

}  // namespace inkmoor::textpage
