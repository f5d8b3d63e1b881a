#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "page_file.h"

namespace {

using sorvansample::kPageRecordLimit;
using sorvansample::PageFileStatus;
using sorvansample::ReadPageFile;

struct TempFile {
    explicit TempFile(const std::string& bytes) {
        // Each test runs in a process of its own, side by side with the others:
        // the process id keeps their files apart.
        path = ::testing::TempDir() + "sorvansample_page_" + std::to_string(::getpid()) + "_" +
               std::to_string(++counter) + ".dat";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
    static inline int counter = 0;
};

TEST(PageFile, MissingFile) {
    EXPECT_EQ(ReadPageFile(::testing::TempDir() + "no-such-page.dat").status, PageFileStatus::Missing);
}

TEST(PageFile, EmptyFileHasNoPoints) {
    TempFile f("");
    auto page = ReadPageFile(f.path);
    EXPECT_EQ(page.status, PageFileStatus::Ok);
    EXPECT_TRUE(page.points.empty());
}

TEST(PageFile, LittleEndianRecordsAndTrailingBytesIgnored) {
    // {1, -2, 300}, {3, 0x7FFF, -32768}, then 5 stray bytes.
    TempFile f(std::string("\x01\x00\xFE\xFF\x2C\x01" "\x03\x00\xFF\x7F\x00\x80" "\x01\x02\x03\x04\x05", 17));
    auto page = ReadPageFile(f.path);
    ASSERT_EQ(page.points.size(), 2u);
    EXPECT_EQ(page.points[0].code, 1);
    EXPECT_EQ(page.points[0].x, -2);
    EXPECT_EQ(page.points[0].y, 300);
    EXPECT_EQ(page.points[1].code, 3);
    EXPECT_EQ(page.points[1].x, 32767);
    EXPECT_EQ(page.points[1].y, -32768);
}

// Measured before it is read: a page of as many records as the application
// still takes is read, whatever stray bytes follow them; one record more is
// refused unread, like a file that cannot be read; anything but a regular
// file is not read at all.
TEST(PageFile, TheRecordCountIsCheckedBeforeTheFileIsRead) {
    struct Case {
        const char* what;
        std::uint64_t size;
        PageFileStatus status;
        std::size_t points;
    };
    const Case cases[] = {
        {"500001 records", 6 * kPageRecordLimit, PageFileStatus::Ok, 500001},
        {"500001 records and 3 stray bytes", 6 * kPageRecordLimit + 3, PageFileStatus::Ok, 500001},
        {"500001 records and 5 stray bytes", 6 * kPageRecordLimit + 5, PageFileStatus::Ok, 500001},
        {"500002 records", 6 * kPageRecordLimit + 6, PageFileStatus::TooLarge, 0},
        {"far larger (sparse)", std::uint64_t{1} << 32, PageFileStatus::TooLarge, 0},
    };
    for (const Case& c : cases) {
        TempFile f("\x01\x00\x02\x00\x03\x00");
        std::filesystem::resize_file(f.path, c.size);
        const auto page = ReadPageFile(f.path);
        EXPECT_EQ(page.status, c.status) << c.what;
        EXPECT_EQ(page.points.size(), c.points) << c.what;
    }
    EXPECT_EQ(ReadPageFile(::testing::TempDir()).status, PageFileStatus::Missing);
}

}  // namespace
