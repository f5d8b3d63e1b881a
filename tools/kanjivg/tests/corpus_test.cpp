/*
 * Checks the character corpus from single codes up to the loaded archive: conversion between UTF-8
 * and Shift-JIS codes, the built-in stroke table, LoadCorpus, and AsWritten's reshaping of
 * outlined dots. SjisCodeOf supplies the keys for most lookups, so its test underlies the others.
 * The archive test is skipped when the archive is not there.
 */
#include <gtest/gtest.h>

#include <cmath>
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
        // This has to be an ASSERT: the lines below dereference the iterator, which must not be
        // end().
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
    // Stroke indices count from 0, so 2 closes the three strokes of 氵, and the other three of the
    // six belong to the rest of 江.
    EXPECT_EQ(e->components[0].lastStroke, 2);
    ASSERT_TRUE(corpus.find(SjisCodeOf("「")));
    // The own flag is expected on 「, which OwnStrokeTable() also holds, and not on Ａ.
    EXPECT_TRUE(corpus.find(SjisCodeOf("「"))->own);
    EXPECT_FALSE(corpus.find(SjisCodeOf("Ａ"))->own);
    // Strictly rising codes rule out duplicates as well as disorder.
    for (size_t i = 1; i < corpus.chars.size(); ++i) ASSERT_LT(corpus.chars[i - 1].code, corpus.chars[i].code);
}

namespace {

// Gives 17 points on an ellipse, the last falling back on the first, so the line is closed.
// Loop(54, 54, 6, 5) starts at (60, 54), passes (54, 59) at i = 4 and ends at (60, 54) again.
Polyline Loop(double cx, double cy, double rx, double ry) {
    Polyline line;
    for (int i = 0; i <= 16; ++i) {
        const double a = 2 * M_PI * i / 16;
        line.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return line;
}

}  // namespace

TEST(AsWritten, BlobDotsOfSignsBecomeShortStrokesAndCirclesStay) {
    // ・ drawn as the outline of a blob: one short open stroke, same place.
    auto dot = AsWritten(SjisCodeOf("・"), {Loop(54, 54, 6, 5)});
    ASSERT_EQ(dot.size(), 1u);
    const Box b = Bounds(dot);
    EXPECT_LE(std::max(b.width(), b.height()), 6.0);  // half the blob
    EXPECT_NEAR((b.minX + b.maxX) / 2, 54, 3);
    // A minimum length keeps a stroke that shrank to a single point from passing the size check
    // above.
    EXPECT_GT(std::hypot(dot[0].back().x - dot[0].front().x, dot[0].back().y - dot[0].front().y), 1.0);
    // The comma's tall blob: a stroke down, ending to the left of its head.
    auto comma = AsWritten(SjisCodeOf("，"), {Loop(17, 94, 3, 8)});
    // The blob spans y 86 to 102, so a drop of more than 10 covers most of its 16 units.
    EXPECT_GT(comma[0].back().y, comma[0].front().y + 10);
    EXPECT_LT(comma[0].back().x, comma[0].front().x);
    // Circles are written as circles; kana keep their marks (ぱ's ring).
    const auto circle = Loop(24, 84, 12, 12);
    // An unchanged point count stands for an outline left alone; 17 below is the count Loop()
    // gives.
    EXPECT_EQ(AsWritten(SjisCodeOf("。"), {circle})[0].size(), circle.size());
    EXPECT_EQ(AsWritten(SjisCodeOf("゜"), {Loop(10, 15, 7, 7)})[0].size(), 17u);
    EXPECT_EQ(AsWritten(SjisCodeOf("ぱ"), {Loop(90, 15, 5, 5)})[0].size(), 17u);
    // Open strokes are not dots, however short (the tick of 、).
    const Polyline tick = {{14, 82}, {20, 88}, {26, 95}};
    EXPECT_EQ(AsWritten(SjisCodeOf("、"), {tick})[0].size(), 3u);
}
