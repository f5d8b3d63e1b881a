// libSorvan.so on the data tree the build made in its output folder, with
// the sample page the build wrote there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Sorvan.h"
#include "platform/sjis.h"

namespace {

// The output folder as the library's base path: Shift-JIS, backslashes.
std::string BasePath() {
    auto sjis = platform::Utf8ToSjis(std::string(SORVAN_DATA_DIR) + "/");
    std::string base = sjis ? *sjis : std::string();
    for (char& c : base)
        if (c == '/') c = '\\';
    return base;
}

std::vector<PenPoint> ReadPage(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<PenPoint> points(bytes.size() / 6);
    for (size_t i = 0; i < points.size(); ++i) {
        auto word = [&](size_t k) {
            return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[6 * i + k]) |
                                             static_cast<unsigned char>(bytes[6 * i + k + 1]) << 8);
        };
        points[i] = {word(0), word(2), word(4)};
    }
    return points;
}

// The rows of a result as UTF-8, blank cells at a row's end dropped.
std::vector<std::string> Rows(const std::vector<char>& out, int perLine, int lines) {
    std::vector<std::string> rows;
    for (int l = 0; l < lines; ++l) {
        std::string row(out.data() + 2 * perLine * l, static_cast<size_t>(2 * perLine));
        while (row.size() >= 2 && row.compare(row.size() - 2, 2, "\x81\x40") == 0) row.resize(row.size() - 2);
        auto utf8 = platform::SjisToUtf8(row);
        rows.push_back(utf8 ? *utf8 : "?");
    }
    return rows;
}

class RealTree : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SORVAN_DATA_DIR) + "/その他テーブル"))
            GTEST_SKIP() << "no data tree in " << SORVAN_DATA_DIR << " (build the scrivan_data target)";
        ASSERT_GE(Sorvan_Open(BasePath().c_str()), 0);
    }
    void TearDown() override { Sorvan_Close(); }
};

TEST_F(RealTree, TheSamplePageComesBackAsWritten) {
    if (!SCRIVAN_FULL_DATA) GTEST_SKIP() << "the subset data tree lacks the page's kanji";
    const auto page = ReadPage(std::string(SORVAN_DATA_DIR) + "/Page079999-0001.dat");
    ASSERT_GT(page.size(), 100u);
    std::vector<char> out(SORVAN_TEXT_CAPACITY, 0);
    int perLine = 0, lines = 0;
    const int cells = Sorvan_Exe(static_cast<int>(page.size()), page.data(), &perLine, &lines, out.data());
    ASSERT_EQ(cells, perLine * lines);
    // As written (tools/pagegen/sample_page.txt), with what the segmentation
    // returns by design: ツ for the small ッ, the marker 牴 for the
    // two-stroke ７.
    const std::vector<std::string> expected = {"今日はよい天気です。", "わたしは学校へ行きます。",
                                               "ガラスのコツプを買った。", "１２３４５６牴８９０"};
    EXPECT_EQ(Rows(out, perLine, lines), expected);
}

TEST_F(RealTree, BadPagesAreRefusedAndOddOnesDoNotBreakIt) {
    std::vector<char> out(SORVAN_TEXT_CAPACITY, '\x7f');
    int perLine = -7, lines = -7;
    auto exe = [&](const std::vector<PenPoint>& p) {
        return Sorvan_Exe(static_cast<int>(p.size()), p.data(), &perLine, &lines, out.data());
    };
    EXPECT_EQ(exe({}), -5);
    EXPECT_EQ(exe({{PenDown, 0, 0}, {PenMove, 5, 5}, {PenUp, 5, 5}}), -5);
    EXPECT_EQ(exe({{PenMove, 0, 0}, {PenDown, 5, 5}, {PenMove, 9, 9}, {PenUp, 9, 9}}), -4);
    EXPECT_EQ(exe({{PenDown, 0, 0}, {PenMove, 5, 5}, {PenUp, 5, 5}, {PenDown, 9, 9}, {PenUp, 9, 9}}), -3);
    EXPECT_EQ(perLine, -7);
    EXPECT_EQ(out[0], '\x7f');

    // A stroke at the ends of the coordinate range, a page of one repeated
    // point, and a page of points with unknown codes between its strokes:
    // each gives a result whose cells fit the counts and the buffer.
    const std::vector<std::vector<PenPoint>> odd = {
        {{PenDown, -32768, -32768}, {PenMove, 32767, 32767}, {PenMove, -32768, 32767}, {PenUp, 0, 0}},
        {{PenDown, 7, 7}, {PenMove, 7, 7}, {PenMove, 7, 7}, {PenUp, 7, 7}},
        {{PenDown, 0, 0}, {PenMove, 40, 40}, {PenUp, 0, 0}, {9, 1, 1}, {0, 2, 2}, {PenDown, 60, 0}, {PenMove, 100, 40},
         {PenUp, 0, 0}},
    };
    for (const auto& page : odd) {
        const int r = exe(page);
        ASSERT_GE(r, 1);
        EXPECT_EQ(r, perLine * lines);
        EXPECT_LT(2 * r + 1, SORVAN_TEXT_CAPACITY);
        EXPECT_EQ(out[static_cast<size_t>(2 * r)], '\0');
    }

    // Characters strewn so far apart that their grid would not fit the
    // buffer: refused, nothing written.
    std::vector<PenPoint> strewn;
    for (int i = 0; i < 40; ++i) {
        const auto x = static_cast<std::int16_t>(-30000 + 1500 * i), y = static_cast<std::int16_t>(-30000 + 1500 * i);
        strewn.push_back({PenDown, x, y});
        strewn.push_back({PenMove, static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y + 40)});
        strewn.push_back({PenUp, static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y + 40)});
    }
    perLine = lines = -7;
    out.assign(out.size(), '\x7f');
    EXPECT_EQ(exe(strewn), -6);
    EXPECT_EQ(perLine, -7);
    EXPECT_EQ(out[0], '\x7f');
}

}  // namespace
