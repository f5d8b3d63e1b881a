#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "fixture.h"
#include "platform/local_time.h"
#include "platform/sjis.h"

namespace scrivan::testing {
namespace {

class OpenCloseTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        seed.AddPattern(Ink().Line(0, 0, 40, 0).points(), 0x88A0);
        seed.AddPattern(Ink().Line(0, 0, 0, 40).points(), 0x88A1);
        seed.AddPattern(Ink().Line(0, 0, 40, 0).Line(0, 20, 40, 20).points(), 0x88A2);
        seed.AddPair(0, {0x82A0, 0x82A2, 0x88A0});
        seed.AddPair(1, {0x82A4, 0x82A6, 0x88A1});
        ASSERT_TRUE(seed.Write(tree.root()));
    }

    // A net of the given shape whose weights are all 0.5.
    static NetFile NetOfHalves(uint16_t inputs, uint16_t hidden, uint16_t outputs) {
        NetFile net;
        net.inputs = inputs;
        net.hidden = hidden;
        net.outputs = outputs;
        net.weights.assign(static_cast<size_t>(NetWeightCount(inputs, hidden, outputs)), 0.5f);
        return net;
    }

    // Recognises a horizontal line; its code, or the result when not 1.
    int RecogniseLine() {
        Ink ink;
        ink.Line(0, 0, 40, 0);
        Candidates out = Blank();
        const int r = Scrivan_Pattern_Recognition(ink.count(), ink.data(), out.data());
        return r == 1 ? Code(out[0]) : r;
    }
};

TEST_F(OpenCloseTest, OpensClosesAndReopens) {
    EXPECT_EQ(Scrivan_Library_Close(), -1);
    EXPECT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    EXPECT_EQ(RecogniseLine(), 0x88A0);
    EXPECT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);  // again: every table anew
    EXPECT_EQ(RecogniseLine(), 0x88A0);
    EXPECT_EQ(Scrivan_Library_Close(), 1);
    EXPECT_EQ(Scrivan_Library_Close(), -1);
    EXPECT_EQ(RecogniseLine(), -1);
    EXPECT_EQ(Scrivan_Pattern_Entry(2, Ink().Line(0, 0, 1, 1).data(), "\x88\xA0"), -1);
    EXPECT_EQ(Daze_Entry_Enable(), -1);
    EXPECT_EQ(JishoCheck(0, 0x82A0, 0x82A2, 0x88A0), 0);
}

TEST_F(OpenCloseTest, BasePathMayEndInEitherSeparatorButNeedsOne) {
    std::string slash = tree.sjisBase();
    slash.back() = '/';
    EXPECT_EQ(Scrivan_Library_Open(slash.c_str()), 1);
    std::string bare = tree.sjisBase();
    bare.pop_back();
    EXPECT_EQ(Scrivan_Library_Open(bare.c_str()), -11);
    EXPECT_EQ(Scrivan_Library_Open(nullptr), -11);
    EXPECT_EQ(Scrivan_Library_Open("\x82"), -11);  // not Shift-JIS
}

TEST_F(OpenCloseTest, BasePathTooLongForThePathBuffersIsRefused) {
    std::string base = tree.sjisBase();
    const std::string at218 = base + std::string(218 - base.size() - 1, 'a') + "\\";
    ASSERT_EQ(at218.size(), 218u);
    EXPECT_EQ(Scrivan_Library_Open(at218.c_str()), -11);  // fits, but no data there
    const std::string at219 = std::string(219, 'a');
    EXPECT_EQ(Scrivan_Library_Open(at219.c_str()), -11);
    std::string padded = base;
    while (padded.size() < 300) padded += "./";
    EXPECT_EQ(Scrivan_Library_Open(padded.c_str()), -11);  // valid folder, path too long
}

TEST_F(OpenCloseTest, PatternLogNameCarriesTheDateOfTheOpen) {
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    const auto now = platform::GetLocalTime();
    char date[8];
    std::snprintf(date, sizeof date, "%02d%02d%02d", now.year % 100, now.month, now.day);
    const auto log = platform::SjisToUtf8(State().patternLogPath).value_or("");
    std::string root = tree.root();
    root.back() = '\\';
    EXPECT_EQ(log, root + "手書き文字ﾃﾞｰﾀﾌｧｲﾙ\\文字パターン" + date);
}

struct FileCase {
    const char* what;
    std::function<std::string()> name;
};

