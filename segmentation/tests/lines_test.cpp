#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lines.h"
#include "scripted_recognizer.h"

namespace sorvan {
namespace {

using Extents = std::vector<std::pair<int, int>>;

// Strokes 40 wide at the page's left from (yMin, yMax) pairs, written in the
// order given.
std::vector<StrokeBox> Written(const Extents& spans) {
    std::vector<StrokeBox> strokes;
    for (const auto& [top, bottom] : spans) strokes.push_back({0, top, 40, bottom});
    return strokes;
}

TEST(FindLines, LinesApartAndTheCharactersWhosePartsStandApart) {
    struct Case {
        const char* name;
        Extents strokes;
        int c;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"one character a line", {{0, 40}, {5, 35}, {55, 95}, {60, 90}, {110, 150}}, 40, {0, 0, 1, 1, 2}},
        {"lines close together, written one after the other", {{0, 100}, {106, 206}}, 40, {0, 1}},
        {"the top of 学 stands above its 子",
         {{0, 30}, {2, 28}, {36, 100}, {40, 98}, {125, 225}, {250, 350}},
         40,
         {0, 0, 0, 0, 1, 2}},
        {"ニ alone on two lines: each stroke joins the nearer one", {{10, 13}, {60, 64}, {135, 138}, {185, 189}}, 90, {0, 0, 1, 1}},
        {"三 and こ alone on lines as close as their strokes",
         {{87, 90}, {140, 144}, {204, 206}, {242, 247}, {283, 286}, {349, 359}, {396, 412}},
         67,
         {0, 0, 1, 1, 1, 2, 2}},
        {"a line of ・ alone stays a line", {{0, 100}, {150, 158}, {210, 310}}, 40, {0, 1, 2}},
        {"one line", {{0, 100}, {10, 90}}, 40, {0, 0}},
        {"lines written from the bottom up", {{110, 150}, {115, 145}, {55, 95}, {60, 90}, {0, 40}}, 40, {2, 2, 1, 1, 0}},
        {"a heading added above afterwards", {{55, 95}, {60, 90}, {110, 150}, {0, 40}, {5, 35}}, 40, {1, 1, 2, 0, 0}},
    };
    for (const Case& k : cases) EXPECT_EQ(FindLines(Written(k.strokes), k.c), k.lines) << k.name;
}

TEST(FindLines, WhereAndWhenTheStrokesWereWritten) {
    // Characters 40 high, 56 apart along the line; c = 20 (a stroke is
    // about half a character).
    auto at = [](int col, int top, int dx = 0, int dy = 0, int w = 40, int h = 40) {
        return StrokeBox {56 * col + dx, top + dy, 56 * col + dx + w, top + dy + h};
    };
    struct Case {
        const char* name;
        std::vector<StrokeBox> strokes;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"a dot added to line 1 after line 3 joins line 1 alone",
         {at(0, 0), at(0, 0, 5, 5, 30, 30), at(1, 0), at(0, 55), at(1, 55), at(0, 110), at(1, 110),
          at(0, 0, 42, 2, 8, 8)},
         {0, 0, 0, 1, 1, 2, 2, 0}},
        {"the rest of a character of line 1 written after line 2",
         {at(0, 0), at(1, 0, 0, 0, 40, 20), at(0, 55), at(1, 55), at(1, 0, 0, 22, 40, 18), at(1, 0, 10, 0, 20, 40)},
         {0, 0, 1, 1, 0, 0}},
        {"close lines whose ink touches, 0.8 of a character apart",
         {at(0, 0), at(0, 0, 5, 5, 30, 30), at(1, 0), at(1, 0, 5, 5, 30, 30), at(0, 32), at(0, 32, 5, 5, 30, 30),
          at(1, 32), at(1, 32, 5, 5, 30, 30), at(0, 64), at(0, 64, 5, 5, 30, 30), at(1, 64), at(1, 64, 5, 5, 30, 30)},
         {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}},
        {"a last stroke hanging into the next line's height stays in its line",
         {at(0, 0), at(1, 0), at(1, 0, 4, 10, 10, 60), at(0, 55), at(1, 55)},
         {0, 0, 0, 1, 1}},
        {"a first stroke raised close to the line above stays with its line",
         {at(0, 0), at(1, 0), at(0, 55, 10, -9, 20, 3), at(0, 55), at(1, 55)},
         {0, 0, 1, 1, 1}},
        {"a first stroke raised so far that its ink touches the line above",
         {at(0, 0), at(1, 0), at(0, 55, 10, -14, 20, 3), at(0, 55), at(1, 55)},
         {0, 0, 1, 1, 1}},
        {"lines slanted so that their ink touches",
         {at(0, 0), at(1, 3), at(2, 6), at(3, 9), at(4, 12), at(5, 15), at(0, 50), at(1, 53), at(2, 56), at(3, 59),
          at(4, 62), at(5, 65)},
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& k : cases) EXPECT_EQ(FindLines(k.strokes, 20), k.lines) << k.name;
}

TEST(FindLines, AKanjiFarLargerThanItsStrokesIsOneLine) {
    // One character a line, 80 wide and 90 high where c = 20 (written in
    // haste, of many small strokes): the lower part, written back to the
    // left under the upper part and touching it, is not a line of its own.
    std::vector<StrokeBox> strokes;
    for (int top : {0, 130}) {
        const StrokeBox parts[] = {{0, 0, 80, 6},    {0, 0, 6, 44},    {74, 0, 80, 44}, {30, 10, 50, 40},
                                   {10, 42, 30, 70}, {0, 60, 80, 66}, {40, 50, 70, 90}};
        for (StrokeBox b : parts) strokes.push_back({b.xMin, b.yMin + top, b.xMax, b.yMax + top});
    }
    EXPECT_EQ(FindLines(strokes, 20), (std::vector<int> {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(PageLines, ReadingOrderPutsALateStrokeAmongItsLine) {
    // Line 1: two characters of one stroke; line 2: one; then a dot on the
    // first character of line 1.
    test::PageBuilder b;
    b.Line(0, 0, 40, 40).Line(56, 0, 96, 40).Line(0, 55, 40, 95).Line(30, 2, 38, 10);
    const PointList pts(b.points);
    PageLines lines(pts, 40);
    const std::vector<PenPoint> read = lines.ReadingOrder(pts);
    ASSERT_EQ(read.size(), b.points.size());
    const int firstOf[] = {0, 12, 4, 8};  // the strokes' first records as written, in reading order
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(read[static_cast<std::size_t>(4 * k)].x, b.points[static_cast<std::size_t>(firstOf[k])].x) << k;
        EXPECT_EQ(read[static_cast<std::size_t>(4 * k)].y, b.points[static_cast<std::size_t>(firstOf[k])].y) << k;
    }
    EXPECT_EQ(lines.LineOf(4), 0);
    EXPECT_EQ(lines.LineOf(8), 0);
    EXPECT_EQ(lines.LineOf(12), 1);

    // Written line after line: the order stays.
    test::PageBuilder plain;
    plain.Line(0, 0, 40, 40).Line(56, 0, 96, 40).Line(0, 55, 40, 95);
    const PointList plainPts(plain.points);
    PageLines plainLines(plainPts, 40);
    const std::vector<PenPoint> same = plainLines.ReadingOrder(plainPts);
    ASSERT_EQ(same.size(), plain.points.size());
    for (std::size_t i = 0; i < same.size(); ++i) EXPECT_TRUE(same[i].x == plain.points[i].x && same[i].y == plain.points[i].y) << i;
}

TEST(PageLines, StrokesByLineAndTheRowsBetweenLines) {
    // Three lines of one two-stroke character, 55 apart, then a line left
    // empty, then a fourth.
    test::PageBuilder b;
    for (int top : {0, 55, 110, 220}) b.Line(0, top, 36, top + 36).Line(36, top, 0, top + 36);
    const PointList pts(b.points);
    const PageLines lines(pts, 36);
    ASSERT_EQ(lines.count(), 4);
    for (int stroke = 0; stroke < 8; ++stroke) EXPECT_EQ(lines.LineOf(stroke * 4), stroke / 2) << stroke;  // 4 records a stroke
    EXPECT_EQ(lines.LineOf(1), 0) << "no stroke starts there";
    EXPECT_EQ(lines.RowStep(0, 1), 1);
    EXPECT_EQ(lines.RowStep(1, 2), 1);
    EXPECT_EQ(lines.RowStep(2, 3), 2);
    EXPECT_EQ(lines.RowStep(1, 3), 3);
    EXPECT_EQ(lines.RowStep(1, 0), 0);
}

TEST(PageLines, RowsCountTheBlankPaperBetweenLinesInLinePitches) {
    // Lines of three characters 40 high (each an X of two strokes), 56
    // apart along the line and 52 from line to line, but for the gap before
    // the last line; rows from each line to the next.
    struct Case {
        const char* name;
        double gap;  // the last line's distance, in line pitches
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"at the line pitch", 1.0, {1, 1, 1}},
        {"1.45 pitches: no line left empty", 1.45, {1, 1, 1}},
        {"2 pitches: one line left empty", 2.0, {1, 1, 2}},
        {"5 pitches: four lines left empty", 5.0, {1, 1, 5}},
    };
    for (const Case& k : cases) {
        test::PageBuilder b;
        for (int line = 0; line < 4; ++line) {
            const int top = static_cast<int>(52 * (line < 3 ? line : 2 + k.gap));
            for (int col = 0; col < 3; ++col)
                b.Line(56 * col, top, 56 * col + 40, top + 40).Line(56 * col + 40, top, 56 * col, top + 40);
        }
        const PointList pts(b.points);
        const PageLines lines(pts, 40);
        ASSERT_EQ(lines.count(), 4) << k.name;
        for (int l = 0; l < 3; ++l) EXPECT_EQ(lines.RowStep(l, l + 1), k.steps[static_cast<std::size_t>(l)]) << k.name << " " << l;
    }
}

TEST(PageLines, AHeadingWrittenLargerTakesOneRow) {
    // A heading of characters 60 high, then lines of characters 40 high,
    // 52 apart; the heading's foot as far above the next line as the lines
    // are apart.
    test::PageBuilder b;
    for (int col = 0; col < 3; ++col) b.Line(84 * col, 0, 84 * col + 60, 60).Line(84 * col + 60, 0, 84 * col, 60);
    for (int line = 0; line < 3; ++line)
        for (int col = 0; col < 4; ++col)
            b.Line(56 * col, 72 + 52 * line, 56 * col + 40, 112 + 52 * line).Line(56 * col + 40, 72 + 52 * line, 56 * col, 112 + 52 * line);
    const PointList pts(b.points);
    const PageLines lines(pts, 40);
    ASSERT_EQ(lines.count(), 4);
    for (int l = 0; l < 3; ++l) EXPECT_EQ(lines.RowStep(l, l + 1), 1) << l;
}

TEST(FindLines, TwoColumnsWrittenOneAfterTheOtherAreLinesAcross) {
    // Three rows of a left item and a right one, the left column written
    // first: each row is one line.
    auto at = [](int col, int row) { return StrokeBox {56 * col, 52 * row, 56 * col + 40, 52 * row + 40}; };
    std::vector<StrokeBox> strokes;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) strokes.push_back(at(col, row));
    for (int row = 0; row < 3; ++row)
        for (int col = 8; col < 10; ++col) strokes.push_back(at(col, row));
    EXPECT_EQ(FindLines(strokes, 20), (std::vector<int> {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 2, 2}));
}

}  // namespace
}  // namespace sorvan
