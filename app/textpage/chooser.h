// The alternative chooser: a small popup (FORM12) below the place where
// text is being written shows two or three candidate characters; the one
// under the pointer is highlighted and a left press on it picks it. Nothing
// else ends the question (no key, no click elsewhere) but a close of the
// popup by the window manager, which picks nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "textpage/env.h"
#include "textpage/state.h"

namespace inkmoor::textpage {

inline constexpr int kNoAlternative = 99;

// The candidates a recognised code is put to the writer with, in the order
// shown; empty when the code is placed as it is: the ７-or-ク marker, the
// full-width Latin letters whose small and large forms look alike (small
// form first) and ０, ｏ, Ｏ.
std::vector<std::uint16_t> AlternativesOf(std::uint16_t code);

// Shows the popup near the glyph drawn last (glyphScreenX, glyphScreenY,
// main window client pixels; left in screen coordinates), waits for a pick
// and returns its index into `alternatives` (2 or 3 Shift-JIS codes), or
// kNoAlternative when the popup was closed. The popup is hidden again after
// the button was released.
int ChooseAlternative(TextPageState& text, TextEnv& env, const std::vector<std::uint16_t>& alternatives);

// Hit test of the popup: the candidate whose 16 x 16 cell holds the point
// (popup pixels from its top-left corner), or kNoAlternative.
int AlternativeAt(int x, int y, int popupWidth, int menuCy, int count);

}  // namespace inkmoor::textpage
