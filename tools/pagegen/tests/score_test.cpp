#include <gtest/gtest.h>

#include "pagegen/page_score.h"

using namespace pagegen;

namespace {

std::uint16_t C(const char* ch) { return kanjivg::SjisCodeOf(ch); }

PlacedChar At(int line, int column, const char* ch) {
    PlacedChar c;
    c.line = line;
    c.column = column;
    c.utf8 = ch;
    c.code = C(ch);
    return c;
}

// A grid from rows of UTF-8 text ("　" for a blank cell).
GridText Grid(const std::vector<std::string>& rows) {
    GridText g;
    g.rows = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        const auto chars = SplitUtf8(row);
        g.cols = std::max(g.cols, static_cast<int>(chars.size()));
    }
    for (const auto& row : rows) {
        auto chars = SplitUtf8(row);
        chars.resize(static_cast<size_t>(g.cols), "　");
        for (const auto& ch : chars) g.cells.push_back(ch == "牴" ? 0xE0B0 : C(ch.c_str()));
    }
    return g;
}

}  // namespace

TEST(ReadsAs, TheMarkerAndTheSegmentationsOwnSubstitutions) {
    struct Case {
        const char *truth, *got;
        bool strict, byDesign;
    } cases[] = {
        {"あ", "あ", true, true},   {"へ", "ヘ", false, false}, {"７", "牴", true, true},
        {"ク", "牴", true, true},   {"ワ", "牴", false, false}, {"ー", "一", false, true},
        {"ゃ", "や", false, true},  {"ッ", "ツ", false, true},  {"っ", "つ", false, false},
        {"や", "ゃ", false, false}, {"。", "Ｏ", false, false},
    };
    for (const auto& c : cases) {
        const std::uint16_t got = std::string(c.got) == "牴" ? 0xE0B0 : C(c.got);
        EXPECT_EQ(ReadsAs(C(c.truth), got, Reading::Strict), c.strict) << c.truth << " " << c.got;
        EXPECT_EQ(ReadsAs(C(c.truth), got, Reading::ByDesign), c.byDesign) << c.truth << " " << c.got;
    }
}

TEST(ScorePage, CountsByLineAndColumnFromTheFirstCharactersCell) {
    const std::vector<PlacedChar> truth = {At(0, 0, "今"), At(0, 1, "日"), At(0, 2, "は"), At(1, 0, "雨"), At(1, 1, "だ")};
    // Line 2 starts one column left of line 1, so line 1 begins in column 1.
    auto s = ScorePage(truth, Grid({"　今日は", "雨だ"}), Reading::Strict);
    EXPECT_EQ(s.colOffset, 1);
    EXPECT_EQ(s.right, 3);
    EXPECT_EQ(s.total, 5);
    ASSERT_EQ(s.misses.size(), 2u);
    EXPECT_EQ(s.misses[0], "line 2 column 1: 雨 -> だ");
    // A spurious blank cell shifts the rest of the line: those count as wrong.
    s = ScorePage(truth, Grid({"今日　は", "雨だ"}), Reading::Strict);
    EXPECT_EQ(s.right, 4);
    EXPECT_EQ(s.misses[0], "line 1 column 3: は -> (blank)");
    // Nothing came back: nothing is right.
    EXPECT_EQ(ScorePage(truth, GridText {}, Reading::Strict).right, 0);
}

TEST(ScoreLines, AlignsEachLineWithItsRowAsText) {
    const std::vector<PlacedChar> truth = {At(0, 0, "あ"), At(0, 1, "い"), At(0, 2, "う"), At(0, 3, "え"),
                                           At(1, 0, "か"), At(1, 1, "き")};
    // い read as two characters and a blank row before line 2: only い is wrong.
    auto s = ScoreLines(truth, Grid({"あレ　ハうえ", "", "かき"}), Reading::Strict);
    EXPECT_EQ(s.right, 5);
    ASSERT_EQ(s.misses.size(), 1u);
    EXPECT_EQ(s.misses[0].rfind("line 1 column 2: い -> ", 0), 0u);
    // A character left out, and one misread: what each was read as.
    s = ScoreLines(truth, Grid({"あいえ", "かち"}), Reading::Strict);
    EXPECT_EQ(s.right, 4);
    EXPECT_EQ(s.got[2], 0x8140);
    EXPECT_EQ(s.got[5], C("ち"));
    EXPECT_EQ(ScoreLines(truth, GridText {}, Reading::Strict).right, 0);
}

TEST(CorpusStream, LinesRunTogetherWithoutBlanksOrComments) {
    const auto s = CorpusStream("# a comment\n今日は 雨。\n\n１２\r\n");
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0], "今");
    EXPECT_EQ(s[3], "雨");
    EXPECT_EQ(s[6], "２");
    auto lines = PageLines(s, 5, 2, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "１２");
    EXPECT_EQ(lines[1], "今日");  // round to the start
    // 。 does not begin a line: it stays with 雨.
    lines = PageLines(s, 2, 2, 2);
    EXPECT_EQ(lines[0], "は雨。");
    EXPECT_EQ(lines[1], "１２");
    EXPECT_EQ(PageLinesLength(lines), 5u);
}
