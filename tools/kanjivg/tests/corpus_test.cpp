#include <gtest/gtest.h>

#include <filesystem>

#include "kanjivg/corpus.h"

using namespace kanjivg;

TEST(Codes, AsciiTakesItsFullWidthCodeAndUnknownsGiveZero) {
    EXPECT_EQ(SjisCodeOf("あ"), 0x82A0);
    EXPECT_EQ(SjisCodeOf("A"), 0x8260);  // Ａ
    EXPECT_EQ(SjisCodeOf("1"), 0x8250);  // １
    EXPECT_EQ(SjisCodeOf("!"), 0x8149);  // ！
    EXPECT_EQ(SjisCodeOf("亜"), 0x889F);
    EXPECT_EQ(SjisCodeOf("ｱ"), 0);     // half-width kana is single-byte
    EXPECT_EQ(SjisCodeOf("𠂊"), 0);    // outside code page 932
    EXPECT_EQ(Utf8Of(0x889F), "亜");
}

TEST(OwnTable, HoldsTheCharactersTextNeedsAndEveryEntryHasStrokes) {
    auto own = OwnStrokeTable();
    EXPECT_GE(own.size(), 60u);
    for (const char* ch : {"「", "」", "『", "』", "（", "）", "～", "／", "＼", "－", "○", "≡", "Ⅹ"}) {
        const auto code = SjisCodeOf(ch);
        auto it = std::find_if(own.begin(), own.end(), [&](const CorpusChar& c) { return c.code == code; });
        ASSERT_NE(it, own.end()) << ch;
        EXPECT_FALSE(it->strokes.empty());
        for (const auto& s : it->strokes) {
            EXPECT_GE(s.size(), 2u) << ch;
            for (auto p : s) {
                EXPECT_GE(p.x, 0); EXPECT_LE(p.x, 109);
                EXPECT_GE(p.y, 0); EXPECT_LE(p.y, 109);
            }
        }
    }
}

TEST(Corpus, MissingArchiveIsNamed) {
    Corpus corpus;
    std::string err;
    EXPECT_FALSE(LoadCorpus("/nonexistent/kanjivg.zip", &corpus, &err));
    EXPECT_NE(err.find("/nonexistent/kanjivg.zip"), std::string::npos);
}

TEST(Corpus, ReadsTheKanjiVgArchive) {
    if (!std::filesystem::exists(KANJIVG_ARCHIVE)) GTEST_SKIP() << "no KanjiVG archive at " << KANJIVG_ARCHIVE;
    Corpus corpus;
    std::string err;
    ASSERT_TRUE(LoadCorpus(KANJIVG_ARCHIVE, &corpus, &err)) << err;
    EXPECT_GT(corpus.chars.size(), 6500u);
    const auto* a = corpus.find(0x82A0);  // あ
    ASSERT_TRUE(a);
    EXPECT_EQ(a->strokes.size(), 3u);
    const auto* e = corpus.find(SjisCodeOf("江"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->strokes.size(), 6u);
    ASSERT_GE(e->components.size(), 2u);
    EXPECT_EQ(e->components[0].element, "氵");
    EXPECT_EQ(e->components[0].lastStroke, 2);
    ASSERT_TRUE(corpus.find(SjisCodeOf("「")));
    EXPECT_TRUE(corpus.find(SjisCodeOf("「"))->own);
    EXPECT_FALSE(corpus.find(SjisCodeOf("Ａ"))->own);
    for (size_t i = 1; i < corpus.chars.size(); ++i) ASSERT_LT(corpus.chars[i - 1].code, corpus.chars[i].code);
}
