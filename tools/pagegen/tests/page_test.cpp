#include <gtest/gtest.h>

#include "pagegen/page_layout.h"

using namespace pagegen;

namespace {

kanjivg::Corpus TinyCorpus() {
    kanjivg::Corpus corpus;
    for (const char* ch : {"一", "二", "十", "、"}) {
        kanjivg::CorpusChar c;
        c.code = kanjivg::SjisCodeOf(ch);
        c.utf8 = ch;
        if (std::string(ch) == "、") c.strokes = {{{15, 80}, {25, 95}}};
        else c.strokes = {{{10, 55}, {99, 55}}};
        if (std::string(ch) != "一" && std::string(ch) != "、") c.strokes.push_back({{55, 5}, {55, 104}});
        corpus.chars.push_back(c);
    }
    std::sort(corpus.chars.begin(), corpus.chars.end(), [](auto& a, auto& b) { return a.code < b.code; });
    return corpus;
}

}  // namespace

TEST(PageLayout, CharactersGoLineByLineWithACommonLeftMargin) {
    const auto corpus = TinyCorpus();
    PageOptions o;
    const auto page = LayOutPage({"一二十、一", "十　二"}, corpus, o);
    ASSERT_EQ(page.chars.size(), 7u);
    EXPECT_TRUE(page.problems.empty());
    // Records: every stroke PenDown ... PenUp, the page ends with PenUp.
    EXPECT_EQ(page.points.front().code, PenDown);
    EXPECT_EQ(page.points.back().code, PenUp);
    // The blank leaves its cell empty: 二 of line 2 is in column 2.
    EXPECT_EQ(page.chars[6].line, 1);
    EXPECT_EQ(page.chars[6].column, 2);
    // The second line starts far left of the first line's end: more than
    // the 4.5 character sizes at which segmentation starts a new line.
    const auto& lastOfLine1 = page.points[page.chars[4].endRecord - 1];
    const auto& firstOfLine2 = page.points[page.chars[5].firstRecord];
    EXPECT_GT(lastOfLine1.x - firstOfLine2.x, 4.5 * o.cell * 0.8);
    EXPECT_GT(firstOfLine2.y, lastOfLine1.y);
    // The comma keeps its small size low in its cell.
    const auto& comma = page.chars[3];
    int minY = 1 << 20;
    for (size_t i = comma.firstRecord; i < comma.endRecord; ++i) minY = std::min<int>(minY, page.points[i].y);
    EXPECT_GT(minY, o.marginY + 0.5 * o.cell);
}

TEST(PageLayout, UnknownCharactersAreReportedAndLeftOut) {
    const auto page = LayOutPage({"一猫一"}, TinyCorpus(), {});
    ASSERT_EQ(page.problems.size(), 1u);
    EXPECT_NE(page.problems[0].find("猫"), std::string::npos);
    EXPECT_EQ(page.chars.size(), 2u);
    EXPECT_EQ(page.chars[1].column, 2);
}

TEST(PageLayout, CharactersBeyondARecordsCoordinatesAreReportedNotWrapped) {
    // A line of 400 characters runs past x = 32767, the 16-bit limit of a
    // record; as do 400 lines. Nothing wraps to the other side.
    const auto corpus = TinyCorpus();
    std::string longLine;
    for (int i = 0; i < 400; ++i) longLine += "一";
    const std::vector<std::string> manyLines(400, "一");
    for (const auto& lines : {std::vector<std::string>{longLine}, manyLines}) {
        const auto page = LayOutPage(lines, corpus, PageOptions{});
        EXPECT_EQ(page.chars.size() + page.problems.size(), 400u);
        ASSERT_FALSE(page.problems.empty());
        EXPECT_NE(page.problems.back().find("beyond"), std::string::npos);
        EXPECT_EQ(page.chars.back().endRecord, page.points.size());
        for (const auto& p : page.points) {
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
        }
    }
}

TEST(PageFile, SixByteLittleEndianRecords) {
    const auto bytes = EncodePageFile({{PenDown, 0x0102, -2}, {PenUp, 3, 4}});
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0x02);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[5], 0xFF);
    EXPECT_EQ(bytes[6], 3);
}

TEST(PageFile, GroundTruthNamesEveryCharacterAndItsRecords) {
    const auto page = LayOutPage({"一二"}, TinyCorpus(), {});
    const auto truth = EncodeGroundTruth(page);
    EXPECT_NE(truth.find("0\t0\t一\t0\t"), std::string::npos) << truth;
    EXPECT_NE(truth.find("0\t1\t二\t"), std::string::npos) << truth;
}
