#include "textpage/textpage.h"

#include <algorithm>

namespace inkmoor::textpage {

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
    if (sx < 0) fill(kStripWidth, 0, std::min(-sx, w), h);
    if (sy < 0) fill(kStripWidth, 0, w, std::min(-sy, h));
    if (kCanvasSide - sx < w) fill(kStripWidth + kCanvasSide - sx, 0, w - (kCanvasSide - sx), h);
    if (kCanvasSide - sy < h) fill(kStripWidth, kCanvasSide - sy, w, h - (kCanvasSide - sy));
}

void PanTextPage(TextPageState& text, TextEnv& env) {
    platform::Form& main = env.mainForm;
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
            const std::int32_t nx = text.textScrollX + text.mouseStartX - text.mouseX;
            const std::int32_t ny = text.textScrollY + text.mouseStartY - text.mouseY;
            if (nx > -kCanvasSide && nx < kCanvasSide) text.textScrollX = nx;
            if (ny > -kCanvasSide && ny < kCanvasSide) text.textScrollY = ny;
            RepaintTextPage(text, env);
            text.mouseStartX = text.mouseX;
            text.mouseStartY = text.mouseY;
        }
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

void UpdateCaret(TextPageState& text, TextEnv& env) {
    text.caretX = text.textCursorX - text.textScrollX + kStripWidth;
    text.caretY = text.textCursorY - text.textScrollY;
    env.mainForm.SetFocus();
    env.mainForm.SetCaretPos(text.caretX, text.caretY);
    env.mainForm.ShowCaret();
    env.mainForm.SetFocus();
}

namespace {

// Integer division that truncates toward zero, as the cell rule counts.
std::int32_t CellEdge(std::int32_t canvasPos) { return canvasPos / kCellSize * kCellSize; }

// A left press on the text page: followed to its release; a press that
// never moved is a click, which puts the text cursor into the clicked cell
// when that is a caret cell. Ink and the eraser on a drag come later.
void TextPageLeftButton(TextPageState& text, TextEnv& env) {
    platform::PointerReport r = env.runtime.Report(env.mainForm);
    text.mouseStartX = text.mouseX = r.pos.x();
    text.mouseStartY = text.mouseY = r.pos.y();
    text.dragState = 0;
    while (r.left) {
        text.mouseX = r.pos.x();
        text.mouseY = r.pos.y();
        if (text.mouseX != text.mouseStartX || text.mouseY != text.mouseStartY) {
            text.dragState = 1;
            text.mouseStartX = text.mouseX;
            text.mouseStartY = text.mouseY;
        }
        env.runtime.WaitForInput();
        r = env.runtime.Report(env.mainForm);
    }
    if (text.dragState == 1) return;
    const std::int32_t cellX = CellEdge(text.textScrollX + text.mouseStartX - kStripWidth);
    const std::int32_t cellY = CellEdge(text.textScrollY + text.mouseStartY);
    if (cellX < kCellSize || cellX > kCanvasSide - kCellSize) return;
    if (cellY < kCellSize || cellY > kCanvasSide - kCellSize) return;
    text.textCursorX = cellX;
    text.textCursorY = cellY;
    UpdateCaret(text, env);
}

}  // namespace

bool TextPagePointer(TextPageState& text, TextEnv& env) {
    const platform::PointerReport r = env.runtime.Report(env.mainForm);
    if (!r.left && !r.right) return false;
    env.picture2.Hide();
    env.mesBox.Hide();
    if (text.bypassFocusCheck != 1) {
        if (text.focusState == 0) return true;
        if (text.focusState == 1) {
            while (env.runtime.Report(env.mainForm).left) env.runtime.WaitForInput();
            text.focusState = 2;
            return true;
        }
    }
    text.bypassFocusCheck = 0;
    text.focusState = 2;
    if (env.runtime.Report(env.mainForm).left) TextPageLeftButton(text, env);
    if (env.runtime.Report(env.mainForm).right) PanTextPage(text, env);
    return true;
}

void DragSelectionFrame(TextPageState&, TextEnv& env) {
    while (env.runtime.Report(env.form2).left) env.runtime.WaitForInput();
}

bool TypeIntoTextPage(TextPageState&, TextEnv& env) {
    // Editing keys and characters are taken and set aside for now.
    return env.mainForm.Keys().ReadByte() >= 0;
}

}  // namespace inkmoor::textpage
