// The pen's memory through the real libDigitalPen.so playing a scenario:
// upload into page files of the airpen folder with its split of pages, the
// erase with each of its results, and the upload files that are refused.
#include <unistd.h>

#include "ink_fixture.h"
#include "ink/pen_memory.h"
#include "support/full_disk.h"

namespace inkmoor::ink::testing {
namespace {

using Pages = std::vector<std::vector<PenPoint>>;

std::string Int32(std::int32_t v) {
    std::string b;
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
    return b;
}

// An upload file: page count, then per page its record count and records.
std::string Memory(const Pages& pages) {
    std::string b = Int32(static_cast<std::int32_t>(pages.size()));
    for (const auto& p : pages) b += Int32(static_cast<std::int32_t>(p.size())) + PageBytes(p);
    return b;
}

// The split of the Part's example: a page of 3 records, a short page of 2,
// a page ending inside a stroke (not the last), an empty page, and a last
// page ending inside a stroke.
const std::vector<PenPoint> kA = {{1, -100, 1000}, {2, -90, 1010}, {3, -90, 1010}};
const std::vector<PenPoint> kShort = {{1, 0, 1000}, {3, 0, 1000}};
const std::vector<PenPoint> kC = {{1, 100, 1000}, {2, 110, 1010}, {2, 120, 1020}, {2, 130, 1030}};
const std::vector<PenPoint> kD = {{1, 200, 1000}, {2, 210, 1010}, {2, 220, 1020}};

class PenMemory : public InkFixture {
protected:
    PenMemory() {
        pen_.SetPath(DIGITALPEN_LIBRARY);
        ink_.penState = kPenReady;
        previousFolder_ = fs::current_path();
        fs::current_path(root_ / "exe");  // the pen library leaves "temp@work" in the current folder
        BuildPageIndex(ink_, *env_);
        env_->picture2.Hide();  // the browser is hidden while a command asks
        env_->hooks.showBusyPanel = [this] { busy_.push_back(msgTitle_); };
        env_->hooks.enableMainWindows = [this](bool on) { enabled_.push_back(on); };
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& r) {
            boxes_.push_back(r.title);
            texts_.push_back(r.text);
            return r.title == "データの消去" ? eraseAnswer_ : platform::MsgAnswer::Ok;
        });
    }
    ~PenMemory() override {
        fs::current_path(previousFolder_);
        ::unsetenv("DIGITALPEN_SCENARIO");
    }
    void Play(const std::string& scenario) {
        const fs::path file = root_ / "pen.txt";
        WriteFile(file, scenario);
        ::setenv("DIGITALPEN_SCENARIO", file.c_str(), 1);
        ASSERT_EQ(pen_.Open(0), 1);
    }
    void Upload(const std::string& memory, const std::string& scenario = "upload 1 mem.bin\nerase 1\n") {
        WriteFile(root_ / "mem.bin", memory);
        Play(scenario);
        boxes_.clear();
        texts_.clear();
        commandWord_ = "sel1";
        UploadPenData(ink_, *env_);
    }
    fs::path Airpen(const char* name) const { return DeviceFolder(0) / name; }

    fs::path previousFolder_;
    std::vector<std::string> texts_, busy_;
    std::vector<bool> enabled_;
    platform::MsgAnswer eraseAnswer_ = platform::MsgAnswer::Yes;
};

