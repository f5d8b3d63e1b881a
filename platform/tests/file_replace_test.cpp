#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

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

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A process id that no process has: a child's, once it has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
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
    // A read-only disk is seen as the old file's own protection already; a
    // folder without write permission when the new file is to be made.
    EXPECT_TRUE(outcome.error == EROFS || (outcome.error == EACCES && outcome.atCreate)) << outcome.error;
    EXPECT_TRUE(outcome.replacing);
    EXPECT_EQ(Get(old), "old");
}

// What the writer protected is refused, and the file keeps its bytes and
// its mode: a file without any write permission (root too is held to it),
// a file with a second name.
TEST(FileReplaceTest, ProtectedFilesAreRefusedAndLeftAsTheyAre) {
    FullDisk disk;  // not filled: an ordinary folder
    const std::string readOnly = disk.Folder() + "/ro.txt", linked = disk.Folder() + "/linked.txt",
                      second = disk.Folder() + "/second name.txt";
    Put(readOnly, "old");
    ::chmod(readOnly.c_str(), 0444);
    Put(linked, "old bytes");
    ASSERT_EQ(::link(linked.c_str(), second.c_str()), 0);
    const std::set<std::string> names = Names(disk.Folder());

    const platform::WriteOutcome ro = platform::ReplaceFile(readOnly, "new");
    EXPECT_EQ(ro.error, EACCES);
    EXPECT_EQ(platform::WriteFailureReason(ro), "書き込む権限がありません。");
    EXPECT_EQ(Get(readOnly), "old");
    EXPECT_EQ(StatOf(readOnly).st_mode & 07777, 0444u);

    const platform::WriteOutcome hard = platform::ReplaceFile(second, "new");
    EXPECT_EQ(hard.error, EMLINK);
    EXPECT_NE(platform::WriteFailureReason(hard).find("ハードリンク"), std::string::npos);
    EXPECT_EQ(Get(linked), "old bytes");
    EXPECT_EQ(Get(second), "old bytes");
    EXPECT_EQ(StatOf(linked).st_nlink, 2u);
    EXPECT_EQ(Names(disk.Folder()), names);
}

// A link is followed to the file it names, also when that file is missing
// (it is made) or lies in another folder (the new file is made beside it,
// so the link's own folder need not be writable); the link stays a link.
TEST(FileReplaceTest, LinksAreFollowedToTheFileTheyName) {
    FullDisk disk;
    const std::string folder = disk.Folder();
    fs::create_directory(folder + "/sub");
    fs::create_symlink("sub/target.txt", folder + "/dangling");
    ASSERT_TRUE(platform::ReplaceFile(folder + "/dangling", "made"));
    EXPECT_TRUE(fs::is_symlink(folder + "/dangling"));
    EXPECT_EQ(Get(folder + "/sub/target.txt"), "made");
    EXPECT_EQ(Names(folder + "/sub"), std::set<std::string>{"target.txt"});

    // A chain of links, the last one dangling; the relative name works from
    // the current folder too.
    fs::create_symlink("dangling", folder + "/chain");
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    const platform::WriteOutcome chained = platform::ReplaceFile("chain", "through two links");
    fs::current_path(here);
    ASSERT_TRUE(chained) << chained.error;
    EXPECT_EQ(Get(folder + "/sub/target.txt"), "through two links");
    EXPECT_TRUE(fs::is_symlink(folder + "/chain"));

    fs::create_symlink("loop-b", folder + "/loop-a");
    fs::create_symlink("loop-a", folder + "/loop-b");
    EXPECT_EQ(platform::ReplaceFile(folder + "/loop-a", "x").error, ELOOP);
    EXPECT_TRUE(fs::is_symlink(folder + "/loop-a"));

    ReadOnlyFolder links;
    if (!links.Available()) GTEST_SKIP() << "neither a mount nor permissions can stop root's writes here";
    fs::create_symlink(folder + "/sub/target.txt", links.Folder() + "/elsewhere");
    links.MakeReadOnly();
    const platform::WriteOutcome across = platform::ReplaceFile(links.Folder() + "/elsewhere", "in the other folder");
    ASSERT_TRUE(across) << across.error;
    EXPECT_EQ(Get(folder + "/sub/target.txt"), "in the other folder");
    EXPECT_TRUE(fs::is_symlink(links.Folder() + "/elsewhere"));
    EXPECT_EQ(Names(folder + "/sub"), std::set<std::string>{"target.txt"});
}

