/*
 * Covers two calls that work on an already opened library: one moves it to another base folder and
 * reloads the classes listed there, the other appends the last recognised pattern to a log file.
 * The reload tests open the fixture's tree, build a second tree with different codes for the same
 * shapes, and tell from the code returned which tree a class came from. The log tests must
 * recognise a pattern before writing, because the points are taken from that last reading and not
 * passed in.
 */
#include <filesystem>

#include "fixture.h"
#include "platform/sjis.h"

namespace scrivan::testing {
namespace {

using ReloadTest = LibraryTest;

TEST_F(ReloadTest, NothingHappensWhileClosed) {
    TempTree other;
    // Both the internal function and the exported one must refuse before creating anything under
    // the new base.
    EXPECT_EQ(EnableEntry(State(), other.root()), -1);
    EXPECT_EQ(Daze_Entry_Enable(), -1);
    EXPECT_FALSE(std::filesystem::exists(other.root() + "手書き文字ﾃﾞｰﾀﾌｧｲﾙ"));
}

TEST_F(ReloadTest, AnEmptyListReloadsNothingButMovesTheBase) {
    seed.AddPattern(Ink().Line(0, 0, 40, 0).points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    TempTree other;
    // The new base has no list yet, so the call creates an empty one and still returns 1.
    EXPECT_EQ(EnableEntry(State(), other.root()), 1);
    EXPECT_TRUE(std::filesystem::exists(other.file(names::ClassReloadList())));
    EXPECT_EQ(ReadBytes(other.file(names::ClassReloadList())).size(), 0u);
    EXPECT_EQ(platform::SjisToUtf8(State().basePath).value_or(""), other.root());
    // The class in memory stays as it was, although the base has already moved.
    EXPECT_EQ(State().tables.classes[1].counts, (ClassCount{1, 1}));
    // Learning now writes under the new base, which has no class counts.
    EXPECT_EQ(Scrivan_Pattern_Entry(Ink().Line(0, 0, 40, 0).count(), Ink().Line(0, 0, 40, 0).data(), "\x88\xA0"), -20);
}

TEST_F(ReloadTest, ListedClassesAreReloadedFromTheNewBase) {
    Ink one, two, three;
    one.Line(0, 0, 40, 0);
    two.Line(0, 0, 40, 0).Line(0, 20, 40, 20);
    three.Bars(3);
    seed.AddPattern(one.points(), 0x88A0);
    seed.AddPattern(three.points(), 0x88A3);
    ASSERT_EQ(Open(), 1);

    TempTree other;
    SeedTree next;
    next.AddPattern(one.points(), 0x88B0);
    next.AddPattern(two.points(), 0x88B1);
    next.AddPattern(three.points(), 0x88B2);
    ASSERT_TRUE(next.Write(other.root()));
    ASSERT_TRUE(WriteBytes(other.file(names::ClassReloadList()), EncodeClassReloadList(std::vector<int16_t>{1, 2})));

    ASSERT_EQ(EnableEntry(State(), other.root()), 1);
    Candidates out = Blank();
    // Gives the first code, or 0 when the result is not 1, so a failed reading cannot pass for an
    // expected code.
    auto first = [&](const Ink& ink) {
        return Scrivan_Pattern_Recognition(ink.count(), ink.data(), out.data()) == 1 ? Code(out[0]) : 0;
    };
    EXPECT_EQ(first(one), 0x88B0);
    EXPECT_EQ(first(two), 0x88B1);
    EXPECT_EQ(first(three), 0x88A3);  // not listed: kept
    // The code table is replaced as a whole, unlike the classes, which are replaced one by one.
    EXPECT_EQ(State().tables.codeTable, EncodeCodeTable(next.codes));
    // Read as little-endian words this is 0, 1, 2. Only the count is cleared after the reload, and
    // the class numbers stay behind it.
    EXPECT_EQ(ReadBytes(other.file(names::ClassReloadList())), (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
}

TEST_F(ReloadTest, BadListEntriesArePassedOver) {
    seed.AddPattern(Ink().Line(0, 0, 40, 0).points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    TempTree other;
    SeedTree next;
    next.AddPattern(Ink().Line(0, 0, 40, 0).points(), 0x88B0);
    ASSERT_TRUE(next.Write(other.root()));
    // Count 5, but only three classes follow, two of them out of range.
    ASSERT_TRUE(WriteBytes(other.file(names::ClassReloadList()), {5, 0, 0x22, 0, 0xFF, 0xFF, 1, 0}));
    // The list reads as count 5, then classes 34, -1 and 1. The first two are skipped, class 1 is
    // still loaded, and the end of the file stops the loop before the count does.
    ASSERT_EQ(EnableEntry(State(), other.root()), 1);
    // The class data are signed words, so the expected code needs the cast: 0x88B0 does not fit a
    // positive int16_t.
    EXPECT_EQ(State().tables.classes[1].patterns[4], static_cast<int16_t>(0x88B0));
}

using PatternLogTest = LibraryTest;

std::string LogFile() {
    return platform::NativePath(State().patternLogPath).value_or("");
}

TEST_F(PatternLogTest, AppendsTheCodeAndTheLastNormalisedPoints) {
    Ink ink;
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < 57; ++i) points.push_back({i * 2, i});
    ink.Stroke(points);
    seed.AddPattern(ink.points(), 0x889F);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Scrivan_Pattern_Recognition(ink.count(), ink.data(), out.data()), 1);
    EXPECT_EQ(PatternWrite("\x88\x9F"), 1);
    auto log = ReadBytes(LogFile());
    // Two bytes of code, two of count and 57 points of six bytes: 4 + 342 = 346.
    ASSERT_EQ(log.size(), 346u);
    EXPECT_EQ(log[0], 0x9F);
    EXPECT_EQ(log[1], 0x88);
    EXPECT_EQ(LoadWord(log.data() + 2), 57);
    EXPECT_EQ(LoadWord(log.data() + 4 + 6 * 56), PenUp);
    // The last point starts at 4 + 6 * 56 = 340 with its pen code, and x follows two bytes later:
    // 56 * 2 = 112.
    EXPECT_EQ(LoadWord(log.data() + 4 + 6 * 56 + 2), 112);

    // Mode I logs the scaled points.
    ASSERT_EQ(Daze_Pat_Recoi(ink.count(), ink.data(), out.data()), 1);
    EXPECT_EQ(PatternWrite("\x88\x9F"), 1);
    log = ReadBytes(LogFile());
    ASSERT_EQ(log.size(), 2u * 346);
    EXPECT_EQ(LoadWord(log.data() + 346 + 4 + 6 * 56 + 2), 19);  // 112 * 20 / 113
    EXPECT_EQ(PatternWrite(nullptr), 1);
    EXPECT_EQ(PatternWrite(""), 1);
    // Both calls above return 1, but together they add just one record of 346 bytes.
    EXPECT_EQ(ReadBytes(LogFile()).size(), 2u * 346 + 4 + 6 * 57);
}

TEST_F(PatternLogTest, WithoutItsFolderNothingIsWrittenAndTheResultIsStillOne) {
    seed.AddPattern(Ink().Line(0, 0, 40, 0).points(), 0x88A0);
    seed.writeHandwritingFolder = false;
    ASSERT_EQ(Open(), 1);
    // The result does not tell whether anything was written, so a caller cannot use it to detect a
    // missing folder.
    EXPECT_EQ(PatternWrite("\x88\xA0"), 1);
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

}  // namespace
}  // namespace scrivan::testing
