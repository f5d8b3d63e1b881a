#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "fixture.h"

namespace scrivan::testing {
namespace {

class LearningTest : public LibraryTest {
protected:
    static Ink Line() { return std::move(Ink().Line(0, 0, 40, 0)); }
    static Ink Cross() { return std::move(Ink().Line(0, 20, 40, 20).Line(20, 0, 20, 40)); }

    int Learn(const Ink& ink, const std::string& code) { return Scrivan_Pattern_Entry(ink.count(), ink.data(), code.c_str()); }

    ClassCount CountsOf(int k) {
        const auto counts = DecodeClassCounts(ReadBytes(File(names::ClassCounts())));
        return static_cast<size_t>(k) <= counts.size() ? counts[static_cast<size_t>(k - 1)] : ClassCount{-1, -1};
    }
    std::vector<PatternRecord> PatternsOf(int k) {
        const auto words = WordsOf(ReadBytes(File(names::PatternFile(k))));
        return DecodePatternRecords(words, k, static_cast<int>(words.size()) / PatternRecordWords(k)).value();
    }
    std::vector<uint16_t> Codes() { return DecodeCodeTable(ReadBytes(File(names::CodeTable()))); }
};

TEST_F(LearningTest, TheFirstPatternStartsAnEmptyClassAndIsKnownAtOnce) {
    seed.AddPattern(Line().points(), 0x88A0);
    seed.classRecords = 1;  // class 2 lies past the end of the count file
    ASSERT_EQ(Open(), 1);
    Candidates out = Blank();
    ASSERT_EQ(Scrivan_Pattern_Recognition(Cross().count(), Cross().data(), out.data()), 0);

    ASSERT_EQ(Learn(Cross(), Sjis(0x8F5C)), 1);
    EXPECT_EQ(CountsOf(2), (ClassCount{1, 1}));
    EXPECT_EQ(ReadBytes(File(names::CentroidFile(2))).size(), 2u * 36);
    const auto records = PatternsOf(2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].centroid, 0);
    EXPECT_EQ(records[0].charIndex, 1);
    EXPECT_EQ(records[0].category, 4);
    EXPECT_EQ(records[0].code, 0x8F5C);
    EXPECT_EQ(Codes().back(), 0x8F5C);

    ASSERT_EQ(Scrivan_Pattern_Recognition(Cross().count(), Cross().data(), out.data()), 1);
    EXPECT_EQ(Code(out[0]), 0x8F5C);
    EXPECT_EQ(out[0].measure, 0.0);

