/*
 * Pointer steps become pixels here: drawing and erasing both walk the segment from mouseStart to
 * mouse and write each accepted pixel twice, to the window and, shifted by the scroll, to the
 * canvas, so the two stay alike. Neither moves the start on, so the caller sets both ends before
 * each step.
 */
#include "textpage/ink_line.h"

#include <algorithm>

#include "ink/ink_line.h"

namespace inkmoor::textpage {

namespace {

bool InInkArea(int cx, int cy) {
    return cx > kInkAreaFirst && cx < kInkAreaLast && cy > kInkAreaFirst && cy < kInkAreaLast;
}

}  // namespace

void PlotInkPoint(TextPageState& text, TextEnv& env, int x, int y) {
    // With textScrollX at 160, window x 100 is canvas x 220.
    const int cx = x + text.textScrollX - kStripWidth, cy = y + text.textScrollY;
    if (!InInkArea(cx, cy)) return;
    env.mainForm.Canvas().SetPixel(x, y, platform::kBlack);
    env.bitmaps[kBitmapTextCanvas].SetPixel(cx, cy, platform::kBlack);
    // The box is in canvas pixels, so scrolling does not shift it.
    text.inkMinX = std::min(text.inkMinX, cx);
    text.inkMaxX = std::max(text.inkMaxX, cx);
    text.inkMinY = std::min(text.inkMinY, cy);
    text.inkMaxY = std::max(text.inkMaxY, cy);
}

void DrawInkLine(TextPageState& text, TextEnv& env) {
    ink::ForEachInkPixel(text.mouseStartX, text.mouseStartY, text.mouseX, text.mouseY,
                         [&](int x, int y) { PlotInkPoint(text, env, x, y); });
}

void EraseAlongPointer(const TextPageState& text, TextEnv& env) {
    constexpr int kNear = 14, kFar = 18;
    platform::Surface& window = env.mainForm.Canvas();
    platform::Surface& canvas = env.bitmaps[kBitmapTextCanvas];
    // The square at every pixel of the step's segment, so that a quick
    // movement leaves no unerased gaps between the reported points.
    ink::ForEachInkPixel(text.mouseStartX, text.mouseStartY, text.mouseX, text.mouseY, [&](int px, int py) {
        for (int y = py + kNear; y <= py + kFar; ++y)
            for (int x = px + kNear; x <= px + kFar; ++x) {
                // Tested per pixel, so a square across the border is cut, not dropped: unscrolled,
                // pointer x 40 covers canvas x 14..18 and 16..18 are painted.
                const int cx = x + text.textScrollX - kStripWidth, cy = y + text.textScrollY;
                if (!InInkArea(cx, cy)) continue;
                window.SetPixel(x, y, kPaperColour);
                canvas.SetPixel(cx, cy, kPaperColour);
            }
    });
}

}  // namespace inkmoor::textpage
