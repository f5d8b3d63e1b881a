#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/full_disk.h"

namespace fs = std::filesystem;
using platform::testing::FullDisk;
using platform::testing::ReadOnlyFolder;

namespace {

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in a folder, hidden ones included.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(FileReplaceTest, ReplacesWholeKeepingPermissionsAndFollowingLinks) {
    FullDisk disk;  // not filled: an ordinary folder
    const std::string old = disk.Folder() + "/old.txt";
    Put(old, "a longer old text");
    ::chmod(old.c_str(), 0640);
    ASSERT_TRUE(platform::ReplaceFile(old, "new"));
    EXPECT_EQ(Get(old), "new");
    struct stat st {};
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = disk.Folder() + "/link.txt";
    fs::create_symlink(old, link);
    ASSERT_TRUE(platform::ReplaceFile(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(old), "through the link");

    ASSERT_TRUE(platform::ReplaceFile(disk.Folder() + "/fresh.txt", ""));
    EXPECT_EQ(Names(disk.Folder()), (std::set<std::string>{"old.txt", "link.txt", "fresh.txt"}));

    const platform::WriteOutcome taken = platform::CreateNewFile(old, "x");
    EXPECT_EQ(taken.error, EEXIST);
    EXPECT_EQ(Get(old), "through the link");
}

TEST(FileReplaceTest, FullDiskLeavesTheOldFileWholeAndNothingBeside) {
    FullDisk disk;
    const std::string old = disk.Folder() + "/old.txt";
    const std::string before(3000, 'o');
    Put(old, before);
    const std::set<std::string> names = Names(disk.Folder());
    disk.Fill();
    const std::string bigger(64 * 1024, 'n');

    const platform::WriteOutcome replaced = platform::ReplaceFile(old, bigger);
    EXPECT_NE(replaced.error, 0);
    EXPECT_TRUE(replaced.error == ENOSPC || (!disk.Mounted() && replaced.error == EFBIG)) << replaced.error;
    const platform::WriteOutcome created = platform::CreateNewFile(disk.Folder() + "/new.txt", bigger);
    EXPECT_NE(created.error, 0);
    disk.Empty();

    EXPECT_EQ(Get(old), before);
    std::set<std::string> after = Names(disk.Folder());
    after.erase(".filler");
    EXPECT_EQ(after, names);
}

TEST(FileReplaceTest, ReadOnlyFolderRefusesBeforeTouchingTheOldFile) {
    ReadOnlyFolder folder;
    if (!folder.Available()) GTEST_SKIP() << "neither a mount nor permissions can stop root's writes here";
    const std::string old = folder.Folder() + "/old.txt";
    Put(old, "old");
    folder.MakeReadOnly();
    const platform::WriteOutcome outcome = platform::ReplaceFile(old, "new");
    EXPECT_TRUE(outcome.error == EROFS || outcome.error == EACCES) << outcome.error;
    EXPECT_TRUE(outcome.atCreate);
    EXPECT_TRUE(outcome.replacing);
    EXPECT_EQ(Get(old), "old");
}

TEST(FileReplaceTest, ReasonsOfTheCommonCausesAreJapanese) {
    struct Case {
        platform::WriteOutcome outcome;
        const char* reason;
    };
    const Case cases[] = {
        {{ENOSPC, false, true}, "ディスクの空き容量が足りません。"},
        {{EDQUOT, false, false}, "ディスクの空き容量が足りません。"},
        {{EACCES, false, false}, "書き込む権限がありません。"},
        {{EPERM, true, false}, "書き込む権限がありません。"},
        {{EACCES, true, true}, "このフォルダには新しいファイルを作る権限がないため、元のファイルに上書きせずに中止しました。"},
        {{ENOENT, true, false}, "フォルダが見つかりません。"},
        {{EROFS, true, true}, "読み取り専用のディスクです。"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::WriteFailureReason(c.outcome), c.reason) << c.outcome.error;
    EXPECT_EQ(platform::WriteFailureReason({}), "");
}
