#include "textpage/ink_copy.h"

#include <algorithm>
#include <vector>

#include "ink/ink.h"
#include "textpage/textpage.h"

namespace inkmoor::textpage {

namespace {

// The ink box grows by a copied point, which may lie beyond the canvas:
// the box keeps to the canvas, where alone something was drawn.
void WidenInkBox(TextPageState& text, int x, int y) {
    x = std::clamp(x, 0, kCanvasSide - 1);
    y = std::clamp(y, 0, kCanvasSide - 1);
    text.inkMinX = std::min(text.inkMinX, x);
    text.inkMaxX = std::max(text.inkMaxX, x);
    text.inkMinY = std::min(text.inkMinY, y);
    text.inkMaxY = std::max(text.inkMaxY, y);
}

}  // namespace

void CopyPageInkToTextPage(TextPageState& text, TextEnv& env, ink::InkState& ink) {
    if (ink.dataKind == kKindNothing) return;
    const std::vector<std::int16_t> words = ink.workFile.ReadWords(ink::kEveryRecord);
    const std::size_t records = words.size() / 3;
    platform::Surface& canvas = env.bitmaps[kBitmapTextCanvas];
    platform::Surface& window = env.mainForm.Canvas();
    // The turn writes the point into the buffer record behind the pending
    // ones as well; that record is given back afterwards.
    const bool scratch = ink.penPointCount >= 0 && ink.penPointCount < ink::kPointCapacity;
    const PenPoint kept = scratch ? ink.penPoints[static_cast<std::size_t>(ink.penPointCount)] : PenPoint{};

    int startX = 0, startY = 0;
    int skip = 0;
    for (std::size_t r = 0; r < records; ++r) {
        ink.curCode = words[3 * r];
        ink.curX = words[3 * r + 1];
        ink.curY = words[3 * r + 2];
        ink::RotatePoint(ink);
        ink::ScalePoint(ink);
        const int x = text.textCursorX + std::max(0, ink.scaledX - ink.pageMinX);
        const int y = text.textCursorY + std::max(0, ink.scaledY - ink.pageMinY);
        if (ink.curCode == kPenDown || r == 0) {
            startX = x;
            startY = y;
            skip = 0;
            if (ink.curCode == kPenDown) continue;
        }
        skip = (skip + 1) % 4;
        if (ink.curCode != kPenUp && skip != 0 && skip != 2) continue;
        WidenInkBox(text, startX, startY);
        WidenInkBox(text, x, y);
        canvas.Line(startX, startY, x, y, kCopiedInkColour);
        const int dx = kStripWidth - text.textScrollX, dy = -text.textScrollY;
        window.Line(startX + dx, startY + dy, x + dx, y + dy, kCopiedInkColour);
        startX = x;
        startY = y;
    }
    if (scratch) ink.penPoints[static_cast<std::size_t>(ink.penPointCount)] = kept;
}

}  // namespace inkmoor::textpage
