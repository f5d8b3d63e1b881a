// The page view: FORM2 shows a window onto the 1200 x 1200 page canvas below
// its tool strip; a drag moves that window, a right click without movement
// opens the command popup.
#include <algorithm>

#include "ink/ink.h"
#include "ink/page_canvas.h"

namespace inkmoor::ink {
namespace {

// Stretches the background bitmap over one strip; an empty strip or a missing bitmap leaves the
// form as it is.
void FillMargin(InkEnv& env, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const platform::Surface& back = env.bitmaps[kBitmapViewBackground];
    if (back.Empty()) return;
    env.form2.Canvas().StretchBlit(back, 0, 0, back.Width(), back.Height(), x, y, w, h);
}

}  // namespace

// Copies the canvas first, then covers the strips where the view reaches past its edges. On a 1200
// wide canvas with scroll 700 and a view of 800, the canvas ends at column 500 and the right strip
// is 300 wide.
void RepaintPageView(InkState& ink, InkEnv& env) {
    const int cw = ink.viewClientWidth, ch = ink.viewClientHeight;
    const int pageH = ch - kToolStripHeight;
    const int sx = ink.viewScrollX, sy = ink.viewScrollY;
    const int W = ink.canvasWidth, H = ink.canvasHeight;
    env.form2.Canvas().Blit(PageCanvas(env), sx, sy, cw, pageH, 0, kToolStripHeight);
    if (sx < 0) FillMargin(env, 0, kToolStripHeight, std::min(-sx, cw), pageH);
    if (sy < 0) FillMargin(env, 0, kToolStripHeight, cw, std::min(-sy, pageH));
    if (cw > W - sx) FillMargin(env, W - sx, kToolStripHeight, cw - (W - sx), ch);
    if (pageH > H - sy) FillMargin(env, 0, kToolStripHeight + H - sy, cw, pageH - (H - sy));
}

// Runs its own input loop until both buttons are up. The page follows the pointer: moving 10
// pixels right lowers viewScrollX by 10.
void DragPageView(InkState& ink, InkEnv& env) {
    auto report = env.runtime.Report(env.form2);
    ReadPointerStart(ink, report);
    ink.dragState = 0;
    while (report.left || report.right) {
        ReadPointer(ink, report);
        if (ink.mouseX != ink.mouseStartX || ink.mouseY != ink.mouseStartY) {
            const std::int32_t nx = ink.viewScrollX + ink.mouseStartX - ink.mouseX;
            const std::int32_t ny = ink.viewScrollY + ink.mouseStartY - ink.mouseY;
            if (ink.dragState == 0) {
                ink.dragState = 1;
                SetViewPointer(env, ViewPointer::SizeAll);
            }
            // Each axis is tested alone, so one can stop at its limit while the other still moves.
            // A 1200 wide canvas allows -1199 to 1199.
            if (-ink.canvasWidth < nx && nx < ink.canvasWidth) ink.viewScrollX = nx;
            if (-ink.canvasHeight < ny && ny < ink.canvasHeight) ink.viewScrollY = ny;
            RepaintPageView(ink, env);
            // The start moves along even when a step was refused, so turning back at a limit
            // scrolls at once.
            ink.mouseStartX = ink.mouseX;
            ink.mouseStartY = ink.mouseY;
        }
        env.runtime.WaitForInput();
        report = env.runtime.Report(env.form2);
    }
    if (ink.dragState != 0) {
        RepaintPageView(ink, env);
    } else if (ink.viewRightButton == 1) {
        // Escape stands for no command: it is also set when there is no popup, and the menu
        // command is then not run.
        if (env.hooks.popupAllMenu)
            env.commandWord = env.hooks.popupAllMenu(QPoint(ink.mouseX, ink.mouseY));
        else
            env.commandWord.assign(1, kEscape);
        if (env.commandWord != std::string(1, kEscape) && env.hooks.runMenuCommand) env.hooks.runMenuCommand();
    }
    SetViewPointer(env, ViewPointer::Arrow);
}

}  // namespace inkmoor::ink
