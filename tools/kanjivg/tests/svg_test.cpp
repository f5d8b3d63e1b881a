/*
 * Checks the path from SVG text to usable strokes: ParsePathData turns one path's commands into a
 * polyline, ParseKanjiVgSvg gathers the strokes and component groups of a character, and Resample
 * spaces points along a line. Good input is compared by end points and point counts, bad input by
 * the reason left in the error string.
 */
#include <gtest/gtest.h>

#include "kanjivg/geometry.h"
#include "kanjivg/svg.h"

using namespace kanjivg;

namespace {

// The ASSERT leaves only this helper, which is enough to keep front() and back() off an empty
// line. The tolerance absorbs rounding in sums such as 21.76 + 13.99 = 35.75.
void ExpectEnds(const Polyline& line, Point first, Point last) {
    ASSERT_FALSE(line.empty());
    EXPECT_NEAR(line.front().x, first.x, 1e-9);
    EXPECT_NEAR(line.front().y, first.y, 1e-9);
    EXPECT_NEAR(line.back().x, last.x, 1e-9);
    EXPECT_NEAR(line.back().y, last.y, 1e-9);
}

}  // namespace

TEST(PathData, CommandsAndTheirRelativeForms) {
    struct Case {
        const char* d;
        Point first, last;
        size_t points;
    };
    // The counts follow from the commands: one point for the moveto, one for each line, eight for
    // each curve. One curve thus gives 1 + 8 = 9 points and two give 17. Z adds the start point
    // again, so three corners become 4. In the last case T mirrors (5,10) about (10,0) to
    // (15,-10).
    const Case cases[] = {
        {"M10,20L30,40", {10, 20}, {30, 40}, 2},
        {"m10,20l5,5", {10, 20}, {15, 25}, 2},
        {"M10,20 30,40 50,60", {10, 20}, {50, 60}, 3},     // implicit lineto after moveto
        {"m10,20 5,5 5,5", {10, 20}, {20, 30}, 3},         // implicit relative lineto
        {"M0,0H10V20h-5v-5", {0, 0}, {5, 15}, 5},
        {"M0,0L10,0L10,10Z", {0, 0}, {0, 0}, 4},
        {"M0,0C0,10,10,10,10,0", {0, 0}, {10, 0}, 9},
        {"M0,0c0,10,10,10,10,0 0,-10,10,-10,10,0", {0, 0}, {20, 0}, 17},  // implicit repeat
        {"M21.76,19.88c4.94,1.71,12.75,7.05,13.99,9.72", {21.76, 19.88}, {35.75, 29.6}, 9},
        {"M1.5.5l-1-1", {1.5, 0.5}, {0.5, -0.5}, 2},       // compact numbers
        {"M1e1,2E0 L3,4", {10, 2}, {3, 4}, 2},
        {"M0,0Q5,10,10,0T20,0", {0, 0}, {20, 0}, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        std::string err;
        auto line = ParsePathData(c.d, &err);
        ASSERT_TRUE(line) << err;
        EXPECT_EQ(line->size(), c.points);
        ExpectEnds(*line, c.first, c.last);
    }
}

TEST(PathData, SmoothCurveReflectsThePreviousControlPoint) {
    // The S curve's first control point mirrors (10,10) about (10,0): (10,-10).
    auto a = ParsePathData("M0,0C0,10,10,10,10,0S20,-10,20,0", nullptr, 2);
    auto b = ParsePathData("M0,0C0,10,10,10,10,0C10,-10,20,-10,20,0", nullptr, 2);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size(), b->size());
    for (size_t i = 0; i < a->size(); ++i) EXPECT_NEAR((*a)[i].y, (*b)[i].y, 1e-9);
    // Without a preceding curve the first control point is the current point.
    auto c = ParsePathData("M0,0S10,10,10,0", nullptr, 2);
    auto d = ParsePathData("M0,0C0,0,10,10,10,0", nullptr, 2);
    ASSERT_TRUE(c && d);
    // Index 1 is the first point after the shared start, where a wrong control point would show.
    EXPECT_NEAR((*c)[1].y, (*d)[1].y, 1e-9);
}

