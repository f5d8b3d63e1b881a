// The hard page set: the hasty writer, the random kanji lines, and the
// watcher that counts how the choice treats a part that reads better than
// its whole.
#include <gtest/gtest.h>

#include "pagegen/kana_set.h"
#include "pagegen/page_layout.h"
#include "pagegen/page_score.h"
#include "pagegen/split_watch.h"

using namespace pagegen;

namespace {

kanjivg::CorpusChar Char(const char* ch, kanjivg::StrokeSet strokes, std::vector<kanjivg::Component> parts = {}) {
    kanjivg::CorpusChar c;
    c.code = kanjivg::SjisCodeOf(ch);
    c.utf8 = ch;
    c.strokes = std::move(strokes);
    c.components = std::move(parts);
    return c;
}

// 川 drawn as a left-right kanji: one stroke on the left, two on the right.
kanjivg::Corpus LeftRightCorpus() {
    kanjivg::Corpus corpus;
    corpus.chars = {Char("川", {{{20, 10}, {20, 100}}, {{60, 10}, {60, 100}}, {{90, 10}, {90, 100}}},
                         {{"丿", "", "left", false, false, 1, 0, 0}, {"刂", "", "right", false, false, 1, 1, 2}}),
                    Char("一", {{{10, 55}, {99, 55}}})};
    std::sort(corpus.chars.begin(), corpus.chars.end(), [](auto& a, auto& b) { return a.code < b.code; });
    return corpus;
}

// The space between the first stroke of a character and its second.
double PartGap(const Page& page, const PlacedChar& c) {
    int leftMax = -100000, rightMin = 100000, stroke = 0;
    for (size_t r = c.firstRecord; r < c.endRecord; ++r) {
        if (stroke == 0) leftMax = std::max<int>(leftMax, page.points[r].x);
        if (stroke == 1) rightMin = std::min<int>(rightMin, page.points[r].x);
        if (page.points[r].code == PenUp) ++stroke;
    }
    return rightMin - leftMax;
}

}  // namespace

TEST(HardPages, TheHastyWriterMovesTheLeftPartAwayAndKeepsOtherCharactersWhole) {
    const auto corpus = LeftRightCorpus();
    PageOptions careful;
    careful.strength = variants::Strength::Exact;
    PageOptions hasty = careful;
    hasty.leftGapMin = hasty.leftGapMax = 0.1;
    const auto a = LayOutPage({"川一"}, corpus, careful), b = LayOutPage({"川一"}, corpus, hasty);
    ASSERT_EQ(b.chars.size(), 2u);
    EXPECT_TRUE(b.chars[0].partMoved);
    EXPECT_FALSE(b.chars[1].partMoved);
    // 10 % of the 70-unit width, drawn 120/109 larger.
    EXPECT_NEAR(PartGap(b, b.chars[0]) - PartGap(a, a.chars[0]), 0.1 * 70 * 120 / 109.0, 1.5);
    EXPECT_EQ(b.chars[0].strokes, 3);
    // The default writer writes what it always wrote: the sentence pages do not change.
    const auto c = LayOutPage({"川一"}, corpus, PageOptions {}), d = LayOutPage({"川一"}, corpus, PageOptions {});
    EXPECT_EQ(c.points.size(), d.points.size());
    EXPECT_FALSE(c.chars[0].partMoved || c.chars[0].joined);
}

TEST(HardPages, RandomLinesHoldOnlyLevelOneKanjiAndRepeatForASeed) {
    kanjivg::Corpus corpus;
    for (const char* ch : {"あ", "亜", "一", "腕", "弌"}) corpus.chars.push_back(Char(ch, {{{0, 0}, {1, 1}}}));
    std::sort(corpus.chars.begin(), corpus.chars.end(), [](auto& a, auto& b) { return a.code < b.code; });
    const auto lines = RandomKanjiLines(corpus, 7, 5, 8);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines, RandomKanjiLines(corpus, 7, 5, 8));
    EXPECT_NE(lines, RandomKanjiLines(corpus, 8, 5, 8));
    for (const auto& line : lines) {
        const auto chars = SplitUtf8(line);
        EXPECT_EQ(chars.size(), 8u);
        for (const auto& ch : chars) {
            const auto code = kanjivg::SjisCodeOf(ch);
            EXPECT_TRUE(code >= 0x889F && code <= 0x9872) << ch;
        }
    }
}

// A page of two characters, 川 (three strokes) and 一, and the choice's
// trials on it: 川's first stroke alone, all of 川, and 川 with 一.
class SplitWatch : public testing::Test {
protected:
    void SetUp() override {
        PageOptions o;
        o.strength = variants::Strength::Exact;
        page_ = LayOutPage({"川一"}, LeftRightCorpus(), o);
        const auto& c = page_.chars;
        ASSERT_EQ(c.size(), 2u);
        // Elements: 川's first stroke, its other two, then 一.
        size_t secondStroke = c[0].firstRecord;
        while (page_.points[secondStroke].code != PenUp) ++secondStroke;
        ++secondStroke;
        elements_.push_back({1, static_cast<int>(c[0].firstRecord), static_cast<int>(secondStroke)});
        elements_.push_back({2, static_cast<int>(secondStroke), static_cast<int>(c[0].endRecord)});
        elements_.push_back({1, static_cast<int>(c[1].firstRecord), static_cast<int>(c[1].endRecord)});
    }
    // Runs one choice with these measures for 1, 2 and 3 elements.
    SplitTally Choose(double m1, double m2, double m3, int chosen, int rule, bool dictionary) {
        SplitWatcher w(page_);
        w.TrialsBegin();
        const double m[] = {m1, m2, m3};
        const int strokes[] = {1, 3, 4};
        for (int k = 1; k <= 3; ++k) {
            sorvan::TrialRow row;
            row.count = k;
            row.measure = m[k - 1];
            row.strokes = strokes[k - 1];
            w.Trial(row);
        }
        w.DictionaryAnswered(dictionary);
        sorvan::ChoiceSummary s;
        s.elementCount = 3;
        s.bestCount = chosen;
        s.rule = rule;
        EXPECT_EQ(w.AskElementCount(s, elements_, sorvan::PointList(page_.points)), 0);  // never answers back
        // A later choice that starts in the same character is not counted again.
        w.TrialsBegin();
        w.AskElementCount(s, elements_, sorvan::PointList(page_.points));
        return w.tally();
    }
    Page page_;
    sorvan::ElementTable elements_;
};

