/*
 * Checks how training patterns are made, clustered and thinned, on small inputs built in memory.
 * AddPattern turns pen points into records that a PatternLibrary files by stroke count and radical
 * group, and PruneNearTwins later thins such a library in place. The training tests check which
 * code a character trains as and how many variants a plan yields. The tests share no state, so
 * their order is free.
 */
#include <gtest/gtest.h>

#include "databuild/patterns.h"
#include "databuild/training.h"
#include "variants/rng.h"
#include "variants/variants.h"

using namespace databuild;

TEST(Cluster, FindsSeparatedClustersAndIsDeterministic) {
    std::vector<std::vector<std::int16_t>> data;
    variants::Rng rng(5);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 25; ++i) {
            std::vector<std::int16_t> v(6);
            // The sign flips with both d and c, so neighbouring clusters point opposite ways:
            // coordinate 0 is centred on 0, 60, -120 and 180 for c = 0 to 3.
            for (int d = 0; d < 6; ++d) v[d] = static_cast<std::int16_t>(c * 60 * ((d + c) % 2 ? 1 : -1) + rng.below(9) - 4);
            data.push_back(v);
        }
    std::vector<const std::vector<std::int16_t>*> ptrs;
    // Pointers are taken after data is complete, as a later push_back could move the vectors and
    // leave them dangling.
    for (auto& v : data) ptrs.push_back(&v);
    const auto a = Cluster(ptrs, 4), b = Cluster(ptrs, 4);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 4u);
    // Every centre lies within a few units of one true centre.
    for (const auto& centre : a) {
        int best = 1 << 30;
        for (int c = 0; c < 4; ++c) {
            int d = 0;
            for (int k = 0; k < 6; ++k) d += std::abs(centre[k] - c * 60 * ((k + c) % 2 ? 1 : -1));
            best = std::min(best, d);
        }
        // The distance sums six coordinates, so 20 allows about 3 units on each. The closest true
        // centres, c = 0 and c = 1, are 6 * 60 = 360 apart, so a centre halfway between two
        // clusters fails.
        EXPECT_LT(best, 20);
    }
    EXPECT_EQ(Cluster(ptrs, 200).size() <= 100u, true);  // never more centres than vectors
    EXPECT_TRUE(Cluster({}, 5).empty());
}

TEST(Cluster, CentroidTargetStaysWithinWhatLearningKeeps) {
    EXPECT_EQ(CentroidTarget(1), 1);
    EXPECT_EQ(CentroidTarget(80), 10);
    // At the ratio of the line above this would be 12500; 70 shows that the target stops growing
    // in step with the count.
    EXPECT_EQ(CentroidTarget(100000), 70);
}

TEST(Patterns, RecordsAndRadicalRecordsComeFromTheLibrarysFeatures) {
    kanjivg::Corpus corpus;
    kanjivg::CorpusChar c;
    c.code = kanjivg::SjisCodeOf("休");
    c.utf8 = "休";
    c.strokes = {{{30, 10}, {10, 50}}, {{22, 30}, {22, 95}}, {{40, 35}, {95, 35}}, {{66, 10}, {66, 98}},
                 {{64, 40}, {40, 80}}, {{68, 40}, {95, 80}}};
    // The last two numbers are the first and last stroke of the part, counted from 0: 木 takes 2 to
    // 5, hence the four radical strokes checked below.
    c.components = {{"亻", "", "left", true, false, 1, 0, 1}, {"木", "", "right", false, false, 1, 2, 5}};
    corpus.chars.push_back(c);
    const Layout layout = BuildLayout(corpus);
    ASSERT_EQ(layout.groupOf(c.code), 117);
    PatternLibrary lib;
    AddPattern(lib, layout, c.code, variants::ToPenPoints(c.strokes, 160));
    ASSERT_EQ(lib.classes[6].patterns.size(), 1u);
    const auto& rec = lib.classes[6].patterns[0];
    EXPECT_EQ(rec.code, c.code);
    EXPECT_EQ(rec.charIndex, layout.index(c.code));
    EXPECT_EQ(rec.category, 4);
    EXPECT_EQ(static_cast<int>(rec.features.size()), scrivan::FeatureCount(6));
    EXPECT_EQ(rec.features[scrivan::DirectionCount(6)], 0);  // stroke 1 starts at 0, 0
    // Radical slots count from group 109, so group 117 is slot 8.
    ASSERT_EQ(lib.radicals[117 - 109].size(), 1u);
    EXPECT_EQ(lib.radicals[8][0].strokes, 4);  // 木 is left after 亻
    EXPECT_EQ(static_cast<int>(lib.radicals[8][0].features.size()), scrivan::FeatureCount(4));
    // A pattern with too many strokes for any class is counted, not stored.
    kanjivg::StrokeSet many(34, kanjivg::Polyline{{0, 0}, {5, 5}});
    AddPattern(lib, layout, c.code, variants::ToPenPoints(many, 160));
    EXPECT_EQ(lib.skipped, 1);
}

