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

TEST(PairFile, PartialRecordsAndTooManyRecordsAreRefused) {
    for (std::size_t extra : {1u, 3u, 5u}) {
        PairFile f = ReadPairFile(WriteFile("partial", Record(1, 2, 3) + std::string(extra, '\0')));
        EXPECT_FALSE(f.missing);
        EXPECT_TRUE(f.records.empty());
        EXPECT_NE(f.problem.find(std::to_string(6 + extra)), std::string::npos) << f.problem;
    }
    EXPECT_TRUE(ReadPairFile(WriteFile("max", std::string(6 * 32767, '\x01'))).problem.empty());
    PairFile big = ReadPairFile(WriteFile("big", std::string(6 * 32768, '\x01')));
    EXPECT_FALSE(big.problem.empty());
    EXPECT_TRUE(big.records.empty());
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
