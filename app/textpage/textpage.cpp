/*
 * Keeps the scroll position, the canvas picture in the main window and the caret in step. The
 * scroll is the shared state: panning changes it and repaints from it at each step, and the caret
 * is derived from it and the text cursor. A caller that changes the scroll or the cursor therefore
 * has to follow with the repaint or the caret update itself.
 */
#include "textpage/textpage.h"

#include <algorithm>

namespace inkmoor::textpage {

// Changes the model only; nothing is drawn and the window's caret is not moved. The caret comes
// out at 16 + 8 + 40 = 64 across and 16 + 8 = 24 down, the same values a new TextPageState starts
// with.
void ResetTextPage(TextPageState& text) {
    for (auto& column : text.textGrid) column.fill(kEmptyCell);
    text.textScrollX = text.textScrollY = -8;
    text.textCursorX = text.textCursorY = 16;
    text.caretX = text.textCursorX - text.textScrollX + kStripWidth;
    text.caretY = text.textCursorY - text.textScrollY;
    text.inkMinX = text.inkMinY = kEmptyBoxMin;
    text.inkMaxX = text.inkMaxY = kEmptyBoxMax;
}

void RepaintTextPage(const TextPageState& text, TextEnv& env) {
    platform::Surface& window = env.mainForm.Canvas();
    const platform::Surface& canvas = env.bitmaps[kBitmapTextCanvas];
    const platform::Surface& margin = env.bitmaps[kBitmapViewBackground];
    const int w = env.mainClientWidth - kStripWidth;
    const int h = env.mainClientHeight;
    if (w <= 0 || h <= 0) return;
    const int sx = text.textScrollX, sy = text.textScrollY;
    // Window point (x, y) shows canvas point (x + scrollX - 40, y + scrollY);
    // the copy clips to both pictures, the margins paint over the rest.
    window.Blit(canvas, sx, sy, w, h, kStripWidth, 0);
    if (margin.Empty()) return;
    auto fill = [&](int x, int y, int mw, int mh) {
        if (mw > 0 && mh > 0) window.StretchBlit(margin, 0, 0, w, h, x, y, mw, mh);
    };
    // Each side is tested by itself, so a window larger than the canvas gets margins on opposite
    // sides at once. With w = 800 and a scroll of 600, the canvas ends 600 pixels into the view,
    // and the right margin starts at x = 640 and is 200 wide.
    if (sx < 0) fill(kStripWidth, 0, std::min(-sx, w), h);
    if (sy < 0) fill(kStripWidth, 0, w, std::min(-sy, h));
    if (kCanvasSide - sx < w) fill(kStripWidth + kCanvasSide - sx, 0, w - (kCanvasSide - sx), h);
    if (kCanvasSide - sy < h) fill(kStripWidth, kCanvasSide - sy, w, h - (kCanvasSide - sy));
}

void PanTextPage(TextPageState& text, TextEnv& env) {
    platform::Form& main = env.mainForm;
    // The pointer shape is what tells eraser mode here, so it has to be read before SizeAll
    // replaces it.
    const bool eraser = main.Cursor() == platform::CursorShape::Custom;
    platform::PointerReport r = env.runtime.Report(main);
    text.mouseStartX = text.mouseX = r.pos.x();
    text.mouseStartY = text.mouseY = r.pos.y();
    main.SetCursor(platform::CursorShape::SizeAll);
    main.HideCaret();
    do {
        r = env.runtime.Report(main);
        text.mouseX = r.pos.x();
        text.mouseY = r.pos.y();
        if (text.mouseX != text.mouseStartX || text.mouseY != text.mouseStartY) {
            // Dragging from x = 300 to 290 at scroll -8 gives -8 + 300 - 290 = 2. Each axis is
            // accepted or refused alone, so a drag stopped at one limit still scrolls the other
            // way. The start point moves on even after a refused step, so travel beyond the limit
            // is not made up when the pointer turns back.
            const std::int32_t nx = text.textScrollX + text.mouseStartX - text.mouseX;
            const std::int32_t ny = text.textScrollY + text.mouseStartY - text.mouseY;
            if (nx > -kCanvasSide && nx < kCanvasSide) text.textScrollX = nx;
            if (ny > -kCanvasSide && ny < kCanvasSide) text.textScrollY = ny;
            RepaintTextPage(text, env);
            text.mouseStartX = text.mouseX;
            text.mouseStartY = text.mouseY;
        }
        // Tested after the move, so the position reported with the button's release still counts.
        if (!r.right) break;
        env.runtime.WaitForInput();
    } while (true);
    RepaintTextPage(text, env);
    if (eraser)
        main.SetCursor(env.eraserCursor);
    else
        main.SetCursor(platform::CursorShape::Arrow);
    UpdateCaret(text, env);
}

void SetEraserMode(TextEnv& env, bool eraser) {
    constexpr int kToggleIconX = 8, kToggleIconY = 204;  // row 7's icon
    if (eraser)
        env.mainForm.SetCursor(env.eraserCursor);
    else
        env.mainForm.SetCursor(platform::CursorShape::Arrow);
    const auto icon = static_cast<std::size_t>(eraser ? kBitmapDrawIcon : kBitmapEraserIcon);
    // A bitmap list too short to hold the icon leaves the strip as it was, while the pointer has
    // already changed.
    if (icon < env.bitmaps.size()) env.commandStrip.Canvas().Blit(env.bitmaps[icon], kToggleIconX, kToggleIconY);
}

void UpdateCaret(TextPageState& text, TextEnv& env) {
    text.caretX = text.textCursorX - text.textScrollX + kStripWidth;
    text.caretY = text.textCursorY - text.textScrollY;
    env.mainForm.SetFocus();
    env.mainForm.SetCaretPos(text.caretX, text.caretY);
    env.mainForm.ShowCaret();
    env.mainForm.SetFocus();
}

}  // namespace inkmoor::textpage