TEST(Training, ShapeTwinsTrainTheFrequentReadingAndOthersTheirOwn) {
    const auto code = [](const char* ch) { return kanjivg::SjisCodeOf(ch); };
    for (const char* circle : {"゜", "°", "○", "〇"}) EXPECT_EQ(TrainedAs(code(circle)), code("。")) << circle;
    EXPECT_EQ(TrainedAs(code("ヘ")), code("へ"));
    EXPECT_EQ(TrainedAs(code("へ")), code("へ"));
    // The direction differs by pair: katakana ヘ trains as hiragana へ, but hiragana ぺ as katakana
    // ペ.
    EXPECT_EQ(TrainedAs(code("ぺ")), code("ペ"));
    for (const char* own : {"。", "、", "あ", "ア", "０", "亜", "．"}) EXPECT_EQ(TrainedAs(code(own)), code(own)) << own;
}

TEST(Training, WritersHandsForKanaAndDigitsAndTheLeftPartApartForLeftRightKanji) {
    auto make = [](const char* ch, int strokes, std::vector<kanjivg::Component> parts = {}) {
        kanjivg::CorpusChar c;
        c.utf8 = ch;
        c.code = kanjivg::SjisCodeOf(ch);
        for (int i = 0; i < strokes; ++i) c.strokes.push_back({{10.0 + 20 * i, 10}, {15.0 + 20 * i, 100}});
        c.components = std::move(parts);
        return c;
    };
    VariantPlan none;
    // The other settings keep their defaults, so a difference in size between the two plans comes
    // from these two counts alone.
    none.hand = none.leftApartStrong = 0;
    const VariantPlan plan;
    const auto kana = make("い", 2), digit = make("４", 2), sign = make("＋", 2), kanji = make("二", 2);
    const auto leftRight = make("川", 3, {{"丿", "", "left", false, false, 1, 0, 0}, {"川", "", "right", false, false, 1, 1, 2}});
    for (const auto* c : {&kana, &digit})
        EXPECT_EQ(TrainingVariants(*c, plan).size(), TrainingVariants(*c, none).size() + plan.hand) << c->utf8;
    for (const auto* c : {&sign, &kanji}) EXPECT_EQ(TrainingVariants(*c, plan).size(), TrainingVariants(*c, none).size()) << c->utf8;
    EXPECT_EQ(TrainingVariants(leftRight, plan).size(), TrainingVariants(leftRight, none).size() + plan.leftApartStrong);
    EXPECT_TRUE(FormedByHand(kana.code) && FormedByHand(digit.code) && FormedByHand(kanjivg::SjisCodeOf("ヶ")));
    EXPECT_FALSE(FormedByHand(sign.code) || FormedByHand(kanji.code) || FormedByHand(kanjivg::SjisCodeOf("Ａ")));
}

TEST(Patterns, PruningDropsOnlyNearTwinsOfTheSameCharacterInOrder) {
    const int dims = static_cast<int>(scrivan::FeatureCount(2));
    auto rec = [&](std::uint16_t code, std::int16_t value) {
        scrivan::PatternRecord r;
        r.code = code;
        r.charIndex = static_cast<std::int16_t>(code & 0xFF);
        // One value fills the whole vector, so two records differ equally in each feature: by 1
        // between the twins, by 80 between the first and the far one.
        r.features.assign(static_cast<size_t>(dims), value);
        return r;
    };
    auto build = [&] {
        PatternLibrary lib;
        // 0x889F: a pattern, its near twin, a far one; 0x88A0: a copy of the first.
        lib.classes[2].patterns = {rec(0x889F, 10), rec(0x889F, 11), rec(0x889F, 90), rec(0x88A0, 10)};
        return lib;
    };
    PatternLibrary keepAll = build();
    EXPECT_EQ(PruneNearTwins(keepAll, 0), 0u);
    EXPECT_EQ(keepAll.classes[2].patterns.size(), 4u);

    PatternLibrary lib = build();
    // Just the record with 11 goes. The 0x88A0 record has the same features as the first but
    // stays, since twins are sought within one character code.
    EXPECT_EQ(PruneNearTwins(lib, 5.0), 1u);
    const auto& kept = lib.classes[2].patterns;
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].features[0], 10);  // the first of the twins stays
    EXPECT_EQ(kept[1].features[0], 90);
    EXPECT_EQ(kept[2].code, 0x88A0);
}
