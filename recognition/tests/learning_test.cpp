#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "fixture.h"
#include "scrivan/file_update.h"
#include "support/full_disk.h"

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
    // 0x833E and 0x833F are no characters (trail bytes below 0x40): the
    // codes on either side of that bound are 0x82FC and 0x8340.
    const std::pair<uint16_t, int> cases[] = {{0x824E, 0}, {0x824F, 1}, {0x829E, 1}, {0x829F, 2},
                                              {0x82FC, 2}, {0x8340, 3}, {0x889E, 3}, {0x889F, 4}};
    for (auto [code, category] : cases) {
        ASSERT_EQ(Learn(Line(), Sjis(code)), 1) << std::hex << code;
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

// Runs `body` in a child process; Wait gives its exit code.
pid_t Spawn(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Another process learns after this one has loaded its tables: this one
// takes the code index and the class from the files as they are now.
TEST_F(LearningTest, LearningAfterAnotherProcessFindsWhatItLearned) {
    for (int i = 0; i < 69; ++i) seed.AddPattern(Line().points(), 0x88A0);
    ASSERT_EQ(Open(), 1);
    const Ink other = std::move(Ink().Line(0, 0, 0, 40));
    // The other process opens its 70th centroid and appends its code.
    ASSERT_EQ(Wait(Spawn([&] { return Learn(other, Sjis(0x8F5C)) == 1 ? 0 : 1; })), 0);

    ASSERT_EQ(Learn(other, Sjis(0x8F5D)), 1);
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{0x88A0, 0x8F5C, 0x8F5D}));
    EXPECT_EQ(FindCode(State().tables, 0x8F5C), 1);
    EXPECT_EQ(CountsOf(1), (ClassCount{70, 72}));
    const auto records = PatternsOf(1);
    ASSERT_EQ(records.size(), 72u);
    EXPECT_EQ(records[69].code, 0x8F5C);
    EXPECT_EQ(records[69].charIndex, 1);
    EXPECT_EQ(records[70].charIndex, 2);
    EXPECT_EQ(records[70].centroid, 69);  // the other process's centroid is the nearest
    EXPECT_EQ(records[71].centroid, 0);
}

// Two processes learn new characters into one tree at the same time.
TEST_F(LearningTest, TwoProcessesLearningIntoOneTreeLoseNothing) {
    constexpr int kEach = 500;
    // The i-th new code of a process: double-byte codes from its own lead byte on.
    auto newCode = [](int process, int i) -> uint16_t {
        const int trail = i % 188;
        return static_cast<uint16_t>(((process == 0 ? 0x89 : 0x90) + i / 188) << 8 |
                                     (trail < 63 ? 0x40 + trail : 0x80 + trail - 63));
    };
    // Patterns of 1 to 3 strokes, so that both learn into the same classes.
    auto inkOf = [](int i) {
        Ink ink;
        for (int s = 0; s <= i % 3; ++s) ink.Line(30 * s, i % 41, 30 * s + 20 + i % 23, (7 * i) % 41);
        return ink;
    };
    seed.AddPattern(Line().points(), 0x88A0);
    ASSERT_TRUE(seed.Write(tree.root()));
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int p = 0; p < 2; ++p)
        children[p] = Spawn([&, p] {
            // Both load their tables before either learns.
            if (Scrivan_Library_Open(tree.sjisBase().c_str()) != 1) return 100;
            char byte = 1;
            const bool told = ::write(ready[1], &byte, 1) == 1;
            ::close(ready[1]);
            if (!told || ::read(go[0], &byte, 1) != 1) return 101;
            int failed = 0;
            for (int i = 0; i < kEach; ++i) failed += Learn(inkOf(i), Sjis(newCode(p, i))) != 1;
            return std::min(failed, 99);
        });
    ::close(ready[1]);
    char bytes[2];
    ssize_t got = 0;
    while (got < 2) {
        const ssize_t n = ::read(ready[0], bytes + got, static_cast<size_t>(2 - got));
        if (n <= 0) break;
        got += n;
    }
    EXPECT_EQ(got, 2) << "processes that opened the library";
    EXPECT_EQ(::write(go[1], "gg", 2), 2);
    EXPECT_EQ(Wait(children[0]), 0) << "calls of process 0 that did not answer 1";
    EXPECT_EQ(Wait(children[1]), 0) << "calls of process 1 that did not answer 1";
    for (int fd : {ready[0], go[0], go[1]}) ::close(fd);

    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    const auto codes = Codes();
    std::map<uint16_t, int> learned;  // code -> class records that carry it with its own index
    for (int k = 1; k <= 3; ++k) {
        const ClassCount counts = CountsOf(k);
        const auto records = DecodePatternRecords(WordsOf(ReadBytes(File(names::PatternFile(k)))), k, counts.patterns);
        ASSERT_TRUE(records.has_value()) << "class " << k;
        for (const auto& r : *records) {
            const auto index = static_cast<size_t>(r.charIndex);
            if (r.charIndex >= 0 && index < codes.size() && codes[index] == r.code) ++learned[r.code];
        }
    }
    int notOnce = 0, unrecorded = 0;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kEach; ++i) {
            const uint16_t code = newCode(p, i);
            notOnce += std::count(codes.begin(), codes.end(), code) != 1;
            unrecorded += learned[code] == 0;
        }
    EXPECT_EQ(notOnce, 0) << "new codes that the code table does not hold exactly once";
    EXPECT_EQ(unrecorded, 0) << "learned codes without a pattern record under their own index";
    EXPECT_EQ(codes.size(), 1u + 2 * kEach);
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
    EXPECT_EQ(Learn(tooMany, Sjis(0x88A0)), 0);  // no class can hold it
    EXPECT_EQ(Scrivan_Pattern_Entry(2, noPenUp.data(), "\x88\xA0"), -4);
    EXPECT_EQ(Scrivan_Pattern_Entry(1, Line().data(), "\x88\xA0"), -5);
    EXPECT_EQ(Scrivan_Pattern_Entry(2, Line().data(), nullptr), 0);
    // Texts that are not one or two Shift-JIS double-byte characters.
    const std::string notCodes[] = {"", "A", "AB", "\xFF\xFF", "\x81\x20", "\x81\x7F", "\x80\x40", "\xA0\x40",
                                    "\xFD\x40", "\x88\xFD", Sjis(0x8A40) + "AB", Sjis(0x8A40) + "\xFF\xFF"};
    for (const auto& code : notCodes) EXPECT_EQ(Learn(Line(), code), 0) << ::testing::PrintToString(code);
    ExpectUnchanged("refused input");
    // The bounds of the byte ranges are codes.
    for (uint16_t code : {0x8140, 0x9FFC, 0xE07E, 0xFC80}) EXPECT_EQ(Learn(Line(), Sjis(code)), 1) << std::hex << code;
}

