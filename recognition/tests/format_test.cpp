#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "scrivan/format.h"

using namespace scrivan;

TEST(FormatTest, FeatureLayoutFollowsTheStrokeParameterTable) {
    for (int k = 1; k <= 33; ++k) {
        const auto p = StrokeParamsOf(k);
        const int expected = k <= 11 ? 2 * p.P * k + 4 * k : 88 + 2 * std::min(k - 10, 5);
        EXPECT_EQ(FeatureCount(k), expected) << k;
        EXPECT_EQ(PositionCount(k), 4 * std::min(k, 11)) << k;
    }
    EXPECT_EQ(FeatureCount(12), 92);
    EXPECT_EQ(StrokeParamsOf(0).L, 0);
    EXPECT_EQ(StrokeParamsOf(34).L, 0);
    EXPECT_EQ(FeatureCount(34), 0);
}

TEST(FormatTest, CategoryBoundsFallIntoTheLowerCategory) {
    const std::pair<uint16_t, int> cases[] = {
        {0x8140, 0}, {0x824E, 0}, {0x824F, 1}, {0x829E, 1}, {0x829F, 2}, {0x833E, 2},
        {0x833F, 3}, {0x889E, 3}, {0x889F, 4}, {0xEAA4, 4},
    };
    for (auto [code, category] : cases) EXPECT_EQ(CategoryOf(code), category) << std::hex << code;
}

TEST(FormatTest, FileNamesAreShiftJisWithTheirNumbers) {
    auto utf8 = [](const std::string& sjis) { return platform::SjisToUtf8(sjis).value_or("?"); };
    EXPECT_EQ(utf8(names::CodeTable()), "その他テーブル\\sjistblEX");
    EXPECT_EQ(utf8(names::CentroidFile(7)), "文字認識ライブラリ\\セントロイド7");
    EXPECT_EQ(utf8(names::PatternFile(12)), "文字認識ライブラリ\\LBGパターン12");
    EXPECT_EQ(utf8(names::RadicalFile(18)), "文字認識ライブラリ\\部首DATA18");
    EXPECT_EQ(utf8(names::NetFile(1)), "ニューラルネット\\NeuralNet01");
    EXPECT_EQ(utf8(names::NetFile(12)), "ニューラルネット\\NeuralNet12");
    EXPECT_EQ(utf8(names::PairFile(0)), "文字認識ライブラリ\\辞書横");
    EXPECT_EQ(utf8(names::PairFile(1)), "文字認識ライブラリ\\辞書縦");
    EXPECT_EQ(utf8(names::ClassReloadList()), "手書き文字ﾃﾞｰﾀﾌｧｲﾙ\\CNTPATNO");
    const std::string log = names::PatternLog(2007, 6, 13);
    EXPECT_EQ(utf8(log), "手書き文字ﾃﾞｰﾀﾌｧｲﾙ\\文字パターン070613");
    EXPECT_EQ(log.size(), 37u);  // half-width kana stay one byte each
}

TEST(FormatTest, CodeTableIsStoredHighByteFirst) {
    const uint16_t codes[] = {0x889F, 0x82A0};
    const auto bytes = EncodeCodeTable(codes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x88, 0x9F, 0x82, 0xA0}));
    EXPECT_EQ(DecodeCodeTable(bytes), (std::vector<uint16_t>(codes, codes + 2)));
}

TEST(FormatTest, PatternRecordsRoundTripWithLittleEndianCodeWords) {
    PatternRecord r;
    r.centroid = 3;
    r.charIndex = 42;
    r.category = 4;
    r.code = 0x889F;
    r.features.assign(20, -7);
    const auto bytes = EncodePatternRecord(r, 1);
    ASSERT_EQ(bytes.size(), 2u * (21 + 7));
    EXPECT_EQ(bytes[8], 0x9F);
    EXPECT_EQ(bytes[9], 0x88);
    auto back = DecodePatternRecords(WordsOf(bytes), 1, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0].code, 0x889F);
    EXPECT_EQ((*back)[0].features, r.features);
    EXPECT_FALSE(DecodePatternRecords(WordsOf(bytes), 1, 2));
}

TEST(FormatTest, RadicalRecordsAreWalkedByTheirOwnLengths) {
    RadicalRecord a{1, 0x8A9F, 5, 4, std::vector<int16_t>(20, 1)};
    RadicalRecord b{12, 0x8AA0, 6, 4, std::vector<int16_t>(92, 2)};
    auto bytes = EncodeRadicalRecords({a, b});
    auto words = WordsOf(bytes);
    ASSERT_EQ(words.size(), 24u + 96u);
    auto back = DecodeRadicalRecords(words);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[1].code, 0x8AA0);
    EXPECT_EQ((*back)[1].features.size(), 92u);
    words.pop_back();
    EXPECT_FALSE(DecodeRadicalRecords(words));  // truncated last record
    words[0] = 34;
    EXPECT_FALSE(DecodeRadicalRecords(words));  // no length for 34 strokes
}
