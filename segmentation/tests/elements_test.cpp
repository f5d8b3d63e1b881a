/*
 * Checks how a run of strokes is divided into elements, the left-to-right pieces from which
 * characters are put together. Most tests draw strokes, build the table through one helper and
 * read back stroke counts, gaps and end points. The others exercise the effective box of a flat
 * stroke and the merging of overlapping elements directly.
 */
#include <gtest/gtest.h>

#include "elements.h"
#include "run_fixture.h"
#include "scripted_recognizer.h"
#include "test_stats.h"

namespace sorvan {
namespace {

using test::PageBuilder;
using test::StatsFor;

// Takes the whole page as one run; c sets the size-dependent thresholds, and 7 is the most
// elements the table may receive.
ElementTable Build(const PageBuilder& b, int c) {
    PointList pts(b.points);
    return BuildElements(pts, StatsFor(c), 0, pts.size(), 7);
}

TEST(Elements, JoinAllowanceRoundsHalfUp) {
    EXPECT_EQ(JoinAllowance(10), 7);
    EXPECT_EQ(JoinAllowance(25), 18);
    EXPECT_EQ(JoinAllowance(13), 9);
    EXPECT_EQ(JoinAllowance(75), 54);
}

TEST(Elements, OneStrokeRunIsOneElement) {
    PageBuilder b;
    b.Line(0, 0, 40, 40);
    ElementTable el = Build(b, 40);
    ASSERT_EQ(el.count(), 1);
    EXPECT_EQ(el.at(0).strokes, 1);
    EXPECT_EQ(el.at(0).gap, 0);
    EXPECT_EQ(el.at(0).width, 41);
}

// The parts are 20 blank units apart (x 10..29), yet the element reaching the leftmost stroke also
// takes the stroke written before it.
TEST(Elements, StrokeWrittenBeforeTheLeftmostJoinsIt) {
    PageBuilder b;
    b.Line(30, 0, 39, 40).Line(0, 0, 9, 40);  // right part first, then the left part
    ElementTable el = Build(b, 40);
    ASSERT_EQ(el.count(), 1);
    EXPECT_EQ(el.at(0).strokes, 2);
    EXPECT_EQ(el.at(0).xMin, 0);
    EXPECT_EQ(el.at(0).xMax, 39);
}

TEST(Elements, AtMostSevenElementsFromARun) {
    PageBuilder b;
    for (int i = 0; i < 9; ++i) b.Line(i * 100, 0, i * 100 + 40, 40);
    ElementTable el = Build(b, 40);
    ASSERT_EQ(el.count(), 7);
    // The gap counts the blank units between inclusive edges: from 40 to 100 that is 41..99, or
    // 59.
    EXPECT_EQ(el.at(1).gap, 100 - 40 - 1);
    EXPECT_EQ(el.at(6).endPoint, 7 * 4);  // the last two strokes stay for later characters
    EXPECT_EQ(el.at(7).strokes, 0);       // past the last element: empty
}

TEST(Elements, TrailingSweepJoinsOnlyAFiveStrokeElement) {
    // Strokes within x 0..40, then one that starts below the element's
    // middle near its right edge and runs right and down.
    auto page = [](int strokes) {
        // Five strokes span y 0..65 and four span 0..50, so the sweep starting at y = 40 is below
        // the middle both times; only the stroke count separates the cases.
        PageBuilder b;
        for (int i = 0; i < strokes; ++i) b.Line(0, i * 15, 40, i * 15 + 5);
        b.Line(35, 40, 95, 90);
        return b;
    };
    EXPECT_EQ(Build(page(5), 80).at(0).strokes, 6);
    ElementTable four = Build(page(4), 80);
    EXPECT_EQ(four.at(0).strokes, 4);
    EXPECT_EQ(four.count(), 2);
}

TEST(Elements, EffectiveBoxOfADash) {
    PageBuilder b;
    b.Line(0, 110, 60, 114);  // 5 high
    PointList pts(b.points);
    EffectiveBoxes boxes = ComputeEffectiveBox(pts, 0, pts.size(), 100, 120, 40, Rounding::TowardZero);
    EXPECT_EQ(boxes.own.height, 5);
    // The effective height is not yMax - yMin + 1, which would be 61 here. The edges are 100 and
    // 120, each moved outwards by 40 / 2.
    EXPECT_EQ(boxes.effective.height, 40);
    EXPECT_EQ(boxes.effective.yMin, 80);
    EXPECT_EQ(boxes.effective.yMax, 140);
    EXPECT_EQ(boxes.effective.width, 61);
    // Rounded to even per edge, as another policy may ask: 41 / 2 = 20.5.
    boxes = ComputeEffectiveBox(pts, 0, pts.size(), 100, 120, 41, Rounding::HalfEven);
    EXPECT_EQ(boxes.effective.yMin, 80);   // 79.5 -> 80
    // This edge tells half-even from half-up rounding, which would give 141.
    EXPECT_EQ(boxes.effective.yMax, 140);  // 140.5 -> 140
}

TEST(Elements, AbsorbOverlapsTakesUpToTheLastOverlappedElement) {
    PageBuilder b;
    b.Line(0, 0, 100, 40).Line(90, 0, 120, 40).Line(130, 0, 160, 40).Line(95, 50, 98, 60).Line(200, 0, 240, 40);
    PointList pts(b.points);
    ElementTable el = test::MakeElements(pts, {1, 1, 1, 1, 1});
    // Made-up gaps, so that a recomputed one would show: after the merge the real distance from
    // 160 to 200 is 39, not 28.
    for (int i = 0; i < 5; ++i) el[i].gap = 7 * i;
    // The fourth stroke (95..98) lies within the first, so everything up to it is absorbed,
    // including the third (130..160), which overlaps nothing.
    el.AbsorbOverlaps(pts);
    ASSERT_EQ(el.count(), 2);
    EXPECT_EQ(el.at(0).strokes, 4);
    EXPECT_EQ(el.at(0).endPoint, 16);
    EXPECT_EQ(el.at(0).xMax, 160);
    EXPECT_EQ(el.at(0).gap, 0);
    EXPECT_EQ(el.at(1).gap, 28);  // keeps its own gap
}

}  // namespace
}  // namespace sorvan