TEST_F(PenMemory, UploadWritesOnePageFilePerPageWithTheNextFreeNumbers) {
    Upload(Memory({kA, kShort, kC, {}, kD}));
    EXPECT_EQ(boxes_, std::vector<std::string>{"データの消去"});
    EXPECT_EQ(texts_, std::vector<std::string>{"メモリユニットのページデータを消去しますか？"});
    EXPECT_EQ(libResult_, 1);  // the erase, asked for with Yes
    EXPECT_EQ(busy_, (std::vector<std::string>{"UpLoad", "メモリユニット消去"}));
    EXPECT_EQ(enabled_, (std::vector<bool>{false, true, false, true}));
    // Short pages use no number; only the last page gets its end record.
    std::vector<PenPoint> lastPage = kD;
    lastPage.push_back({3, 0, 0});
    EXPECT_EQ(Snapshot(DeviceFolder(0)),
              (std::map<std::string, std::string>{{"Page260601-0001.dat", PageBytes(kA)},
                                                  {"Page260601-0002.dat", PageBytes(kC)},
                                                  {"Page260601-0003.dat", PageBytes(lastPage)}}));
    // The browser shows the airpen category with the new pages, newest first.
    EXPECT_TRUE(env_->picture2.Visible());
    EXPECT_EQ(ink_.browserCategory, 1);
    EXPECT_EQ(std::vector<std::string>(ink_.browserRows.begin(), ink_.browserRows.begin() + 4),
              (std::vector<std::string>{"260601", "Page260601-0003.dat", "Page260601-0002.dat", "Page260601-0001.dat"}));
    EXPECT_TRUE(fs::exists(root_ / "exe" / kUploadFileName));  // kept until the next upload or the exit
}

TEST_F(PenMemory, TheSameMemoryAgainStoresNoPageTwiceAndReplacesNoOtherPage) {
    std::vector<PenPoint> other = kC;
    other[1].x = 111;  // same size, other bytes
    WriteFile(Airpen("Page260601-0002.dat"), PageBytes(other));
    eraseAnswer_ = platform::MsgAnswer::No;
    Upload(Memory({kA, kC, kD}), "upload 1 mem.bin\nupload 1 mem.bin\n");
    const auto first = Snapshot(DeviceFolder(0));
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first.at("Page260601-0002.dat"), PageBytes(other));
    EXPECT_EQ(first.at("Page260601-0003.dat"), PageBytes(kC));

    commandWord_ = "sel1";
    UploadPenData(ink_, *env_);
    EXPECT_EQ(Snapshot(DeviceFolder(0)), first);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"データの消去", "データの消去"}));  // answered No: no erase
}

// The last page of an upload gets the end record when it ends inside a
// stroke. Uploaded again with more pages after it (or again as the last
// page after being stored as an earlier one), that page is still the same
// page: its file is replaced, and no page is stored twice.
TEST_F(PenMemory, APageStoredWithItsEndRecordIsTheSamePageInTheNextUpload) {
    std::vector<PenPoint> dEnded = kD;
    dEnded.push_back({3, 0, 0});
    std::vector<PenPoint> cEnded = kC;
    cEnded.push_back({3, 0, 0});
    struct Case {
        const char* what;
        Pages first, second;
        std::map<std::string, std::string> afterFirst, afterSecond;
    };
    const Case cases[] = {
        {"the last page, then an earlier one",
         {kA, kD},
         {kA, kD, kC},
         {{"Page260601-0001.dat", PageBytes(kA)}, {"Page260601-0002.dat", PageBytes(dEnded)}},
         {{"Page260601-0001.dat", PageBytes(kA)},
          {"Page260601-0002.dat", PageBytes(kD)},
          {"Page260601-0003.dat", PageBytes(cEnded)}}},
        {"an earlier page, then the last one",
         {kA, kD, kC},
         {kA, kD},
         {{"Page260601-0001.dat", PageBytes(kA)},
          {"Page260601-0002.dat", PageBytes(kD)},
          {"Page260601-0003.dat", PageBytes(cEnded)}},
         {{"Page260601-0001.dat", PageBytes(kA)},
          {"Page260601-0002.dat", PageBytes(dEnded)},
          {"Page260601-0003.dat", PageBytes(cEnded)}}},
    };
    eraseAnswer_ = platform::MsgAnswer::No;
    for (const Case& c : cases) {
        fs::remove_all(DeviceFolder(0));
        Upload(Memory(c.first), "upload 1 mem.bin\n");
        EXPECT_EQ(Snapshot(DeviceFolder(0)), c.afterFirst) << c.what;
        Upload(Memory(c.second), "upload 1 mem.bin\n");
        EXPECT_EQ(boxes_, std::vector<std::string>{"データの消去"}) << c.what;
        EXPECT_EQ(Snapshot(DeviceFolder(0)), c.afterSecond) << c.what;
    }
}

