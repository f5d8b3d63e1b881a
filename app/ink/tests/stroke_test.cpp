// The stroke buffer fed by a replay, and the tablet capture fed by a scripted
// pointer: records, ink and the work file.
#include "ink_fixture.h"

namespace inkmoor::ink::testing {
namespace {

std::vector<std::int16_t> Codes(const std::vector<PenPoint>& records) {
    std::vector<std::int16_t> c;
    for (const PenPoint& p : records) c.push_back(p.code);
    return c;
}

using StrokeBuffer = InkFixture;

TEST_F(StrokeBuffer, RotatedRecordsAndReceivedWorkFile) {
    ink_.dataKind = kKindAirpenPage;
    ink_.viewAngle[kKindAirpenPage] = 90;
    Replay({{1, 100, 200}, {2, 110, 210}, {2, 120, 220}, {2, 130, 230}, {3, 0, 0}});
    const std::vector<PenPoint> expectRotated = {
        {1, 7900, 100}, {2, 7890, 110}, {2, 7880, 120}, {2, 7870, 130}, {3, 7870, 130}};
    EXPECT_EQ(Records(ink_.penPoints), expectRotated);
    EXPECT_EQ(ink_.screenPoints[0], (PenPoint{1, 948, 12}));  // 0.12 x 7900, 0.12 x 100
    const std::vector<PenPoint> expectFile = {
        {1, 100, 200}, {2, 110, 210}, {2, 120, 220}, {2, 130, 230}, {3, 130, 230}};
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()), expectFile);
    // The ink is on the canvas: the first segment starts at the PenDown's pixel.
    EXPECT_EQ(bitmaps_[kBitmapPageCanvas].Pixel(948, 12), kPageInkColour);
}

TEST_F(StrokeBuffer, PenStateMachineCases) {
    struct Case {
        const char* what;
        std::int16_t kind;
        std::vector<PenPoint> input;
        std::vector<std::int16_t> codes;  // records left in the buffer
        std::size_t fileRecords;          // records appended to the work file
    };
    const Case cases[] = {
        {"down then up leaves nothing", kKindAirpenPage, {{1, 5, 5}, {3, 0, 0}}, {}, 0},
        {"a repeated move is dropped", kKindAirpenPage,
         {{1, 10, 10}, {2, 20, 20}, {2, 20, 20}, {2, 30, 30}, {3, 0, 0}}, {1, 2, 2, 3}, 4},
        {"tablet kinds keep repeated moves", kKindTabletPage,
         {{1, 10, 10}, {2, 20, 20}, {2, 20, 20}, {2, 30, 30}, {3, 0, 0}}, {1, 2, 2, 2, 3}, 5},
        {"the only move before the up is kept even when repeated", kKindAirpenPage,
         {{1, 10, 10}, {2, 10, 10}, {3, 0, 0}}, {1, 2, 3}, 3},
        {"codes 0, 16, 19 and a second up change nothing", kKindAirpenPage,
         {{0, 1, 1}, {1, 10, 10}, {16, 2, 2}, {2, 20, 20}, {19, 3, 3}, {2, 30, 30}, {3, 0, 0}, {3, 0, 0}, {2, 40, 40}},
         {1, 2, 2, 3}, 4},
        {"a stroke of one move is closed at its up and written", kKindAirpenPage,
         {{1, 10, 10}, {2, 20, 20}, {3, 0, 0}}, {1, 2, 3}, 3},
        {"a stroke closed by the next down still reaches the work file, every move kept", kKindAirpenPage,
         {{1, 10, 10}, {2, 20, 20}, {2, 30, 30}, {1, 50, 50}, {2, 60, 60}, {2, 70, 70}, {3, 0, 0}},
         {1, 2, 3, 1, 2, 2, 3}, 8},
    };
    for (const Case& c : cases) {
        ClearInputCanvas(ink_, *env_);
        ink_.dataKind = c.kind;
        Replay(c.input);
        EXPECT_EQ(Codes(Records(ink_.penPoints)), c.codes) << c.what;
        EXPECT_EQ(Codes(Records(ink_.screenPoints)), c.codes) << c.what;
        EXPECT_EQ(ReadRecords(WorkFileOnDisk()).size(), c.fileRecords) << c.what;
    }
}