const FileCase kFiles[] = {
    {"rule groups", names::RuleGroupTable},
    {"codes", names::CodeTable},
    {"segment lengths", names::SegmentLengthTable},
    {"class counts", names::ClassCounts},
    {"centroids of class 1", [] { return names::CentroidFile(1); }},
    {"patterns of class 2", [] { return names::PatternFile(2); }},
    {"radical file 0", [] { return names::RadicalFile(0); }},
    {"radical file 18", [] { return names::RadicalFile(18); }},
    {"horizontal pairs", [] { return names::PairFile(0); }},
    {"vertical pairs", [] { return names::PairFile(1); }},
};

TEST_F(OpenCloseTest, MissingFileFailsWithMinus11AndEmptyWithMinus12) {
    for (const auto& f : kFiles) {
        const std::string path = File(f.name());
        const auto bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty()) << f.what;
        ASSERT_EQ(std::remove(path.c_str()), 0);
        EXPECT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), -11) << f.what;
        ASSERT_TRUE(WriteBytes(path, {}));
        EXPECT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), -12) << f.what;
        EXPECT_EQ(Scrivan_Library_Close(), -1) << f.what;
        ASSERT_TRUE(WriteBytes(path, bytes));
    }
    EXPECT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
}

TEST_F(OpenCloseTest, DamagedFilesFailTheOpenWithMinus12) {
    struct Damage {
        const char* what;
        std::string name;
        std::function<void(std::vector<uint8_t>&)> change;
    } damages[] = {
        {"segment lengths short", names::SegmentLengthTable(), [](auto& b) { b.resize(2048); }},
        {"code table too long", names::CodeTable(), [](auto& b) { b.assign(2 * (kMaxCodes + 1), 0x88); }},
        {"negative count", names::ClassCounts(), [](auto& b) { b[1] = 0x80; }},
        {"counts for 34 strokes", names::ClassCounts(), [](auto& b) { b.resize(34 * 4, 0); b[33 * 4] = 1; }},
        {"counts beyond the centroids", names::ClassCounts(), [](auto& b) { b[0] = 5; }},
        {"counts beyond the patterns", names::ClassCounts(), [](auto& b) { b[2] = 5; }},
        {"truncated centroids", names::CentroidFile(1), [](auto& b) { b.resize(b.size() - 2); }},
        {"truncated patterns", names::PatternFile(2), [](auto& b) { b.resize(b.size() - 1); }},
    };
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    for (const auto& d : damages) {
        const std::string path = File(d.name);
        const auto bytes = ReadBytes(path);
        auto changed = bytes;
        d.change(changed);
        ASSERT_TRUE(WriteBytes(path, changed));
        EXPECT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), -12) << d.what;
        ASSERT_TRUE(WriteBytes(path, bytes));
        // A failed open keeps the library open on its old tables.
        EXPECT_EQ(RecogniseLine(), 0x88A0) << d.what;
    }
}

// Opens and closes the writing end of a FIFO, after a while and then again
// and again until stopped, so that an open that waits for a writer is let
// go; tells whether one had to be.
class FifoRelease {
public:
    explicit FifoRelease(std::string path)
        : thread_([this, path] {
              std::unique_lock lock(mutex_);
              auto pause = std::chrono::milliseconds(500);
              while (!stop_.wait_for(lock, pause, [this] { return stopped_; })) {
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      released_ = true;
                      ::close(fd);
                  }
                  pause = std::chrono::milliseconds(50);
              }
          }) {}
    bool Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        stop_.notify_all();
        thread_.join();
        return released_;
    }

private:
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopped_ = false;
    bool released_ = false;
    std::thread thread_;
};

