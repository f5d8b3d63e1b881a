// Placing recognised characters on the text page: each glyph drawn through
// the hidden glyph surface into its cell of the main window and of the text
// canvas, its code kept in the text grid; the caret after the block.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sjis.h"
#include "textpage/chooser.h"
#include "textpage/glyph.h"
#include "textpage/recognise.h"
#include "textpage/textpage.h"

namespace inkmoor::textpage {

namespace {

// `src`'s w x h block at (0, 0) into `dst` at (x, y), clipped to `area`.
void CopyClipped(platform::Surface& dst, const platform::Surface& src, int w, int h, int x, int y, const QRect& area) {
    const QRect r = QRect(x, y, w, h).intersected(area);
    if (!r.isEmpty()) dst.Blit(src, r.x() - x, r.y() - y, r.width(), r.height(), r.x(), r.y());
}

// The canvas corner of the cell `col`, `row` cells from the text cursor, in
// wide arithmetic; none when it lies outside the text grid.
std::optional<std::pair<std::int64_t, std::int64_t>> CellCorner(const TextPageState& text, int col, int row) {
    const std::int64_t cellX = static_cast<std::int64_t>(text.textCursorX) + std::int64_t{kCellSize} * col;
    const std::int64_t cellY = static_cast<std::int64_t>(text.textCursorY) + std::int64_t{kCellSize} * row;
    if (cellX < 0 || cellY < 0 || cellX / kCellSize >= kGridSide || cellY / kCellSize >= kGridSide) return std::nullopt;
    return std::pair{cellX, cellY};
}

}  // namespace

GlyphExtent DrawGlyph(TextEnv& env, std::uint16_t code) {
    platform::Form& glyph = env.glyphForm;
    const std::string utf8 = CodeText(code);
    glyph.Cls();
    glyph.Font().color = platform::kBlack;
    glyph.Print(0, 0, utf8);
    if (utf8.empty()) return {};
    return {platform::CellFont::TextWidth(utf8, glyph.Font()), glyph.Font().size};
}

std::string CodeText(std::uint16_t code) {
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const auto utf8 = platform::SjisToUtf8(std::string_view(bytes, 2));
    return utf8 ? *utf8 : std::string();
}

std::optional<std::uint16_t> PutRecognisedCharacter(TextPageState& text, TextEnv& env, std::uint16_t code, int col,
                                                    int row) {
    // A character with no cell is not asked about either.
    if (!CellCorner(text, col, row)) return std::nullopt;
    const std::vector<std::uint16_t> alternatives = AlternativesOf(code);
    if (!alternatives.empty()) {
        const int picked = ChooseAlternative(text, env, alternatives);
        if (picked >= 0 && picked < static_cast<int>(alternatives.size()))
            code = alternatives[static_cast<std::size_t>(picked)];
        else if (code == kSevenOrKuCode)
            code = alternatives.front();  // a closed question: the marker is no character, ７ is read first
        // Any other character closed without a pick stays as it was read.
    }
    DrawGlyphInCell(text, env, code, col, row);
    return code;
}

bool DrawGlyphInCell(TextPageState& text, TextEnv& env, std::uint16_t code, int col, int row) {
    // A block that runs past the grid's last column or row has no cell
    // there and is not written.
    const auto corner = CellCorner(text, col, row);
    if (!corner) return false;
    const auto [cellX, cellY] = *corner;

    platform::Form& glyph = env.glyphForm;
    const GlyphExtent extent = DrawGlyph(env, code);
    text.glyphWidth = static_cast<std::int16_t>(extent.width);
    text.glyphHeight = static_cast<std::int16_t>(extent.height);
    text.glyphCellX = static_cast<std::int32_t>(cellX);
    text.glyphCellY = static_cast<std::int32_t>(cellY);
    text.textGrid[static_cast<std::size_t>(cellX / kCellSize)][static_cast<std::size_t>(cellY / kCellSize)] = code;
    text.glyphScreenX = text.glyphCellX + kStripWidth - text.textScrollX;
    text.glyphScreenY = text.glyphCellY - text.textScrollY;

    const int w = text.glyphWidth, h = text.glyphHeight;
    const int dx = (kGlyphBox - w) / 2, dy = (kGlyphBox - h) / 2;
    // On screen only over the text page, right of the command strip.
    const QRect pageArea(kStripWidth, 0, std::max(0, env.mainClientWidth - kStripWidth), env.mainClientHeight);
    CopyClipped(env.mainForm.Canvas(), glyph.Canvas(), w, h, text.glyphScreenX + dx, text.glyphScreenY + dy, pageArea);

    text.inkMinX = std::min(text.inkMinX, text.glyphCellX);
    text.inkMinY = std::min(text.inkMinY, text.glyphCellY);
    text.inkMaxX = std::max(text.inkMaxX, text.glyphCellX + 15);
    text.inkMaxY = std::max(text.inkMaxY, text.glyphCellY + 15);

    platform::Surface& canvas = env.bitmaps[kBitmapTextCanvas];
    CopyClipped(canvas, glyph.Canvas(), w, h, text.glyphCellX + dx, text.glyphCellY + dy, canvas.Rect());
    return true;
}

void PlaceCaretAfterText(TextPageState& text, TextEnv& env, int col, int row) {
    // The text cursor stays on the caret cells (left and top edges 16 ..
    // 1184) however far the block reached.
    auto move = [](std::int32_t from, int cells) {
        const std::int64_t to = static_cast<std::int64_t>(from) + std::int64_t{kCellSize} * cells;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(to, kCellSize, kCanvasSide - kCellSize));
    };
    text.textCursorX = move(text.textCursorX, col);
    text.textCursorY = move(text.textCursorY, row);
    UpdateCaret(text, env);
    env.form2.SetCursor(platform::CursorShape::Arrow);
}

}  // namespace inkmoor::textpage