// An upload onto a full disk: the page it would replace keeps its bytes,
// nothing is left beside it, the box says why, and the memory unit is not
// offered for erasing.
TEST_F(PenMemory, OnAFullDiskTheStoredPagesKeepTheirBytes) {
    fs::remove_all(DeviceFolder(0));
    fs::create_directory(DeviceFolder(0));
    platform::testing::FullDisk disk(DeviceFolder(0).string());
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs here: the limit on file sizes would stop the pen library's own file";
    eraseAnswer_ = platform::MsgAnswer::No;
    Upload(Memory({kA, kD}), "upload 1 mem.bin\n");
    const auto before = Snapshot(DeviceFolder(0));
    ASSERT_EQ(before.size(), 2u);  // page 2 with its end record
    disk.Fill();
    // Page 2 is no longer the last: it is to be replaced without its end record.
    Upload(Memory({kA, kD, kC}), "upload 1 mem.bin\n");
    disk.Empty();
    EXPECT_EQ(boxes_, std::vector<std::string>{"UpLoad エラー"});
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_NE(texts_[0].find("Page260601-0002.dat"), std::string::npos) << texts_[0];
    EXPECT_NE(texts_[0].find("ディスクの空き容量が足りません。"), std::string::npos) << texts_[0];
    EXPECT_EQ(Snapshot(DeviceFolder(0)), before);
}

// The airpen folder cannot be made (a file holds its name): a box says so,
// and the program goes on.
TEST_F(PenMemory, AnAirpenFolderThatCannotBeMadeIsReported) {
    fs::remove_all(DeviceFolder(0));
    WriteFile(DeviceFolder(0), "a file where the folder belongs");
    Upload(Memory({kA}), "upload 1 mem.bin\n");
    EXPECT_EQ(boxes_, std::vector<std::string>{"UpLoad エラー"});
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_NE(texts_[0].find(DeviceFolder(0).string()), std::string::npos) << texts_[0];
    EXPECT_TRUE(fs::is_regular_file(DeviceFolder(0)));
}

TEST_F(PenMemory, ASymbolicLinkInTheFolderIsNeverWrittenThrough) {
    ASSERT_EQ(::symlink((root_ / "outside.dat").c_str(), Airpen("Page260601-0001.dat").c_str()), 0);
    Upload(Memory({kA}));
    EXPECT_FALSE(fs::exists(root_ / "outside.dat"));
    EXPECT_TRUE(fs::is_symlink(Airpen("Page260601-0001.dat")));
    EXPECT_EQ(ReadRecords(Airpen("Page260601-0002.dat")), kA);
}

TEST_F(PenMemory, FailedUploadsReportAndWriteNothing) {
    struct Case {
        const char* what;
        std::uint8_t penState;
        const char* scenario;
        std::int32_t result;
        std::string text;
    };
    const Case cases[] = {
        {"no data", kPenReady, "upload -6\n", -6, "アップロードするデータはありません。"},
        // The pen library's reason goes into the box on a line of its own.
        {"the memory's file missing", kPenReady, "upload 1 missing.bin\n", -1,
         "同期ライブラリの初期化に失敗しました。\n\nupload of " + (root_ / "missing.bin").string() +
             ": No such file or directory"},
        {"no USB link", kPenReady, "upload -2\n", -2, "airpen が USB 接続されていません。"},
        {"a result without its own text", kPenReady, "upload 9\n", 9, "アップロードに失敗しました。"},
        {"pen not connected: no call", kPenNotConnected, "upload -6\n", -8, "airpen が接続されていません。"},
        {"pen library missing: no call", kPenNotInstalled, "upload -6\n", -8, "airpen がインストールされていません。"},
    };
    WriteFile(Airpen("Page260601-0001.dat"), PageBytes(kA));
    const auto before = Snapshot(DeviceFolder(0));
    for (const Case& c : cases) {
        WriteFile(root_ / "exe" / kUploadFileName, "an earlier upload");
        ink_.penState = kPenReady;
        Play(c.scenario);
        ink_.penState = c.penState;
        boxes_.clear();
        texts_.clear();
        commandWord_ = "sel1";
        UploadPenData(ink_, *env_);
        EXPECT_EQ(libResult_, c.result) << c.what;
        EXPECT_EQ(boxes_, std::vector<std::string>{"UpLoad エラー"}) << c.what;
        EXPECT_EQ(texts_, std::vector<std::string>{c.text}) << c.what;
        EXPECT_FALSE(fs::exists(root_ / "exe" / kUploadFileName)) << c.what;
        EXPECT_EQ(Snapshot(DeviceFolder(0)), before) << c.what;
        EXPECT_FALSE(env_->picture2.Visible()) << c.what;
    }
}