    ASSERT_EQ(Learn(Cross(), Sjis(0x8F5C)), 1);  // known now: the code table stays
    EXPECT_EQ(Codes().size(), 2u);
    EXPECT_EQ(PatternsOf(2).back().charIndex, 1);
}

TEST_F(LearningTest, SeventyCentroidsAtMost) {
    for (int i = 0; i < 69; ++i) seed.AddPattern(Line().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(Learn(Line(), Sjis(0x88A0)), 1);  // the 70th centroid
    EXPECT_EQ(CountsOf(1), (ClassCount{70, 70}));
    EXPECT_EQ(PatternsOf(1).back().centroid, 69);
    const auto centroidBytes = ReadBytes(File(names::CentroidFile(1))).size();
    EXPECT_EQ(centroidBytes, 70u * 40);

    ASSERT_EQ(Learn(Line(), Sjis(0x88A0)), 1);  // the 71st pattern: two records, no centroid
    EXPECT_EQ(CountsOf(1), (ClassCount{70, 72}));
    EXPECT_EQ(ReadBytes(File(names::CentroidFile(1))).size(), centroidBytes);
    const auto records = PatternsOf(1);
    ASSERT_EQ(records.size(), 72u);
    EXPECT_EQ(records[70].centroid, 0);  // the nearest, then the next nearest
    EXPECT_EQ(records[71].centroid, 1);
    EXPECT_EQ(State().tables.classes[1].counts, (ClassCount{70, 72}));
}

TEST_F(LearningTest, CategoriesFollowTheCodeBounds) {
    seed.AddPattern(Line().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    const std::pair<uint16_t, int> cases[] = {{0x824E, 0}, {0x824F, 1}, {0x829E, 1}, {0x829F, 2},
                                              {0x833E, 2}, {0x833F, 3}, {0x889E, 3}, {0x889F, 4}};
    for (auto [code, category] : cases) {
        ASSERT_EQ(Learn(Line(), Sjis(code)), 1);
        EXPECT_EQ(PatternsOf(1).back().category, category) << std::hex << code;
    }
}

TEST_F(LearningTest, ATwoCharacterPatternNeverTouchesTheCodeTable) {
    seed.AddPattern(Line().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    const auto codes = Codes();
    ASSERT_EQ(Learn(Cross(), Sjis(0x8A40) + Sjis(0x8A41) + "xy"), 1);
    const auto record = PatternsOf(2).back();
    EXPECT_EQ(record.charIndex, -1);
    EXPECT_EQ(record.category, 5);
    EXPECT_EQ(record.code, 0x8A40);
    EXPECT_EQ(record.secondCode, 0x8A41);
    EXPECT_EQ(Codes(), codes);
    Candidates out = Blank();
    ASSERT_EQ(Scrivan_Pattern_Recognition(Cross().count(), Cross().data(), out.data()), 2);
    EXPECT_EQ(Code(out[1]), 0x8A41);
    ASSERT_EQ(Learn(Cross(), Sjis(0x8A42) + "\x82"), 1);  // three bytes: one character
    EXPECT_EQ(PatternsOf(2).back().charIndex, 1);
}

TEST_F(LearningTest, ARadicalCharacterIsFiledUnderItsRadical) {
    seed.AddPattern(Line().points(), 0x88A0);
    seed.AddCharacter(0x8C40, 117);  // drops 2 strokes
    ASSERT_EQ(Open(), 1);
    Ink four;
    four.Line(0, 0, 0, 60).Line(10, 0, 10, 60).Line(30, 10, 70, 10).Line(30, 40, 70, 40);
    const auto before = ReadBytes(File(names::RadicalFile(8)));
    ASSERT_EQ(Learn(four, Sjis(0x8C40)), 1);
    const auto words = WordsOf(ReadBytes(File(names::RadicalFile(8))));
    const auto records = DecodeRadicalRecords(words).value();
    ASSERT_EQ(records.size(), 2u);  // the placeholder and the new record
    EXPECT_EQ(records[1].strokes, 2);
    EXPECT_EQ(records[1].code, 0x8C40);
    EXPECT_EQ(records[1].charIndex, 1);
    EXPECT_EQ(records[1].features, FeaturesOf(Ink().Line(30, 10, 70, 10).Line(30, 40, 70, 40).points()));

    Candidates out = Blank();
    ASSERT_EQ(Scrivan_Pattern_Recognition(four.count(), four.data(), out.data()), 1);
    EXPECT_EQ(Code(out[0]), 0x8C40);
    EXPECT_EQ(out[0].measure, 0.0);

    // Two strokes are all radical: nothing to file.
    const auto filed = ReadBytes(File(names::RadicalFile(8)));
    ASSERT_EQ(Learn(std::move(Ink().Line(0, 0, 0, 60).Line(10, 0, 10, 60)), Sjis(0x8C40)), 1);
    EXPECT_EQ(ReadBytes(File(names::RadicalFile(8))), filed);
    EXPECT_NE(filed, before);
}

// Damaged files that the library still opens: a partial last record or an
// odd last byte, which no reader takes, and class files longer than their
// counts. Learning writes its records where the readers will find them, so
// the tree still opens and the learned pattern is known.
TEST_F(LearningTest, ADamagedFileStillGetsTheRecordWhereItIsRead) {
    const struct {
        const char* what;
        std::string file;
        std::vector<uint8_t> tail;
    } cases[] = {
        {"class counts with a partial record", names::ClassCounts(), {0x00, 0x02, 0x00}},
        {"pattern file longer than its counts", names::PatternFile(2), std::vector<uint8_t>(30, 0x7F)},
        {"centroid file longer than its counts", names::CentroidFile(2), std::vector<uint8_t>(11, 0x7F)},
        {"code table of odd length", names::CodeTable(), {0x88}},
        {"radical file of odd length", names::RadicalFile(8), {0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree fresh;
        SeedTree s;
        s.AddPattern(Line().points(), 0x88A0);
        s.AddPattern(Cross().points(), 0x8F5C);
        s.AddCharacter(0x8C40, 117);  // a radical character of 4 strokes drops 2
        s.classRecords = 1;           // class 2 and up lie past the end of the count file
        if (c.file != names::ClassCounts()) s.classRecords = 4;
        ASSERT_TRUE(s.Write(fresh.root()));
        auto bytes = ReadBytes(fresh.file(c.file));
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        ASSERT_TRUE(WriteBytes(fresh.file(c.file), bytes));
        ASSERT_EQ(Scrivan_Library_Open(fresh.sjisBase().c_str()), 1);

        Ink four;
        four.Line(0, 0, 0, 60).Line(10, 0, 10, 60).Line(30, 10, 70, 10).Line(30, 40, 70, 40);
        ASSERT_EQ(Learn(Cross(), Sjis(0x8F5D)), 1);  // a new code
        ASSERT_EQ(Learn(four, Sjis(0x8C40)), 1);     // a radical character
        ASSERT_EQ(Scrivan_Library_Open(fresh.sjisBase().c_str()), 1);
        const ClassData& two = State().tables.classes[2];
        const int words = PatternRecordWords(2);
        ASSERT_GE(two.counts.patterns, 1);
        EXPECT_EQ(static_cast<uint16_t>(two.patterns[static_cast<size_t>((two.counts.patterns - 1) * words + 4)]), 0x8F5D);
        EXPECT_EQ(two.counts.centroids, c.file == names::ClassCounts() ? 1 : 2);
        const auto vector = FeaturesOf(Cross().points());
        const auto last = two.centroids.begin() + (two.counts.centroids - 1) * FeatureCount(2);
        EXPECT_TRUE(std::equal(vector.begin(), vector.end(), last));
        EXPECT_EQ(FindCode(State().tables, 0x8F5D), State().tables.codeCount() - 1);
        EXPECT_EQ(DecodeRadicalRecords(State().tables.radicals[8]).value().back().code, 0x8C40);
        Scrivan_Library_Close();
    }
}

class FailedLearningTest : public LearningTest {
protected:
    void SetUp() override {
        LearningTest::SetUp();
        for (int i = 0; i < 3; ++i) seed.AddPattern(Line().points(), 0x88A0);
        ASSERT_EQ(Open(), 1);
        before = Snapshot(tree.root());
    }
    void ExpectUnchanged(const char* what) { EXPECT_EQ(Snapshot(tree.root()), before) << what; }
    std::map<std::string, std::vector<uint8_t>> before;
};

TEST_F(FailedLearningTest, RefusedInputWritesNothing) {
    Ink tooMany;
    tooMany.Bars(34);
    std::vector<PenPoint> noPenUp = Line().points();
    noPenUp.back().code = PenMove;
    EXPECT_EQ(Learn(tooMany, Sjis(0x88A0)), SCRIVAN_E_TOO_LARGE);
    EXPECT_EQ(Scrivan_Pattern_Entry(2, noPenUp.data(), "\x88\xA0"), -4);
    EXPECT_EQ(Scrivan_Pattern_Entry(1, Line().data(), "\x88\xA0"), -5);
    EXPECT_EQ(Scrivan_Pattern_Entry(2, Line().data(), nullptr), SCRIVAN_E_BAD_CODE);
    EXPECT_EQ(Learn(Line(), ""), SCRIVAN_E_BAD_CODE);
    EXPECT_EQ(Learn(Line(), "A"), SCRIVAN_E_BAD_CODE);
    ExpectUnchanged("refused input");
}

TEST_F(FailedLearningTest, AFileThatCannotBeOpenedUndoesWhatWasWritten) {
    // Class 2 is empty: its centroid file is created before the pattern
    // file turns out to be a folder.
    ASSERT_TRUE(std::filesystem::create_directory(File(names::PatternFile(2))));
    EXPECT_EQ(Learn(Cross(), Sjis(0x8F5C)), -20);
    ExpectUnchanged("pattern file");
    EXPECT_FALSE(std::filesystem::exists(File(names::CentroidFile(2))));
    std::filesystem::remove(File(names::PatternFile(2)));

    const auto counts = ReadBytes(File(names::ClassCounts()));
    ASSERT_EQ(std::remove(File(names::ClassCounts()).c_str()), 0);
    before.erase(std::filesystem::relative(File(names::ClassCounts()), tree.root()).string());
    EXPECT_EQ(Learn(Line(), Sjis(0x88A0)), -20);
    ExpectUnchanged("class counts");
    WriteBytes(File(names::ClassCounts()), counts);
}

TEST_F(FailedLearningTest, AWriteThatFailsUndoesWhatWasWritten) {
    // The pattern file may not grow, the centroid file still can.
    const auto patternBytes = ReadBytes(File(names::PatternFile(1))).size();
    ASSERT_LT(ReadBytes(File(names::CentroidFile(1))).size() + 40, patternBytes);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = patternBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    const int result = Learn(Line(), Sjis(0x88A0));
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(result, -21);
    ExpectUnchanged("pattern write");
    EXPECT_EQ(State().tables.classes[1].counts, (ClassCount{3, 3}));
}

}  // namespace
}  // namespace scrivan::testing
