#include <gtest/gtest.h>

#include "codes.h"
#include "layout.h"
#include "scripted_recognizer.h"
#include "test_stats.h"

namespace sorvan {
namespace {

namespace cd = code;

Box MakeBox(int xMin, int yMin, int xMax, int yMax) {
    return Box {xMin, yMin, xMax, yMax, xMax - xMin + 1, yMax - yMin + 1};
}

// Pitches 100, a large grid, effective boxes equal to own boxes.
struct LayoutFixture : ::testing::Test {
    PageStats stats = test::StatsFor(100);
    std::vector<PenPoint> none;
    std::vector<CharRecord> records;
    PointList pts {none};
    LayoutInput in {pts, stats, records, 100, 100};
    CharGrid grid {1000, 1000};
    Placement pl;
    Box prev;

    void First(const Box& b) {
        PlaceFirst(pl, b, b, in, grid);
        prev = b;
    }
    void Next(const Box& b) {
        PlaceHorizontal(pl, b, b, prev, in, grid);
        prev = b;
    }
};

TEST_F(LayoutFixture, ColumnsFromGaps) {
    stats.inkMinX = 1000;
    stats.inkMinY = 2000;
    First(MakeBox(1250, 2030, 1339, 2129));
    EXPECT_EQ(pl.col, 2);
    EXPECT_EQ(pl.row, 0);
    Next(MakeBox(1339 + 20, 2030, 1439, 2129));
    EXPECT_EQ(pl.col, 3);
    Next(MakeBox(1439 + 120, 2030, 1639, 2129));
    EXPECT_EQ(pl.col, 5);  // one empty cell between
    Next(MakeBox(1639 - 150, 2030, 1600, 2129));
    EXPECT_EQ(pl.col, 5);  // overlaps by more than a pitch: same column
}

TEST_F(LayoutFixture, NarrowCharactersSideBySideLeaveNoBlankCell) {
    // Character size and pitches 100, the writer's cells 133 apart. A narrow
    // character (a one-stroke 1, ・) stands in the middle of its cell: two
    // of them side by side take neighbouring cells, and a blank the writer
    // left is one blank cell, as between wide characters.
    auto one = [](int middle) { return MakeBox(middle - 4, 0, middle + 4, 99); };
    auto dot = [](int middle) { return MakeBox(middle - 10, 40, middle + 9, 59); };
    auto wide = [](int middle) { return MakeBox(middle - 45, 0, middle + 44, 99); };
    struct Case {
        const char* what;
        Box first, next;
        int col;
    };
    const Case cases[] = {
        {"1 1", one(50), one(183), 1},
        {"・・", dot(50), dot(183), 1},
        {"1, a blank, 1", one(50), one(316), 2},
        {"1, a blank, あ", one(50), wide(316), 2},
        {"あ, a blank, 1", wide(50), one(316), 2},
        {"あ 1", wide(50), one(183), 1},
    };
    for (const Case& c : cases) {
        First(c.first);
        ASSERT_EQ(pl.col, 0) << c.what;
        Next(c.next);
        EXPECT_EQ(pl.col, c.col) << c.what;
    }
}

TEST_F(LayoutFixture, NewLines) {
    First(MakeBox(0, 0, 89, 99));
    Next(MakeBox(0, 99 + 60, 89, 259));  // big, below the line-start character
    EXPECT_EQ(pl.row, 1);
    EXPECT_EQ(pl.col, 0);

    First(MakeBox(0, 0, 89, 99));
    Next(MakeBox(10, 99 + 160, 89, 359));
    EXPECT_EQ(pl.row, 2);  // one empty row

    First(MakeBox(0, 500, 89, 599));
    Next(MakeBox(20, 370, 100, 470));  // bottom 30 above the line start: one row up
    EXPECT_EQ(pl.row, 4);

    First(MakeBox(300, 0, 389, 99));
    Next(MakeBox(400, 120, 410, 130));  // a small mark below stays on the line
    EXPECT_EQ(pl.row, 0);
    EXPECT_EQ(pl.col, 4);
    First(MakeBox(500, 0, 589, 99));
    Next(MakeBox(240, 20, 250, 30));  // small but 250 back to the left: new line
    EXPECT_EQ(pl.row, 1);  // 0 + (20 - 99) / 100 + 1
    EXPECT_EQ(pl.col, 2);  // 5 + (250 - 500) / 100 - 1
}

TEST(LayoutChars, SecondCodeReachesSpillColumnAndBarAtLineStartIsOne) {
    PageStats stats = test::StatsFor(100);
    stats.inkMinX = 0;
    stats.inkMinY = 0;
    // Three one-stroke characters: two on the first line, one below.
    std::vector<PenPoint> p;
    auto stroke = [&](int x0, int y0, int x1, int y1) {
        p.push_back(PenPoint {PenDown, static_cast<int16_t>(x0), static_cast<int16_t>(y0)});
        p.push_back(PenPoint {PenMove, static_cast<int16_t>(x1), static_cast<int16_t>(y1)});
        p.push_back(PenPoint {PenUp, static_cast<int16_t>(x1), static_cast<int16_t>(y1)});
    };
    stroke(0, 0, 99, 99);
    stroke(110, 0, 209, 99);
    stroke(0, 150, 99, 249);
    PointList pts(p);
    std::vector<CharRecord> recs = {
        {0, 3, 0, 99, 0x82A0, 0},
        {3, 6, 0, 99, 0x82A2, 0x82A4},
        {6, 9, 150, 249, cd::Underline, 0},
    };
    CharGrid grid(2, 10);  // column 1 is the last regular column
    LayoutChars(LayoutInput {pts, stats, recs, 100, 100}, Policy {}, grid);
    EXPECT_EQ(grid.at(0, 0), 0x82A0);
    EXPECT_EQ(grid.at(1, 0), 0x82A2);
    EXPECT_EQ(grid.at(2, 0), 0x82A4);  // the spill column
    EXPECT_EQ(grid.at(0, 1), cd::KanjiOne);
    EXPECT_EQ(grid.at(2, 1), cd::Blank);
    EXPECT_EQ(grid.maxCol, 2);
    EXPECT_EQ(grid.maxRow, 1);
}

TEST(LayoutChars, CollisionPolicy) {
    // The second character lands on the first one's cell, a second
    // character with it; a third follows.
    PageStats stats = test::StatsFor(100);
    std::vector<PenPoint> p = {{PenDown, 0, 0}, {PenMove, 199, 99}, {PenUp, 199, 99},
                               {PenDown, 0, 0}, {PenMove, 98, 98}, {PenUp, 98, 98},
                               {PenDown, 120, 0}, {PenMove, 218, 98}, {PenUp, 218, 98}};
    PointList pts(p);
    std::vector<CharRecord> recs = {{0, 3, 0, 99, 0x82A0, 0}, {3, 6, 0, 99, 0x82A2, 0x82A4}, {6, 9, 0, 99, 0x82A6, 0}};
    CharGrid both(10, 10), keep(10, 10);
    LayoutResult kept = LayoutChars(LayoutInput {pts, stats, recs, 100, 100}, Policy {}, both);
    EXPECT_EQ(both.at(0, 0), 0x82A0);
    EXPECT_EQ(both.at(1, 0), 0x82A2) << "the later character takes the next free cell";
    EXPECT_EQ(both.at(2, 0), 0x82A4);
    EXPECT_EQ(both.at(3, 0), 0x82A6) << "and the next one follows it";
    EXPECT_TRUE(kept.displaced.empty());
    Policy first;
    first.collision = CellCollision::KeepFirst;
    LayoutResult r = LayoutChars(LayoutInput {pts, stats, recs, 100, 100}, first, keep);
    EXPECT_EQ(keep.at(0, 0), 0x82A0);
    ASSERT_EQ(r.displaced.size(), 1u);
    EXPECT_EQ(r.displaced[0], 0x82A2);
}

TEST(LayoutChars, AFullRowLogsWhatFindsNoCellAndWritesNothingPastTheSpillColumn) {
    // Regular columns 0 to 2 and the spill column 3 under either policy.
    // あ in column 0; い+う two columns on (column 2, the spill column);
    // え+お back over あ: え takes column 1, お finds no cell left; か next
    // to え finds its cell taken.
    PageStats stats = test::StatsFor(100);
    std::vector<PenPoint> p;
    for (int x : {0, 220, 0, 0}) {
        p.push_back(PenPoint {PenDown, static_cast<int16_t>(x), 0});
        p.push_back(PenPoint {PenMove, static_cast<int16_t>(x + 99), 99});
        p.push_back(PenPoint {PenUp, static_cast<int16_t>(x + 99), 99});
    }
    PointList pts(p);
    const std::uint16_t a = 0x82A0, i = 0x82A2, u = 0x82A4, e = 0x82A6, o = 0x82A8, ka = 0x82A9;
    const std::vector<CharRecord> recs = {{0, 3, 0, 99, a, 0}, {3, 6, 0, 99, i, u}, {6, 9, 0, 99, e, o},
                                          {9, 12, 0, 99, ka, 0}};
    Policy library, engine;
    engine.collision = CellCollision::KeepFirst;
    engine.clampToGridCount = true;
    using V = std::vector<std::uint16_t>;
    for (const Policy& policy : {library, engine}) {
        const bool keepFirst = policy.collision == CellCollision::KeepFirst;
        CharGrid grid(keepFirst ? 2 : 3, 10, policy.clampToGridCount);
        ASSERT_EQ(grid.spillCol(), 3);
        const LayoutResult r = LayoutChars(LayoutInput {pts, stats, recs, 100, 100}, policy, grid);
        EXPECT_EQ(grid.at(0, 0), a);
        EXPECT_EQ(grid.at(1, 0), e);
        EXPECT_EQ(grid.at(2, 0), i) << "not overwritten";
        EXPECT_EQ(grid.at(3, 0), u);
        EXPECT_EQ(grid.at(4, 0), cd::Blank) << "nothing past the spill column";
        EXPECT_EQ(grid.maxCol, 3);
        EXPECT_EQ(r.log, (V {i, u, 0x2020, e, o, 0x2020, o, ka}));
        // The engine's later character in a taken cell is set aside by
        // design; the library's had no free cell left in its row.
        EXPECT_EQ(r.unplaced, keepFirst ? V {o} : (V {o, ka}));
        EXPECT_EQ(r.displaced, keepFirst ? V {ka} : V {});
    }
}

TEST(LayoutChars, EveryLineOfThePageStartsARow) {
    // Lines of one character: a digit 1 under a kana, too narrow for a new
    // line by its shape alone, then a colon; each line a row of its own.
    test::PageBuilder b;
    b.Line(0, 0, 60, 70).Line(60, 0, 0, 70);  // あ-like, 0..70
    b.Line(10, 120, 12, 190);                 // 1, 120..190
    b.Line(10, 240, 12, 250).Line(10, 280, 12, 290);  // ：, 240..290
    PointList pts(b.points);
    const PageStats stats = MeasurePage(pts);
    const PageLines lines(pts, stats.midSize);
    ASSERT_EQ(lines.count(), 3);
    const std::vector<CharRecord> recs = {{0, 8, 0, 70, 0x82A0, 0, 0}, {8, 12, 120, 190, 0x8250, 0, 1},
                                          {12, 20, 240, 290, 0x8146, 0, 2}};
    CharGrid grid(10, 10);
    LayoutInput in {pts, stats, recs, 60, 70, &lines};
    LayoutChars(in, Policy {}, grid);
    EXPECT_EQ(grid.at(0, 0), 0x82A0);
    EXPECT_EQ(grid.at(0, 1), 0x8250);
    EXPECT_EQ(grid.at(0, 2), 0x8146);
    EXPECT_EQ(grid.maxRow, 2);
}

TEST(CharGrid, FreeColumnOfARowWrittenOverAndOver) {
    CharGrid grid(100, 10);
    for (int col = 0; col < 5; ++col) grid.set(col, 3, 0x82A0);
    grid.set(7, 3, 0x82A2);
    grid.set(5, 4, 0x82A4);  // another row
    EXPECT_EQ(grid.FreeColumn(0, 3), 5);
    EXPECT_EQ(grid.FreeColumn(2, 3), 5);
    EXPECT_EQ(grid.FreeColumn(7, 3), 8);
    EXPECT_EQ(grid.FreeColumn(0, 4), 0);
    grid.set(5, 3, 0x82A6);
    grid.set(6, 3, cd::Blank);  // a blank code holds no character
    EXPECT_EQ(grid.FreeColumn(0, 3), 6);
    grid.set(6, 3, 0x82A8);
    EXPECT_EQ(grid.FreeColumn(1, 3), 8);
    grid.set(2, 3, cd::Blank);  // a character taken back frees its cell
    EXPECT_EQ(grid.FreeColumn(0, 3), 2);
    EXPECT_EQ(grid.FreeColumn(3, 3), 8);
}

TEST(LayoutChars, RowsBetweenLinesByTheRowPitch) {
    // Three lines of four characters 36 high, 50 apart along the line:
    // written 120 apart (double-spaced), two blank rows between lines;
    // written 55 apart, none, also where the lines come in from the bottom
    // up. Lines of one character 120 apart leave the same blank rows.
    struct Case {
        const char* name;
        std::vector<int> tops;  // in writing order
        int chars;              // a line
        std::vector<int> rows;  // of the lines, top to bottom
    };
    const Case cases[] = {
        {"double-spaced", {0, 120, 240}, 4, {0, 3, 6}},
        {"single-spaced", {0, 55, 110}, 4, {0, 1, 2}},
        {"single-spaced, bottom up", {110, 55, 0}, 4, {0, 1, 2}},
        {"double-spaced lines of one character", {0, 120, 240}, 1, {0, 3, 6}},
    };
    for (const Case& k : cases) {
        test::PageBuilder b;
        for (int top : k.tops)
            for (int col = 0; col < k.chars; ++col)
                b.Line(50 * col, top, 50 * col + 36, top + 36).Line(50 * col + 36, top, 50 * col, top + 36);
        const PointList written(b.points);
        const PageStats stats = MeasurePage(written);
        PageLines lines(written, stats.midSize);
        const std::vector<PenPoint> read = lines.ReadingOrder(written);
        const PointList pts(read);
        std::vector<CharRecord> recs;
        for (int i = 0; i < 3 * k.chars; ++i) {
            const int top = static_cast<int>(read[static_cast<std::size_t>(8 * i)].y);
            recs.push_back({8 * i, 8 * i + 8, top, top + 36, static_cast<std::uint16_t>(0x824F + i / k.chars), 0,
                            lines.LineOf(8 * i)});
        }
        CharGrid grid(30, 30);
        LayoutChars(LayoutInput {pts, stats, recs, 37, 37, &lines}, Policy {}, grid);
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(grid.at(0, k.rows[static_cast<std::size_t>(l)]), 0x824F + l) << k.name << " line " << l;
        EXPECT_EQ(grid.maxRow - grid.minRow + 1, k.rows.back() + 1) << k.name;
    }
}

TEST(CellCode, CodesWithAZeroByteReadAsBlank) {
    EXPECT_EQ(CellCode(0x4100), cd::Blank);
    EXPECT_EQ(CellCode(0x0041), cd::Blank);
    EXPECT_EQ(CellCode(0), cd::Blank);
    EXPECT_EQ(CellCode(0x82A0), 0x82A0);
}

}  // namespace
}  // namespace sorvan
