/*
 * Calls the segmentation rules one at a time on small runs of elements and checks what they
 * decide, merge or refuse. A test draws strokes on the fixture's page, scripts readings where the
 * rule asks for them, and has Context group the strokes into elements: {3, 1, 1} is one element of
 * three strokes and two of one. A deciding rule returns a code, or 0 for none, and leaves in
 * ctx.decision how many elements the character takes. The merging functions change ctx.elements in
 * place.
 */
#include <gtest/gtest.h>

#include "codes.h"
#include "run_fixture.h"

namespace sorvan {
namespace {

using namespace test;
namespace cd = code;

// Readings are keyed by stroke count, decisions by element count: the five strokes are read as one
// character, and the decision covers three elements, or two when the dots are joined.
TEST(RuleGa, ThreeStrokeKaWithDotsTakesAllMarkElements) {
    RunFixture f(100);
    f.page.Line(0, 20, 80, 20).Line(40, 0, 30, 100).Line(70, 30, 90, 90);
    f.page.Line(100, 0, 105, 10).Line(112, 0, 117, 10);
    f.rec.Script(Mode::H, 0, 20, 3, {1, cd::Ka, 15.0});
    f.rec.Script(Mode::H, 0, 20, 5, {1, cd::Ga, 15.0});
    RunContext& ctx = f.Context({3, 1, 1});
    EXPECT_EQ(RuleGa(ctx), cd::Ga);
    EXPECT_EQ(ctx.decision.elementCount, 3);
    // Not the 15.0 of the scripted reading: the decision carries a measure of its own.
    EXPECT_EQ(ctx.decision.measure, 10.0);

    RunContext& joined = f.Context({3, 2});  // the dots as one element
    f.rec.Script(Mode::H, 0, 20, 5, {1, cd::Ga, 15.0});
    EXPECT_EQ(RuleGa(joined), cd::Ga);
    EXPECT_EQ(joined.decision.elementCount, 2);
}

// The base may itself be split: its third stroke is a separate element, so the same five strokes
// now take four elements.
TEST(RuleGa, TwoStrokeBaseWithThirdStrokeAndTwoDots) {
    RunFixture f(100);
    f.page.Line(0, 20, 80, 20).Line(40, 0, 30, 100);  // E0: top third ends at 33
    f.page.Line(70, 10, 90, 30).Line(95, 0, 100, 8).Line(105, 0, 110, 8);
    f.rec.Script(Mode::H, 0, 20, 5, {1, cd::Ga, 15.0});
    RunContext& ctx = f.Context({2, 1, 1, 1});
    EXPECT_EQ(RuleGa(ctx), cd::Ga);
    EXPECT_EQ(ctx.decision.elementCount, 4);
}

TEST(RuleGa, WeakThreeElementReadingNeedsSmallMarks) {
    for (bool wideThirdStroke : {false, true}) {
        RunFixture f(100);
        f.page.Line(0, 20, 80, 20).Line(40, 0, 30, 100);
        if (wideThirdStroke)
            f.page.Line(60, 10, 125, 20).Line(130, 0, 135, 8);  // 66 wide: not below Size06
        else
            f.page.Line(70, 10, 90, 30).Line(95, 0, 100, 8);
        // At 40.0 this four-stroke reading is accepted only if the marks are small: the third
        // stroke is 21 wide in one run and 66 in the other.
        f.rec.Script(Mode::H, 0, 20, 4, {1, cd::Ga, 40.0});
        // A much better reading of the first two elements lies ready. The refusal must end the
        // rule before it is asked for, which the call count confirms.
        f.rec.Script(Mode::H, 0, 20, 3, {1, cd::Ga, 5.0});
        RunContext& ctx = f.Context({2, 1, 1});
        EXPECT_EQ(RuleGa(ctx), wideThirdStroke ? 0 : cd::Ga);
        if (wideThirdStroke) {
            EXPECT_EQ(f.CallsWith(Mode::H, 3), 0) << "no two-element trial after a refusal";
        } else {
            EXPECT_EQ(ctx.decision.elementCount, 3);
        }
    }
}

// One row of a table in which each refused case departs from the accepted one in a single
// condition.
struct TwoStrokeCase {
    const char* name;
    bool rightToLeft;
    bool smallSecond;
    std::uint16_t firstAlone;
    std::uint16_t expected;
};

// The pair is read as the small kana in each case, and the rule returns the full-sized one. What
// the first stroke reads as alone can veto this: く does, while し is let through.
TEST(RuleTwoStrokeKana, ITable) {
    const TwoStrokeCase cases[] = {
        {"accepted", false, false, cd::Digit1, cd::I},
        {"drawn right to left", true, false, cd::Digit1, 0},
        {"second stroke small", false, true, cd::Digit1, 0},
        {"first alone a hiragana", false, false, 0x82AD /* く */, 0},
        {"first alone し is fine", false, false, cd::Shi, cd::I},
    };
    for (const TwoStrokeCase& c : cases) {
        RunFixture f(100);
        if (c.rightToLeft)
            f.page.Line(30, 10, 10, 90);
        else
            f.page.Line(10, 10, 30, 90);
        if (c.smallSecond)
            f.page.Line(60, 20, 70, 30);
        else
            f.page.Line(60, 20, 70, 70);
        // The script has to name the point where the first stroke starts, and that is its right
        // end when it is drawn right to left.
        const int x0 = c.rightToLeft ? 30 : 10;
        f.rec.Script(Mode::H, x0, 10, 1, {1, c.firstAlone, 15.0});
        f.rec.Script(Mode::H, x0, 10, 2, {1, cd::SmallI, 15.0});
        RunContext& ctx = f.Context({1, 1});
        EXPECT_EQ(RuleTwoStrokeKana(ctx), c.expected) << c.name;
    }
}

// A return of 0 does not mean the run is unchanged: here the two elements have become one of two
// strokes, and a caller has to work with the merged list.
TEST(RuleTwoStrokeKana, ToIsMergedButNeverDecided) {
    RunFixture f(100);
    f.page.Line(10, 0, 10, 100).Line(15, 40, 50, 60);
    f.rec.Script(Mode::H, 10, 0, 1, {1, cd::Digit1, 15.0});
    f.rec.Script(Mode::H, 10, 0, 2, {1, cd::KataTo, 15.0});
    RunContext& ctx = f.Context({1, 1});
    EXPECT_EQ(RuleTwoStrokeKana(ctx), 0);
    EXPECT_EQ(ctx.elements.count(), 1);
    EXPECT_EQ(ctx.elements.at(0).strokes, 2);
}

// The limit is inclusive: 130.0 still passes and 130.5 does not. Both values are exact in binary,
// so comparing with == is sound.
TEST(RuleO, PairMeasureLimit) {
    for (double measure : {130.0, 130.5}) {
        RunFixture f(100);
        f.page.Line(0, 30, 60, 30).Line(30, 0, 20, 100).Line(70, 10, 80, 20);
        f.rec.Script(Mode::H, 0, 30, 3, {1, cd::SmallO, measure});
        RunContext& ctx = f.Context({2, 1});
        EXPECT_EQ(RuleO(ctx), measure == 130.0 ? cd::O : 0) << measure;
    }
}

// The base alone reads as the kanji 力, which must not stop the rule from trying it with the dots
// as ガ.
TEST(RuleVoicedKana, KanjiPowerAsBaseGivesGa) {
    RunFixture f(100);
    f.page.Line(0, 30, 80, 30).Line(40, 0, 20, 100);  // カ written as 力
    f.page.Line(85, 0, 90, 10).Line(95, 0, 100, 10);
    f.rec.Script(Mode::H, 0, 30, 2, {1, cd::KanjiPower, 15.0});
    f.rec.Script(Mode::H, 0, 30, 4, {1, 0x834B /* ガ */, 15.0});
    RunContext& ctx = f.Context({2, 2});
    EXPECT_EQ(RuleVoicedKana(ctx), 0x834B);
    EXPECT_EQ(ctx.decision.elementCount, 2);
}

// The second argument matters as well as the code: Digit7 becomes KataFu with 1 and KataKu with 2.
// A code that has no remap gives 0.
TEST(RuleVoicedKana, BaseRemaps) {
    EXPECT_EQ(BaseKanaRemap(cd::Digit7, 1), cd::KataFu);
    EXPECT_EQ(BaseKanaRemap(cd::Digit7, 2), cd::KataKu);
    EXPECT_EQ(BaseKanaRemap(cd::KataRe, 1), cd::Shi);
    EXPECT_EQ(BaseKanaRemap(cd::KanjiTwo, 2), cd::Ko);
    EXPECT_EQ(BaseKanaRemap(cd::Ka, 2), 0);
}

// The small stroke at 90 to 95 is the mark. The large one from 200 on stays an element of its own,
// so a merge leaves two elements and a refusal three.
TEST(MergeSmallMarks, MarkAfterFourStrokesMergesAfterFiveDoesNot) {
    for (int base : {4, 5}) {
        RunFixture f(100);
        for (int i = 0; i < base; ++i) f.page.Line(0, i * 20, 80, i * 20 + 10);
        f.page.Line(90, 5, 95, 15).Line(200, 0, 280, 90);
        RunContext& ctx = f.Context({base, 1, 1});
        EXPECT_EQ(MergeSmallMarks(ctx), base == 4) << base;
        EXPECT_EQ(ctx.elements.count(), base == 4 ? 2 : 3);
    }
    // The last element merged into the one before it.
    RunFixture f(100);
    f.page.Line(0, 0, 80, 90).Line(90, 5, 95, 15);
    RunContext& ctx = f.Context({1, 1});
    EXPECT_TRUE(MergeSmallMarks(ctx));
}

TEST(Rules, NarrowPairAndLeadingPairBoundaries) {
    {
        // A tall single stroke with a companion starting next to it.
        RunFixture f(100);
        // The companion starts at x = 14, just right of the tall stroke's edge at 12.
        f.page.Line(10, 0, 12, 100).Line(14, 5, 70, 60);
        RunContext& ctx = f.Context({1, 1});
        EXPECT_TRUE(TestLeadingPair(ctx, 0));
        MergeLeadingPair(ctx);
        EXPECT_EQ(ctx.elements.count(), 1);
    }
    {
        // Two elements side by side, 0.7 or more as wide as high: kept apart.
        RunFixture f(100);
        f.page.Line(0, 0, 30, 99).Line(40, 0, 69, 99);  // aspect 70 / 100 = 0.7
        RunContext& ctx = f.Context({1, 1});
        // Sizes count both end points, so 0 to 69 is 70 wide. The width spans both elements and
        // the gap between them, and exactly 0.7 is already too wide to merge.
        EXPECT_DOUBLE_EQ(PairAspect(ctx, 0), 0.7);
        MergeNarrowPair(ctx);
        EXPECT_EQ(ctx.elements.count(), 2);
    }
}

// No reading is scripted, so both lookups find nothing: the code is then Blank and the measure
// 30000.0, far above the limits used in the other tests.
TEST(Readings, RuleReadingThatFoundNothingIsBlankInAClearedArray) {
    RunFixture f(100);
    f.page.Line(0, 0, 50, 50).Line(60, 0, 100, 50);
    RunContext& ctx = f.Context({1, 1});
    EXPECT_EQ(ctx.reader.One(ctx.elements, 0), cd::Blank);
    EXPECT_EQ(ctx.reader.partMeasure, 30000.0);
    EXPECT_EQ(ctx.reader.Pair(ctx.elements, 0), cd::Blank);
    // One and Pair each make a single call; the check also guards the index on the next line.
    ASSERT_EQ(f.rec.calls.size(), 2u);
    EXPECT_EQ(f.rec.calls[1].onEntry0, 0) << "each rule reading starts from a cleared array";
}

}  // namespace
}  // namespace sorvan