TEST(PathData, MalformedDataIsRefusedWithAReason) {
    // In order: no data, a line before any moveto, numbers without a command, half a coordinate
    // pair, a curve short of numbers, an arc, which is not supported, and a number after Z.
    for (const char* d : {"", "L1,2", "10,20", "M10", "M1,2C1,2,3", "M1,2A1,1,0,0,0,2,2", "M1,2Z3"}) {
        SCOPED_TRACE(d);
        std::string err;
        EXPECT_FALSE(ParsePathData(d, &err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(SvgFile, StrokesInOrderAndComponentsWithTheirStrokes) {
    // The outer group names the character itself and the two inner ones are its components. The
    // StrokeNumbers group at the end must add nothing to the strokes.
    const char* svg = R"(<svg><g id="kvg:StrokePaths_0660e" style="x">
<g id="kvg:0660e" kvg:element="明">
 <g id="kvg:0660e-g1" kvg:element="日" kvg:position="left" kvg:radical="general">
  <path id="kvg:0660e-s1" d="M1,1L1,9"/><path id="kvg:0660e-s2" d="M1,1L5,1L5,9"/>
 </g>
 <g id="kvg:0660e-g2" kvg:element="月" kvg:position="right">
  <path id="kvg:0660e-s3" d="M6,1L6,9"/>
 </g>
</g></g>
<g id="kvg:StrokeNumbers_0660e"><text>1</text></g></svg>)";
    std::string err;
    auto c = ParseKanjiVgSvg(svg, &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->element, "明");
    ASSERT_EQ(c->strokes.size(), 3u);
    EXPECT_EQ(c->strokes[1].size(), 3u);
    ASSERT_EQ(c->components.size(), 2u);
    EXPECT_EQ(c->components[0].element, "日");
    EXPECT_EQ(c->components[0].position, "left");
    EXPECT_TRUE(c->components[0].radical);
    // Depth counts from the whole-character group, which is not listed as a component, so its
    // direct children have depth 1.
    EXPECT_EQ(c->components[0].depth, 1);
    EXPECT_EQ(c->components[0].firstStroke, 0);
    EXPECT_EQ(c->components[0].lastStroke, 1);
    EXPECT_EQ(c->components[1].element, "月");
    // Indices run through the whole character and do not restart per group: 日 holds 0 and 1, so 月
    // begins at 2.
    EXPECT_EQ(c->components[1].firstStroke, 2);
    EXPECT_EQ(c->components[1].lastStroke, 2);
}

TEST(SvgFile, BrokenFilesNameTheProblem) {
    struct Case {
        const char* svg;
        const char* reason;
    };
    // Each reason is a part of the expected message. Bad path data must be reported with the
    // path's id, and the last case lacks its closing tag.
    const Case cases[] = {
        {"<svg></svg>", "no stroke-path group"},
        {R"(<g id="kvg:StrokePaths_1"><g kvg:element="x"></g></g>)", "no strokes"},
        {R"(<g id="kvg:StrokePaths_1"><path id="kvg:1-s1" d="M1,1L"/></g>)", "kvg:1-s1"},
        {R"(<g id="kvg:StrokePaths_1"><path id="kvg:1-s1"/></g>)", "no path data"},
        {R"(<g id="kvg:StrokePaths_1"><path id="kvg:1-s1" d="M1,1L2,2"/>)", "unterminated"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(ParseKanjiVgSvg(c.svg, &err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(Geometry, ResampleSpacesPointsEvenlyAndKeepsTheEnds) {
    const Polyline l{{0, 0}, {10, 0}, {10, 10}};
    auto r = Resample(l, 2.0);
    // The line is 20 long, so steps of 2 make 10 intervals and 11 points. Point 5 lies 10 along,
    // exactly on the corner.
    ASSERT_EQ(r.size(), 11u);
    ExpectEnds(r, {0, 0}, {10, 10});
    EXPECT_NEAR(r[5].x, 10, 1e-9);
    EXPECT_NEAR(r[5].y, 0, 1e-9);
    EXPECT_EQ(Resample({{3, 3}}, 2.0).size(), 2u);  // a dot keeps two points
    // A step longer than the line still keeps both ends.
    EXPECT_EQ(Resample(l, 50.0).size(), 2u);
}
