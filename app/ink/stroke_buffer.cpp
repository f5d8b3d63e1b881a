// The stroke buffer: one point at a time into penPoints and screenPoints,
// the pen-state machine that turns a flow of codes into strokes, the ink of
// each segment, and the work-file append of every closed stroke.
#include <algorithm>

#include "ink/ink.h"
#include "ink/page_canvas.h"

namespace inkmoor::ink {
namespace {

bool IsTabletKind(std::int16_t k) { return k == kKindTabletPage || k == kKindLiveTablet; }
bool IsLiveKind(std::int16_t k) { return k == kKindLiveTablet || k == kKindLiveAirpen; }

// Stores record penPointCount with `code` in both arrays: rotated, scaled,
// the page box widened.
void StoreRecord(InkState& ink, std::int16_t code) {
    ink.penPoints[ink.penPointCount].code = code;
    ink.screenPoints[ink.penPointCount].code = code;
    RotatePoint(ink);
    ScalePoint(ink);
    StoreScreenPoint(ink);
}

// Appends the received words of the stroke to the work file. A stroke that
// the file refuses (a full disk) is taken out of the buffer again, back to
// its PenDown; its ink stays on the canvas until the input's end redraws the
// page from the file (TakeBackUnstoredStrokes).
bool StoreStroke(InkState& ink) {
    if (ink.redrawingWorkFile) return true;
    if (ink.workFileError == 0)
        ink.workFileError = ink.workFile.AppendWords(ink.inputWords.data(), ink.inputWords.size());
    if (ink.workFileError == 0) return true;
    ink.penPointCount = ink.strokeStart;
    return false;
}

// Appends a stroke closed without a PenUp of its own to the work file: its
// received words, every move kept, and a PenUp that repeats its last point,
// as a PenUp closes a stroke. A replay of the work file (which takes a
// PenUp's point from the stroke's last move) gives back every point.
void WriteClosedStroke(InkState& ink) {
    const std::size_t n = ink.inputWords.size();
    if (n < 3) return;
    const std::int16_t lastX = ink.inputWords[n - 2], lastY = ink.inputWords[n - 1];
    ink.inputWords.insert(ink.inputWords.end(), {kPenUp, lastX, lastY});
    ink.inputWordCount = static_cast<std::int32_t>(ink.inputWords.size());
    StoreStroke(ink);
}

void RemoveLast(InkState& ink, std::int32_t n) { ink.penPointCount = std::max(0, ink.penPointCount - n); }

void PenDown(InkState& ink) {
    const std::int16_t rx = ink.curX, ry = ink.curY;
    // The previous stroke was never closed: close it now.
    if (ink.penPointCount > 0 && ink.penPoints[ink.penPointCount - 1].code != kPenUp) {
        const std::int32_t last = ink.penPointCount - 1;
        if (ink.strokePointCount == 1) {
            RemoveLast(ink, 1);
        } else if (ink.strokePointCount == 2) {
            // A PenUp repeating the last record (room for it was kept).
            ink.penPoints[ink.penPointCount] = {kPenUp, ink.penPoints[last].x, ink.penPoints[last].y};
            ink.screenPoints[ink.penPointCount] = {kPenUp, ink.screenPoints[last].x, ink.screenPoints[last].y};
            ++ink.penPointCount;
            if (ink.strokeOpen) WriteClosedStroke(ink);
        } else {
            ink.penPoints[last].code = kPenUp;
            ink.screenPoints[last].code = kPenUp;
            if (ink.strokeOpen) WriteClosedStroke(ink);
        }
    }
    ink.strokeOpen = false;
    // Room for the PenDown, one PenMove and the PenUp.
    if (!RoomForRecords(ink, 3)) return;
    ink.inputWords.assign({kPenDown, rx, ry});
    ink.inputWordCount = 3;
    ink.strokeStart = ink.penPointCount;
    StoreRecord(ink, kPenDown);
    ink.lastPointX = rx;
    ink.lastPointY = ry;
    ink.lastDrawnX = ink.scaledX;
    ink.lastDrawnY = ink.scaledY;
    ++ink.penPointCount;
    ink.pointSkipCounter = 0;
    ink.strokePointCount = 1;
    ink.strokeOpen = true;
}

void PenMove(InkState& ink, InkEnv& env) {
    if (!ink.strokeOpen) return;  // a move without a stroke: ignored
    const std::int16_t rx = ink.curX, ry = ink.curY;
    const bool repeated = rx == ink.lastPointX && ry == ink.lastPointY &&
                          !(ink.nextCode == kPenUp && ink.strokePointCount == 1);
    if (repeated && !IsTabletKind(ink.dataKind)) {
        ink.lastRawX = rx;
        ink.lastRawY = ry;
        return;
    }
    // Room for this move and the stroke's PenUp.
    if (!RoomForRecords(ink, 2)) return;
    ink.lastRawX = rx;
    ink.lastRawY = ry;
    ink.inputWords.insert(ink.inputWords.end(), {kPenMove, rx, ry});
    ink.inputWordCount = static_cast<std::int32_t>(ink.inputWords.size());
    StoreRecord(ink, kPenMove);
    ++ink.penPointCount;
    if (ink.strokePointCount < INT16_MAX) ++ink.strokePointCount;
    ink.pointSkipCounter = static_cast<std::int16_t>((ink.pointSkipCounter + 1) % 4);
    if (ink.pointSkipCounter == 0 || ink.pointSkipCounter == 2 || IsTabletKind(ink.dataKind)) {
        DrawStrokeSegment(ink, env, ink.lastDrawnX, ink.lastDrawnY, ink.scaledX, ink.scaledY, IsLiveKind(ink.dataKind));
        ink.lastDrawnX = ink.scaledX;
        ink.lastDrawnY = ink.scaledY;
    }
    ink.lastPointX = rx;
    ink.lastPointY = ry;
}

void PenUp(InkState& ink, InkEnv& env) {
    if (!ink.strokeOpen) return;  // empty buffer, or a PenUp repeated
    if (ink.strokePointCount == 1) {
        if (ink.penPointCount > 0 && ink.penPoints[ink.penPointCount - 1].code == kPenDown) RemoveLast(ink, 1);
        ink.strokeOpen = false;
        return;
    }
    // A PenDown and one or more moves: closed here and written, also for a
    // single move (such a stroke would otherwise stay open and be lost).
    ink.strokeOpen = false;
    if (ink.penPointCount < 2) {
        ink.penPointCount = 0;
        return;
    }
    ink.curX = ink.lastRawX;
    ink.curY = ink.lastRawY;
    ink.inputWords.insert(ink.inputWords.end(), {kPenUp, ink.lastRawX, ink.lastRawY});
    ink.inputWordCount = static_cast<std::int32_t>(ink.inputWords.size());
    if (!StoreStroke(ink)) return;
    StoreRecord(ink, kPenUp);  // room was kept by the PenMove
    ++ink.penPointCount;
    DrawStrokeSegment(ink, env, ink.lastDrawnX, ink.lastDrawnY, ink.scaledX, ink.scaledY, IsLiveKind(ink.dataKind));
}

}  // namespace

void StoreScreenPoint(InkState& ink) {
    if (ink.penPointCount < 0 || ink.penPointCount >= kPointCapacity) return;
    ink.screenPoints[ink.penPointCount].x = ink.scaledX;
    ink.screenPoints[ink.penPointCount].y = ink.scaledY;
    ink.pageMinX = std::min<std::int32_t>(ink.pageMinX, ink.scaledX);
    ink.pageMinY = std::min<std::int32_t>(ink.pageMinY, ink.scaledY);
    ink.pageMaxX = std::max<std::int32_t>(ink.pageMaxX, ink.scaledX);
    ink.pageMaxY = std::max<std::int32_t>(ink.pageMaxY, ink.scaledY);
}

void AppendStrokePoint(InkState& ink, InkEnv& env) {
    switch (ink.curCode) {
        case kPenDown: PenDown(ink); break;
        case kPenMove: PenMove(ink, env); break;
        case kPenUp: PenUp(ink, env); break;
        default: break;  // 0, and the pen's status values 16, 19, ...: nothing
    }
}

void CloseOpenStroke(InkState& ink) {
    while (ink.penPointCount > 0 && ink.penPoints[ink.penPointCount - 1].code != kPenUp) {
        const std::int32_t last = ink.penPointCount - 1;
        if (ink.penPoints[last].code == kPenDown) {
            RemoveLast(ink, 1);
            continue;
        }
        ink.penPoints[last].code = kPenUp;
        ink.screenPoints[last].code = kPenUp;
        if (last == 0 || ink.penPoints[last - 1].code != kPenMove) {
            RemoveLast(ink, 2);  // a PenDown and a PenUp only: dropped
        } else if (ink.strokeOpen) {
            // Kept: its last move is its PenUp; the work file gets the
            // stroke too.
            WriteClosedStroke(ink);
        }
    }
    ink.strokeOpen = false;
}

}  // namespace inkmoor::ink
