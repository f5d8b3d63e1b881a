#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ScrivanEx.h"
#include "databuild/build_tree.h"
#include "databuild/library_reader.h"
#include "databuild/pairs.h"
#include "tables.h"  // the segmentation's canonical codes
#include "variants/variants.h"

using namespace databuild;
namespace fs = std::filesystem;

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

TEST(Pairs, KanaFiledUnderTheReadingsOfTheirLeftAndRightStrokes) {
    auto make = [](const char* ch, kanjivg::StrokeSet strokes) {
        kanjivg::CorpusChar c;
        c.code = C(ch);
        c.utf8 = ch;
        c.strokes = std::move(strokes);
        return c;
    };
    // パ: a stroke on the left, a stroke and a circle on the right; こ: one
    // stroke above the other; 川: a kanji, which its parts file.
    const auto pa = make("パ", {{{40, 20}, {20, 90}}, {{60, 20}, {90, 90}}, {{75, 5}, {85, 10}, {80, 15}, {75, 5}}});
    const auto ko = make("こ", {{{30, 30}, {80, 30}}, {{25, 80}, {85, 85}}});
    const auto kawa = make("川", {{{20, 10}, {20, 100}}, {{60, 10}, {60, 100}}, {{90, 10}, {90, 100}}});
    // The reader tells the groups apart by their strokes.
    auto read = [](const std::vector<PenPoint>& points) {
        const auto strokes = std::count_if(points.begin(), points.end(), [](const PenPoint& p) { return p.code == PenUp; });
        return strokes == 1 ? C("ノ") : strokes == 2 ? C("ペ") : std::uint16_t {0};
    };
    const auto same = [](std::uint16_t c) { return c; };
    const auto pairs = SideBySidePairs({&pa, &ko, &kawa}, VariantPlan {}, read, same, 3);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE((pairs[0] == scrivan::PairEntry{C("ノ"), C("ペ"), C("パ")}));
}

// The dictionary as the segmentation asks it: for kanji of the radicals a
// writer's radical is read apart from (氵 as シ, 忄 as 小 ...), the pair is
// found under the codes the library returns for each part written alone,
// and under the radical's usual look-alike.
TEST(Pairs, FoundUnderTheLibrarysReadingsOfTheParts) {
    kanjivg::Corpus corpus;
    std::string error;
    if (!kanjivg::LoadCorpus(KANJIVG_ARCHIVE, &corpus, &error)) GTEST_SKIP() << "no KanjiVG archive: " << error;
    struct Row {
        const char* radical;
        const char* lookAlike;  // what the radical alone is also filed as; "" for none
        std::vector<const char*> kanji;
    };
    const std::vector<Row> rows = {
        {"氵", "シ", {"澗", "江", "海"}}, {"亻", "イ", {"償", "休", "作"}}, {"忄", "小", {"怜", "情", "快"}},
        {"扌", "才", {"指", "投", "技"}}, {"衤", "ネ", {"複", "被", "補"}}, {"礻", "ネ", {"神", "祖", "社"}},
        {"刂", "リ", {"刊", "判", "利"}}, {"⻖", "", {"陽", "院", "階"}},   {"⺨", "", {"猫", "独", "狩"}},  // 犭 as KanjiVG names it
    };
    BuildOptions options;
    options.outDir = (fs::path(testing::TempDir()) / "tree-readings").string() + "/";
    fs::remove_all(options.outDir);
    options.quiet = true;
    options.netExamplesPerChar = 3;
    options.netEpochs = 1;
    for (const char* ch : {"シ", "イ", "小", "巾", "才", "キ", "ネ", "リ", "水", "人", "心", "手", "衣", "示", "刀", "犬"})
        options.only.insert(ch);
    for (const auto& row : rows) options.only.insert(row.kanji.begin(), row.kanji.end());
    LibraryReader reader;
    options.partReader = &reader;
    ASSERT_TRUE(BuildTree(corpus, options, nullptr, &error)) << error;
    ASSERT_EQ(Scrivan_Library_Open(options.outDir.c_str()), 1);
    for (const auto& row : rows) {
        for (const char* k : row.kanji) {
            const auto* c = corpus.find(C(k));
            ASSERT_NE(c, nullptr) << k;
            const kanjivg::TwoParts parts = kanjivg::SplitInTwo(*c, 0);
            ASSERT_NE(parts.first, nullptr) << k << " is not split left and right";
            const auto& radical = std::string(row.radical) == "刂" ? *parts.second : *parts.first;
            EXPECT_EQ(radical.element, row.radical) << k;
            auto part = [&](const kanjivg::Component& p) {
                const kanjivg::StrokeSet s(c->strokes.begin() + p.firstStroke, c->strokes.begin() + p.lastStroke + 1);
                return reader.Read(variants::ToPenPoints(s, kTrainBox));
            };
            const std::uint16_t first = part(*parts.first), second = part(*parts.second);
            ASSERT_NE(first, 0) << k;
            ASSERT_NE(second, 0) << k;
            EXPECT_EQ(JishoCheck(0, sorvan::CanonicalCode(first), sorvan::CanonicalCode(second), c->code), 1)
                << k << ": " << kanjivg::Utf8Of(first) << " + " << kanjivg::Utf8Of(second);
            if (*row.lookAlike == 0) continue;
            const std::uint16_t other = kanjivg::SjisCodeOf((&radical == parts.first ? parts.second : parts.first)->element);
            if (other == 0) continue;  // a part without a code of its own
            const std::uint16_t like = sorvan::CanonicalCode(C(row.lookAlike));
            EXPECT_EQ(&radical == parts.first ? JishoCheck(0, like, sorvan::CanonicalCode(other), c->code)
                                              : JishoCheck(0, sorvan::CanonicalCode(other), like, c->code),
                      1)
                << k << " under " << row.lookAlike;
        }
    }
    EXPECT_EQ(Scrivan_Library_Close(), 1);
}