TEST_F(StrokeBuffer, EndOfInputClosingWritesTheStroke) {
    ink_.dataKind = kKindAirpenPage;
    Replay({{1, 10, 10}, {2, 20, 20}, {2, 30, 30}});  // no pen-up recorded
    CloseOpenStroke(ink_);
    EXPECT_EQ(Codes(Records(ink_.penPoints)), (std::vector<std::int16_t>{1, 2, 3}));
    // In the work file the last move stays a move; a PenUp repeats it.
    const std::vector<PenPoint> expectFile = {{1, 10, 10}, {2, 20, 20}, {2, 30, 30}, {3, 30, 30}};
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()), expectFile);
    // A lone down and a down with a single move are dropped, not written.
    ClearInputCanvas(ink_, *env_);
    Replay({{1, 10, 10}, {2, 20, 20}, {3, 0, 0}, {1, 40, 40}, {2, 50, 50}});
    CloseOpenStroke(ink_);
    EXPECT_EQ(Codes(Records(ink_.penPoints)), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()).size(), 3u);
}

TEST_F(StrokeBuffer, AFullBufferRefusesPointsAndKeepsStrokesWhole) {
    ink_.dataKind = kKindAirpenPage;
    ink_.penPointCount = kPointCapacity - 4;  // room for one stroke of a down, two moves and an up
    for (std::int32_t i = 0; i < ink_.penPointCount; ++i) ink_.penPoints[i].code = kPenUp;
    Replay({{1, 10, 10}, {2, 20, 20}, {2, 30, 30}, {2, 40, 40}, {2, 50, 50}, {3, 0, 0}, {1, 60, 60}, {2, 70, 70}, {3, 0, 0}});
    EXPECT_EQ(ink_.penPointCount, kPointCapacity);
    EXPECT_EQ(ink_.penPoints[kPointCapacity - 1].code, kPenUp);
    EXPECT_EQ(ink_.penPoints[kPointCapacity - 2], (PenPoint{2, 30, 30}));
    EXPECT_TRUE(ink_.pageFull);
}

using TabletCapture = InkFixture;

TEST_F(TabletCapture, OneStrokeFromTheScriptedPointer) {
    ink_.dataKind = kKindLiveTablet;
    ClearInputCanvas(ink_, *env_);  // view origin (-8, -8)
    const auto form2 = Form2Handle();
    pointer_.Apply({form2, QPoint(100, 128), true});
    pointer_.Push({form2, QPoint(110, 130), true});
    pointer_.Push({form2, QPoint(110, 130), true});  // standing still adds nothing
    pointer_.Push({form2, QPoint(110, 130), false});
    CaptureTabletStroke(ink_, *env_);
    const std::vector<PenPoint> expect = {{1, 92, 92}, {2, 102, 94}, {3, 102, 94}};
    EXPECT_EQ(Records(ink_.penPoints), expect);
    EXPECT_EQ(Records(ink_.screenPoints), expect);
    EXPECT_EQ(ink_.committedPointCount, 3);
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()), expect);
    EXPECT_EQ(ink_.pageMinX, 92);
    EXPECT_EQ(bitmaps_[kBitmapPageCanvas].Pixel(92, 92), kPageInkColour);
    EXPECT_EQ(Form2().Canvas().Pixel(110, 130), kPageInkColour);

    // A click without movement stores nothing.
    pointer_.Apply({form2, QPoint(300, 300), true});
    pointer_.Push({form2, QPoint(300, 300), false});
    CaptureTabletStroke(ink_, *env_);
    EXPECT_EQ(ink_.penPointCount, 3);
    EXPECT_EQ(ReadRecords(WorkFileOnDisk()).size(), 3u);
}

}  // namespace
}  // namespace inkmoor::ink::testing
