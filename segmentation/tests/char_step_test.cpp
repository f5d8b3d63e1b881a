/*
 * Checks three steps in deciding a character: correcting a read code by its box and its neighbour,
 * gathering the strokes that may belong to the next character, and the horizontal decision on a
 * stretch of points. Each step is called on its own. The correction gets hand-made boxes, the
 * gathering gets drawn strokes with page statistics, and the decision gets a scripted recogniser,
 * so expected results follow from the numbers in the test. Run ends are record indices, four
 * records to a drawn stroke.
 */
#include <gtest/gtest.h>

#include "char_step.h"
#include "codes.h"
#include "run_fixture.h"

namespace sorvan {
namespace {

using namespace test;
namespace cd = code;

// Both edges belong to the box, hence the + 1: x 110..120 is 11 wide.
Box MakeBox(int xMin, int yMin, int xMax, int yMax) {
    return Box {xMin, yMin, xMax, yMax, xMax - xMin + 1, yMax - yMin + 1};
}

TEST(CorrectCode, SizeAndPositionTable) {
    // Previous character: y 100..199 (middle 149, lowest third from 166).
    const Box p = MakeBox(0, 100, 99, 199);
    const int c = 100;  // D = 50
    struct Case {
        const char* name;
        std::uint16_t in;
        Box own;
        double measure;
        std::uint16_t expected;
    };
    // The two badly read or rule-read full stops share one box and differ only in measure: 10.5
    // turns into O, while exactly 10.0 still stays. The bars lie above p's top of 100, below its
    // bottom of 199, and between the two.
    const Case cases[] = {
        {"small to large", 0x8283 /* ｃ */, MakeBox(110, 100, 190, 199), 20, 0x8262},
        {"tsu written low is small", cd::Tsu, MakeBox(110, 160, 190, 199), 20, cd::SmallTsu},
        {"small tsu written high is large", cd::SmallTsu, MakeBox(110, 100, 190, 140), 20, cd::Tsu},
        {"tiny mark high is a prime", cd::Touten, MakeBox(110, 100, 120, 110), 20, cd::Prime},
        {"tiny mark high read as degree stays", cd::Degree, MakeBox(110, 100, 120, 110), 20, cd::Degree},
        {"tiny mark low is a comma", 0x82A0, MakeBox(110, 180, 120, 190), 20, cd::Touten},
        {"tiny full stop low stays", cd::Kuten, MakeBox(110, 180, 120, 190), 20, cd::Kuten},
        {"tiny comma in the middle is a dot", cd::FwComma, MakeBox(110, 150, 120, 160), 20, cd::MiddleDot},
        {"large comma is a backslash", cd::Touten, MakeBox(110, 100, 170, 199), 20, cd::Backslash},
        {"large full stop badly read is O", cd::Kuten, MakeBox(110, 100, 170, 199), 10.5, cd::LatinO},
        {"large full stop read by a rule stays", cd::Kuten, MakeBox(110, 100, 170, 199), 10.0, cd::Kuten},
        {"small circle is a full stop", cd::WhiteCircle, MakeBox(110, 150, 130, 170), 20, cd::Kuten},
        {"bar high is an overline", cd::ProlongMark, MakeBox(110, 80, 190, 85), 20, cd::Overline},
        {"bar low is an underline", cd::ProlongMark, MakeBox(110, 220, 190, 225), 20, cd::Underline},
        {"bar in the band is one", cd::Minus, MakeBox(110, 150, 190, 155), 20, cd::KanjiOne},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CorrectCode(k.in, k.own, p, c, k.measure, CharPlace {}), k.expected) << k.name;
    // This bar lies above p, where the table's high bar became an overline; being first on the
    // page must outweigh that position.
    EXPECT_EQ(CorrectCode(cd::Overline, MakeBox(0, 0, 90, 5), p, c, 20, CharPlace {true, false}), cd::KanjiOne) << "first of page";
}

TEST(GatherRun, TwentyFiveStrokesAtMostAndBackJumps) {
    PageBuilder b;
    for (int i = 0; i < 30; ++i) b.Line(i * 12, 0, i * 12 + 10, 40);
    PointList pts(b.points);
    PageStats st = StatsFor(40);
    // The 30 strokes span only x 0..358, so with limits of 30 characters of 40 the extent cannot
    // end the run and the stroke count must.
    st.runWidthLimit = st.runHeightLimit = Scaled(30.0, 40);
    Policy policy;
    // Qualified because inside a test body the plain name finds the member function
    // testing::Test::Run first.
    sorvan::Run run = GatherRun(pts, st, policy, 0);
    EXPECT_EQ(run.strokes, 25);
    EXPECT_EQ(run.end, 25 * 4);

    PageBuilder back;  // the third stroke lies far back to the left: a new line
    back.Line(300, 0, 340, 40).Line(350, 0, 390, 40).Line(0, 60, 40, 100);
    PointList backPts(back.points);
    run = GatherRun(backPts, st, policy, 0);
    EXPECT_EQ(run.strokes, 2);
    EXPECT_EQ(run.end, 8);
}

TEST(GatherRun, AShortLineEndsItsRunWhereTheNextLineBegins) {
    // Two lines of n two-stroke characters 36 high, 55 apart: the next
    // line's first stroke lies less than 4.5 characters back, so only the
    // page's lines keep it out of the run.
    const Policy policy;
    // Even at n = 3 a line ends at x = 2 * 48 + 36 = 132, so the return to x = 0 stays short of
    // the back-jump limit.
    for (int n : {1, 2, 3}) {
        PageBuilder b;
        for (int top : {0, 55})
            for (int i = 0; i < n; ++i) b.Line(48 * i, top, 48 * i + 36, top + 36).Line(48 * i + 36, top, 48 * i, top + 36);
        const PointList pts(b.points);
        const PageStats st = MeasurePage(pts, policy);
        const PageLines lines(pts, st.midSize);
        const sorvan::Run run = GatherRun(pts, st, policy, 0, &lines);
        EXPECT_EQ(run.strokes, 2 * n) << n << " a line";
        EXPECT_EQ(run.end, 2 * n * 4) << n << " a line";  // 4 records a stroke
        EXPECT_GT(GatherRun(pts, st, policy, 0).strokes, 2 * n) << "without the lines the run goes on";
        // Starting at the first run's end, the second must use up the page: its end is an index
        // into all the points, not a length.
        const sorvan::Run second = GatherRun(pts, st, policy, run.end, &lines);
        EXPECT_EQ(second.end, pts.size()) << n << " a line";
    }
}

TEST(SegmentHorizontal, SevenOrKuMarkerOnlyForTwoStrokes) {
    for (int strokes : {2, 3}) {
        RunFixture f(100);
        // Every stroke covers the same x 0..80, so the strokes make one element and only their
        // number differs between the two passes.
        for (int i = 0; i < strokes; ++i) f.page.Line(0, i * 30, 80, i * 30 + 60);
        f.rec.Script(Mode::Normal, 0, 0, strokes, {1, cd::KataKu, 15.0});
        f.pts = PointList(f.page.points);
        Reader reader(f.pts, f.rec, f.policy);
        ElementTable el;
        RunContext ctx {f.pts, f.stats, el, reader, Decision {}, {}};
        Decision d = SegmentHorizontal(ctx, f.policy, 0, f.pts.size());
        EXPECT_EQ(d.code, strokes == 2 ? cd::SevenOrKu : cd::KataKu);
        EXPECT_EQ(d.elementCount, 1);
    }
}

}  // namespace
}  // namespace sorvan
