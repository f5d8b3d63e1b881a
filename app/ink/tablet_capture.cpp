// One stroke of the mouse, or of a tablet that drives the pointer, on FORM2
// while the left button is held: every movement is one PenMove, inked at
// once; the finished stroke goes to the work file in one pass.
#include <algorithm>

#include "ink/ink.h"
#include "ink/page_canvas.h"

namespace inkmoor::ink {
namespace {

// Writes record penPointCount (its code already set) from the pointer.
void StoreTabletPoint(InkState& ink) {
    const std::int16_t x = Clip16(ink.mouseX + ink.viewScrollX);
    const std::int16_t y = Clip16(ink.mouseY + ink.viewScrollY - kToolStripHeight);
    ink.penPoints[ink.penPointCount].x = x;
    ink.penPoints[ink.penPointCount].y = y;
    ink.screenPoints[ink.penPointCount].x = x;
    ink.screenPoints[ink.penPointCount].y = y;
    ++ink.penPointCount;
}

void SetCode(InkState& ink, std::int16_t code) {
    ink.penPoints[ink.penPointCount].code = code;
    ink.screenPoints[ink.penPointCount].code = code;
}

}  // namespace

void CaptureTabletStroke(InkState& ink, InkEnv& env) {
    auto report = env.runtime.Report(env.form2);
    // The page as it was, put back when the work file refuses the stroke.
    const platform::Surface before = PageCanvas(env);
    ReadPointerStart(ink, report);
    ink.savedPointCount = ink.penPointCount;
    ink.dragState = 2;
    std::int32_t strokeCount = 1;
    // Room for the PenDown, a PenMove and the PenUp, else nothing is kept.
    const bool room = RoomForRecords(ink, 3);
    if (room) {
        SetCode(ink, kPenDown);
        StoreTabletPoint(ink);
    }
    while (report.left) {
        ReadPointer(ink, report);
        // One slot stays free for the PenUp; movements beyond it are not kept.
        if ((ink.mouseX != ink.mouseStartX || ink.mouseY != ink.mouseStartY) && room && RoomForRecords(ink, 2)) {
            DrawCaptureSegment(ink, env);
            SetCode(ink, kPenMove);
            StoreTabletPoint(ink);
            ink.mouseStartX = ink.mouseX;
            ink.mouseStartY = ink.mouseY;
            ++strokeCount;
        }
        env.runtime.WaitForInput();
        report = env.runtime.Report(env.form2);
    }
    if (!room || strokeCount < 2) {
        ink.penPointCount = ink.savedPointCount;
        ReportPageFull(ink);
        return;
    }
    const std::int32_t last = ink.penPointCount - 1;
    ink.penPoints[ink.penPointCount] = {kPenUp, ink.penPoints[last].x, ink.penPoints[last].y};
    ink.screenPoints[ink.penPointCount] = {kPenUp, ink.screenPoints[last].x, ink.screenPoints[last].y};
    ++ink.penPointCount;
    std::vector<std::int16_t> words;
    words.reserve(static_cast<std::size_t>(ink.penPointCount - ink.savedPointCount) * 3);
    for (std::int32_t i = ink.savedPointCount; i < ink.penPointCount; ++i) {
        const PenPoint& p = ink.penPoints[i];
        words.insert(words.end(), {p.code, p.x, p.y});
    }
    ink.workFileError = ink.workFile.AppendWords(words.data(), words.size());
    if (ink.workFileError != 0) {
        // Not stored, so not shown: the page stays as it was before the stroke.
        ink.penPointCount = ink.savedPointCount;
        PageCanvas(env) = before;
        RepaintPageView(ink, env);
        ReportPageFull(ink);
        ReportUnstoredStrokes(ink, env);
        return;
    }
    for (std::int32_t i = ink.savedPointCount; i < ink.penPointCount; ++i) {
        const PenPoint& p = ink.penPoints[i];
        ink.pageMinX = std::min<std::int32_t>(ink.pageMinX, p.x);
        ink.pageMinY = std::min<std::int32_t>(ink.pageMinY, p.y);
        ink.pageMaxX = std::max<std::int32_t>(ink.pageMaxX, p.x);
        ink.pageMaxY = std::max<std::int32_t>(ink.pageMaxY, p.y);
    }
    ink.committedPointCount = ink.penPointCount;
    ReportPageFull(ink);
}

}  // namespace inkmoor::ink