TEST_F(PenMemory, UploadFilesThatDoNotMatchTheirCountsAreRefusedWhole) {
    const std::string good = Memory({kA, kC});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"negative page count", Int32(-1) + Int32(3) + PageBytes(kA)},
        {"page count beyond the file", Int32(100000) + Int32(3) + PageBytes(kA)},
        {"negative record count", Int32(2) + Int32(3) + PageBytes(kA) + Int32(-4)},
        {"record count beyond the file", Int32(1) + Int32(0x7FFFFFFF) + PageBytes(kA)},
        {"ends inside a record", good.substr(0, good.size() - 2)},
        {"ends inside a count", Int32(3) + Int32(3) + PageBytes(kA) + Int32(3).substr(0, 2)},
        {"bytes after the last page", good + "\1"},
    };
    WriteFile(Airpen("Page260601-0001.dat"), PageBytes(kD));
    const auto before = Snapshot(DeviceFolder(0));
    for (const Case& c : cases) {
        EXPECT_FALSE(SplitUploadFile(c.bytes)) << c.what;
        Upload(c.bytes);
        EXPECT_EQ(boxes_, std::vector<std::string>{"UpLoad エラー"}) << c.what;  // no erase question
        EXPECT_EQ(Snapshot(DeviceFolder(0)), before) << c.what;
    }
    const auto upload = SplitUploadFile(good);
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->pages, (std::vector<std::string_view>{PageBytes(kA), PageBytes(kC)}));
    EXPECT_TRUE(upload->lastPageKept);
    // Short pages make no page; a short last page gets no end record.
    const std::string shortLast = Memory({kShort, kA, {}, kShort});
    const auto withShort = SplitUploadFile(shortLast);
    ASSERT_TRUE(withShort);
    EXPECT_EQ(withShort->pages, (std::vector<std::string_view>{PageBytes(kA)}));
    EXPECT_FALSE(withShort->lastPageKept);
}

// An upload file is measured before it is read: one larger than any memory
// unit holds is refused unread under "UpLoad エラー".
TEST_F(PenMemory, AnUploadFileBeyondTheLimitIsRefusedUnread) {
    WriteFile(root_ / "mem.bin", Memory({kA}));
    fs::resize_file(root_ / "mem.bin", kUploadFileLimit + 1);
    Play("upload 1 mem.bin\n");
    boxes_.clear();
    texts_.clear();
    commandWord_ = "sel1";
    UploadPenData(ink_, *env_);
    EXPECT_EQ(boxes_, std::vector<std::string>{"UpLoad エラー"});
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_NE(texts_[0].find("大きすぎます"), std::string::npos) << texts_[0];
    EXPECT_TRUE(Snapshot(DeviceFolder(0)).empty());
}

