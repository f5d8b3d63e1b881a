// Text without smoothing: every glyph pixel takes the text colour exactly,
// the other pixels stay as they were. The fixed face (IPA Gothic, for
// "ＭＳ ゴシック", FixedSys and every unnamed font) draws in character
// cells: a half-width character (ASCII, half-width katakana) advances
// size / 2 pixels, any other character `size`. The proportional faces draw
// with IPA PGothic's own advances: "ＭＳ Ｐゴシック" at its full width, the
// narrow UI face "MS UI Gothic" at 85 % of it, as the narrow kana of that
// face let the texts of the forms fit their boxes. Bold draws each glyph
// twice, one pixel apart, and adds one pixel to each advance. A line's
// glyphs lie in the rows y to y + size - 2.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/colour.h"
#include "platform/window/surface.h"

namespace platform {

// The faces that the programs' font names stand for.
enum class CellFace { Gothic, PGothic, UIGothic };
// The width of the narrow UI face against the proportional one.
inline constexpr int kUiGothicWidthPercent = 85;
// The face for a font name: the proportional "ＭＳ Ｐゴシック" (or "MS
// PGothic") and "MS UI Gothic", otherwise the fixed Gothic.
CellFace CellFaceFor(std::string_view fontName);

struct TextStyle {
    int size = 16;  // character height in pixels
    bool bold = false;
    ColorRef color = kBlack;
    CellFace face = CellFace::Gothic;
};

class CellFont {
public:
    // Opens a TrueType or OpenType font file; throws RuntimeError. A
    // proportional font advances by the glyphs' own widths, drawn at
    // `widthScale` of their width.
    explicit CellFont(const std::string& path, bool proportional = false, double widthScale = 1.0);
    ~CellFont();
    CellFont(const CellFont&) = delete;
    CellFont& operator=(const CellFont&) = delete;

    // The programs' Japanese gothic face (IPA Gothic from the system's font
    // folder, or the file named by SCRIVAN_CELL_FONT); throws RuntimeError
    // when none is installed.
    static CellFont& Shared();
    static std::string SharedPath();
    // The font of a face: Shared() for the fixed Gothic; IPA PGothic from
    // the same folder for the proportional faces (the fixed font's file,
    // with its own advances, where SCRIVAN_CELL_FONT names one or IPA
    // PGothic is missing).
    static CellFont& For(CellFace face);

    // Draws a UTF-8 line in this font (style.face is not looked at) with
    // the top-left corner of its first cell at (x, y); returns the x after
    // its last cell.
    int Draw(Surface& s, int x, int y, std::string_view utf8, const TextStyle& style);
    // Draws in the font of style.face.
    static int DrawText(Surface& s, int x, int y, std::string_view utf8, const TextStyle& style) {
        return For(style.face).Draw(s, x, y, utf8, style);
    }

    static bool IsHalfWidth(char32_t c);
    int Advance(char32_t c, const TextStyle& style);
    int Width(std::string_view utf8, const TextStyle& style);
    // The width of a line in the font of style.face.
    static int TextWidth(std::string_view utf8, const TextStyle& style) { return For(style.face).Width(utf8, style); }
    // Width in half-width units: a full-width character counts as two.
    static int HalfWidthUnits(std::string_view utf8);

private:
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0;
        int advance = 0;                 // in pixels, the proportional faces' own
        std::vector<std::uint8_t> bits;  // one byte a pixel, 1 = ink
    };
    const Glyph& GlyphFor(char32_t c, int size);

    struct Face;
    std::unique_ptr<Face> face_;
    bool proportional_ = false;
    double widthScale_ = 1.0;
    std::map<std::pair<int, char32_t>, Glyph> cache_;
};

}  // namespace platform
