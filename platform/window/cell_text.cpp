/*
 * Measures and draws text with FreeType in one-bit glyphs, without smoothing, inside cells whose
 * height is the character size. For picks a shared font object for a face, each opened on first
 * use and kept for the program's life. Draw and proportional measuring go through GlyphFor, which
 * renders a character once per size and caches it; fixed-pitch widths come from the character code
 * alone. Draw steps by Advance, so measured and drawn widths agree. UTF-8 input is split into
 * whole code points first.
 */
#include "platform/window/cell_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window/runtime_error.h"

namespace platform {

// Owns the FreeType handles. The face must go first, because closing the library also frees its
// faces. The null defaults let a half-finished CellFont constructor clean up only what it had
// opened.
struct CellFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// FreeType's own words for its error codes (Debian's library is built
// without FT_Error_String).
struct FreeTypeErrorText {
    FT_Error code;
    const char* text;
};
#undef FTERRORS_H_
// The FreeType error header expands to one table row per code through these macros. Its include
// guard is undefined above because freetype.h has already read it once. The closing row has a null
// text, which the lookup must skip.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreeTypeErrorText kFreeTypeErrors[] =
#include FT_ERRORS_H

std::string FreeTypeError(FT_Error error) {
    for (const FreeTypeErrorText& e : kFreeTypeErrors)
        if (e.text && e.code == error) return e.text;
    return "FreeType error " + std::to_string(error);
}

}  // namespace

CellFace CellFaceFor(std::string_view fontName) {
    const QString name = QString::fromUtf8(fontName.data(), static_cast<qsizetype>(fontName.size())).toLower();
    if (name == QLatin1String("ms ui gothic")) return CellFace::UIGothic;
    // Lower-casing covers full-width Latin letters too, so the name matches in either case. Every
    // name not listed, even an empty one, falls to Gothic.
    if (name == QString::fromUtf8("ｍｓ ｐゴシック") || name == QLatin1String("ms pgothic")) return CellFace::PGothic;
    return CellFace::Gothic;
}

CellFont::CellFont(const std::string& path, bool proportional, double widthScale)
    : face_(std::make_unique<Face>()), proportional_(proportional), widthScale_(widthScale) {
    if (const FT_Error e = FT_Init_FreeType(&face_->library); e != 0)
        throw RuntimeError("cannot start the font renderer: " + FreeTypeError(e));
    if (const FT_Error e = FT_New_Face(face_->library, path.c_str(), 0, &face_->face); e != 0)
        throw RuntimeError("cannot read the font " + path + ": " + FreeTypeError(e));
}

CellFont::~CellFont() = default;

std::string CellFont::SharedPath() {
    // A path from the environment is returned without checking that it exists; a bad one fails
    // later, when the constructor opens it.
    if (const char* env = std::getenv("SCRIVAN_CELL_FONT"); env && *env) return env;
    std::string looked;
    for (const char* p : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                          "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                          "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf"}) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
        looked += looked.empty() ? p : std::string(", ") + p;
    }
    throw RuntimeError("the Japanese gothic font (fonts-ipafont-gothic) is not installed: none of " + looked +
                       " exists, and SCRIVAN_CELL_FONT names no other");
}

CellFont& CellFont::Shared() {
    // If construction throws, the static stays uninitialized and the next call tries again.
    static CellFont font(SharedPath());
    return font;
}

namespace {

// IPA PGothic beside the fixed IPA Gothic; the fixed font's own file where
// a font was named or IPA PGothic is not there.
std::string ProportionalPath() {
    const std::string fixed = CellFont::SharedPath();
    if (const char* env = std::getenv("SCRIVAN_CELL_FONT"); env && *env) return fixed;
    std::error_code ec;
    const auto beside = std::filesystem::path(fixed).parent_path() / "ipagp.ttf";
    if (std::filesystem::exists(beside, ec)) return beside.string();
    const std::string debian = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
    return std::filesystem::exists(debian, ec) ? debian : fixed;
}

}  // namespace

CellFont& CellFont::For(CellFace face) {
    switch (face) {
        case CellFace::PGothic: {
            static CellFont font(ProportionalPath(), true);
            return font;
        }
        case CellFace::UIGothic: {
            // This needs its own object although the file is the same as for PGothic: the glyph
            // cache is keyed by size and character only, not by width scale.
            static CellFont font(ProportionalPath(), true, kUiGothicWidthPercent / 100.0);
            return font;
        }
        case CellFace::Gothic: break;
    }
    return Shared();
}

