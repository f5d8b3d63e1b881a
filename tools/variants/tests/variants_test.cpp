#include <gtest/gtest.h>

#include <cmath>

#include "variants/cursive.h"
#include "variants/hand.h"
#include "variants/rng.h"
#include "variants/variants.h"

using namespace variants;

namespace {

// あ-like reference: three strokes in the 109 box.
const StrokeSet kRef = {
    {{31, 33}, {50, 32}, {72, 30}},
    {{50, 17}, {46, 50}, {49, 90}},
    {{66, 44}, {40, 86}, {25, 78}, {56, 51}, {87, 64}, {66, 95}},
};

double MeanDisplacement(const StrokeSet& a, const StrokeSet& b) {
    // Compares the start and end of every stroke after fitting both to 100 units.
    auto pa = FromPenPoints(ToPenPoints(a, 100)), pb = FromPenPoints(ToPenPoints(b, 100));
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
        sum += std::hypot(pa[i].front().x - pb[i].front().x, pa[i].front().y - pb[i].front().y);
        sum += std::hypot(pa[i].back().x - pb[i].back().x, pa[i].back().y - pb[i].back().y);
        n += 2;
    }
    return sum / n;
}

}  // namespace

TEST(Rng, SequenceIsFixedForASeed) {
    Rng a(42), b(42), c(43);
    const auto first = a.next();
    EXPECT_EQ(first, b.next());
    EXPECT_NE(first, c.next());
    // The generator's output is part of the data: pinned.
    Rng z(0);
    EXPECT_EQ(z.next(), 0x99EC5F36CB75F2B4ull);
    double sum = 0, sq = 0;
    for (int i = 0; i < 20000; ++i) {
        const double u = a.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const double g = a.normal();
        sum += g;
        sq += g * g;
    }
    EXPECT_NEAR(sum / 20000, 0.0, 0.05);
    EXPECT_NEAR(sq / 20000, 1.0, 0.05);
    EXPECT_NE(VariantSeed(1, 0x82A0, 0), VariantSeed(2, 0x82A0, 0));
    EXPECT_NE(VariantSeed(1, 0x82A0, 0), VariantSeed(1, 0x82A0, 1));
}

TEST(Variants, SameSeedSameStrokes) {
    for (auto s : {Strength::Mild, Strength::Strong, Strength::Joined}) {
        auto a = ToPenPoints(MakeVariant(kRef, s, 7), 160);
        auto b = ToPenPoints(MakeVariant(kRef, s, 7), 160);
        auto c = ToPenPoints(MakeVariant(kRef, s, 8), 160);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].code, b[i].code);
            EXPECT_EQ(a[i].x, b[i].x);
            EXPECT_EQ(a[i].y, b[i].y);
        }
        bool differs = a.size() != c.size();
        for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].x != c[i].x || a[i].y != c[i].y;
        EXPECT_TRUE(differs) << StrengthName(s);
    }
}

TEST(Variants, StrengthSetsHowFarTheStrokesMove) {
    double mild = 0, strong = 0;
    for (int seed = 0; seed < 40; ++seed) {
        auto m = MakeVariant(kRef, Strength::Mild, seed);
        auto s = MakeVariant(kRef, Strength::Strong, seed);
        ASSERT_EQ(m.size(), kRef.size());
        ASSERT_EQ(s.size(), kRef.size());
        mild += MeanDisplacement(kRef, m);
        strong += MeanDisplacement(kRef, s);
    }
    mild /= 40;
    strong /= 40;
    EXPECT_GT(mild, 0.5);
    EXPECT_LT(mild, 6.0);  // a careful writer stays within a few percent
    EXPECT_GT(strong, mild * 1.5);
    EXPECT_LT(MeanDisplacement(kRef, MakeVariant(kRef, Strength::Exact, 1)), 0.5);  // resampling only
}

