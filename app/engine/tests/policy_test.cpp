// Where the built-in engine parts from the segmentation library: each test
// runs the same case under both policies and shows the two ways.
#include <gtest/gtest.h>

#include "char_step.h"
#include "codes.h"
#include "elements.h"
#include "engine/engine_policy.h"
#include "layout.h"
#include "page.h"
#include "run_fixture.h"

namespace inkmoor::engine {
namespace {

using namespace sorvan;
using namespace sorvan::test;
namespace cd = sorvan::code;

constexpr std::uint16_t kA = 0x82A0, kB = 0x82A4, kRo = 0x838D, kKai = 0x89F1, kKuchi = 0x8CFB;
constexpr std::uint16_t kAsia = 0x88A0;  // 亜: a reading no rule looks for

const Policy kLibrary = Policy::Library();
const Policy kEngine = BuiltInPolicy();

struct Side {
    const char* name;
    Policy policy;
};
const Side kSides[] = {{"library", kLibrary}, {"engine", kEngine}};

// A stroke 13 units across and 47 down has a path of 60 against a box
// diagonal of 50: straight with the single-precision factor 1.2 (60.0000024),
// not in double precision (60 exactly). Such a stroke of its own, reaching
// back into the element before it, joins that element in the engine only.
TEST(EngineAndLibrary, AStrokeOnTheStraightnessLimitIsStraightInSinglePrecision) {
    for (const Side& side : kSides) {
        RunFixture f(40);
        f.policy = side.policy;
        f.page.Line(0, 0, 40, 99).Stroke({{30, 10}, {43, 10}, {43, 57}});
        RunContext& ctx = f.Context({1, 1});
        MergeMarkIntoPrevious(ctx);
        EXPECT_EQ(ctx.elements.count(), side.policy.precision == Precision::Single ? 1 : 2) << side.name;
    }
}

// Two one-stroke elements beside each other: element 1 starts in element 0's
// upper half, 9 units to its right (c = 100).
void TwoStrokes(RunFixture& f) { f.page.Line(0, 0, 40, 99).Line(50, 10, 90, 50); }

TEST(EngineAndLibrary, KanaOTakesAPairMeasureUpTo130OrUpTo35) {
    for (double measure : {35.0, 100.0}) {
        for (const Side& side : kSides) {
            RunFixture f(100);
            f.policy = side.policy;
            TwoStrokes(f);
            f.rec.Script(Mode::H, 0, 0, 2, {1, cd::SmallO, measure});
            const bool taken = measure == 35.0 || side.policy.kanaOMaxMeasure == 130.0;
            EXPECT_EQ(RuleO(f.Context({1, 1})), taken ? cd::O : 0) << side.name << " " << measure;
        }
    }
}

TEST(EngineAndLibrary, KanaIAtPairMeasure30AndStrokeMeasure20) {
    // Pair measure exactly 30, element 0 exactly 20: the library takes い
    // (refused only for a pair above 30 after a stroke below 20), the engine
    // does not (it takes a pair below 30, or a stroke above 20).
    for (const Side& side : kSides) {
        RunFixture f(100);
        f.policy = side.policy;
        f.page.Line(0, 0, 10, 99).Line(40, 20, 60, 80).Line(150, 0, 160, 99);
        f.rec.Script(Mode::H, 0, 0, 1, {1, cd::Digit1, 20.0});
        f.rec.Script(Mode::H, 0, 0, 2, {1, cd::I, 30.0});
        f.rec.Script(Mode::H, 40, 20, 2, {1, kAsia, 30.0});
        const bool library = side.policy.kanaI == KanaIMeasures::RefuseWeakPairAfterStrongStroke;
        EXPECT_EQ(RuleTwoStrokeKana(f.Context({1, 1, 1})), library ? cd::I : 0) << side.name;
        // Elements 1 and 2 are read only after し, レ or Ｌ in the library,
        // whenever element 2 is one stroke in the engine.
        EXPECT_EQ(f.CallsWith(Mode::H, 2), library ? 1 : 2) << side.name;
    }
}

// Two one-stroke elements from x0 to x1 each (y 0 .. 60 or 99), read as
// あ (measure m1) alone and い (m2) together, the second alone as 亜: the
// choice under `policy` on a page of character size c.
std::uint16_t ChooseBetweenTwo(const Policy& policy, int c, std::pair<int, int> e0, std::pair<int, int> e1,
                               double m1, double m2, int* rule = nullptr) {
    RunFixture f(c);
    f.policy = policy;
    const int bottom = c < 100 ? 60 : 99;
    f.page.Line(e0.first, 0, e0.second, bottom).Line(e1.first, 0, e1.second, bottom);
    f.rec.Script(Mode::Normal, e0.first, 0, 1, {1, kA, m1});
    f.rec.Script(Mode::Normal, e0.first, 0, 2, {1, kB, m2});
    f.rec.Script(Mode::Normal, e1.first, 0, 1, {1, kAsia, 25.0});
    RunContext& ctx = f.Context({1, 1});
    const std::uint16_t chosen = ChooseByRecognition(ctx);
    if (rule) *rule = ctx.decision.rule;
    return chosen;
}

// Two elements `gap` apart read alone, together and the second alone: the
// choice under `policy` (c = 100).
std::uint16_t LadderChoice(const Policy& policy, int gap, Answer one, Answer two, Answer second) {
    Ladder l({0, 51 + gap});
    l.policy = policy;
    l.Group(1, one);
    l.Group(2, two);
    l.Extension(1, 1, second);
    return l.Choose();
}

TEST(EngineAndLibrary, SingleAndDoublePrecisionPartAtTheirLimits) {
    // trunc(0.35 x 100): 35 in double, 34 in single precision; a gap of 35
    // before an extension that repeats ロ joins it in the library only.
    for (const Side& side : kSides)
        EXPECT_EQ(LadderChoice(side.policy, 35, {1, kRo, 15.0}, {1, kKai, 20.0}, {1, kKuchi, 18.0}),
                  side.policy.precision == Precision::Double ? kKai : kRo)
            << side.name;
    // 2.6 x 45 = 117 in double; 116.99999 as single: a grouping 117 wide is
    // too wide for the engine (test 1), not for the library.
    for (const Side& side : kSides) {
        int rule = -1;  // widths 56 and 56, gap 5
        EXPECT_EQ(ChooseBetweenTwo(side.policy, 45, {0, 55}, {61, 116}, 20.0, 22.0, &rule),
                  side.policy.precision == Precision::Double ? kB : kA)
            << side.name;
        EXPECT_EQ(rule, side.policy.precision == Precision::Double ? 6 : 1) << side.name;
    }
    // A gap of 0.05 of the longer grouping's width (5 of 100): below 0.05 as
    // single precision, so the engine takes the longer grouping.
    for (const Side& side : kSides)  // widths 47 and 48, gap 5
        EXPECT_EQ(ChooseBetweenTwo(side.policy, 100, {0, 46}, {52, 99}, 24.0, 30.0),
                  side.policy.precision == Precision::Double ? kA : kB)
            << side.name;
    // Measures that differ only below single precision tie in the engine, so
    // the smaller count is the best; the library takes the smaller measure.
    for (const Side& side : kSides)
        EXPECT_EQ(LadderChoice(side.policy, 25, {1, kA, 20.0000004}, {1, kB, 20.0000002}, {1, kAsia, 25.0}),
                  side.policy.precision == Precision::Double ? kB : kA)
            << side.name;
}

TEST(EngineAndLibrary, FailedReadings) {
    // A rule's reading that finds nothing gives the page up in the engine;
    // the library reads on.
    for (const Side& side : kSides) {
        RunFixture f(100);
        f.policy = side.policy;
        TwoStrokes(f);
        RunContext& ctx = f.Context({1, 1});
        if (side.policy.readingFailure == ReadingFailure::AbandonPage) {
            try {
                RuleO(ctx);
                ADD_FAILURE() << "the engine went on";
            } catch (const PageAbandoned& a) {
                EXPECT_EQ(a.result, 0);
            }
        } else {
            EXPECT_EQ(RuleO(ctx), 0);
        }
    }
    // A trial that finds nothing scores 30000 in both; an unreadable
    // grouping is the blank in the library and ？ in the engine.
    for (const Side& side : kSides) {
        Ladder l({0, 60});
        l.policy = side.policy;
        l.Group(2, {1, kB, 20.0});
        EXPECT_EQ(l.Choose(), kB) << side.name;

        RunFixture wide(100);
        wide.policy = side.policy;
        wide.page.Line(0, 0, 450, 99).Line(460, 0, 500, 99);  // 451 > 4 c
        EXPECT_EQ(ChooseByRecognition(wide.Context({1, 1})), side.policy.unreadCode) << side.name;
    }
    EXPECT_EQ(kLibrary.unreadCode, cd::Blank);
    EXPECT_EQ(kEngine.unreadCode, 0x8148);
}

TEST(EngineAndLibrary, TailMarginIsTruncatedOrNot) {
    // c = 30: Size04 = 12, margin trunc(4.8) = 4 or 4.8. A falling stroke
    // that starts 4 right of a five-stroke element's edge is its tail in
    // the engine only.
    PageBuilder b;
    for (int y : {0, 5, 10, 15, 20}) b.Line(0, y, 20, y);
    b.Line(24, 15, 40, 30);
    PointList pts(b.points);
    for (const Side& side : kSides) {
        ElementTable el = BuildElements(pts, StatsFor(30), 0, pts.size(), side.policy);
        EXPECT_EQ(el.at(0).strokes, side.policy.tailMargin == TailMargin::ExactProduct ? 6 : 5) << side.name;
    }
}

TEST(EngineAndLibrary, EvenPageShareOf017) {
    // Sizes 100, 83, 83, 66: (100 - 83) / 100 is exactly 0.17.
    EXPECT_FALSE(EvenPage(4, 100, 83, kLibrary));
    EXPECT_TRUE(EvenPage(4, 100, 83, kEngine));
    EXPECT_FALSE(EvenPage(4, 100, 82, kEngine));
}

TEST(EngineAndLibrary, EffectiveBandAndPreviousMiddleRounding) {
    PageBuilder b;
    b.Line(0, 110, 50, 110);
    PointList pts(b.points);
    // c = 45, run 101 .. 120: 101 - 22.5 and 120 + 22.5.
    EXPECT_EQ(ComputeEffectiveBox(pts, 0, pts.size(), 101, 120, 45, kLibrary.storeRounding).effective.yMin, 79);
    EXPECT_EQ(ComputeEffectiveBox(pts, 0, pts.size(), 101, 120, 45, kEngine.storeRounding).effective.yMin, 78);

    // The previous character 10 .. 13 has its middle at 11 or 12 (11.5 to
    // even); a bar 21 below that middle (c = 30, band 20) is ＿ or 一.
    const Box prev {0, 10, 30, 13, 31, 4};
    const Box bar {40, 32, 70, 33, 31, 2};
    EXPECT_EQ(CorrectCode(cd::ProlongMark, bar, prev, 30, 10.0, CharPlace {}, kLibrary), cd::Underline);
    EXPECT_EQ(CorrectCode(cd::ProlongMark, bar, prev, 30, 10.0, CharPlace {}, kEngine), cd::KanjiOne);
    // A small 。 whose bottom lies at 12 under a previous character 10 .. 14
    // (middle line 12 in whole units, 12.5 as a real number): above the
    // middle only for the engine, which makes it ′.
    const Box prev5 {0, 10, 30, 14, 31, 5};
    const Box dot {40, 8, 43, 12, 4, 5};
    EXPECT_EQ(CorrectCode(cd::Kuten, dot, prev5, 40, 10.0, CharPlace {}, kLibrary), cd::Kuten);
    EXPECT_EQ(CorrectCode(cd::Kuten, dot, prev5, 40, 10.0, CharPlace {}, kEngine), cd::Prime);
}

// Two one-stroke elements whose rules all pass, read together as two
// characters; returns the page's grid row 0 as codes.
std::vector<std::uint16_t> TwoCharacterPage(const Policy& policy, std::uint16_t first) {
    PageBuilder b;
    b.Line(0, 0, 60, 99).Line(80, 0, 140, 99);
    ScriptedRecognizer rec;
    rec.Script(Mode::H, 0, 0, 1, {1, cd::Digit1, 20.0});
    rec.Script(Mode::H, 0, 0, 2, {1, kAsia, 20.0});
    rec.Script(Mode::H, 80, 0, 1, {1, kAsia, 20.0});
    rec.Script(Mode::Normal, 0, 0, 1, {1, kAsia, 40.0});
    rec.Script(Mode::Normal, 0, 0, 2, {2, first, 10.0, cd::KataTo});
    PageGrid page;
    EXPECT_EQ(SegmentToGrid(static_cast<int>(b.points.size()), b.points.data(), rec, policy, PageExtras {}, page), 1);
    return {page.grid->at(0, 0), page.grid->at(1, 0)};
}

TEST(EngineAndLibrary, TwoCharacterReadingsAreCorrectedAndMarkedOnlyInTheLibrary) {
    using V = std::vector<std::uint16_t>;
    EXPECT_EQ(TwoCharacterPage(kLibrary, cd::KataKu), (V {cd::SevenOrKu, cd::KataTo}));
    EXPECT_EQ(TwoCharacterPage(kEngine, cd::KataKu), (V {cd::KataKu, cd::KataTo}));
    EXPECT_EQ(TwoCharacterPage(kLibrary, cd::HiraganaFirst), (V {0x82A0, cd::KataTo}));  // ぁ -> あ
    EXPECT_EQ(TwoCharacterPage(kEngine, cd::HiraganaFirst), (V {cd::HiraganaFirst, cd::KataTo}));
}

TEST(EngineAndLibrary, LayoutCollisionsAndGridBounds) {
    // Records: あ at (0, 0) (200 wide); い with a second character う landing on the
    // same cell; え right after. The library keeps both: い and う go to the
    // next free cells and え follows them; the engine keeps あ, logs い alone
    // and places え after あ.
    const PageStats stats = StatsFor(100);
    const std::vector<PenPoint> p = {{PenDown, 0, 0},   {PenMove, 199, 99}, {PenUp, 199, 99},
                                     {PenDown, 0, 0},   {PenMove, 98, 98},  {PenUp, 98, 98},
                                     {PenDown, 120, 0}, {PenMove, 218, 98}, {PenUp, 218, 98}};
    PointList pts(p);
    const std::vector<CharRecord> recs = {{0, 3, 0, 98, kA, 0}, {3, 6, 0, 98, 0x82A2, 0x82A4}, {6, 9, 0, 98, 0x82A6, 0}};
    for (const Side& side : kSides) {
        CharGrid grid(10, 10, side.policy.clampToGridCount);
        LayoutResult r = LayoutChars(LayoutInput {pts, stats, recs, 100, 100}, side.policy, grid);
        if (side.policy.collision == CellCollision::KeepFirst) {
            EXPECT_EQ(grid.at(0, 0), kA);
            EXPECT_EQ(grid.at(1, 0), 0x82A6);
            EXPECT_EQ(r.log, std::vector<std::uint16_t> {0x82A2});
        } else {
            EXPECT_EQ(grid.at(0, 0), kA);
            EXPECT_EQ(grid.at(1, 0), 0x82A2);
            EXPECT_EQ(grid.at(2, 0), 0x82A4);
            EXPECT_EQ(grid.at(3, 0), 0x82A6);
            EXPECT_TRUE(r.displaced.empty());
        }
    }
    // The regular columns of a grid of 2 end at column 1 (library, with a
    // spill column 2) or at column 2 (engine).
    for (const Side& side : kSides) {
        CharGrid grid(2, 2, side.policy.clampToGridCount);
        Placement pl;
        const Box far {900, 0, 999, 99, 100, 100};
        PlaceFirst(pl, far, far, LayoutInput {pts, stats, recs, 100, 100}, grid);
        EXPECT_EQ(pl.col, side.policy.clampToGridCount ? 2 : 1) << side.name;
    }
}

TEST(EngineAndLibrary, InputRepairAndSharedCandidates) {
    // A stroke with a repeated point: the library drops it before reading,
    // the engine reads the records as they stand. The engine's second
    // reading finds the first one's candidate in its array; the library's
    // rule readings start from a cleared array.
    for (const Side& side : kSides) {
        PageBuilder b;
        b.Stroke({{0, 0}, {20, 50}, {20, 50}, {40, 99}}).Line(80, 0, 140, 99);
        ScriptedRecognizer rec;
        rec.Script(Mode::H, 0, 0, 1, {1, cd::Digit1, 20.0});
        rec.Script(Mode::H, 0, 0, 2, {1, kAsia, 20.0});
        rec.Script(Mode::H, 80, 0, 1, {1, kAsia, 20.0});
        rec.Script(Mode::Normal, 0, 0, 1, {1, kA, 10.0});
        rec.Script(Mode::Normal, 0, 0, 2, {1, kB, 40.0});
        CandidateArray shared = ClearedCandidates();
        PageGrid page;
        ASSERT_EQ(SegmentToGrid(static_cast<int>(b.points.size()), b.points.data(), rec, side.policy,
                                PageExtras {&shared, nullptr}, page),
                  1);
        ASSERT_GE(rec.calls.size(), 2u);
        EXPECT_EQ(rec.calls[0].records, side.policy.repairInput ? 4 : 5) << side.name;
        EXPECT_EQ(rec.calls[1].onEntry0, side.policy.repairInput ? 0 : cd::Digit1) << side.name;
    }
}

}  // namespace
}  // namespace inkmoor::engine

namespace inkmoor::engine {
namespace {

TEST(EngineAndLibrary, SingleByteReadingsTakeTheirFullWidthFormInTheEngine) {
    struct Case {
        std::uint16_t read, engine;
    };
    for (Case c : {Case {0x4100, 0x8260}, Case {0xB100, 0x8341}}) {  // "A" -> Ａ, ｱ -> ア
        for (const Side& side : kSides) {
            PageBuilder b;
            b.Line(0, 0, 50, 99);
            ScriptedRecognizer rec;
            rec.Script(Mode::Normal, 0, 0, 1, {1, c.read, 15.0});
            PageGrid page;
            ASSERT_EQ(SegmentToGrid(static_cast<int>(b.points.size()), b.points.data(), rec, side.policy, PageExtras {},
                                    page),
                      1);
            EXPECT_EQ(page.grid->at(0, 0), side.policy.fullWidthReadings ? c.engine : cd::Blank) << side.name;
        }
    }
}

}  // namespace
}  // namespace inkmoor::engine