// ASCII and the half-width katakana block, U+FF61 to U+FF9F, take half a cell.
bool CellFont::IsHalfWidth(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

int CellFont::Advance(char32_t c, const TextStyle& style) {
    const int bold = style.bold ? 1 : 0;
    if (proportional_) return GlyphFor(c, style.size).advance + bold;
    // Half of an odd size rounds down: at size 13 a half-width character advances 6 and a
    // full-width one 13, or 7 and 14 in bold.
    return (IsHalfWidth(c) ? style.size / 2 : style.size) + bold;
}

int CellFont::Width(std::string_view utf8, const TextStyle& style) {
    int w = 0;
    for (char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4())
        w += Advance(c, style);
    return w;
}

int CellFont::HalfWidthUnits(std::string_view utf8) {
    int units = 0;
    for (char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4())
        units += IsHalfWidth(c) ? 1 : 2;
    return units;
}

const CellFont::Glyph& CellFont::GlyphFor(char32_t c, int size) {
    const auto key = std::make_pair(size, c);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    Glyph g;
    FT_Face f = face_->face;
    // FreeType sizes are in 1/64 units, so size 16 becomes 1024. Only the width is scaled, and 0.5
    // is added to round it to the nearest unit.
    const FT_F26Dot6 height = static_cast<FT_F26Dot6>(size) * 64;
    const auto width = static_cast<FT_F26Dot6>(static_cast<double>(height) * widthScale_ + 0.5);
    // 72 dots an inch: a point is a pixel.
    if (FT_Set_Char_Size(f, width, height, 72, 72) != 0 || FT_Load_Char(f, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        throw RuntimeError("cannot render a character");
    // Rounds 1/64 units to whole pixels: 500 gives (500 + 32) >> 6 = 8.
    g.advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    const FT_Bitmap& bm = f->glyph->bitmap;
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    for (int r = 0; r < g.rows; ++r) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        for (int i = 0; i < g.width; ++i) {
            // One-bit rows keep the leftmost pixel in the highest bit: pixel 10 is bit 5 of byte
            // 1. Other bitmaps are read as a byte per pixel and cut at half intensity.
            const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[i >> 3] >> (7 - (i & 7))) & 1 : src[i] >= 128;
            g.bits[static_cast<std::size_t>(r) * g.width + i] = ink ? 1 : 0;
        }
    }
    // Reached only after a successful render, so a failure leaves no entry behind.
    return cache_.emplace(key, std::move(g)).first->second;
}

int CellFont::Draw(Surface& s, int x, int y, std::string_view utf8, const TextStyle& style) {
    if (style.size < 4 || style.size > 200) throw RuntimeError("invalid character height");
    const int baseline = y + style.size - 2;
    const int last_row = y + style.size - 2;
    const QRgb colour = Surface::ToQRgb(style.color);
    const int start = x;
    for (char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
        const Glyph& g = GlyphFor(c, style.size);
        // A glyph that reaches below the cell's last row (a descender, the
        // low line) is raised as far as the cell's top allows.
        const int overflow = baseline - g.top + g.rows - 1 - last_row;
        // With y 0 and size 16 the baseline and last row are both 14. A glyph with top 12 and 15
        // rows would end at row 16; it is raised by 2 and fills rows 0 to 14. If there is less
        // space above, the remaining low rows are clipped below.
        const int lift = std::max(0, std::min(overflow, baseline - g.top - y));
        // Bold is a second strike one pixel to the right, which the extra pixel in Advance makes
        // room for.
        for (int strike = 0; strike < (style.bold ? 2 : 1); ++strike) {
            for (int r = 0; r < g.rows; ++r) {
                const int py = baseline - g.top + r - lift;
                if (py < y || py > last_row || py < 0 || py >= s.Height()) continue;
                QRgb* row = s.Row(py);
                for (int i = 0; i < g.width; ++i) {
                    const int px = x + g.left + i + strike;
                    if (px >= 0 && px < s.Width() && g.bits[static_cast<std::size_t>(r) * g.width + i]) row[px] = colour;
                }
            }
        }
        x += Advance(c, style);
    }
    // Reported once for the whole string, after its pixels are written.
    s.Changed(QRect(start, y, x - start + 1, style.size));
    return x;
}

}  // namespace platform