TEST_F(OpenCloseTest, ADataFileThatIsNotARegularFileCountsAsMissing) {
    seed.SetNet(4, NetOfHalves(4, 1, 2));
    ASSERT_TRUE(seed.Write(tree.root()));
    const struct {
        std::string name;
        int opened;
    } cases[] = {{names::ClassCounts(), -11}, {names::NetFile(4), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        const auto bytes = ReadBytes(path);
        ASSERT_EQ(std::remove(path.c_str()), 0);
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        FifoRelease release(path);
        const int opened = Scrivan_Library_Open(tree.sjisBase().c_str());
        EXPECT_FALSE(release.Stop()) << "the open waited for a writer of the FIFO";
        EXPECT_EQ(opened, c.opened);
        if (opened == 1) {
            EXPECT_FALSE(State().tables.nets[4].usable);
        }
        Scrivan_Library_Close();
        ASSERT_EQ(std::remove(path.c_str()), 0);
        ASSERT_TRUE(WriteBytes(path, bytes));
    }
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    EXPECT_TRUE(State().tables.nets[4].usable);
}

TEST_F(OpenCloseTest, OddBytesAndPartialRecordsAreIgnored) {
    auto codes = ReadBytes(File(names::CodeTable()));
    codes.push_back(0x88);
    ASSERT_TRUE(WriteBytes(File(names::CodeTable()), codes));
    auto counts = ReadBytes(File(names::ClassCounts()));
    counts.resize(counts.size() + 3, 0);
    ASSERT_TRUE(WriteBytes(File(names::ClassCounts()), counts));
    auto pairs = ReadBytes(File(names::PairFile(0)));
    pairs.resize(pairs.size() + 5, 0xFF);
    ASSERT_TRUE(WriteBytes(File(names::PairFile(0)), pairs));
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    EXPECT_EQ(State().tables.codeCount(), 3);
    EXPECT_EQ(State().tables.classTotal, 33);
    EXPECT_EQ(State().tables.pairs[0].size(), 1u);
}

TEST_F(OpenCloseTest, ClassCountsPickTheFilesThatAreRead) {
    // Class 1 has (2, 2); a class with (0, 0) needs no files at all.
    EXPECT_EQ(std::remove(File(names::CentroidFile(5)).c_str()), -1);
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    EXPECT_EQ(State().tables.classes[1].counts, (ClassCount{2, 2}));
    // Counts (1, 0): only the centroid file is read.
    ASSERT_TRUE(WriteBytes(File(names::ClassCounts()), EncodeClassCounts(std::vector<ClassCount>{{2, 2}, {1, 0}})));
    ASSERT_EQ(std::remove(File(names::PatternFile(2)).c_str()), 0);
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    EXPECT_EQ(State().tables.classTotal, 2);
    EXPECT_EQ(State().tables.classes[2].counts, (ClassCount{1, 0}));
    EXPECT_TRUE(State().tables.classes[2].patterns.empty());
}

TEST_F(OpenCloseTest, JishoCheckLooksUpOneDictionaryByDirection) {
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    EXPECT_EQ(JishoCheck(0, 0x82A0, 0x82A2, 0x88A0), 1);
    EXPECT_EQ(JishoCheck(1, 0x82A0, 0x82A2, 0x88A0), 0);  // only horizontal
    EXPECT_EQ(JishoCheck(0, 0x82A4, 0x82A6, 0x88A1), 0);  // only vertical
    for (int16_t vertical : {1, 2, -1}) EXPECT_EQ(JishoCheck(vertical, 0x82A4, 0x82A6, 0x88A1), 1);
    EXPECT_EQ(JishoCheck(0, 0x82A0, 0x82A2, 0x88A1), 0);  // codes of different records
    EXPECT_EQ(JishoCheck(0, 0x82A2, 0x82A0, 0x88A0), 0);
}

TEST_F(OpenCloseTest, NetFilesThatAreMissingOrIncompleteDoNotFailTheOpen) {
    const NetFile net = NetOfHalves(256, 2, 4);
    seed.SetNet(4, net);
    seed.SetNet(5, net);
    ASSERT_TRUE(seed.Write(tree.root()));
    auto truncated = ReadBytes(File(names::NetFile(5)));
    truncated.resize(truncated.size() - 4);
    ASSERT_TRUE(WriteBytes(File(names::NetFile(5)), truncated));
    ASSERT_TRUE(WriteBytes(File(names::NetFile(6)), {1, 0, 2}));  // header cut short
    ASSERT_EQ(Scrivan_Library_Open(tree.sjisBase().c_str()), 1);
    const auto& nets = State().tables.nets;
    EXPECT_TRUE(nets[4].usable);
    EXPECT_EQ(nets[4].weights.size(), 2u + 257u * 2u + 3u * 4u);
    EXPECT_EQ(nets[4].weights[0], 0.0f);
    EXPECT_EQ(nets[4].weights[2], 0.5f);  // the file's first weight
    EXPECT_FALSE(nets[5].usable);
    EXPECT_FALSE(nets[6].usable);
    EXPECT_FALSE(nets[1].usable);  // missing
    EXPECT_EQ(RecogniseLine(), 0x88A0);
}

}  // namespace
}  // namespace scrivan::testing
