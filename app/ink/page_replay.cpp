// Page replay and reload: the page view cleared, a page's words replayed
// through the stroke buffer, the work file read back.
#include <algorithm>
#include <cmath>

#include "ink/ink.h"
#include "ink/page_canvas.h"

namespace inkmoor::ink {
namespace {

// Floors rather than truncates, so negative words go down too: -3 at scale 0.5 is -1.5 and becomes
// -2. The clamp comes before the cast because a double outside the 16-bit range has no defined
// conversion; 20000 at scale 2 gives 32767.
std::int16_t ScaledWord(float scale, std::int16_t w) {
    const double v = std::floor(static_cast<double>(scale) * w);
    return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// The page canvas without ink: the page sample stretched over it.
void PaintBlankCanvas(const InkState& ink, InkEnv& env) {
    platform::Surface& canvas = PageCanvas(env);
    const platform::Surface& sample = env.bitmaps[kBitmapPageSample];
    if (sample.Empty())
        canvas.Clear();
    else
        canvas.StretchBlit(sample, 0, 0, sample.Width(), sample.Height(), 0, 0, ink.canvasWidth, ink.canvasHeight);
}

void ResetPageBox(InkState& ink) {
    ink.pageMinX = ink.pageMinY = kEmptyBox;
    ink.pageMaxX = ink.pageMaxY = -kEmptyBox;
}

}  // namespace

// The blank canvas has to be painted before the blit that copies it into the form. Scroll -8 on
// both axes leaves an 8 pixel margin at the left and top of the page. The work file is recreated
// here, so words still needed from it must be read beforehand.
void ClearInputCanvas(InkState& ink, InkEnv& env) {
    PaintBlankCanvas(ink, env);
    env.form2.Cls();
    ink.viewScrollX = ink.viewScrollY = -8;
    env.form2.Canvas().Blit(PageCanvas(env), ink.viewScrollX, ink.viewScrollY, ink.viewClientWidth,
                            ink.viewClientHeight, 0, kToolStripHeight);
    ink.penPointCount = 0;
    ink.strokeOpen = false;
    ink.workFile.Recreate();
    NextTabletPageName(ink, env);
    NextAirpenTabletPageName(ink, env);
    ResetPageBox(ink);
}

void ClearPageCanvas(InkState& ink, InkEnv& env) {
    env.form2.BringToFront();
    ClearInputCanvas(ink, env);
    // ReplayPageRecords resumes at this position, so without the reset a redraw would skip the
    // words already replayed.
    ink.replayPosition = 0;
    ink.penPointCount = 0;
}

// Feeds whole records of three words (code, x, y) to the stroke buffer and remembers where it
// stopped. With 8 words it replays those at 0 and 3 and leaves the position at 6, so a later call
// picks up the incomplete record once the rest has arrived.
void ReplayPageRecords(InkState& ink, InkEnv& env) {
    const std::int32_t end = std::min<std::int32_t>(ink.pageWordCount, static_cast<std::int32_t>(ink.pageWords.size()));
    std::int32_t i = ink.replayPosition;
    while (i + 2 < end) {
        ink.curCode = ink.pageWords[i];
        ink.curX = ScaledWord(ink.penScale, ink.pageWords[i + 1]);
        ink.curY = ScaledWord(ink.penScale, ink.pageWords[i + 2]);
        i += 3;
        // The look-ahead is bounded by the vector, not by the word count, so after the last record
        // it reads the zero padding that ReloadAirpenWords adds, or 0 at the vector's end.
        ink.nextCode = i < static_cast<std::int32_t>(ink.pageWords.size()) ? ink.pageWords[i] : 0;
        AppendStrokePoint(ink, env);
    }
    ink.replayPosition = i;
}

// Clears, replays and then settles the point counts. The clearing recreates the work file, so
// pageWords must already be filled. An empty page returns early and leaves the view untouched.
void RedrawPage(InkState& ink, InkEnv& env) {
    if (ink.pageWordCount == 0) return;
    SetViewPointer(env, ViewPointer::Wait);
    ClearPageCanvas(ink, env);
    ReplayPageRecords(ink, env);
    if (ink.penPointCount < 3) {
        ink.penPointCount = 0;
        ink.committedPointCount = 0;
        ink.strokeOpen = false;
    }
    CloseOpenStroke(ink);
    TakeBackUnstoredStrokes(ink, env);
    ink.committedPointCount = ink.penPointCount;
    PositionPageView(ink, env);
    ReportPageFull(ink);
    ReportUnstoredStrokes(ink, env);
}

// Does nothing unless the work file has recorded an error. Otherwise it rebuilds canvas, points
// and page box from the words the file does hold. These are appended without ScaledWord, since the
// replay has already scaled them once.
void TakeBackUnstoredStrokes(InkState& ink, InkEnv& env) {
    if (ink.workFileError == 0) return;
    // The words as the stroke buffer received them: the same drawing again.
    const std::vector<std::int16_t> words = ink.workFile.ReadWords(kPointCapacity);
    const std::size_t end = words.size() / 3 * 3;
    PaintBlankCanvas(ink, env);
    ink.penPointCount = 0;
    ink.strokeOpen = false;
    ResetPageBox(ink);
    // The flag must cover the closing of the last stroke as well as the appends, so it is cleared
    // only after CloseOpenStroke.
    ink.redrawingWorkFile = true;
    for (std::size_t i = 0; i < end; i += 3) {
        ink.curCode = words[i];
        ink.curX = words[i + 1];
        ink.curY = words[i + 2];
        ink.nextCode = i + 3 < end ? words[i + 3] : 0;
        AppendStrokePoint(ink, env);
    }
    CloseOpenStroke(ink);
    ink.redrawingWorkFile = false;
    ink.committedPointCount = ink.penPointCount;
    RepaintPageView(ink, env);
}

// Puts the top left corner of the inked box 16 pixels inside the view: with pageMinX 100 the
// scroll is 84. A minimum below 16 gives a negative scroll, which RepaintPageView covers with
// margin.
void PositionPageView(InkState& ink, InkEnv& env) {
    ink.viewScrollX = ink.pageMinX - 16;
    ink.viewScrollY = ink.pageMinY - 16;
    RepaintPageView(ink, env);
    SetViewPointer(env, ViewPointer::Arrow);
}

void ReloadAirpenWords(InkState& ink) {
    if (ink.dataKind != kKindLiveAirpen) return;
    // No more than the point buffer can take (the work file keeps growing
    // across recognitions); whole records only.
    std::vector<std::int16_t> words = ink.workFile.ReadWords(kPointCapacity);
    const std::size_t keep = words.size() / 3 * 3;
    // Ten zero words follow the records but stay out of pageWordCount: 3001 words read give 3000
    // counted and 3010 held.
    words.resize(keep + 10, 0);
    ink.pageWords = std::move(words);
    ink.pageWordCount = static_cast<std::int32_t>(keep);
}

BufferedWorkFile ReadWorkFileForBuffer(const InkState& ink) {
    BufferedWorkFile file;
    file.words = ink.workFile.ReadWords(kPointCapacity);
    file.records = static_cast<std::int32_t>(file.words.size() / 3);
    // A record is three 16-bit words, hence 6 bytes. When the file is cut, words keeps the dropped
    // tail, so callers must go by records; without any pen-up record that count ends at 0.
    if (ink.workFile.Size() / 6 > kPointCapacity) {
        // Whole strokes up to the buffer's end.
        file.cut = true;
        while (file.records > 0 && file.words[3 * static_cast<std::size_t>(file.records - 1)] != kPenUp) --file.records;
    }
    return file;
}

void ReloadTabletWorkFile(InkState& ink) {
    const BufferedWorkFile file = ReadWorkFileForBuffer(ink);
    // An empty file leaves the buffer as it is, but a cut file with no whole stroke goes on,
    // empties the buffer and marks the page full.
    if (file.records == 0 && !file.cut) return;
    if (file.cut) ink.pageFull = true;
    const std::int32_t records = file.records;
    const std::vector<std::int16_t>& words = file.words;
    ink.committedPointCount = records;
    ink.savedPointCount = ink.penPointCount;
    // The member itself is the loop index: the three helpers receive only ink, so the current
    // point reaches them through its fields. The old count is saved first because the loop
    // overwrites it.
    for (ink.penPointCount = 0; ink.penPointCount < records; ++ink.penPointCount) {
        const std::int16_t code = words[3 * ink.penPointCount];
        ink.penPoints[ink.penPointCount].code = code;
        ink.screenPoints[ink.penPointCount].code = code;
        ink.curX = words[3 * ink.penPointCount + 1];
        ink.curY = words[3 * ink.penPointCount + 2];
        RotatePoint(ink);
        ScalePoint(ink);
        StoreScreenPoint(ink);
    }
    ink.strokeOpen = false;
    ReportPageFull(ink);
}

}  // namespace inkmoor::ink