// Root keeps another user's file that user's, with its group and mode. An
// ordinary user (a child process that became nobody) is refused a file it
// may not write even in a folder where it may make files, and told that a
// file it may write but cannot give back to its owner changed owner.
TEST(FileReplaceTest, TheOwnerStaysOrTheWriterIsTold) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of other users";
    char pattern[] = "/tmp/file_replace_owner_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ::chmod(folder.c_str(), 0777);
    const std::string others = folder + "/others.txt", notMine = folder + "/not mine.txt", shared = folder + "/shared.txt";
    constexpr uid_t kOther = 12345;
    constexpr gid_t kOtherGroup = 23456, kNobody = 65534;
    Put(others, "theirs");
    ASSERT_EQ(::chown(others.c_str(), kOther, kOtherGroup), 0);
    ::chmod(others.c_str(), 0600);
    const platform::WriteOutcome asRoot = platform::ReplaceFile(others, "root wrote this");
    ASSERT_TRUE(asRoot) << asRoot.error;
    EXPECT_FALSE(asRoot.ownerChanged);
    EXPECT_EQ(platform::WriteNote(asRoot), "");
    const struct stat st = StatOf(others);
    EXPECT_EQ(st.st_uid, kOther);
    EXPECT_EQ(st.st_gid, kOtherGroup);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Get(others), "root wrote this");

    Put(notMine, "root's");
    ::chmod(notMine.c_str(), 0644);
    Put(shared, "root's, the group may write");
    ASSERT_EQ(::chown(shared.c_str(), 0, kNobody), 0);
    ::chmod(shared.c_str(), 0664);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
        const platform::WriteOutcome refused = platform::ReplaceFile(notMine, "nobody's");
        const platform::WriteOutcome written = platform::ReplaceFile(shared, "nobody wrote this");
        int failed = 0;
        if (refused.error != EACCES || platform::WriteFailureReason(refused) != "書き込む権限がありません。") failed |= 1;
        if (!written || !written.ownerChanged || platform::WriteNote(written).empty()) failed |= 2;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Get(notMine), "root's");
    EXPECT_EQ(Get(shared), "nobody wrote this");
    EXPECT_EQ(StatOf(shared).st_uid, kNobody);
    EXPECT_EQ(StatOf(shared).st_gid, kNobody);
    EXPECT_EQ(StatOf(shared).st_mode & 07777, 0664u);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"others.txt", "not mine.txt", "shared.txt"}));
    fs::remove_all(folder);
}

// Only the hidden files of replaces whose process has ended go; a name
// that merely looks like one, and the hidden file of a running process,
// stay.
TEST(FileReplaceTest, LeftoversOfAnInterruptedReplaceGoAndNothingElse) {
    FullDisk disk;
    const std::string folder = disk.Folder() + "/";
    const std::string ended = std::to_string(EndedProcess()), running = std::to_string(::getpid());
    const std::string leftover = ".Page251218-0001.dat." + ended + "-0.new";
    const std::vector<std::string> kept = {"Page251218-0001.dat",
                                           ".Page251218-0001.dat." + running + "-3.new",
                                           "Page251218-0001.dat." + ended + "-0.new",
                                           "." + ended + "-0.new",
                                           ".Page251218-0001.dat." + ended + "-0.new.txt",
                                           ".Page251218-0001.dat." + ended + "-x.new",
                                           ".Page251218-0001.dat.-0.new",
                                           ".Page251218-0001.dat" + ended + "-0.new"};
    Put(folder + leftover, "half a page");
    for (const std::string& name : kept) Put(folder + name, "kept");
    fs::create_directory(folder + ".folder." + ended + "-1.new");
    fs::create_symlink(folder + kept[0], folder + ".link." + ended + "-2.new");

    EXPECT_EQ(platform::RemoveInterruptedReplaces(disk.Folder()), 1);
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert(".folder." + ended + "-1.new");
    expected.insert(".link." + ended + "-2.new");
    EXPECT_EQ(Names(disk.Folder()), expected);
    EXPECT_EQ(platform::RemoveInterruptedReplaces(disk.Folder() + "/no such folder"), 0);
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