TEST(Variants, JoinedJoinsOrSwapsOnePair) {
    int joined = 0, swapped = 0;
    for (int seed = 0; seed < 40; ++seed) {
        auto v = MakeVariant(kRef, Strength::Joined, seed);
        if (v.size() == kRef.size() - 1) ++joined;
        else if (v.size() == kRef.size()) ++swapped;
        else FAIL() << "stroke count " << v.size();
    }
    EXPECT_GT(joined, 5);
    EXPECT_GT(swapped, 5);
    // One stroke has nothing to join.
    EXPECT_EQ(MakeVariant({kRef[0]}, Strength::Joined, 3).size(), 1u);
}

// Training covers every pair with the chosen-pair form: it makes exactly
// what a random joined variant of the same seed makes for that pair.
TEST(Variants, ChosenPairMatchesTheRandomJoinedVariant) {
    auto same = [](const StrokeSet& a, const StrokeSet& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].size() != b[i].size()) return false;
            for (size_t j = 0; j < a[i].size(); ++j)
                if (a[i][j].x != b[i][j].x || a[i][j].y != b[i][j].y) return false;
        }
        return true;
    };
    for (int seed = 0; seed < 20; ++seed) {
        const auto random = MakeVariant(kRef, Strength::Joined, seed);
        int matches = 0;
        for (int pair = 0; pair < 2; ++pair)
            for (bool join : {true, false}) matches += same(random, MakeJoinedVariant(kRef, seed, pair, join));
        EXPECT_EQ(matches, 1) << "seed " << seed;
    }
    EXPECT_EQ(MakeJoinedVariant(kRef, 5, 1, true).size(), kRef.size() - 1);
    EXPECT_EQ(MakeJoinedVariant(kRef, 5, 2, true).size(), kRef.size());  // no stroke after the last
}

TEST(PenPoints, StrokesBecomeDownMoveUpRecordsInTheBox) {
    const StrokeSet strokes = {{{0, 0}, {10, 5}, {20, 0}}, {{5, 10}}};
    auto p = ToPenPoints(strokes, 100, 50, 60);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].code, PenDown);
    EXPECT_EQ(p[1].code, PenMove);
    EXPECT_EQ(p[2].code, PenUp);
    EXPECT_EQ(p[2].x, 150);  // the PenUp record carries the stroke's last point
    EXPECT_EQ(p[3].code, PenDown);
    EXPECT_EQ(p[4].code, PenUp);  // a dot: down and up at one place
    EXPECT_EQ(p[4].x, p[3].x);
    // Width 20 fills 100 units; height 10 is centred in them.
    EXPECT_EQ(p[0].x, 50);
    EXPECT_EQ(p[0].y, 60 + 25);
    EXPECT_EQ(FromPenPoints(p).size(), 2u);
}

TEST(Cursive, CommonJoinsComeFromTheComponentsAsDrawn) {
    using kanjivg::Component;
    struct Case {
        const char* ch;
        int strokes;
        std::vector<Component> parts;
        std::vector<int> joins;
    };
    const std::vector<Case> cases = {
        // 江: the second drop of 氵 runs into its rising stroke.
        {"江", 6, {{"氵", "水", "left", true, false, 1, 0, 2}, {"工", "", "right", false, false, 1, 3, 5}}, {1}},
        // 口 itself, and the 口 inside 言 beside the zigzag of 言's short lines.
        {"口", 3, {}, {1}},
        {"言", 7, {{"口", "", "", false, false, 1, 4, 6}}, {1, 2, 5}},
        // 通: ⻌ written last.
        {"通", 10, {{"甬", "", "nyoc", false, false, 1, 0, 6}, {"⻌", "辶", "nyo", true, false, 1, 7, 9}}, {8}},
        // A component drawn with another stroke count, or split, is left alone.
        {"X", 5, {{"口", "", "", false, false, 1, 0, 3}, {"氵", "", "", false, true, 1, 4, 4}}, {}},
    };
    for (const auto& k : cases) {
        kanjivg::CorpusChar c;
        c.utf8 = k.ch;
        c.strokes.assign(static_cast<size_t>(k.strokes), Polyline{{0, 0}, {1, 1}});
        c.components = k.parts;
        EXPECT_EQ(CommonJoins(c), k.joins) << k.ch;
    }
}

