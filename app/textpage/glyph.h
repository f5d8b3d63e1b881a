// The glyph surface (the hidden FORM4): a character is drawn at its point
// (0, 0) in black on the paper and measured there, to be copied into a cell
// of the text page.
#pragma once

#include <cstdint>

#include "textpage/env.h"

namespace inkmoor::textpage {

// Glyphs stand in the 14 x 14 square at a cell's top-left corner.
inline constexpr int kGlyphBox = 14;

struct GlyphExtent {
    int width = 0, height = 0;
};

// Clears the glyph surface and draws the character of the Shift-JIS `code`
// at (0, 0); its width and height in the surface's font (0 x 0 for a code
// that names no character).
GlyphExtent DrawGlyph(TextEnv& env, std::uint16_t code);

}  // namespace inkmoor::textpage
