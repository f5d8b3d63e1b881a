#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lines.h"
#include "scripted_recognizer.h"

namespace sorvan {
namespace {

using Extents = std::vector<std::pair<int, int>>;

// Strokes from (yMin, yMax) pairs, written in the order given.
std::vector<InkBand> Written(const Extents& spans) {
    std::vector<InkBand> strokes;
    for (const auto& [top, bottom] : spans) {
        const int at = static_cast<int>(strokes.size());
        strokes.push_back({top, bottom, at, at});
    }
    return strokes;
}

Extents Lines(const std::vector<InkBand>& bands) {
    Extents out;
    for (const InkBand& b : bands) out.push_back({b.yMin, b.yMax});
    return out;
}

TEST(FindLineBands, LinesApartAndTheCharactersWhosePartsStandApart) {
    struct Case {
        const char* name;
        Extents strokes;
        int c;
        Extents lines;
    };
    const Case cases[] = {
        {"one character a line", {{0, 40}, {5, 35}, {55, 95}, {60, 90}, {110, 150}}, 40, {{0, 40}, {55, 95}, {110, 150}}},
        {"lines close together, written one after the other", {{0, 100}, {106, 206}}, 40, {{0, 100}, {106, 206}}},
        {"the top of 学 stands above its 子",
         {{0, 30}, {2, 28}, {36, 100}, {40, 98}, {125, 225}, {250, 350}},
         40,
         {{0, 100}, {125, 225}, {250, 350}}},
        {"ニ alone on two lines: each stroke joins the nearer one",
         {{10, 13}, {60, 64}, {135, 138}, {185, 189}},
         90,
         {{10, 64}, {135, 189}}},
        {"三 and こ alone on lines as close as their strokes",
         {{87, 90}, {140, 144}, {204, 206}, {242, 247}, {283, 286}, {349, 359}, {396, 412}},
         67,
         {{87, 144}, {204, 286}, {349, 412}}},
        {"a line of ・ alone stays a line", {{0, 100}, {150, 158}, {210, 310}}, 40, {{0, 100}, {150, 158}, {210, 310}}},
        {"one line", {{0, 100}, {10, 90}}, 40, {{0, 100}}},
    };
    for (const Case& k : cases) EXPECT_EQ(Lines(FindLineBands(Written(k.strokes), k.c / 10, k.c)), k.lines) << k.name;
}

TEST(FindLineBands, AStrokeReachingIntoTheNextLineKeepsTheTwoLinesTogether) {
    // The third stroke of the first line hangs below the line's other ink
    // and into the height of the next line: the pages are not cut there.
    std::vector<InkBand> strokes = {{0, 100, 0, 0}, {10, 90, 1, 1}, {108, 130, 2, 2}, {5, 95, 3, 3},
                                    {112, 210, 4, 4}, {120, 200, 5, 5}};
    EXPECT_EQ(Lines(FindLineBands(strokes, 4, 40)), (Extents {{0, 210}}));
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
    EXPECT_EQ(lines.RowStep(0, 2), 0);
    EXPECT_EQ(lines.RowStep(1, 0), 0);
}

}  // namespace
}  // namespace sorvan
