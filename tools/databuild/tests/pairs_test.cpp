#include <gtest/gtest.h>

#include "databuild/pairs.h"

using namespace databuild;

namespace {

std::uint16_t C(const char* s) { return kanjivg::SjisCodeOf(s); }

kanjivg::CorpusChar Char(const char* ch, int strokes, std::vector<kanjivg::Component> parts) {
    kanjivg::CorpusChar c;
    c.code = C(ch);
    c.utf8 = ch;
    c.strokes.assign(strokes, kanjivg::Polyline{{0, 0}, {1, 1}});
    c.components = std::move(parts);
    return c;
}

}  // namespace

TEST(Pairs, LeftRightAndTopBottomPartsThatAreCharacters) {
    kanjivg::Corpus corpus;
    corpus.chars = {
        Char("明", 8, {{"日", "", "left", true, false, 1, 0, 3}, {"月", "", "right", false, false, 1, 4, 7}}),
        Char("日", 4, {}), Char("月", 4, {}), Char("口", 3, {}),
        Char("呂", 7, {{"口", "", "top", false, false, 1, 0, 2}, {"口", "", "bottom", false, false, 1, 3, 6}}),
        // 江's left part 氵 is no character of the table: no entry.
        Char("江", 6, {{"氵", "水", "left", true, false, 1, 0, 2}, {"工", "", "right", false, false, 1, 3, 5}}),
        // Parts written interleaved do not make an entry.
        Char("好", 6, {{"女", "", "left", false, false, 1, 0, 2}, {"子", "", "right", false, false, 1, 4, 5}}),
        Char("女", 3, {}), Char("子", 3, {}),
    };
    std::sort(corpus.chars.begin(), corpus.chars.end(), [](auto& a, auto& b) { return a.code < b.code; });
    const Layout layout = BuildLayout(corpus);
    auto horizontal = BuildPairs(corpus, layout, 0, [](std::uint16_t c) { return c == C("日") ? C("月") : c; });
    ASSERT_EQ(horizontal.size(), 2u);  // 日月明 and its canonical form 月月明
    EXPECT_TRUE((horizontal[0] == scrivan::PairEntry{C("月"), C("月"), C("明")}));  // sorted by code
    EXPECT_TRUE((horizontal[1] == scrivan::PairEntry{C("日"), C("月"), C("明")}));
    auto vertical = BuildPairs(corpus, layout, 1, nullptr);
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_TRUE((vertical[0] == scrivan::PairEntry{C("口"), C("口"), C("呂")}));
}
