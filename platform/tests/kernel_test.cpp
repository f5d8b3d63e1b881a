/*
 * Exercises file mapping and reading, code page 932 conversion, module paths and local time
 * against real files and the running process. The file tests write their inputs into a folder of
 * their own and reuse one object or buffer across calls, so that a later failure has to clear what
 * an earlier success left. The conversion tests compare exact bytes, among them trail bytes that
 * equal a backslash.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/local_time.h"
#include "platform/mapped_file.h"
#include "platform/module_path.h"
#include "platform/sjis.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// A new folder for one test, removed with all it holds when the object goes. mkdtemp writes the
// chosen name over the X's, hence the writable array.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/platform_test_XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

TEST(MappedFileTest, MapsWholeFileAndReportsEachFailure) {
    TempDir dir;
    WriteFile(dir.path / "full", std::string("\x01\x02\x03", 3));
    WriteFile(dir.path / "empty", "");

    MappedFile f;
    ASSERT_EQ(f.open((dir.path / "full").string()), MapStatus::Ok);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f.data()[2], 3);

    // f still maps the three bytes here; a failed open must give that mapping up rather than leave
    // the old data in place.
    EXPECT_EQ(f.open((dir.path / "missing").string()), MapStatus::CannotOpen);
    EXPECT_FALSE(f.isOpen());
    // mmap refuses a length of zero, so an empty file counts as found but not mappable.
    EXPECT_EQ(f.open((dir.path / "empty").string()), MapStatus::CannotMap);
    EXPECT_EQ(f.open(dir.path.string()), MapStatus::CannotOpen);
}

TEST(MappedFileTest, ReadsWholeFilesIntoAReusedBufferWithTheMappingsFailures) {
    TempDir dir;
    WriteFile(dir.path / "small", std::string("\x01\x02\x03", 3));
    WriteFile(dir.path / "large", std::string(5000, '\x07'));
    WriteFile(dir.path / "empty", "");

    std::vector<std::uint8_t> buffer;
    ASSERT_EQ(ReadWholeFile((dir.path / "large").string(), buffer), MapStatus::Ok);
    EXPECT_EQ(buffer.size(), 5000u);
    // The large file comes first: its 5000 bytes leave capacity for the next 3, so an unchanged
    // address shows that no new room was allocated.
    const auto* room = buffer.data();
    ASSERT_EQ(ReadWholeFile((dir.path / "small").string(), buffer), MapStatus::Ok);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(buffer.data(), room);  // a smaller file reuses the room

    // The buffer still holds 1, 2, 3 when the first case runs, so the empty check shows that a
    // failure clears it. An empty name joins to the folder itself, which is reported like a
    // missing file.
    for (const auto& [name, status] : {std::pair{"missing", MapStatus::CannotOpen}, std::pair{"empty", MapStatus::CannotMap},
                                       std::pair{"", MapStatus::CannotOpen}}) {
        EXPECT_EQ(ReadWholeFile((dir.path / name).string(), buffer), status) << name;
        EXPECT_TRUE(buffer.empty()) << name;
    }
}

// A file is measured before any room is asked for: one beyond the reader's
// limit, however large, is refused unread.
TEST(MappedFileTest, AFileBeyondTheLimitIsRefusedBeforeAnyRoomIsTaken) {
    TempDir dir;
    WriteFile(dir.path / "six", "abcdef");
    WriteFile(dir.path / "empty", "");
    const fs::path sparse = dir.path / "sparse";
    WriteFile(sparse, "");
    fs::resize_file(sparse, std::uint64_t{100} << 30);  // 100 GB, no block on disk

    std::string bytes;
    struct Case {
        const char* name;
        std::uint64_t limit;
        WholeFileStatus status;
        std::uint64_t size;
    };
    // The limit is inclusive: six bytes pass at 6 and fail at 5. A file that is too large still
    // reports its real size, the other failures report 0.
    const Case cases[] = {
        {"six", 6, WholeFileStatus::Ok, 6},
        {"six", 5, WholeFileStatus::TooLarge, 6},
        {"sparse", 3000006, WholeFileStatus::TooLarge, std::uint64_t{100} << 30},
        {"empty", 6, WholeFileStatus::Empty, 0},
        {"missing", 6, WholeFileStatus::CannotOpen, 0},
        {"", 6, WholeFileStatus::CannotOpen, 0},  // the folder
    };
    for (const Case& c : cases) {
        bool roomTaken = false;
        // The callback hands out room for n bytes and records that it was asked; for an empty file
        // too it must not run.
        const WholeFile read = ReadRegularFileInto((dir.path / c.name).string(), c.limit, [&](std::size_t n) {
            roomTaken = true;
            bytes.resize(n);
            return reinterpret_cast<std::uint8_t*>(bytes.data());
        });
        EXPECT_EQ(read.status, c.status) << c.name << " " << c.limit;
        EXPECT_EQ(read.size, c.size) << c.name << " " << c.limit;
        EXPECT_EQ(roomTaken, c.status == WholeFileStatus::Ok) << c.name << " " << c.limit;
    }
    EXPECT_EQ(ReadRegularFile((dir.path / "six").string(), 6, bytes).status, WholeFileStatus::Ok);
    EXPECT_EQ(bytes, "abcdef");
    // bytes holds abcdef from the read above, so this refusal has to empty it.
    EXPECT_EQ(ReadRegularFile((dir.path / "six").string(), 5, bytes).status, WholeFileStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
}

TEST(SjisTest, UsesCodePage932Mappings) {
    struct Case {
        std::string sjis;
        std::string utf8;
    } cases[] = {
        {"\x81\x60", "\xEF\xBD\x9E"},  // ～ is U+FF5E in CP932 (U+301C in plain Shift_JIS)
        {"\x81\x7C", "\xEF\xBC\x8D"},  // －
        {"\x81\x61", "\xE2\x88\xA5"},  // ∥
        {"\x83\x5C", "\xE3\x82\xBD"},  // ソ: trail byte 0x5C
        {"\xC3\xDE", "\xEF\xBE\x83\xEF\xBE\x9E"},  // ﾃﾞ stays half-width
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SjisToUtf8(c.sjis).value_or("?"), c.utf8);
        EXPECT_EQ(Utf8ToSjis(c.utf8).value_or("?"), c.sjis);
    }
    EXPECT_FALSE(SjisToUtf8("\x81").has_value());            // truncated double byte
    EXPECT_FALSE(Utf8ToSjis("\xF0\x9F\x98\x80").has_value()); // no CP932 code
}

// Names that come back as another character have no spelling of their own.
TEST(SjisTest, SjisNameOfKeepsOnlyNamesThatComeBackTheSame) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Page\xEF\xBD\x9E.dat", "Page\x81\x60.dat"},  // ～ U+FF5E
        {"Page\xE3\x80\x9C.dat", std::nullopt},          // 〜 U+301C: written as 8160, read back as ～
        {"\xE2\x88\x92", std::nullopt},                  // − U+2212: read back as U+FF0D
        {"\xE3\x82\xBD", "\x83\x5C"},                   // ソ
        {"T\xC3\xA9l\xC3\xA9" "chargements", std::nullopt},  // é has no code
    };
    for (const auto& [utf8, sjis] : cases) EXPECT_EQ(SjisNameOf(utf8), sjis) << utf8;
}

TEST(SjisTest, NativePathTurnsSeparatorsButNotTrailBytes) {
    // "ソ\表" : both kanji have 0x5C as trail byte; only the real separator turns.
    std::string sjis = "\x83\x5C\\\x95\x5C";
    // Of the bytes 83 5C 5C 95 5C only the third is a separator; replacing before the conversion
    // would also break the characters on both sides.
    EXPECT_EQ(NativePath(sjis).value(), "\xE3\x82\xBD/\xE8\xA1\xA8");
    EXPECT_EQ(NativePath("a\\b/c").value(), "a/b/c");
}

// With or without a final slash in the input, the result ends in one backslash. An empty folder
// gives no value, since a lone backslash would mean the root.
TEST(SjisTest, SjisFolderIsABasePath) {
    EXPECT_EQ(SjisFolder("/a/\xE3\x82\xBD").value(), "\\a\\\x83\x5C\\");  // ソ keeps its 0x5C trail byte
    EXPECT_EQ(SjisFolder("/a/").value(), "\\a\\");
    EXPECT_FALSE(SjisFolder("").has_value());
}

// The address of a function stands for the module that contains it. The two folders agree as long
// as ExecutableFolder is linked into the test program itself and not into a library elsewhere.
TEST(ModulePathTest, FindsOwnFolder) {
    std::string exeFolder = ExecutableFolder();
    ASSERT_FALSE(exeFolder.empty());
    EXPECT_EQ(exeFolder.back(), '/');
    EXPECT_EQ(ModuleFolder(reinterpret_cast<const void*>(&ExecutableFolder)), exeFolder);
    EXPECT_TRUE(fs::exists(ModulePath(reinterpret_cast<const void*>(&ExecutableFolder))));
}

// The clock moves, so the fields are checked against ranges; month counts from 1 and year is the
// full number, unlike in struct tm.
TEST(LocalTimeTest, FieldsAreInRange) {
    LocalTime t = GetLocalTime();
    EXPECT_GE(t.year, 2000);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
    EXPECT_TRUE(t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
    EXPECT_TRUE(t.milliseconds >= 0 && t.milliseconds <= 999);
}
