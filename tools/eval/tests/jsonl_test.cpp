/*
 * Feeds literal lines to ParseSampleLine and checks the values read, a round trip through
 * FormatSampleLine, and that broken lines give both no sample and a reason.
 */
#include <gtest/gtest.h>

#include "evaltool/jsonl.h"

using evaltool::ParseSampleLine;

TEST(SampleLines, ReadTheCharacterAndItsStrokes) {
    std::string err;
    // Besides plain numbers this has an exponent, a one-point stroke and an unknown nested key
    // that must be skipped.
    auto s = ParseSampleLine(R"({"ch": "あ", "strokes": [[[1, 2], [3.5, -4e1]], [[5,6]]], "writer": {"id": [1]}})", &err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->ch, "あ");
    ASSERT_EQ(s->strokes.size(), 2u);
    EXPECT_DOUBLE_EQ(s->strokes[0][1].x, 3.5);
    EXPECT_DOUBLE_EQ(s->strokes[0][1].y, -40);
    EXPECT_EQ(s->strokes[1].size(), 1u);
    // Here the keys come in the other order and the character as an escape.
    auto u = ParseSampleLine(R"({"strokes": [[[0,0],[1,1]]], "ch": "\u3042"})", &err);
    ASSERT_TRUE(u) << err;
    EXPECT_EQ(u->ch, "あ");
    // What the writer produces, the reader reads back.
    auto back = ParseSampleLine(evaltool::FormatSampleLine(*s), &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->ch, s->ch);
    // 3.5 survives exactly because the writer keeps one decimal.
    EXPECT_DOUBLE_EQ(back->strokes[0][1].x, 3.5);
}

TEST(SampleLines, BrokenLinesAreRefusedWithAReason) {
    for (const char* line : {"", "[]", R"({"ch": "あ"})", R"({"strokes": [[[1,2]]]})", R"({"ch": "あ", "strokes": []})",
                             R"({"ch": "あ", "strokes": [[]]})", R"({"ch": "あ", "strokes": [[[1]]]})",
                             R"({"ch": "あ", "strokes": [[[1,2]]])", R"({"ch": "あ", "strokes": [[[1,2]]]} x)"}) {
        std::string err;
        EXPECT_FALSE(ParseSampleLine(line, &err)) << line;
        EXPECT_FALSE(err.empty()) << line;
    }
}