// Another learning holds the tree: this one waits for it, and gives up
// without writing when the wait runs out.
TEST_F(FailedLearningTest, ALearningWaitsForTheTreeAndGivesUpWithNothingWritten) {
    struct RestoreWait {
        std::chrono::milliseconds wait = State().learningLockWait;
        ~RestoreWait() { State().learningLockWait = wait; }
    } restore;
    State().learningLockWait = std::chrono::milliseconds(100);
    const int held = ::open(File(names::ClassCounts()).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(Learn(Line(), Sjis(0x8F5C)), -21);
    ExpectUnchanged("tree held by another learning");

    State().learningLockWait = std::chrono::seconds(10);
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(held);
    });
    EXPECT_EQ(Learn(Line(), Sjis(0x8F5C)), 1);
    release.join();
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

// The data tree on a disk that is full: nothing is learned, every file
// keeps its bytes, and once there is room again the same pattern is learned.
TEST_F(FailedLearningTest, OnAFullDiskEveryFileKeepsItsBytes) {
    Scrivan_Library_Close();
    const std::string kept = tree.root().substr(0, tree.root().size() - 1) + ".kept";
    std::filesystem::rename(tree.root(), kept);
    std::filesystem::create_directory(tree.root());
    platform::testing::FullDisk disk(tree.root());
    std::filesystem::copy(kept, tree.root(), std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(kept);
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    disk.Fill();
    // Class 2 is empty: its files are new and need room (a file that grows
    // within its last block still finds it on a full disk).
    const int result = Learn(Cross(), Sjis(0x8F5C));
    disk.Empty();
    EXPECT_EQ(result, -21);
    ExpectUnchanged("full disk");
    EXPECT_EQ(State().tables.classes[2].counts, (ClassCount{0, 0}));
    EXPECT_EQ(Learn(Cross(), Sjis(0x8F5C)), 1);
    EXPECT_EQ(CountsOf(2), (ClassCount{1, 1}));
    Scrivan_Library_Close();
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// An undo after the flush works on the file the update opened, wherever
// that file has gone: another writer's file that has taken its name
// meanwhile keeps its bytes, and is not removed in place of a file that the
// update made.
TEST(FileUpdateTest, AnUndoAfterTheFlushLeavesAFileThatTookTheNameAlone) {
    char pattern[] = "/tmp/file_update_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string path = folder + "/CPNO", moved = folder + "/CPNO.moved", other = folder + "/other";
    const std::vector<uint8_t> theirs = Bytes("ANOTHER WRITER'S FILE");
    ASSERT_TRUE(WriteBytes(path, Bytes("the learned file")));

    FileUpdate update;
    ASSERT_TRUE(update.Open(path, false));
    ASSERT_TRUE(update.WriteAt(2, Bytes("23")));
    ASSERT_TRUE(update.Append(Bytes(" and more")));
    ASSERT_TRUE(update.Commit());
    std::filesystem::rename(path, moved);
    ASSERT_TRUE(WriteBytes(other, theirs));
    std::filesystem::rename(other, path);
    update.Undo();
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_EQ(ReadBytes(moved), Bytes("the learned file"));

    const std::string made = folder + "/LBG2";
    FileUpdate created;
    ASSERT_TRUE(created.Open(made, true));
    ASSERT_TRUE(created.Append(Bytes("new records")));
    ASSERT_TRUE(created.Commit());
    ASSERT_TRUE(WriteBytes(other, theirs));
    std::filesystem::rename(other, made);
    created.Undo();
    EXPECT_EQ(ReadBytes(made), theirs);

    // Left alone, an undo after the flush puts the file back, and removes
    // the file it made.
    FileUpdate again;
    ASSERT_TRUE(again.Open(path, false));
    ASSERT_TRUE(again.WriteAt(0, Bytes("XX")));
    ASSERT_TRUE(again.Commit());
    again.Undo();
    EXPECT_EQ(ReadBytes(path), theirs);
    const std::string fresh = folder + "/fresh";
    ASSERT_TRUE(again.Open(fresh, true));
    ASSERT_TRUE(again.Commit());
    again.Undo();
    EXPECT_FALSE(std::filesystem::exists(fresh));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace scrivan::testing
