/*
 * Draws ink both into a page canvas kept among the shared bitmaps and onto FORM2, and holds the
 * small steps an input loop needs around that drawing. Pointer reports are clipped into the ink
 * state first, and the capture drawing then takes its segment from those fields, so a position
 * must be read before it is drawn. Running out of room only sets a flag in the state; a separate
 * report call later clears it and shows the box.
 */
#include "ink/page_canvas.h"

#include <algorithm>

#include "ink/errors.h"
#include "ink/ink_line.h"
#include "platform/file_replace.h"
#include "platform/window/message_box.h"

namespace inkmoor::ink {

platform::Surface& PageCanvas(InkEnv& env) {
    if (static_cast<int>(env.bitmaps.size()) <= kBitmapPageCanvas) RaiseError(kSubscriptError, "the page canvas is missing");
    platform::Surface& canvas = env.bitmaps[kBitmapPageCanvas];
    // Made on first use, so a caller can draw without a set-up step, but the bitmap slot itself
    // must already exist.
    if (canvas.Empty()) canvas = platform::Surface(kCanvasSize, kCanvasSize);
    return canvas;
}

void DrawStrokeSegment(const InkState& ink, InkEnv& env, int x1, int y1, int x2, int y2, bool onForm2) {
    platform::Surface& canvas = PageCanvas(env);
    platform::Surface& form = env.form2.Canvas();
    // With the view scrolled by (30, 10), canvas point (100, 50) lands at FORM2 point (70, 68).
    const int dx = -ink.viewScrollX, dy = kToolStripHeight - ink.viewScrollY;
    canvas.Line(x1, y1, x2, y2, kPageInkColour);
    if (onForm2) form.Line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, kPageInkColour);
}

void DrawCaptureSegment(const InkState& ink, InkEnv& env) {
    platform::Surface& canvas = PageCanvas(env);
    platform::Surface& form = env.form2.Canvas();
    ForEachInkPixel(ink.mouseStartX, ink.mouseStartY, ink.mouseX, ink.mouseY, [&](int x, int y) {
        // The reverse of the shift in DrawStrokeSegment: client (70, 68) at scroll (30, 10) gives
        // canvas (100, 50).
        const int px = x + ink.viewScrollX, py = y + ink.viewScrollY - kToolStripHeight;
        if (px > 0 && px < ink.canvasWidth && py > 0 && py < ink.canvasHeight) {
            form.SetPixel(x, y, kPageInkColour);
            canvas.SetPixel(px, py, kPageInkColour);
        }
    });
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
std::int16_t Clip16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767)); }

void ReadPointer(InkState& ink, const platform::PointerReport& report) {
    ink.mouseX = Clip16(report.pos.x());
    ink.mouseY = Clip16(report.pos.y());
}

void ReadPointerStart(InkState& ink, const platform::PointerReport& report) {
    ReadPointer(ink, report);
    ink.mouseStartX = ink.mouseX;
    ink.mouseStartY = ink.mouseY;
}

void WaitForPointer(const InkState& ink, InkEnv& env) {
    constexpr int kPenPollMs = 10;
    env.runtime.WaitForInput(ink.penState == kPenReady ? kPenPollMs : -1);
}

bool MainLoopWanted(const InkEnv& env) { return env.hooks.mainLoopWanted && env.hooks.mainLoopWanted(); }

bool RoomForRecords(InkState& ink, std::int32_t records) {
    // Nothing is reserved here, so the caller advances penPointCount itself. A negative count is
    // treated as no room.
    if (ink.penPointCount >= 0 && ink.penPointCount + records <= kPointCapacity) return true;
    ink.pageFull = true;
    return false;
}

void ReportPageFull(InkState& ink) {
    if (!ink.pageFull) return;
    // Cleared before the box opens, so a call made while it is showing finds nothing to report.
    ink.pageFull = false;
    platform::ShowMessageBox({"ページの点が上限の 500001 点に達しました。\nこれより後の点は記録されません。",
                              "ページ一杯", platform::MsgButtons::Ok, platform::MsgIcon::Critical});
}

void ReportUnstoredStrokes(InkState& ink, InkEnv& env) {
    if (ink.workFileError == 0) return;
    // Takes the error code before it is reset below, because the reason text is built from it.
    const platform::WriteOutcome refused{ink.workFileError, false, false};
    ink.workFileError = 0;
    StopBox(env, "書き込みエラー",
            "作業ファイルに書き込めなかったため、書いた画をページから消しました。\n" + platform::WriteFailureReason(refused) +
                "\nそれまでに書いたページは残っています。空きを作ってから書き直して下さい。");
}

void SetViewPointer(InkEnv& env, ViewPointer p) {
    switch (p) {
        case ViewPointer::SizeAll: env.form2.SetCursor(platform::CursorShape::SizeAll); break;
        case ViewPointer::Wait: env.form2.SetCursor(platform::CursorShape::Busy); break;
        case ViewPointer::Arrow: env.form2.SetCursor(platform::CursorShape::Arrow); break;
    }
}

void OfferPageCommands(InkState& ink, InkEnv& env, bool saveable) {
    if (ink.toolMode == kToolTablet) {
        if (env.hooks.resetToolMenuChecks) env.hooks.resetToolMenuChecks();
        ink.toolMode = kToolScroll;
        // Must follow the reset of the checks, which would otherwise come after this mark.
        if (env.hooks.checkMenuItem) env.hooks.checkMenuItem("idou", true);
    }
    if (env.hooks.enableMenuItem) {
        env.hooks.enableMenuItem("rotate", true);
        env.hooks.enableMenuItem("entry", true);
        env.hooks.enableMenuItem("save", saveable);
        for (const char* item : {"recog", "copy", "clear"}) env.hooks.enableMenuItem(item, true);
        // With a nonzero engineSwitch the item keeps its present state; it is not disabled.
        if (env.engineSwitch == 0) env.hooks.enableMenuItem("Debug", true);
    }
    const platform::Surface& saveIcon = env.bitmaps[saveable ? kBitmapSaveAvailable : kBitmapSaveUnavailable];
    // An empty icon bitmap leaves the strip's earlier picture in place.
    if (!saveIcon.Empty()) env.picture3.Canvas().Blit(saveIcon, 0, 0, 46, 20, 366, 3);
}

void StopBox(InkEnv& env, const char* title, const std::string& text) {
    const auto answer =
        platform::ShowMessageBox({text, title, platform::MsgButtons::Ok, platform::MsgIcon::Critical});
    env.msgAnswer = static_cast<std::uint8_t>(answer);
}

}  // namespace inkmoor::ink
