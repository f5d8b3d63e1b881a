// A save of the live page that the disk refuses: a box that says why, the
// file on disk as it was, the page still on screen, and the program going
// on, so that the page can be saved again once there is room.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "ink/ink.h"
#include "support/full_disk.h"

namespace inkmoor::shell::testing {
namespace {

using platform::testing::FullDisk;
using platform::testing::ReadOnlyFolder;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PageSave : public ShellTest {
protected:
    void SetUp() override {
        PenScenario("open 1\n");
        ASSERT_EQ(StartUp(), -1);
        Menu("tablet");
        Stroke({1, 5, 5, 2, 9, 9, 3, 9, 9});
        tablet_ = fs::path(data_) / "Tablet";
        fs::remove_all(tablet_);  // the sample pages: the folder is mounted over
        fs::create_directory(tablet_);
    }
    void Menu(const char* word) {
        app_->Shell().commandWord = word;
        app_->RunMenuCommand();
    }
    void Stroke(std::vector<std::int16_t> words) { ASSERT_EQ(app_->Ink().workFile.AppendWords(words.data(), words.size()), 0); }
    // The page is still there to be saved again: live tablet input with its
    // strokes in the work file and the save command offered.
    void ExpectPageKept(std::uintmax_t workBytes, const QImage& shown) {
        EXPECT_EQ(app_->Ink().dataKind, kKindLiveTablet);
        EXPECT_EQ(Form(kForm2).Canvas().Image(), shown);
        EXPECT_EQ(SizeOf(WorkFile()), workBytes);
        EXPECT_TRUE(app_->Shell().mainMenu.Enabled("save"));
        app_->MainLoopPass();  // still running
        EXPECT_TRUE(Form(kMainForm).Visible());
    }
    fs::path tablet_;
};

TEST_F(PageSave, IntoAReadOnlyDataFolderABoxAndThePageStays) {
    ReadOnlyFolder folder(tablet_.string());
    if (!folder.Available()) GTEST_SKIP() << "neither a mount nor permissions can stop root's writes here";
    folder.MakeReadOnly();
    const QImage shown = Form(kForm2).Canvas().Image();
    const std::string next = app_->Ink().nextTabletPage;
    Menu("save");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "保存エラー");
    EXPECT_NE(boxes_[0].text.find(next), std::string::npos) << boxes_[0].text;
    EXPECT_TRUE(boxes_[0].text.find("読み取り専用のディスクです。") != std::string::npos ||
                boxes_[0].text.find("書き込む権限がありません。") != std::string::npos)
        << boxes_[0].text;
    EXPECT_FALSE(fs::exists(next));
    EXPECT_TRUE(fs::is_empty(tablet_));
    ExpectPageKept(18, shown);
}

TEST_F(PageSave, OnAFullDiskTheSavedPageKeepsItsBytes) {
    FullDisk disk(tablet_.string());
    Menu("save");  // the first save finds room
    ASSERT_TRUE(boxes_.empty());
    const std::string page = app_->Shell().lastSave.name;
    const std::string before = ReadAll(page);
    ASSERT_EQ(before.size(), 18u);

    Stroke({1, 20, 20, 2, 30, 30, 3, 30, 30});
    disk.Fill();
    const QImage shown = Form(kForm2).Canvas().Image();
    Menu("save");  // the same live page again: it replaces the page it wrote
    disk.Empty();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "保存エラー");
    EXPECT_NE(boxes_[0].text.find(page), std::string::npos) << boxes_[0].text;
    if (disk.Mounted()) {
        EXPECT_NE(boxes_[0].text.find("ディスクの空き容量が足りません。"), std::string::npos) << boxes_[0].text;
    }
    EXPECT_EQ(ReadAll(page), before);
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(tablet_)) files += e.path().filename() != ".filler";
    EXPECT_EQ(files, 1u);
    ExpectPageKept(36, shown);

    // With room again the same page is saved whole.
    boxes_.clear();
    Menu("save");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ReadAll(page).size(), 36u);
}

// The page the last save wrote, protected since: read-only, or with a
// second name, it is refused with the reason, keeps its bytes and the page
// stays on screen; made writable and single again it is brought up to date.
TEST_F(PageSave, TheLastSavedPageProtectedSinceIsRefusedAndKept) {
    Menu("save");
    ASSERT_TRUE(boxes_.empty());
    const std::string page = app_->Shell().lastSave.name;
    Stroke({1, 20, 20, 2, 30, 30, 3, 30, 30});
    const QImage shown = Form(kForm2).Canvas().Image();

    fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Menu("save");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "保存エラー");
    EXPECT_NE(boxes_[0].text.find(page), std::string::npos) << boxes_[0].text;
    EXPECT_NE(boxes_[0].text.find("書き込む権限がありません。"), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(ReadAll(page).size(), 18u);
    ExpectPageKept(36, shown);

    fs::permissions(page, fs::perms::owner_write, std::filesystem::perm_options::add);
    const fs::path second = fs::path(root_) / "second name.dat";
    fs::create_hard_link(page, second);
    boxes_.clear();
    Menu("save");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("ハードリンク"), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(ReadAll(page).size(), 18u);
    EXPECT_EQ(ReadAll(second.string()).size(), 18u);
    ExpectPageKept(36, shown);

    fs::remove(second);
    boxes_.clear();
    Menu("save");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ReadAll(page).size(), 36u);
    EXPECT_EQ(std::distance(fs::directory_iterator(tablet_), fs::directory_iterator()), 1);
}

// A link at a page's name, dangling or into another folder, is taken as a
// page there: the save passes over it to the next free number, and neither
// the link nor the file it names is touched.
TEST_F(PageSave, ALinkAtAPagesNameIsPassedOverAndLeftAlone) {
    const std::string first = app_->Ink().nextTabletPage;
    const std::string base = first.substr(0, first.size() - 8);
    const fs::path elsewhere = fs::path(root_) / "elsewhere.dat";
    std::ofstream(elsewhere) << "another page";
    fs::create_symlink("sub/missing.dat", first);
    fs::create_symlink(elsewhere, base + "0002.dat");
    Menu("save");
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(app_->Shell().lastSave.name, base + "0003.dat");
    EXPECT_EQ(ReadAll(base + "0003.dat").size(), 18u);
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_FALSE(fs::exists(tablet_ / "sub"));
    EXPECT_TRUE(fs::is_symlink(base + "0002.dat"));
    EXPECT_EQ(ReadAll(elsewhere.string()), "another page");
}

// Root saving the live page again over the page it wrote, which another
// user has taken over meanwhile: the page stays that user's.
TEST_F(PageSave, AsRootAPageOfAnotherUserStaysTheirs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root makes another user's file";
    Menu("save");
    const std::string page = app_->Shell().lastSave.name;
    ASSERT_EQ(::chown(page.c_str(), 12345, 23456), 0);
    fs::permissions(page, fs::perms::owner_read | fs::perms::owner_write);
    Stroke({1, 20, 20, 2, 30, 30, 3, 30, 30});
    Menu("save");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ReadAll(page).size(), 36u);
    struct stat st {};
    ASSERT_EQ(::stat(page.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace inkmoor::shell::testing
