#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/pair_file.h"

namespace inkmoor::engine {
namespace {

namespace fs = std::filesystem;

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path dir = fs::temp_directory_path() / "inkmoor_pair_file_test";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string Record(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    std::string s;
    for (std::uint16_t v : {a, b, c}) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    return s;
}

TEST(PairFile, WholeRecordsReadBackInFileOrder) {
    const std::string bytes = Record(0x8140, 0xE0B0, 0x82A0) + Record(1, 2, 3) + Record(1, 2, 3);
    PairFile f = ReadPairFile(WriteFile("whole", bytes));
    ASSERT_TRUE(f.problem.empty()) << f.problem;
    ASSERT_EQ(f.records.size(), 3u);
    EXPECT_TRUE(HasPair(f.records, 0x8140, 0xE0B0, 0x82A0));
    EXPECT_TRUE(HasPair(f.records, 1, 2, 3));
    EXPECT_FALSE(HasPair(f.records, 2, 1, 3));
    EXPECT_TRUE(ReadPairFile(WriteFile("empty", "")).records.empty());
}

// A file of 6n + r bytes is read as n records and its last bytes ignored
// (r = 1 or 2, or 3 with n even), or refused where the count would take a
// record that is not all there (r = 4 or 5, or 3 with n odd); so are more
// than 32767 records.
TEST(PairFile, SizesThatAreNotWholeRecordsLoadTheirWholeRecordsOrAreRefused) {
    const std::string records = Record(1, 2, 3) + Record(4, 5, 6) + Record(7, 8, 9) + Record(10, 11, 12);
    const struct {
        std::size_t size;
        int loaded;  // -1: refused
    } cases[] = {{0, 0},  {1, 0},  {2, 0},  {3, 0},  {4, -1},  {5, -1},  {6, 1},   {7, 1},   {8, 1},
                 {9, -1}, {10, -1}, {11, -1}, {13, 2}, {14, 2},  {15, 2},  {16, -1}, {21, -1}, {24, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        PairFile f = ReadPairFile(WriteFile("sized", records.substr(0, c.size)));
        EXPECT_FALSE(f.missing);
        if (c.loaded < 0) {
            EXPECT_TRUE(f.records.empty());
            EXPECT_NE(f.problem.find(" " + std::to_string(c.size) + " "), std::string::npos) << f.problem;
            continue;
        }
        EXPECT_TRUE(f.problem.empty()) << f.problem;
        ASSERT_EQ(f.records.size(), static_cast<std::size_t>(c.loaded));
        for (int i = 0; i < c.loaded; ++i)
            EXPECT_EQ(f.records[static_cast<std::size_t>(i)][2], 3 * i + 3);
    }
    for (std::size_t extra : {0u, 2u})
        EXPECT_TRUE(ReadPairFile(WriteFile("max", std::string(6 * 32767 + extra, '\x01'))).problem.empty());
    for (std::size_t extra : {0u, 3u}) {
        PairFile big = ReadPairFile(WriteFile("big", std::string(6 * 32767 + 3 + extra, '\x01')));
        EXPECT_FALSE(big.problem.empty());
        EXPECT_TRUE(big.records.empty());
    }
    PairFile none = ReadPairFile("/nonexistent/辞書横");
    EXPECT_TRUE(none.missing);
    // Measured before it is read: a sparse table of some 100 GB is refused
    // unread, with its record count.
    const std::string huge = WriteFile("huge", "");
    fs::resize_file(huge, std::uint64_t{6} << 34);
    PairFile unread = ReadPairFile(huge);
    EXPECT_NE(unread.problem.find(std::to_string(std::uint64_t{1} << 34)), std::string::npos) << unread.problem;
    EXPECT_TRUE(unread.records.empty());
    fs::remove(huge);
}

}  // namespace
}  // namespace inkmoor::engine