TEST_F(PenMemory, PageNumbersStopAt9999AndTheMemoryIsNotOfferedForErasing) {
    WriteNumberedFiles(DeviceFolder(0), "Page260601-%04d.dat", 9998, "x");
    Upload(Memory({kA, kC}));
    EXPECT_EQ(boxes_, std::vector<std::string>{"UpLoad エラー"});
    EXPECT_EQ(ReadRecords(Airpen("Page260601-9999.dat")), kA);
    EXPECT_FALSE(fs::exists(Airpen("Page260601-10000.dat")));
    EXPECT_EQ(ink_.categoryFileCount[0], 9999);  // the stored page is listed
}

// Two pages of our own strokes from the pen's memory, the second opened
// from the browser into the handwriting window.
TEST_F(PenMemory, AGeneratedMemoryUploadsAndItsSecondPageOpens) {
    const fs::path memory = fs::path(INK_FIXTURE_FOLDER) / "two_pages.upload";
    if (!fs::exists(memory)) GTEST_SKIP() << memory << " is not built";
    std::ifstream in(memory, std::ios::binary);
    Upload(std::string((std::istreambuf_iterator<char>(in)), {}));
    EXPECT_EQ(boxes_, std::vector<std::string>{"データの消去"});
    ASSERT_EQ(ink_.categoryFileCount[0], 2);
    ASSERT_EQ(ink_.browserRows[1], "Page260601-0002.dat");
    const platform::WindowHandle pic = env_->picture2.Handle();
    pointer_.Apply({pic, {100, 180}, false});
    pointer_.Push({pic, {100, 180}, true});
    pointer_.Push({pic, {100, 180}, false});
    TrackCategoryTabs(ink_, *env_);
    EXPECT_EQ(boxes_, std::vector<std::string>{"データの消去"});  // no refusal
    EXPECT_EQ(ink_.dataKind, kKindAirpenPage);
    EXPECT_GT(ink_.penPointCount, 100);
    EXPECT_EQ(ink_.committedPointCount, ink_.penPointCount);
    EXPECT_NE(Form2().Caption().find("Page260601-0002.dat"), std::string::npos);
}

TEST_F(PenMemory, EraseResultsAndTheirMessages) {
    struct Case {
        const char* what;
        std::uint8_t penState;
        const char* scenario;
        std::int32_t result;
        const char* text;  // nullptr: no box
        bool busy;
    };
    const Case cases[] = {
        {"erased", kPenReady, "erase 1\n", 1, nullptr, true},
        {"no USB link", kPenReady, "erase -2\n", -2, "airpen が USB 接続されていません。", true},
        {"closing failed", kPenReady, "erase -7\n", -7, "デバイスのクローズに失敗しました。", true},
        {"pages not deleted", kPenReady, "erase -8\n", -8, "ページを削除できません。", true},
        {"a result without its own text", kPenReady, "erase 3\n", 3, "メモリユニットを消去できませんでした。", true},
        {"pen not connected", kPenNotConnected, "erase 1\n", -9, "airpen が接続されていません。", false},
        {"pen library missing", kPenNotInstalled, "erase 1\n", -9, "airpen がインストールされていません。", false},
    };
    for (const Case& c : cases) {
        ink_.penState = kPenReady;
        Play(c.scenario);
        ink_.penState = c.penState;
        boxes_.clear();
        texts_.clear();
        busy_.clear();
        enabled_.clear();
        EraseMemoryUnit(ink_, *env_);
        EXPECT_EQ(libResult_, c.result) << c.what;
        if (c.text) {
            EXPECT_EQ(boxes_, std::vector<std::string>{"メモリ消去エラー"}) << c.what;
            EXPECT_EQ(texts_, std::vector<std::string>{c.text}) << c.what;
        } else {
            EXPECT_TRUE(boxes_.empty()) << c.what;
        }
        EXPECT_EQ(busy_.size(), c.busy ? 1u : 0u) << c.what;
        EXPECT_EQ(enabled_, (c.busy ? std::vector<bool>{false, true} : std::vector<bool>{})) << c.what;
    }
}

}  // namespace
}  // namespace inkmoor::ink::testing
