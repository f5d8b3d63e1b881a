#include <gtest/gtest.h>

#include "choice.h"
#include "codes.h"
#include "run_fixture.h"

namespace sorvan {
namespace {

using namespace test;
namespace cd = code;

constexpr std::uint16_t kRo = 0x838D;     // ロ
constexpr std::uint16_t kKuchi = 0x8CFB;  // 口, a look-alike of ロ
constexpr std::uint16_t kKai = 0x89F1;    // 回
constexpr std::uint16_t kA = 0x82A0, kB = 0x82A4, kC = 0x82A6;

TEST(Choice, SingleElementIsReadOnceWhateverItsMeasure) {
    Ladder l({0});
    l.Group(1, {1, kA, 90.0});
    EXPECT_EQ(l.Choose(), kA);
    EXPECT_EQ(l.decision().elementCount, 1);
    EXPECT_EQ(l.decision().measure, 90.0);
    EXPECT_EQ(l.rec.calls.size(), 1u);
}

TEST(Choice, ClearLeadReturnsTheBest) {
    struct Case {
        double m1, m2;
        int expected;
    };
    // (30 - 12) / 12 > 1; 18 < 19 and 26 > 25.
    for (Case c : {Case {12.0, 30.0, 1}, Case {26.0, 18.0, 2}}) {
        Ladder l({0, 60});
        l.Group(1, {1, kA, c.m1});
        l.Group(2, {1, kB, c.m2});
        EXPECT_EQ(l.Choose(), c.expected == 1 ? kA : kB);
        EXPECT_EQ(l.decision().elementCount, c.expected);
        EXPECT_EQ(l.rec.calls.size(), 2u) << "decided before the extension is read";
    }
}

TEST(Choice, CloseMeasuresAndASmallGapTakeTheLargerGrouping) {
    Ladder l({0, 61});  // gap 10 <= trunc(0.2 c) = 20
    l.Group(1, {1, kA, 20.0});
    l.Group(2, {1, kB, 22.0});
    EXPECT_EQ(l.Choose(), kB);
    EXPECT_EQ(l.decision().elementCount, 2);
    EXPECT_EQ(l.decision().measure, 20.0);
}

TEST(Choice, ExtensionReadingLikeTheSmallerGroupingDecidesByGap) {
    // c = 100 > 64: the near gap is trunc(0.35 c) = 35.
    for (int gap : {30, 40}) {
        Ladder l({0, 51 + gap});
        l.Group(1, {1, kRo, 15.0});
        l.Group(2, {1, kKai, 20.0});
        l.Extension(1, 1, {1, kKuchi, 18.0});
        EXPECT_EQ(l.Choose(), gap <= 35 ? kKai : kRo) << gap;
    }
    Ladder small({0, 51 + 15}, 60);  // c = 60: the near gap is trunc(0.2 c) = 12
    small.Group(1, {1, kRo, 15.0});
    small.Group(2, {1, kKai, 20.0});
    small.Extension(1, 1, {1, kRo, 18.0});
    EXPECT_EQ(small.Choose(), kRo);
}

TEST(Choice, WeakBestFallsBackToElementZero) {
    for (double second : {70.0, 120.0}) {
        Ladder l({0, 60});
        l.Group(1, {1, kA, second});
        l.Group(2, {1, kB, 55.0});
        const bool alone = second == 70.0;
        EXPECT_EQ(l.Choose(), alone ? kA : kB) << second;
        EXPECT_EQ(l.decision().elementCount, alone ? 1 : 2);
        EXPECT_EQ(l.decision().measure, 55.0);
    }
}

TEST(Choice, WideFirstElementAndGapLimit) {
    RunFixture f(100);
    f.page.Line(0, 0, 450, 99).Line(460, 0, 500, 99);  // 451 > 4 c
    RunContext& ctx = f.Context({1, 1});
    EXPECT_EQ(ChooseByRecognition(ctx), cd::Blank);
    EXPECT_EQ(ctx.decision.measure, 31000.0);
    EXPECT_EQ(ctx.decision.elementCount, 1);
    EXPECT_TRUE(f.rec.calls.empty());

    Ladder l({0, 51 + 81});  // gap 81 > Size08 = 80
    l.Group(1, {1, kA, 40.0});
    l.Group(2, {1, kB, 1.0});
    EXPECT_EQ(l.Choose(), kA);
    EXPECT_EQ(l.elements.count(), 1);
}

TEST(Choice, DictionaryJoinsSmallerGroupingAndExtension) {
    for (bool twoCharacterReading : {false, true}) {
        Ladder l({0, 51 + 25});  // gap 25 > 20: no join by gap
        l.Group(1, {1, kA, 20.0});
        l.Group(2, {twoCharacterReading ? 2 : 1, kC, 22.0, kB});
        l.Extension(1, 1, {1, cd::Slash, 25.0});
        l.rec.AddPair(kA, cd::Digit1, kC);  // ／ is looked up as its canonical １
        EXPECT_EQ(l.Choose(), twoCharacterReading ? kA : kC);
        EXPECT_EQ(l.rec.pairChecks.size(), twoCharacterReading ? 0u : 1u);
        if (twoCharacterReading) {
            EXPECT_EQ(l.ctx->secondCodes[2], kB);
        }
    }
}

TEST(Choice, GapToExtentRatioIsRealValued) {
    // best 28 < 30 <= second 34: the larger grouping when gap / extent < 0.05.
    for (int gap : {4, 10}) {
        Ladder l({0, 51 + gap});
        l.Group(1, {1, kA, 28.0});
        l.Group(2, {1, kB, 34.0});
        EXPECT_EQ(l.Choose(), gap == 4 ? kB : kA) << gap;  // 4 / 106 < 0.05 <= 10 / 112
    }
}

TEST(Choice, WideGapInsideTheLargerGroupingIsRealValued) {
    // Elements of 3, 2 and 2 strokes, 15 apart; the gap against the larger
    // grouping's extent is 15 / 75 = 0.2 > 0.19 with 30-wide elements (the
    // smaller grouping), 15 / 117 with 51-wide ones (the larger, by the gap).
    for (int width : {30, 51}) {
        RunFixture f(100);
        int x = 0;
        for (int strokes : {3, 2, 2}) {
            for (int s = 0; s < strokes; ++s) {
                const int sx = x + s * (width - 1) / (strokes - 1);
                f.page.Line(sx, 0, sx, 99);
            }
            x += width + 15;
        }
        f.rec.Script(Mode::Normal, 0, 0, 3, {1, kA, 20.0});
        f.rec.Script(Mode::Normal, 0, 0, 5, {1, kB, 22.0});
        RunContext& ctx = f.Context({3, 2, 2});
        ASSERT_EQ(ctx.elements.at(1).gap, 15);
        EXPECT_EQ(ChooseByRecognition(ctx), width == 30 ? kA : kB) << width;
    }
}

TEST(Choice, WideGapSeesTheElementPastACut) {
    // Elements of 3, 2 and 2 strokes, 30 wide and 15 apart, groupings 1 and 2
    // measured 20 and 22. The third element is cut off the candidates, by a
    // gap above Size08 or by an extent above 4 c, but is still the element
    // after the larger grouping: 15 / 75 > 0.19 with 2 strokes on each side
    // keeps the smaller grouping (else the gap of 15 <= 20 takes the larger).
    struct Case {
        const char* cut;
        int gap, width;
    };
    for (Case cs : {Case {"gap", 81, 30}, Case {"extent", 15, 311}}) {
        RunFixture f(100);
        f.page.Line(0, 0, 0, 99).Line(14, 0, 14, 99).Line(29, 0, 29, 99);
        f.page.Line(45, 0, 45, 99).Line(74, 0, 74, 99);
        const int x = 75 + cs.gap;
        f.page.Line(x, 0, x, 99).Line(x + cs.width - 1, 0, x + cs.width - 1, 99);
        f.rec.Script(Mode::Normal, 0, 0, 3, {1, kA, 20.0});
        f.rec.Script(Mode::Normal, 0, 0, 5, {1, kB, 22.0});
        RunContext& ctx = f.Context({3, 2, 2});
        ASSERT_EQ(ctx.elements.at(2).width, cs.width) << cs.cut;
        EXPECT_EQ(ChooseByRecognition(ctx), kA) << cs.cut;
        EXPECT_EQ(ctx.decision.elementCount, 1) << cs.cut;
        EXPECT_EQ(ctx.elements.count(), 2) << cs.cut;
        EXPECT_EQ(f.CallsWith(Mode::Normal, 7), 0) << cs.cut << ": the cut grouping is not read";
    }
}

TEST(Choice, ReadingsShareOneClearedArray) {
    Ladder l({0, 60});
    l.Group(1, {1, kKuchi, 12.0});
    l.Group(2, {1, kB, 30.0});
    l.Choose();
    ASSERT_GE(l.rec.calls.size(), 2u);
    EXPECT_EQ(l.rec.calls[0].onEntry0, 0);
    EXPECT_EQ(l.rec.calls[1].onEntry0, kKuchi) << "the recogniser sees the previous reading";
}

TEST(Choice, UnreadGroupingsAndUnusableMeasures) {
    Ladder none({0, 60});  // nothing scripted: every grouping unread
    EXPECT_EQ(none.Choose(), cd::Blank);
    EXPECT_EQ(none.decision().elementCount, 1);

    Ladder huge({0, 60});
    huge.Group(1, {1, kA, 40000.0});
    huge.Group(2, {1, kB, 50000.0});
    EXPECT_EQ(huge.Choose(), kA);
    EXPECT_EQ(huge.decision().elementCount, 1);
}

}  // namespace
}  // namespace sorvan
