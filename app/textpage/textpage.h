// The operations of the text page that the shell calls: the model's reset,
// the repaint and panning, the caret update, the pointer handler with its
// focus rule, the keyboard poll, and the recognise command with the placing
// of recognised characters (recognise.h). Ink, eraser and editing keys
// follow.
#pragma once

#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

inline constexpr int kCanvasSide = 1200;
inline constexpr int kCellSize = 16;

// Every cell blank, scroll -8, -8, text cursor in cell (1, 1), ink box empty.
void ResetTextPage(TextPageState& text);
// The text canvas from (textScrollX, textScrollY) into the main window at
// (40, 0); the margins beside the canvas from the background bitmap,
// stretched to each margin.
void RepaintTextPage(const TextPageState& text, TextEnv& env);
// Follows a right-button drag on the main window: the canvas moves with the
// pointer (each scroll axis kept inside -1199..1199), repainted at every
// step; afterwards the pointer shape is restored and the caret shown.
void PanTextPage(TextPageState& text, TextEnv& env);
// Caret position from the text cursor and the scroll; focus to the main
// window; the caret shown there.
void UpdateCaret(TextPageState& text, TextEnv& env);
// The pointer over the main window: returns at once unless a button is down
// there (false); otherwise applies the focus rule, then a left press (a
// click moves the text cursor to the clicked cell) and a right press (pan),
// and returns true.
bool TextPagePointer(TextPageState& text, TextEnv& env);
// The selection frame on the handwriting window (left button held there in
// the registration tools): for now the press is followed to its release.
void DragSelectionFrame(TextPageState& text, TextEnv& env);
// Takes one pending key of the main window; false when there was none.
bool TypeIntoTextPage(TextPageState& text, TextEnv& env);

}  // namespace inkmoor::textpage