TEST_F(SplitWatch, CountsPartsThatBeatTheWholeAndWhatTookTheWhole) {
    struct Case {
        double m1, m2;
        int chosen, rule;
        bool dictionary;
        int split, partBeats, repeat, gap, dict, merged;
    };
    const Case cases[] = {
        {20, 10, 2, 0, false, 0, 0, 0, 0, 0, 0},  // the whole reads best and is taken
        {10, 20, 1, 0, false, 1, 1, 0, 0, 0, 0},  // the part is taken
        {10, 20, 2, 5, false, 0, 1, 1, 0, 0, 0},  // the extension repeats the part, near: whole
        {10, 20, 2, 6, false, 0, 1, 0, 1, 0, 0},  // a small gap
        {10, 20, 2, 6, true, 0, 1, 0, 0, 1, 0},   // the dictionary
        {10, 20, 3, 0, false, 0, 1, 0, 0, 0, 1},  // taken with the next character
        {20, 10, 1, 1, false, 1, 0, 0, 0, 0, 0},  // a part taken though the whole read better
    };
    for (const auto& k : cases) {
        const SplitTally t = Choose(k.m1, k.m2, 30, k.chosen, k.rule, k.dictionary);
        SCOPED_TRACE(testing::Message() << "measures " << k.m1 << "/" << k.m2 << " chosen " << k.chosen);
        EXPECT_EQ(t.characters, 1);
        EXPECT_EQ(t.split, k.split);
        EXPECT_EQ(t.partBeatsWhole, k.partBeats);
        EXPECT_EQ(t.rescuedRepeat, k.repeat);
        EXPECT_EQ(t.rescuedGap, k.gap);
        EXPECT_EQ(t.rescuedDictionary, k.dict);
        EXPECT_EQ(t.merged, k.merged);
        EXPECT_EQ(t.splitByRule[k.rule], k.split);
    }
}

TEST_F(SplitWatch, AWholeThatIsNoCandidateCountsAsCutOff) {
    SplitWatcher w(page_);
    w.TrialsBegin();
    sorvan::TrialRow row;
    row.count = 1;
    row.strokes = 1;
    row.measure = 10;
    w.Trial(row);  // the gap after 川's first stroke ended the candidates
    sorvan::ChoiceSummary s;
    s.elementCount = 1;
    s.bestCount = 1;
    w.AskElementCount(s, elements_, sorvan::PointList(page_.points));
    EXPECT_EQ(w.tally().split, 1);
    EXPECT_EQ(w.tally().cutOff, 1);
    EXPECT_NE(w.tally().Line().find("split=100.00% (1, whole no candidate 1, by rule 0-6: 0 0 0 0 0 0 0) n=1"),
              std::string::npos)
        << w.tally().Line();
}

TEST(KanaPages, LinesOfKanaDigitsAndSignsThatAWriterCouldStartWith) {
    kanjivg::Corpus corpus;
    for (const char* ch : {"あ", "っ", "ア", "ヘ", "１", "、", "＋", "亜", "Ａ"}) corpus.chars.push_back(Char(ch, {{{0, 0}, {1, 1}}}));
    std::sort(corpus.chars.begin(), corpus.chars.end(), [](auto& a, auto& b) { return a.code < b.code; });
    const auto lines = RandomKanaLines(corpus, 3, 40, 10);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines, RandomKanaLines(corpus, 3, 40, 10));
    int perGroup[kKanaGroups] = {};
    for (const auto& line : lines) {
        const auto chars = SplitUtf8(line);
        ASSERT_EQ(chars.size(), 10u);
        EXPECT_FALSE(StartsNoLine(chars[0])) << line;
        for (const auto& ch : chars) {
            EXPECT_NE(ch, "ヘ");  // read as へ by design
            ++perGroup[static_cast<int>(GroupOf(kanjivg::SjisCodeOf(ch)))];
        }
    }
    // Hiragana 0.35, katakana 0.25, digits and signs 0.2 each; no kanji, no letters.
    EXPECT_GT(perGroup[static_cast<int>(KanaGroup::Hiragana)], 100);
    EXPECT_GT(perGroup[static_cast<int>(KanaGroup::Digit)], 50);
    EXPECT_GT(perGroup[static_cast<int>(KanaGroup::Sign)], 50);
    EXPECT_EQ(perGroup[static_cast<int>(KanaGroup::Kanji)] + perGroup[static_cast<int>(KanaGroup::Latin)], 0);
    EXPECT_EQ(GroupOf(kanjivg::SjisCodeOf("ｌ")), KanaGroup::Latin);
    EXPECT_EQ(GroupOf(kanjivg::SjisCodeOf("＜")), KanaGroup::Sign);
}
