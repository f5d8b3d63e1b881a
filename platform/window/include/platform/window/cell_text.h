// Text in fixed character cells, without smoothing: every glyph pixel takes
// the text colour exactly, the cells' other pixels stay as they were.
// A half-width character (ASCII, half-width katakana) advances size / 2
// pixels, any other character `size`; bold draws each glyph twice, one
// pixel apart, and adds one pixel to each advance. A line's glyphs lie in
// the rows y to y + size - 2.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/colour.h"
#include "platform/window/surface.h"

namespace platform {

struct TextStyle {
    int size = 16;  // character height in pixels
    bool bold = false;
    ColorRef color = kBlack;
};

class CellFont {
public:
    // Opens a TrueType or OpenType font file; throws RuntimeError.
    explicit CellFont(const std::string& path);
    ~CellFont();
    CellFont(const CellFont&) = delete;
    CellFont& operator=(const CellFont&) = delete;

    // The programs' Japanese gothic face (IPA Gothic from the system's font
    // folder, or the file named by SCRIVAN_CELL_FONT); throws RuntimeError
    // when none is installed.
    static CellFont& Shared();
    static std::string SharedPath();

    // Draws a UTF-8 line with the top-left corner of its first cell at
    // (x, y); returns the x after its last cell.
    int Draw(Surface& s, int x, int y, std::string_view utf8, const TextStyle& style);

    static bool IsHalfWidth(char32_t c);
    static int Advance(char32_t c, const TextStyle& style);
    static int TextWidth(std::string_view utf8, const TextStyle& style);
    // Width in half-width units: a full-width character counts as two.
    static int HalfWidthUnits(std::string_view utf8);

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<std::uint8_t> bits;  // one byte a pixel, 1 = ink
    };
    const Glyph& GlyphFor(char32_t c, int size);

    struct Face;
    std::unique_ptr<Face> face_;
    std::map<std::pair<int, char32_t>, Glyph> cache_;
};

}  // namespace platform