TEST(Cursive, TheLeftPartApartMovesOnlyTheLeftPart) {
    kanjivg::CorpusChar c;
    c.utf8 = "川";
    c.strokes = {{{20, 10}, {20, 100}}, {{60, 10}, {60, 100}}, {{90, 10}, {90, 100}}};
    c.components = {{"丿", "", "left", false, false, 1, 0, 0}, {"川", "", "right", false, false, 1, 1, 2}};
    LeftApart shape;
    shape.slant = 0;
    for (int seed = 0; seed < 10; ++seed) {
        const auto v = FormLeftApart(c, shape, seed);
        ASSERT_EQ(v.size(), 3u);
        const double moved = c.strokes[0][0].x - v[0][0].x;  // the stroke's middle moves as the part does
        EXPECT_GE(moved, shape.gapMin * 70 - 1e-9);
        EXPECT_LE(moved, shape.gapMax * 70 + 1e-9);
        EXPECT_EQ(v[1][0].x, 60);
        EXPECT_EQ(v[2][1].x, 90);
    }
    // Not written as a left and a right part: as it is.
    c.components.clear();
    EXPECT_EQ(FormLeftApart(c, shape, 1)[0][0].x, 20);
}

TEST(Cursive, JoinedStrokesFollowThePenFromOneToTheNext) {
    StrokeSet s;
    for (int i = 0; i < 6; ++i) s.push_back({{double(i), 0}, {double(i), 1}});
    const auto joined = JoinStrokes(s, {4, 1, 9});  // 9 is past the last pair: left out
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_EQ(joined[1].size(), 4u);  // strokes 1 and 2
    EXPECT_EQ(joined[1][2].x, 2);
    EXPECT_EQ(joined[3].size(), 4u);  // strokes 4 and 5
    EXPECT_EQ(joined[3][3].x, 5);
    MoveStrokes(s, 0, 1, -3, 2);
    EXPECT_EQ(s[1][0].x, -2);
    EXPECT_EQ(s[1][0].y, 2);
    EXPECT_EQ(s[2][0].x, 2);
}

TEST(Hand, AWritersHandChangesTheFormsAsItsShareSays) {
    // 7 in one stroke: a bar, then a sharp corner down to the left.
    const StrokeSet seven = {{{20, 20}, {90, 20}, {45, 100}}};
    HandShape none;
    const auto plain = FormByHand(seven, none, 1);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NEAR(kanjivg::PathLength(plain[0]), kanjivg::PathLength(seven[0]), 1.0);
    HandShape apart;
    apart.apart = 1;
    EXPECT_EQ(FormByHand(seven, apart, 1).size(), 2u);  // written as two at the corner
    HandShape runOn;
    runOn.runOn = 1;
    // The first stroke runs on into the second; the pen would have to go
    // back up across the character to run the second into the third.
    EXPECT_EQ(FormByHand(kRef, runOn, 1).size(), 2u);
    // Every end changed: the strokes are no longer the reference's length.
    HandShape ends;
    ends.endChange = 1;
    int changed = 0;
    for (int seed = 0; seed < 10; ++seed) {
        const auto v = FormByHand(kRef, ends, seed);
        ASSERT_EQ(v.size(), kRef.size());
        changed += std::abs(kanjivg::PathLength(v[2]) - kanjivg::PathLength(kRef[2])) > 2;
    }
    EXPECT_GE(changed, 8);
    // The same seed gives the same strokes.
    const auto a = ToPenPoints(MakeHandVariant(kRef, WritersHand(), 9), 160);
    const auto b = ToPenPoints(MakeHandVariant(kRef, WritersHand(), 9), 160);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y);
}
