/*
 * Checks the measurements on pen points that segmentation builds on: stroke boxes and
 * straightness, ranges of records, the leftmost stroke, and the page's character size with the
 * limits derived from it. Points are drawn by a builder and expected values are worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "geometry.h"
#include "page_stats.h"
#include "scripted_recognizer.h"

namespace sorvan {
namespace {

using test::PageBuilder;

TEST(Geometry, StraightnessAgainstBoxDiagonal) {
    PageBuilder b;
    b.Stroke({{10, 10}, {10, 10}});  // a dot
    b.Stroke({{0, 0}, {100, 0}});
    b.Stroke({{0, 0}, {50, 50}, {100, 0}});
    PointList pts(b.points);
    StrokeReading dot = pts.NextStroke(0);
    EXPECT_EQ(dot.box.width, 1);
    EXPECT_EQ(dot.box.height, 1);
    EXPECT_TRUE(dot.straight);
    // Strokes are walked by passing each reading's end as the next start.
    StrokeReading line = pts.NextStroke(dot.end);
    EXPECT_EQ(line.box.width, 101);
    EXPECT_TRUE(line.straight);
    // The pen travels about 141 here, against a diagonal of about 112 for a box 100 by 50.
    StrokeReading vee = pts.NextStroke(line.end);
    EXPECT_FALSE(vee.straight);
    EXPECT_EQ(vee.end, pts.size());
}

TEST(Geometry, RangeAndLeadingStroke) {
    PageBuilder b;
    b.Line(50, 0, 60, 10).Line(20, 0, 30, 10).Line(20, 5, 40, 10);
    PointList pts(b.points);
    RangeReading r = pts.MeasureRange(0, 8);
    EXPECT_EQ(r.strokes, 2);
    EXPECT_EQ(r.box.xMin, 20);
    EXPECT_EQ(r.box.xMax, 60);
    // Record 7 closes the second stroke; a range that stops before it counts only the first.
    EXPECT_EQ(pts.MeasureRange(0, 7).strokes, 1);
    LeadingStroke lead = pts.FindLeadingStrokes(0, pts.size());
    EXPECT_EQ(lead.leftmostX, 20);
    EXPECT_EQ(lead.leftmostEnd, 8);    // the earlier of two equal left edges
}

// Coordinates reach the 16-bit maximum of 32767; a minimum search starting from 30000 would
// wrongly report 30000 as the left edge.
TEST(Geometry, BoxesHoldCoordinatesBeyondThirtyThousand) {
    PageBuilder b;
    b.Line(32000, 32000, 32010, 32767);
    PointList pts(b.points);
    StrokeReading s = pts.NextStroke(0);
    EXPECT_EQ(s.box.xMin, 32000);
    EXPECT_EQ(s.box.width, 11);
    EXPECT_EQ(pts.FindLeadingStrokes(0, pts.size()).leftmostX, 32000);
}

TEST(PageStats, CharacterSizeAndThresholds) {
    // Sizes 10, 10, 10 and 40: m = 17, h = 8, all large.
    PageBuilder b;
    b.Line(0, 0, 9, 0).Line(20, 0, 29, 0).Line(40, 0, 49, 0).Line(60, 0, 99, 0);
    PageStats st = MeasurePage(PointList(b.points));
    // The mean 70 / 4 = 17.5 is cut to 17, and the back-jump limit 4.5 * 17 = 76.5 to 76.
    EXPECT_EQ(st.midSize, 17);
    EXPECT_EQ(st.markSize, 8);
    EXPECT_EQ(st.backJumpLimit, 76);
    EXPECT_EQ(st.runWidthLimit, 93);
    EXPECT_EQ(st.runHeightLimit, 107);
    EXPECT_EQ(st.inkMaxX, 99);

    PageBuilder even;  // evenly sized strokes: runs are not cut by extent
    even.Line(0, 0, 39, 0).Line(50, 0, 89, 0).Line(100, 0, 139, 0).Line(150, 0, 189, 0);
    st = MeasurePage(PointList(even.points));
    EXPECT_EQ(st.midSize, 40);
    EXPECT_EQ(st.runWidthLimit, 1200);
    EXPECT_EQ(st.runHeightLimit, 1200);
}

}  // namespace
}  // namespace sorvan
