#include <gtest/gtest.h>

#include "codes.h"
#include "scripted_entries.h"

namespace inkmoor::engine {
namespace {

using namespace sorvan::test;
using namespace inkmoor::engine::test;
namespace cd = sorvan::code;

struct EngineFixture : ::testing::Test {
    ScriptedRecognizer rec;
    ScriptedEntries scripted {rec};
    std::vector<PairEntry> pairs;
    PageEngine engine {pairs, scripted.entries};
};

TEST_F(EngineFixture, OnePageAfterAnotherAndAFailureInBetween) {
    PageBuilder one;
    one.Line(0, 0, 50, 99);
    rec.Script(Mode::Normal, 0, 0, 1, {1, 0x82A0, 12.0});
    PageResult r = engine.RecognisePage(one.points);
    ASSERT_EQ(r.outcome, PageResult::Outcome::Read);
    EXPECT_EQ(r.cols, 1);
    EXPECT_EQ(r.at(0, 0), 0x82A0);
    EXPECT_EQ(r.caretCol, 1);
    EXPECT_EQ(r.caretRow, 0);
    EXPECT_EQ(engine.LastChar(), 0x82A0);

    // A reading that fails gives the page up: nothing of it is kept, and
    // the error names the last character of the page before.
    PageBuilder failing;
    failing.Line(500, 0, 550, 99);
    rec.Script(Mode::Normal, 500, 0, 1, {-1, 0, 0.0});
    PageResult f = engine.RecognisePage(failing.points);
    EXPECT_EQ(f.outcome, PageResult::Outcome::Abandoned);
    EXPECT_EQ(f.recogResult, -1);
    EXPECT_TRUE(f.cells.empty());
    EXPECT_EQ(engine.LastChar(), 0x82A0);

    PageBuilder two;
    two.Line(0, 0, 50, 99);
    two.points.pop_back();  // ends without its PenUp record
    EXPECT_EQ(engine.RecognisePage(two.points).outcome, PageResult::Outcome::NotWholePage);
}

TEST_F(EngineFixture, LinesOfOneCharacterEachKeepTheirRows) {
    // A cross of two strokes on each of three lines, one under the other:
    // characters 36 high, lines 55 apart, so each line's first stroke lies
    // far less than a run's back jump to the left of the line above.
    PageBuilder b;
    const std::uint16_t codes[] = {0x8F5C, 0x906C, 0x8CFB};
    for (int line = 0; line < 3; ++line) {
        const int top = 55 * line;
        b.Line(0, top + 18, 36, top + 18).Line(18, top, 18, top + 36);
        rec.Both(0, top + 18, 1, {1, cd::KanjiOne, 30.0});
        rec.Both(0, top + 18, 2, {1, codes[line], 10.0});
        rec.Both(18, top, 1, {1, 0x8F63, 30.0});
    }
    const PageResult r = engine.RecognisePage(b.points);
    ASSERT_EQ(r.outcome, PageResult::Outcome::Read);
    EXPECT_EQ(r.rows, 3);
    for (int line = 0; line < 3; ++line) EXPECT_EQ(r.at(0, line), codes[line]) << line;
    EXPECT_TRUE(r.layoutLog.empty());
}

TEST(TakeGrid, CellsCountFromTheGridOriginNotTheUsedRectangle) {
    // A grid whose only character stands in column 3: the text page gets it
    // three cells right of the cursor and the caret four cells right.
    sorvan::CharGrid grid(60, 60, true);
    grid.set(3, 0, 0x82A0);
    grid.minCol = grid.maxCol = 3;
    grid.minRow = grid.maxRow = 0;
    PageResult r;
    TakeGrid(grid, r);
    EXPECT_EQ(r.cols, 4);
    EXPECT_EQ(r.at(0, 0), cd::Blank);
    EXPECT_EQ(r.at(3, 0), 0x82A0);
    EXPECT_EQ(r.usedMinCol, 3);
    EXPECT_EQ(r.caretCol, 4);
}

}  // namespace
}  // namespace inkmoor::engine

namespace inkmoor::engine {
namespace {

int AlwaysA(int n, const PenPoint*, Candidate* out) {
    if (n < 2) return -5;
    sorvan::test::SetCandidate(out[0], 0x82A0, 20.0);
    return 1;
}

TEST(PageEngine, LongPagesAndExtremeCoordinatesStayInBounds) {
    // 4000 strokes on 80 lines, and two strokes at the ends of the 16-bit
    // range: every table grows or is bounded, nothing overflows.
    sorvan::test::PageBuilder b;
    for (int line = 0; line < 80; ++line)
        for (int i = 0; i < 50; ++i) b.Line(i * 60, line * 120, i * 60 + 40, line * 120 + 90);
    b.Line(-32768, -32768, -32700, -32700).Line(32700, 32700, 32767, 32767);
    std::vector<PairEntry> pairs;
    PageEngine engine(pairs, RecognitionEntries {&AlwaysA, &AlwaysA});
    const PageResult r = engine.RecognisePage(b.points);
    ASSERT_EQ(r.outcome, PageResult::Outcome::Read);
    EXPECT_GT(r.cells.size(), 1000u);
}

}  // namespace
}  // namespace inkmoor::engine
