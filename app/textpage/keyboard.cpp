#include "textpage/keyboard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window/full_width.h"
#include "platform/window/keys.h"
#include "textpage/glyph.h"
#include "textpage/textpage.h"

namespace inkmoor::textpage {

namespace {

constexpr int kRowEnd = kCellSize * (kLastTextColumn + 1);  // 1184: canvas x behind the last text cell
constexpr int kStripSide = kCanvasSide + kCellSize;          // the row strip: 1216 x 16

// The row of the text cursor being rebuilt: the strip in which its new
// content is put together, and the blank patch of the paper.
struct RowEdit {
    TextPageState& text;
    TextEnv& env;
    platform::Surface strip{kStripSide, kCellSize, kPaperColour};

    platform::Surface& Canvas() { return env.bitmaps[kBitmapTextCanvas]; }
    int X() const { return text.textCursorX; }
    int Y() const { return text.textCursorY; }
    // `cells` blank cells into the strip at x.
    void Blank(int x, int cells) {
        const platform::Surface& paper = env.bitmaps[kBitmapPaperSwatch];
        if (paper.Empty())
            strip.FillRect(QRect(x, 0, kCellSize * cells, kCellSize), kPaperColour);
        else
            strip.StretchBlit(paper, 0, 0, paper.Width(), paper.Height(), x, 0, kCellSize * cells, kCellSize);
    }
    // The canvas row from canvas x `from` on, `w` wide, into the main window.
    void ShowRow(int from, int w) {
        const int windowX = from - text.textScrollX + kStripWidth;
        if (w > 0) env.mainForm.Canvas().Blit(Canvas(), from, Y(), w, kCellSize, windowX, Y() - text.textScrollY);
    }
    std::uint16_t& Cell(int col) {
        return text.textGrid[static_cast<std::size_t>(col)][static_cast<std::size_t>(Y() / kCellSize)];
    }
};

// Cells col + 1..73 of the row one to the left; cell 73 becomes blank.
void ShiftLeftFrom(RowEdit& row, int col) {
    for (int k = col + 1; k <= kLastTextColumn; ++k) row.Cell(k - 1) = row.Cell(k);
    row.Cell(kLastTextColumn) = kEmptyCell;
}

void BackSpace(RowEdit& row) {
    const int x = row.X();
    if (x <= kCellSize) return;  // on column 1
    row.strip.Blit(row.Canvas(), x, row.Y(), kRowEnd - x, kCellSize, 0, 0);
    row.Blank(kRowEnd - x, 1);
    row.Canvas().Blit(row.strip, 0, 0, kRowEnd - x + kCellSize, kCellSize, x - kCellSize, row.Y());
    row.ShowRow(x - kCellSize, row.env.mainClientWidth - (x - kCellSize - row.text.textScrollX + kStripWidth));
    ShiftLeftFrom(row, x / kCellSize - 1);
    row.text.textCursorX = x - kCellSize;
}

void Delete(RowEdit& row) {
    const int x = row.X();
    if (x >= kRowEnd) return;  // on column 74
    row.strip.Blit(row.Canvas(), x + kCellSize, row.Y(), kRowEnd - kCellSize - x, kCellSize, 0, 0);
    row.Blank(kRowEnd - kCellSize - x, 1);
    row.Canvas().Blit(row.strip, 0, 0, kRowEnd - x, kCellSize, x, row.Y());
    row.ShowRow(x, row.env.mainClientWidth - (x - row.text.textScrollX + kStripWidth));
    ShiftLeftFrom(row, x / kCellSize);
}

// The characters of one insertion, starting with `first`: every key of the
// queue up to the first control key (or its end), which is used up. A
// double-byte character comes as two keys; a single byte is taken in its
// full-width form.
std::vector<std::uint16_t> CollectRun(platform::KeyQueue& keys, int first) {
    std::vector<std::uint16_t> run;
    for (int b = first; b > 31; b = std::max(keys.ReadByte(), 0)) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (platform::IsSjisLeadByte(byte)) {
            const int trail = keys.ReadByte();
            run.push_back(trail < 0 ? platform::FullWidthCode(0x80)  // a lone lead byte: ■
                                    : static_cast<std::uint16_t>(byte << 8 | trail));
            if (trail < 0) break;
        } else {
            run.push_back(platform::FullWidthCode(byte));
        }
    }
    return run;
}

// A half of (14 - h) rounded to the even neighbour.
int CentredOn14(int h) { return static_cast<int>(std::nearbyint((kGlyphBox - h) / 2.0)); }

void Insert(RowEdit& row, const std::vector<std::uint16_t>& run) {
    TextPageState& text = row.text;
    const int x = row.X(), c = x / kCellSize, r = row.Y() / kCellSize;
    const int length = std::clamp(kLastTextColumn + 1 - c, 0, static_cast<int>(run.size()));
    if (length > 0) {
        row.Blank(0, length);
        row.strip.Blit(row.Canvas(), x, row.Y(), kRowEnd - x, kCellSize, kCellSize * length, 0);
        for (int k = kLastTextColumn; k >= c + length; --k) row.Cell(k) = row.Cell(k - length);
        for (int i = 0; i < length; ++i) {
            const GlyphExtent g = DrawGlyph(row.env, run[static_cast<std::size_t>(i)]);
            row.strip.Blit(row.env.glyphForm.Canvas(), 0, 0, g.width, g.height, kCellSize * i, CentredOn14(g.height));
            row.Cell(c + i) = run[static_cast<std::size_t>(i)];
        }
        row.Canvas().Blit(row.strip, 0, 0, kRowEnd - x, kCellSize, x, row.Y());
        row.ShowRow(x, row.env.mainClientWidth - (x - text.textScrollX + kStripWidth));
        text.textCursorX = x + kCellSize * length;
    }
    for (int k = kFirstTextColumn; k <= kLastTextColumn; ++k) {
        if (row.Cell(k) == kEmptyCell) continue;
        text.inkMinX = std::min(text.inkMinX, kCellSize * k);
        text.inkMaxX = std::max(text.inkMaxX, kCellSize * k + 15);
    }
    text.inkMinY = std::min(text.inkMinY, kCellSize * r);
    text.inkMaxY = std::max(text.inkMaxY, kCellSize * r + 15);
}

}  // namespace

