// The operations of the text page that the shell calls: the model's reset,
// the repaint and panning, the caret update, the pointer handler with its
// focus rule, the keyboard poll, and the recognise command with the placing
// of recognised characters (recognise.h); ink and the eraser (ink_line.h),
// the editing keys (keyboard.h), the chooser (chooser.h), the page copy
// (ink_copy.h).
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

// The draw/eraser mode: MAINFORM's pointer (the eraser cursor in eraser
// mode, the arrow otherwise) and, kept in step with it, the icon of row 7
// of the command strip, which offers the other mode.
void SetEraserMode(TextEnv& env, bool eraser);
// The pointer over the main window: returns at once unless a button is down
// there (false); otherwise applies the focus rule, then a left press (a
// click moves the text cursor to the clicked cell, a drag draws ink or
// erases) and a right press (pan), and returns true. A press that the lost
// focus makes ignored returns false too.
bool TextPagePointer(TextPageState& text, TextEnv& env);
// Takes the pending keys of the main window and edits the text page at the
// text cursor (keyboard.h); false when there was none.
bool TypeIntoTextPage(TextPageState& text, TextEnv& env);

}  // namespace inkmoor::textpage
