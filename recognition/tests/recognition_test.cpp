/*
 * Checks how the exported recognition calls rank stored patterns against pen strokes, and how they
 * refuse bad input. A test fills a seed tree, opens the library on it, passes points and an array
 * of candidate records to a call, then reads codes and measures from those records or looks into
 * the module state. The records are input as well as output, because codes left in them can steer
 * the next ranking, so tests blank them where that matters. Seeding has to come before the open,
 * since the open is what loads the tables. Later tests go past plain ranking into radical tables,
 * which match only part of a pattern, and small nets, which re-decide a poor match.
 */
#include <sys/mman.h>

#include <functional>

#include "fixture.h"
#include "scrivan/recognition.h"

namespace scrivan::testing {
namespace {

Ink Horizontal() { return std::move(Ink().Line(0, 0, 40, 0)); }
Ink Vertical() { return std::move(Ink().Line(0, 0, 0, 40)); }
Ink Diagonal() { return std::move(Ink().Line(0, 0, 40, 40)); }

using RecognitionTest = LibraryTest;

// Passes the result code through unchanged. The library gets only a raw pointer to the records and
// no length, so `out` must have room for all it writes. The last parameter lets the same helper
// run another mode, such as `Daze_Pat_Recoh`.
int Recognise(const Ink& ink, Candidates& out, int (*call)(int, const PenPoint*, Candidate*) = Scrivan_Pattern_Recognition) {
    return call(ink.count(), ink.data(), out.data());
}

// The vertical line is stored second, so its first place comes from the distance and not from the
// storage order.
TEST_F(RecognitionTest, AStoredPatternComesFirstWithMeasureZero) {
    seed.AddPattern(Horizontal().points(), 0x88A0);
    seed.AddPattern(Vertical().points(), 0x88A1);
    seed.AddPattern(Diagonal().points(), 0x88A2);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Vertical(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x88A1);
    // The two bytes of the code are followed by a zero, so `text` can be read as a C string.
    EXPECT_EQ(out[0].text[2], 0);
    EXPECT_EQ(out[0].measure, 0.0);
    EXPECT_GT(out[1].measure, 0.0);
    EXPECT_EQ(out[3].text[0], 'x');  // three entries, three records
}

// A refused call must not touch the caller's records. The blank records hold 'x' and -1.0, so a
// stray write would show up in either field.
TEST_F(RecognitionTest, BadInputGetsItsCodeAndLeavesTheResultsUntouched) {
    seed.AddPattern(Horizontal().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    const Ink line = Horizontal();
    Ink fiftyOne, many, bars3;
    // Only a one-stroke pattern is stored, so three strokes lead to a class that is valid but
    // empty. That gives 0, the answer for nothing found, and not a negative code.
    bars3.Bars(3);
    fiftyOne.Bars(51);
    std::vector<std::pair<int, int>> long_;
    // One point more than 64,000, all in a single stroke, so the stroke limit cannot be the cause
    // of the refusal. The coordinates stay small: the last point, i = 64000, is (0, 640).
    for (int i = 0; i < 64001; ++i) long_.push_back({i % 100, i / 100});
    many.Stroke(long_);
    std::vector<PenPoint> noPenUp = Horizontal().points();
    // The copy differs from a good line only in its last record, which isolates the -4 check. The
    // -5 cases have too few points or a null pointer.
    noPenUp.back().code = PenMove;
    struct Case {
        const char* what;
        int n;
        const PenPoint* points;
        int expected;
    } cases[] = {
        {"one point", 1, line.data(), -5},
        {"no points", 0, nullptr, -5},
        {"null points", 5, nullptr, -5},
        {"last record not PenUp", 2, noPenUp.data(), -4},
        {"51 strokes", fiftyOne.count(), fiftyOne.data(), 0},
        {"a class without data", bars3.count(), bars3.data(), 0},
        {"more than 64,000 points", many.count(), many.data(), 0},
    };
    // The three entry points must agree on each code, so a check added to one of them belongs in
    // the others too.
    for (auto* call : {Scrivan_Pattern_Recognition, Daze_Pat_Recoh, Daze_Pat_Recoi}) {
        for (const auto& c : cases) {
            Candidates out = Blank();
            EXPECT_EQ(call(c.n, c.points, out.data()), c.expected) << c.what;
            EXPECT_EQ(out[0].text[0], 'x') << c.what;
            EXPECT_EQ(out[0].measure, -1.0) << c.what;
        }
    }
    // The points are valid here and only the result pointer is null. The temporary ink lives until
    // the whole call expression ends, so its data pointer stays good during the call.
    EXPECT_EQ(Scrivan_Pattern_Recognition(2, Horizontal().data(), nullptr), 0);
}

TEST_F(RecognitionTest, APatternLongerThanThePointRoomIsRefusedBeforeAnyPointIsRead) {
    seed.AddPattern(Horizontal().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    // Points that may not be touched: a mapping without access.
    const size_t bytes = static_cast<size_t>(kMaxPoints + 1) * sizeof(PenPoint);
    // A read anywhere in this mapping stops the process with a memory fault, so merely getting an
    // answer proves that the count was checked first.
    void* none = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not null, so a null check would miss it.
    ASSERT_NE(none, MAP_FAILED);
    const auto* points = static_cast<const PenPoint*>(none);
    Candidates out = Blank();
    for (auto* call : {Scrivan_Pattern_Recognition, Daze_Pat_Recoh, Daze_Pat_Recoi})
        EXPECT_EQ(call(kMaxPoints + 1, points, out.data()), 0);
    // Learning has to obey the same order as recognition: count first, points afterwards.
    EXPECT_EQ(Scrivan_Pattern_Entry(kMaxPoints + 1, points, "\x88\xA0"), 0);
    ::munmap(none, bytes);
}

// Both points are (5, 5), so the stroke has no length and no direction. It must still count as one
// stroke and reach the one-stroke class, where the horizontal line is the only entry.
TEST_F(RecognitionTest, APenDownAndPenUpAtOnePlaceIsOneStroke) {
    seed.AddPattern(Horizontal().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    EXPECT_EQ(Recognise(std::move(Ink().Line(5, 5, 5, 5)), out), 1);
    EXPECT_EQ(Code(out[0]), 0x88A0);
}

TEST_F(RecognitionTest, ATwoCharacterPatternAnswersTwo) {
    Ink pair;
    pair.Line(0, 0, 40, 0).Line(60, 0, 60, 40);
    // A near miss: its second stroke ends at x = 62 where the drawn one ends at 60. It makes sure
    // that the two-character entry wins by its exact match and not for want of a rival.
    seed.AddPattern(Ink().Line(0, 0, 40, 0).Line(60, 0, 62, 40).points(), 0x88A0);
    seed.AddTwoCharPattern(pair.points(), 0x8A40, 0x8A41);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    // The result 2 says that records 0 and 1 hold the two characters of one reading, not two rival
    // candidates.
    ASSERT_EQ(Recognise(pair, out), 2);
    EXPECT_EQ(Code(out[0]), 0x8A40);
    EXPECT_EQ(Code(out[1]), 0x8A41);
    EXPECT_EQ(out[0].measure, 0.0);
    // Just the first record receives a measure. The second still has the -1.0 of a blank record.
    EXPECT_EQ(out[1].measure, -1.0);
}

TEST_F(RecognitionTest, CandidatesComeFromTheBestEntrysGroupWithRepeats) {
    seed.AddPattern(Horizontal().points(), 0x88A0);  // group 0
    seed.AddPattern(Vertical().points(), 0x88A1);
    seed.AddPattern(Diagonal().points(), 0x88A2);
    // Characters 1 and 2 move to group 5, which leaves the horizontal line's character alone in
    // group 0. With no other member to offer, the ranking repeats it until the three records are
    // full.
    seed.SetRuleGroup(1, 5);
    seed.SetRuleGroup(2, 5);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Horizontal(), out), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Code(out[static_cast<size_t>(i)]), 0x88A0) << i;
    EXPECT_EQ(out[3].text[0], 'x');
}

TEST_F(RecognitionTest, RankingRewritesTwoRuleGroupEntries) {
    // The padding makes sure that entries 55 and 207 exist, so that the ranking has something to
    // rewrite.
    seed.PadCharacters(210);
    // The starting values 3 and 4 differ from the 212 and 15 that the ranking writes, so a rewrite
    // cannot go unnoticed.
    seed.SetRuleGroup(55, 3);
    seed.SetRuleGroup(207, 4);
    Ink pair;
    pair.Line(0, 0, 40, 0).Line(60, 0, 60, 40);
    seed.AddTwoCharPattern(pair.points(), 0x8A40, 0x8A41);
    seed.AddPattern(Horizontal().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(pair, out), 2);  // a two-character result ends before the ranking
    EXPECT_EQ(State().tables.ruleGroups[55], 3);
    ASSERT_EQ(Recognise(Horizontal(), out), 1);
    // The rewrite changes the table in memory and stays in force for later calls, so the first
    // ranked reading can influence the following ones until the library is opened again.
    EXPECT_EQ(State().tables.ruleGroups[55], 212);
    EXPECT_EQ(State().tables.ruleGroups[207], 15);
    ASSERT_EQ(Open(), 1);  // a fresh open reads the file's values again
    EXPECT_EQ(State().tables.ruleGroups[207], 4);
}

TEST_F(RecognitionTest, AKuLeftInTheCallersRecordsTurnsGroup212Into16) {
    seed.PadCharacters(60);
    seed.AddPattern(Horizontal().points(), 0x8A40);
    seed.AddPattern(Vertical().points(), 0x8A41);
    // IndexOf needs a character that is already there, so the groups are set after the patterns
    // are added. Each group has one test character, and the first code returned therefore tells
    // which group was ranked.
    seed.SetRuleGroup(seed.IndexOf(0x8A40), 212);
    seed.SetRuleGroup(seed.IndexOf(0x8A41), 16);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Horizontal(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x8A40);
    for (int record : {0, 1}) {
        // Blanking in each round removes the codes of the previous answer, so the planted code is
        // the only one the call can find.
        out = Blank();
        PutCode(out[static_cast<size_t>(record)], 0x834E);  // ク from an earlier reading
        // The drawn line matches 0x8A40 exactly, yet 0x8A41 comes first: group 212 was replaced by
        // 16 before the candidates were chosen.
        ASSERT_EQ(Recognise(Horizontal(), out), 1);
        EXPECT_EQ(Code(out[0]), 0x8A41) << record;
    }
    out = Blank();
    PutCode(out[2], 0x834E);  // record 2 does not count
    ASSERT_EQ(Recognise(Horizontal(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x8A40);
}

// The input runs straight to the right. Pattern a starts that way and then slants down to (80,
// 40), while b starts downwards and then runs to the right. Over the whole stroke a is nearer, but
// over the second half b has exactly the input's direction.
TEST_F(RecognitionTest, Groups210And212RankCodesByTheSecondHalfOfTheFirstStroke) {
    Ink a, b;
    a.Stroke({{0, 0}, {40, 0}, {80, 40}});  // second half differs a little
    b.Stroke({{0, 0}, {0, 40}, {40, 40}});  // first half differs much
    seed.AddPattern(a.points(), 0x8A40);
    seed.AddPattern(b.points(), 0x8A41);
    seed.SetRuleGroup(0, 210);
    seed.SetRuleGroup(1, 210);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(std::move(Ink().Line(0, 0, 80, 0)), out), 1);
    EXPECT_EQ(Code(out[0]), 0x8A41);  // by the partial distance
    EXPECT_EQ(Code(out[1]), 0x8A40);
    // The second pass reorders codes only, and the measures keep their ascending order. Record 0
    // thus pairs b's code with the smaller measure, so code and measure of one record need not
    // belong together in these groups.
    EXPECT_LT(out[0].measure, out[1].measure);  // measures of the first pass
}

TEST_F(RecognitionTest, ModeHLeavesOutSymbols) {
    seed.PadCharacters(13);
    // The place in the table matters here, not just the code: thirteen padding characters take
    // indexes 0 to 12, so this one lands on 13.
    seed.AddCharacter(0x8144);  // index 13: a symbol that mode H keeps
    seed.PadCharacters(20);
    seed.AddPattern(Horizontal().points(), 0x8145);  // symbol
    seed.AddPattern(Vertical().points(), 0x88A0);
    seed.AddPattern(Diagonal().points(), 0x8144);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Horizontal(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x8145);
    ASSERT_EQ(Recognise(Horizontal(), out, Daze_Pat_Recoh), 1);
    // The exact match is left out, so one of the other two patterns moves up. Which one is not
    // important to the test.
    EXPECT_NE(Code(out[0]), 0x8145);
    ASSERT_EQ(Recognise(Diagonal(), out, Daze_Pat_Recoh), 1);
    EXPECT_EQ(Code(out[0]), 0x8144);
    EXPECT_EQ(out[0].measure, 0.0);
}

TEST_F(RecognitionTest, ModeHLeavesOutACharacterIndexRange) {
    seed.PadCharacters(2460);
    // Overwriting a padding code puts the character at a known index. Adding its pattern later
    // finds the code already present and does not append it, which the IndexOf check below
    // confirms.
    seed.codes[2399] = 0x88A2;  // a kanji inside the range
    seed.AddPattern(Horizontal().points(), 0x88A0);
    seed.AddPattern(Vertical().points(), 0x88A1);
    seed.AddPattern(Diagonal().points(), 0x88A2);
    ASSERT_EQ(seed.IndexOf(0x88A2), 2399);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Diagonal(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x88A2);
    ASSERT_EQ(Recognise(Diagonal(), out, Daze_Pat_Recoh), 1);
    // The stored diagonal fits exactly and its code is a kanji, so only its index can have kept it
    // out.
    EXPECT_NE(Code(out[0]), 0x88A2);
}

// Radical group 117 drops two strokes: the rest decides.
class RadicalTest : public LibraryTest {
protected:
    static Ink Radical() { return std::move(Ink().Line(0, 0, 0, 60).Line(10, 0, 10, 60)); }
    // Puts the radical's two strokes in front, because the library drops strokes from the start of
    // the pattern. The order of the strokes is therefore part of the test data. `rest.points()` is
    // called twice for one range, so it must return a reference to the same vector each time.
    static std::vector<PenPoint> With(const Ink& rest) {
        auto points = Radical().points();
        points.insert(points.end(), rest.points().begin(), rest.points().end());
        return points;
    }
    static Ink Bars() { return std::move(Ink().Line(30, 10, 70, 10).Line(30, 40, 70, 40)); }
    static Ink Poles() { return std::move(Ink().Line(30, 10, 30, 50).Line(60, 10, 60, 50)); }
};

TEST_F(RadicalTest, ThePatternWithoutItsRadicalIsMatchedAgainstTheRadicalTable) {
    seed.AddCharacter(0x8C40, 117);
    seed.AddCharacter(0x8C41, 117);
    // The only full pattern belongs to 0x8C40. It brings the reading into group 117, and the
    // radical table then decides between the group's members.
    seed.AddPattern(With(Bars()), 0x8C40);
    seed.AddRadical(117, Bars().points(), 0x8C40);
    seed.AddRadical(117, Poles().points(), 0x8C41);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    const auto points = With(Poles());
    ASSERT_EQ(Scrivan_Pattern_Recognition(static_cast<int>(points.size()), points.data(), out.data()), 1);
    EXPECT_EQ(Code(out[0]), 0x8C41);  // only the radical table knows it
    EXPECT_EQ(out[0].measure, 0.0);
    EXPECT_EQ(Code(out[1]), 0x8C40);
    // Four strokes were drawn and two dropped, so the work area is left with a stroke class of 2.
    EXPECT_EQ(State().work.strokeClass, 2);
}

TEST_F(RadicalTest, APatternNoLongerThanTheRadicalIsRankedAsUsual) {
    seed.AddCharacter(0x8C40, 117);
    // The whole pattern is just the two radical strokes. Dropping them would leave nothing to
    // compare, so the ordinary ranking stands and the stroke class keeps its value of 2.
    seed.AddPattern(Radical().points(), 0x8C40);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Radical(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x8C40);
    EXPECT_EQ(State().work.strokeClass, 2);
}

TEST_F(RadicalTest, NoRecordOfTheRemainingStrokeCountFindsNothing) {
    seed.AddCharacter(0x8C40, 117);
    seed.AddPattern(With(Bars()), 0x8C40);
    seed.AddRadical(117, Ink().Line(30, 10, 70, 10).points(), 0x8C41);  // one stroke only
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    const auto points = With(Bars());
    // Two strokes remain after the drop, but the table knows only a one-stroke record. The answer
    // is 0 with untouched records, and there is no falling back to the full pattern, although that
    // one fits exactly.
    EXPECT_EQ(Scrivan_Pattern_Recognition(static_cast<int>(points.size()), points.data(), out.data()), 0);
    EXPECT_EQ(out[0].text[0], 'x');
    EXPECT_EQ(State().tables.ruleGroups[0], 117);
}

// A damaged record ends a radical table: the records before it are used,
// and a learned radical record takes the damaged one's place.
TEST_F(RadicalTest, ADamagedRecordEndsTheTableAndTheRecordsBeforeItAreUsed) {
    // Counted in 16-bit words, as the loaded table is. The file is handled as bytes, so `2 *
    // twoRecords` is the byte offset of the third record, whose first byte holds its stroke count.
    const size_t twoRecords = 2 * static_cast<size_t>(RadicalRecordWords(2));
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    } damages[] = {
        {"last record cut short", [](auto& b) { b.resize(b.size() - 2); }},
        {"record of 0 strokes", [&](auto& b) { b[2 * twoRecords] = 0; }},
        {"record of 34 strokes", [&](auto& b) { b[2 * twoRecords] = 34; }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        // Each damage gets its own tree, because the learning step below writes to the radical
        // file.
        TempTree fresh;
        SeedTree s;
        s.AddCharacter(0x8C40, 117);
        s.AddCharacter(0x8C41, 117);
        s.AddCharacter(0x8C42, 117);
        s.AddPattern(With(Bars()), 0x8C40);
        s.AddRadical(117, Bars().points(), 0x8C40);
        s.AddRadical(117, Poles().points(), 0x8C41);
        s.AddRadical(117, Poles().points(), 0x8C42);  // the damaged one
        ASSERT_TRUE(s.Write(fresh.root()));
        const std::string file = fresh.file(names::RadicalFile(8));
        auto bytes = ReadBytes(file);
        d.change(bytes);
        ASSERT_TRUE(WriteBytes(file, bytes));

        ASSERT_EQ(Scrivan_Library_Open(fresh.sjisBase().c_str()), 1);
        // The damaged third record is dropped whole, and loading still succeeds with the two
        // before it.
        EXPECT_EQ(State().tables.radicals[8].size(), twoRecords);
        Candidates out = Blank();
        const auto poles = With(Poles());
        ASSERT_EQ(Scrivan_Pattern_Recognition(static_cast<int>(poles.size()), poles.data(), out.data()), 1);
        EXPECT_EQ(Code(out[0]), 0x8C41);

        Ink four;
        // The first two strokes are the radical and the other two form the new record. Their slant
        // makes them differ from the stored bars.
        four.Line(0, 0, 0, 60).Line(10, 0, 10, 60).Line(30, 10, 70, 20).Line(30, 40, 70, 30);
        ASSERT_EQ(Scrivan_Pattern_Entry(four.count(), four.data(), Sjis(0x8C42).c_str()), 1);
        const auto records = DecodeRadicalRecords(WordsOf(ReadBytes(file)));
        ASSERT_TRUE(records.has_value());
        // Three records, not four, and a file that decodes cleanly: the new record was written
        // over the damaged bytes and not behind them, where a reader that stops at the damage
        // would never reach it.
        ASSERT_EQ(records->size(), 3u);
        EXPECT_EQ(records->back().code, 0x8C42);
        ASSERT_EQ(Scrivan_Library_Open(fresh.sjisBase().c_str()), 1);
        EXPECT_EQ(State().tables.radicals[8].size(), twoRecords + static_cast<size_t>(RadicalRecordWords(2)));
        Scrivan_Library_Close();
    }
}

TEST_F(RadicalTest, Group170KeepsEveryStrokeAndRanksByDirectionAlone) {
    seed.AddCharacter(0x8C40, 170);
    seed.AddCharacter(0x8C41, 170);
    seed.AddPattern(Bars().points(), 0x8C40);
    seed.AddRadical(170, Bars().points(), 0x8C40);
    // This record has the same directions as the first but lies elsewhere. The drawn strokes copy
    // it point for point, so comparing positions would put 0x8C41 first. Both measures are 0
    // instead, and the earlier record wins the tie.
    seed.AddRadical(170, Ink().Line(130, 10, 170, 10).Line(0, 90, 40, 90).points(), 0x8C41);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    Ink shifted;  // same directions, other positions
    shifted.Line(130, 10, 170, 10).Line(0, 90, 40, 90);
    ASSERT_EQ(Recognise(shifted, out), 1);
    EXPECT_EQ(Code(out[0]), 0x8C40);
    EXPECT_EQ(Code(out[1]), 0x8C41);
    EXPECT_EQ(out[0].measure, 0.0);
    EXPECT_EQ(out[1].measure, 0.0);
}

// A net of one hidden unit whose output thresholds let `winner` win.
NetFile NetFor(int inputs, int outputs, int winner) {
    NetFile net;
    net.inputs = static_cast<uint16_t>(inputs);
    net.hidden = 1;
    net.outputs = static_cast<uint16_t>(outputs);
    net.weights.assign(static_cast<size_t>(NetWeightCount(net.inputs, 1, net.outputs)), 0.0f);
    // The hidden unit takes `inputs + 1` values, its weights and a threshold. After them each
    // output has a pair, a weight and then a threshold. With 256 inputs the threshold of output 2
    // is at 256 + 1 + 4 + 1 = 262. The other weights are zero, so the lowest threshold wins. A
    // negative `winner` makes all of them equal.
    for (int k = 0; k < outputs; ++k)
        net.weights[static_cast<size_t>(inputs + 1 + k * 2 + 1)] = winner < 0 ? 1.0f : (k == winner ? -5.0f : 5.0f);
    return net;
}

class NetTest : public LibraryTest {
protected:
    // Stores a horizontal line under the code. A vertical input is then a far reading of it and a
    // horizontal input an exact one, which puts the measure on either side of the limit of 10.
    void SeedZ(int group, uint16_t code) {
        seed.AddCharacter(code, static_cast<uint8_t>(group));
        seed.AddPattern(Horizontal().points(), code);
    }
};

TEST_F(NetTest, AFarReadingIsReDecidedByTheGroupsNet) {
    SeedZ(213, 0x8279);  // Ｚ among ２ Ｚ ｚ 乙
    // The outputs follow the order of the group's characters, counted from 0, so winner 2 of the
    // four is ｚ.
    seed.SetNet(4, NetFor(256, 4, 2));
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Vertical(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x829A);  // ｚ
    EXPECT_GE(out[0].measure, 10.0);
    ASSERT_EQ(Recognise(Vertical(), out, Daze_Pat_Recoh), 1);
    EXPECT_EQ(Code(out[0]), 0x8279);  // mode H: no re-decision
    ASSERT_EQ(Recognise(Horizontal(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x8279);  // measure below 10
}

TEST_F(NetTest, ANetThatCannotBeUsedKeepsTheCode) {
    struct Case {
        const char* what;
        std::optional<NetFile> net;
    } cases[] = {
        {"no net", std::nullopt},
        {"too many hidden units", [] { NetFile n = NetFor(256, 4, 2); n.hidden = 65; n.weights.resize(static_cast<size_t>(NetWeightCount(256, 65, 4))); return n; }()},
        {"more inputs than cells", [] { NetFile n = NetFor(257, 4, 2); return n; }()},
    };
    for (const auto& c : cases) {
        // Starting from an empty seed tree drops the patterns and the net of the previous case.
        seed = SeedTree{};
        SeedZ(213, 0x8279);
        // The net with 65 hidden units has as many weights as its header asks for, so it is
        // refused for its size and not for a short file.
        if (c.net) seed.SetNet(4, *c.net);
        ASSERT_EQ(Open(), 1) << c.what;
        Candidates out = Blank();
        ASSERT_EQ(Recognise(Vertical(), out), 1) << c.what;
        EXPECT_EQ(Code(out[0]), 0x8279) << c.what;
        // A new seed does not delete files already written to the tree, so the net file is removed
        // by hand before the next case.
        std::remove(File(names::NetFile(4)).c_str());
    }
}

TEST_F(NetTest, EqualSumsLetTheFirstClassWin) {
    SeedZ(214, 0x82EB);  // ろ among ３ ろ
    seed.SetNet(5, NetFor(256, 2, -1));
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Vertical(), out), 1);
    // Equal thresholds give equal sums. Class 0 is ３, so the code changes even though the matched
    // character was ろ.
    EXPECT_EQ(Code(out[0]), 0x8252);
}

TEST_F(NetTest, Groups220And221KeepTheCharacterAndChooseItsForm) {
    seed.AddPattern(Ink().Line(0, 0, 40, 0).Line(0, 20, 40, 20).Line(0, 40, 40, 40).points(), 0x92E7);
    seed.SetNet(11, NetFor(256, 2, 0));
    seed.SetNet(12, NetFor(144, 2, 1));
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    // The reading is made for its side effect: it fills the work area with three strokes, which
    // the direct calls below then use.
    ASSERT_EQ(Recognise(std::move(Ink().Line(0, 0, 40, 0).Line(0, 20, 40, 20).Line(0, 40, 40, 40)), out), 1);
    ModuleState& st = State();
    auto decide = [&](int group, uint16_t code) {
        // Calling the group decision directly skips the steps that normally prepare it, so the
        // range is set to all points and the bounds are computed from it first.
        st.work.rangeStart = 0;
        st.work.rangeEnd = st.work.count();
        PatternBounds(st.work);
        return DiscriminateGroup(st, group, code);
    };
    EXPECT_EQ(decide(220, 0x92E7), 0x92F1);  // 堤: winner 0 gives 提
    EXPECT_EQ(decide(220, 0x92F1), 0x92F1);
    EXPECT_EQ(decide(221, 0x8375), 0x8376);  // ブ: another winner gives プ
    EXPECT_EQ(decide(221, 0x82CF), 0x82CF);  // ぱ stays ぱ
    EXPECT_EQ(decide(221, 0x88A0), 0x88A0);  // not in the row
    // Stroke class and points are replaced together so that they agree. With two strokes the code
    // must come back unchanged, although net 11 would choose 0x92F1.
    st.work.strokeClass = 2;                 // fewer strokes than 220 reads
    Ink two;
    two.Line(0, 0, 40, 0).Line(0, 20, 40, 20);
    CopyPattern(st.work, two.data(), two.count());
    EXPECT_EQ(DiscriminateGroup(st, 220, 0x92E7), 0x92E7);
}

TEST_F(RecognitionTest, UpperZAtIndex109BecomesLowerZOnAFarReading) {
    // Puts the character exactly at index 109. No net is seeded, so the change to 0x829A does not
    // depend on one.
    seed.PadCharacters(109);
    seed.AddPattern(Horizontal().points(), 0x8279);
    ASSERT_EQ(seed.IndexOf(0x8279), 109);
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Recognise(Vertical(), out), 1);
    EXPECT_EQ(Code(out[0]), 0x829A);
    ASSERT_EQ(Recognise(Vertical(), out, Daze_Pat_Recoh), 1);
    EXPECT_EQ(Code(out[0]), 0x8279);
}

}  // namespace
}  // namespace scrivan::testing