void MoveCaretByArrow(TextPageState& text, std::uint8_t arrowKey) {
    std::int32_t& x = text.textCursorX;
    std::int32_t& y = text.textCursorY;
    switch (arrowKey) {
        case platform::key::kRight: if (x + kCellSize < kRowEnd) x += kCellSize; break;
        case platform::key::kLeft: if (x - kCellSize > 15) x -= kCellSize; break;
        case platform::key::kUp: if (y - kCellSize > 15) y -= kCellSize; break;
        case platform::key::kDown: if (y + kCellSize < kRowEnd) y += kCellSize; break;
        default: break;
    }
}

void ShowCaretAfterKey(TextPageState& text, TextEnv& env) {
    auto caretX = [&] { return text.textCursorX - text.textScrollX + kStripWidth; };
    auto caretY = [&] { return text.textCursorY - text.textScrollY; };
    bool scrolled = false;
    for (; caretX() > env.mainClientWidth - kCellSize; scrolled = true) text.textScrollX += kCellSize;
    for (; caretX() < kStripWidth + kCellSize; scrolled = true) text.textScrollX -= kCellSize;
    for (; caretY() > env.mainClientHeight - kCellSize; scrolled = true) text.textScrollY += kCellSize;
    for (; caretY() < kCellSize; scrolled = true) text.textScrollY -= kCellSize;
    if (scrolled) RepaintTextPage(text, env);
    UpdateCaret(text, env);
}

bool TypeIntoTextPage(TextPageState& text, TextEnv& env) {
    platform::KeyQueue& keys = env.mainForm.Keys();
    const int key = keys.ReadByte();
    if (key < 0) return false;
    env.mainForm.HideCaret();
    env.mainForm.SetFocus();
    // The text cursor stays on the caret cells, whatever set it.
    text.textCursorX = std::clamp(text.textCursorX / kCellSize * kCellSize, kCellSize, kRowEnd);
    text.textCursorY = std::clamp(text.textCursorY / kCellSize * kCellSize, kCellSize, kRowEnd);
    RowEdit row{text, env};
    if (key >= platform::key::kRight && key <= platform::key::kDown) {
        MoveCaretByArrow(text, static_cast<std::uint8_t>(key));
    } else if (key == platform::key::kBackSpace) {
        BackSpace(row);
    } else if (key == platform::key::kDelete) {
        Delete(row);
    } else if (key > 31) {
        Insert(row, CollectRun(keys, key));
        keys.Clear();  // what arrived while the run was drawn
    }
    ShowCaretAfterKey(text, env);
    return true;
}

}  // namespace inkmoor::textpage
