// The pointer over the text page: the focus rule of a press, a click that
// moves the text cursor, a left-button drag that draws or erases, and a
// right-button press that pans.
#include "textpage/ink_line.h"
#include "textpage/textpage.h"

namespace inkmoor::textpage {

namespace {

// Integer division that truncates toward zero, as the cell rule counts.
std::int32_t CellEdge(std::int32_t canvasPos) { return canvasPos / kCellSize * kCellSize; }

bool EraserMode(const TextEnv& env) { return env.mainForm.Cursor() == platform::CursorShape::Custom; }

// A left press on the text page, followed to its release: each movement
// draws ink from the previous position (or erases along the way from it,
// by the pointer shown at that moment); a press that never moved is a click, which
// puts the text cursor into the clicked cell when that is a caret cell.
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
            if (EraserMode(env))
                EraseAlongPointer(text, env);
            else
                DrawInkLine(text, env);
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
        // Ignored while the focus is elsewhere: nothing was done, so the
        // main loop may sleep until the button or the focus changes.
        if (text.focusState == 0) return false;
        if (text.focusState == 1) {
            // The press only completes the window's activation.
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

}  // namespace inkmoor::textpage
