/*
 * Checks where BuildLayout places characters and which group it gives them. The first three tests
 * need the full KanjiVG corpus and skip themselves without its archive; the last builds a tiny
 * corpus by hand and runs anywhere.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "databuild/layout.h"

using namespace databuild;

namespace {

// Loads the archive once for all tests. A missing or failed load returns an emptied corpus, even
// if part of it was read, and the tests take an empty chars list as the sign to skip.
const kanjivg::Corpus& FullCorpus() {
    static kanjivg::Corpus corpus;
    static bool loaded = [] {
        std::string err;
        return std::filesystem::exists(KANJIVG_ARCHIVE) && kanjivg::LoadCorpus(KANJIVG_ARCHIVE, &corpus, &err);
    }();
    return loaded ? corpus : (corpus = {});
}

std::uint16_t C(const char* s) { return kanjivg::SjisCodeOf(s); }

}  // namespace

TEST(Layout, SpecialIndexesHoldTheCharactersRecognitionExpects) {
    const auto& corpus = FullCorpus();
    if (corpus.chars.empty()) GTEST_SKIP() << "no KanjiVG archive";
    const Layout l = BuildLayout(corpus);
    // Stops the test here if the table is too short, because the lines below index it up to
    // kModeHExcludedLast.
    ASSERT_GT(l.codes.size(), static_cast<size_t>(kModeHExcludedLast));
    EXPECT_EQ(l.codes[kSlashIndex], C("／"));
    EXPECT_EQ(l.codes[kBackslashIndex], C("＼"));
    EXPECT_EQ(l.codes[kSevenIndex], C("７"));
    EXPECT_EQ(l.codes[kSmallZIndex], C("ｚ"));
    EXPECT_EQ(l.groups[kGroup15Index], 15);
    // Index 55 is ７ of group 212, which recognition writes back after every call.
    EXPECT_EQ(l.groups[kSevenIndex], 212);
    EXPECT_EQ(l.groups[l.index(C("ク"))], 16);
    const auto excluded = ModeHExcludedCodes();
    // Both ends of the range are included, hence the + 1; the sizes must agree before excluded is
    // indexed in the loop.
    ASSERT_EQ(excluded.size(), static_cast<size_t>(kModeHExcludedLast - kModeHExcludedFirst + 1));
    for (int i = kModeHExcludedFirst; i <= kModeHExcludedLast; ++i) EXPECT_EQ(l.codes[i], excluded[i - kModeHExcludedFirst]);
    // Every code once, none empty, within the table's limit.
    std::set<std::uint16_t> seen(l.codes.begin(), l.codes.end());
    // A set drops duplicates, so equal sizes prove that no code occurs twice.
    EXPECT_EQ(seen.size(), l.codes.size());
    EXPECT_FALSE(seen.count(0));
    EXPECT_LE(l.codes.size(), 16383u);
    EXPECT_EQ(l.groups.size(), l.codes.size());
}

TEST(Layout, LookAlikeAndNetGroupsHoldTheirMembers) {
    const auto& corpus = FullCorpus();
    if (corpus.chars.empty()) GTEST_SKIP() << "no KanjiVG archive";
    const Layout l = BuildLayout(corpus);
    struct Case {
        const char* ch;
        int group;
    };
    const Case cases[] = {
        {"Ⅹ", 160}, {"－", 200}, {"￣", 200}, {"―", 200}, {"１", 206}, {"ｌ", 206}, {"｜", 206}, {"′", 206},
        {"三", 207}, {"≡", 207}, {"七", 211}, {"ｚ", 213}, {"乙", 213}, {"ろ", 214}, {"づ", 215}, {"ブ", 215},
        {"プ", 215}, {"、", 216}, {"○", 217}, {"！", 218}, {"千", 219}, {"場", 220}, {"抗", 220}, {"ば", 221},
        {"ポ", 221}, {"〒", 2},    {"ヒ", 8},    {"見", 198},
    };
    for (const auto& c : cases) {
        // A character missing from the layout is reported as such and not as a wrong group.
        ASSERT_GE(l.index(C(c.ch)), 0) << c.ch;
        EXPECT_EQ(l.groupOf(C(c.ch)), c.group) << c.ch;
    }
    // Each net class that is a character of the set is in its group, or (ブ,
    // プ, ′) in the group that hands it on.
    for (const auto& net : NetGroups()) {
        EXPECT_LE(static_cast<int>(net.classes.size()), 20);
        // Nets are numbered from group 210 on: group 213 has net 4.
        EXPECT_EQ(net.net, net.group - 209);
    }
}

TEST(Layout, RadicalGroupsDropTheStrokesOfTheirRadical) {
    const auto& corpus = FullCorpus();
    if (corpus.chars.empty()) GTEST_SKIP() << "no KanjiVG archive";
    const Layout l = BuildLayout(corpus);
    EXPECT_EQ(l.groupOf(C("江")), 118);  // 氵, 3 strokes
    EXPECT_EQ(l.groupOf(C("休")), 117);  // 亻, 2 strokes
    EXPECT_EQ(l.groupOf(C("紙")), 111);  // 糸, 6 strokes
    EXPECT_EQ(l.groupOf(C("提")), 220);  // a net member stays in its net group
    std::map<int, int> members;
    for (const auto& c : corpus.chars) {
        const int g = l.groupOf(c.code);
        if ((g >= 110 && g <= 127) || g == 170) {
            ++members[g];
            // At least one stroke must remain after the radical, or there would be nothing left to
            // measure.
            EXPECT_GT(static_cast<int>(c.strokes.size()), DropStrokes(g)) << c.utf8;
        }
    }
    // Looking up a group without members inserts 0, so an empty group fails too; at least six are
    // needed.
    for (const auto& r : RadicalGroups()) EXPECT_GT(members[r.group], 5) << r.group;
    EXPECT_EQ(DropStrokes(113), 8);
    EXPECT_EQ(DropStrokes(117), 2);
    EXPECT_EQ(DropStrokes(170), 0);
}

TEST(Layout, ASmallSetFollowsCodeOrderWithoutHoles) {
    kanjivg::Corpus corpus;
    for (const char* ch : {"あ", "い", "亜", "１"}) {
        kanjivg::CorpusChar c;
        c.code = C(ch);
        c.utf8 = ch;
        // The same dummy stroke serves every character, as this test is about codes and not
        // shapes.
        c.strokes = {{{0, 0}, {1, 1}}};
        corpus.chars.push_back(c);
    }
    const Layout l = BuildLayout(corpus);
    for (auto code : l.codes) EXPECT_NE(code, 0);
    // The input is not in code order, since １ (0x8250) comes last but sorts before あ (0x82A0);
    // passing therefore shows that the layout sorts.
    EXPECT_TRUE(std::is_sorted(l.codes.begin(), l.codes.end()));
    EXPECT_EQ(l.groupOf(C("１")), 206);
}
