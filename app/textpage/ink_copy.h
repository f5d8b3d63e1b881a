// The handwriting window's page copied onto the text page as ink: the
// strokes of the work file, turned and scaled as the window shows them,
// drawn in grey with the page's top-left corner at the text cursor.
#pragma once

#include "ink/state.h"
#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

inline constexpr platform::ColorRef kCopiedInkColour = 0x808080;  // grey

// The command word "copy". Nothing while the handwriting window shows
// nothing. Every stroke of the work file is drawn through every second of
// its points and its end, as lines on the text canvas and the main window;
// the ink box grows with the segments (kept on the canvas). The text cursor
// stays; the work file stays as it was, positioned for appending.
void CopyPageInkToTextPage(TextPageState& text, TextEnv& env, ink::InkState& ink);

}  // namespace inkmoor::textpage
