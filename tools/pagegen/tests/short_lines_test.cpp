// Pages of short lines written by the page writer, through libSorvan.so on
// the data tree the build made: every written line comes back as a row of
// its own, with its characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Sorvan.h"
#include "kanjivg/corpus.h"
#include "pagegen/page_layout.h"
#include "pagegen/page_ways.h"
#include "platform/sjis.h"
#include "sorvan_pages_test.h"

namespace {

// The tables below fill this by position, so the order of the fields matters. The last one may
// differ from the second where the library reads a character as another one.
struct ShortPage {
    const char* name;
    std::vector<std::string> lines;
    bool mouse;  // written as with the mouse: characters about 36 high, lines 55 apart
    std::vector<std::string> rows;  // as read
};

// The page's rows as UTF-8, the blanks at a row's end dropped.
std::vector<std::string> Rows(const std::vector<char>& out, int perLine, int lines) {
    // The text is one unbroken run of two-byte cells: with 10 cells a line, row 2 starts at byte
    // 40. Trimming removes whole cells, the full-width blank 81 40, so it stays in step with the
    // character borders, and a blank row ends up as an empty string. A row that isn't valid Shift
    // JIS becomes "?", which no expected row here equals.
    std::vector<std::string> rows;
    for (int l = 0; l < lines; ++l) {
        std::string row(out.data() + 2 * perLine * l, static_cast<size_t>(2 * perLine));
        while (row.size() >= 2 && row.compare(row.size() - 2, 2, "\x81\x40") == 0) row.resize(row.size() - 2);
        rows.push_back(platform::SjisToUtf8(row).value_or("?"));
    }
    return rows;
}

class ShortLines : public SorvanPagesTest {
protected:
    std::vector<std::string> Read(const ShortPage& p, pagegen::Way way = pagegen::Way::Plain) {
        pagegen::PageOptions options;
        if (p.mouse) options.cell = 46;  // KanjiVG's box this large gives ink about 36 high
        // Called for its effect on the options, so it has to come after the cell size is set and
        // before the layout that uses them. ApplyWay then works on the finished page.
        pagegen::WayOptions(way, options);
        pagegen::Page page = pagegen::LayOutPage(p.lines, corpus_, options);
        pagegen::ApplyWay(page, way, options);
        // With a cell of 46 the writer's lines are about 48 apart (1.05 * 46), so 7 more for each
        // line makes 55. A character owns the records from firstRecord up to, not including,
        // endRecord, and all of them move by the same amount, which keeps its shape.
        if (p.mouse) {
            // Lines 55 apart instead of the writer's 1.05 cells.
            for (const auto& c : page.chars)
                for (size_t i = c.firstRecord; i < c.endRecord; ++i)
                    page.points[i].y = static_cast<std::int16_t>(page.points[i].y + 7 * c.line);
        }
        std::vector<char> out(SORVAN_TEXT_CAPACITY, 0);
        int perLine = 0, lines = 0;
        const int cells = Sorvan_Exe(static_cast<int>(page.points.size()), page.points.data(), &perLine, &lines, out.data());
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. A result of zero or less yields no rows, so the caller's comparison fails without
        // the buffer being read.
        EXPECT_EQ(cells, perLine * lines) << p.name;
        return cells > 0 ? Rows(out, perLine, lines) : std::vector<std::string> {};
    }

};

// The whole list of rows is compared, so two lines run together, a line split in two or an extra
// blank row fails the test just as a wrong character does.
TEST_F(ShortLines, EveryLineComesBackAsItsOwnRow) {
    // What the segmentation returns by design: the katakana ロ for a 口 read
    // alone, the marker 牴 for the two-stroke ７.
    const ShortPage pages[] = {
        {"three characters a line", {"今日は", "わたし", "ガラス", "１２３４"}, false, {"今日は", "わたし", "ガラス", "１２３４"}},
        {"three a line, by mouse", {"口川人", "人川口", "川口人"}, true, {"口川人", "人川口", "川ロ人"}},
        {"two a line, by mouse", {"口川", "人川", "川口"}, true, {"口川", "人川", "川ロ"}},
        {"one a line, by mouse", {"口", "人", "川"}, true, {"口", "人", "川"}},
        {"one a line, close together", {"口", "人", "川"}, false, {"口", "人", "川"}},
        {"one short line among long ones",
         {"今日はよい天気です。", "わた", "ガラスのコツプを買った。", "１２３４５６７８９０"},
         false,
         {"今日はよい天気です。", "わた", "ガラスのコツプを買った。", "１２３４５６牴８９０"}},
        {"parts of a character standing apart, one a line", {"学", "書", "字"}, false, {"学", "書", "字"}},
        {"characters of strokes one above the other", {"二", "三", "こ"}, false, {"二", "三", "こ"}},
    };
    for (const ShortPage& p : pages) EXPECT_EQ(Read(p), p.rows) << p.name;
}

TEST_F(ShortLines, ADoubleSpacedPageKeepsItsEmptyRows) {
    // Three long lines, characters about 36 high, 120 apart.
    pagegen::PageOptions options;
    options.cell = 46;
    pagegen::Page page = pagegen::LayOutPage({"今日はよい天気です", "わたしはガラスを", "山の上から見た"}, corpus_, options);
    // The layout puts the lines about 48 apart for this cell size, so 120 - 48 = 72 is added for
    // each line.
    for (const auto& c : page.chars)
        for (size_t i = c.firstRecord; i < c.endRecord; ++i)
            page.points[i].y = static_cast<std::int16_t>(page.points[i].y + (120 - 48) * c.line);
    std::vector<char> out(SORVAN_TEXT_CAPACITY, 0);
    int perLine = 0, lines = 0;
    // The counts and the text mean something only after a successful read, so the test stops here
    // otherwise.
    ASSERT_GT(Sorvan_Exe(static_cast<int>(page.points.size()), page.points.data(), &perLine, &lines, out.data()), 0);
    const std::vector<std::string> rows = Rows(out, perLine, lines);
    // Three written rows with two empty ones in each of the two gaps make 7; the text stands in
    // rows 0, 3 and 6. The size is asserted first because the loop below indexes up to row 5.
    ASSERT_EQ(rows.size(), 7u);
    for (size_t r : {1u, 2u, 4u, 5u}) EXPECT_EQ(rows[r], "") << r;
}

TEST_F(ShortLines, EveryWayOfWritingTheLinesComesBackLineByLine) {
    // Inside this test the plain name means this pair, so the enumeration has to be written
    // pagegen::Way.
    struct Way {
        pagegen::Way way;
        ShortPage page;
    };
    const Way ways[] = {
        {pagegen::Way::LateDakuten, {"a dakuten added after the last line", {"がく", "いえ", "うみ"}, false, {"がく", "いえ", "うみ"}}},
        {pagegen::Way::LateKuten, {"。 added after the last line", {"はい。", "いえ", "うみ"}, false, {"はい。", "いえ", "うみ"}}},
        {pagegen::Way::LateRest,
         {"a character of line 1 finished after line 2", {"今日", "雨が", "降る"}, false, {"今日", "雨が", "降る"}}},
        {pagegen::Way::BottomUp,
         {"lines written from the bottom up", {"今日は", "わたし", "ガラス"}, false, {"今日は", "わたし", "ガラス"}}},
        {pagegen::Way::HeadingLast, {"a heading added above", {"今日は", "わたし", "ガラス"}, false, {"今日は", "わたし", "ガラス"}}},
        {pagegen::Way::Close,
         {"lines 0.8 of a character apart", {"今日", "雨が", "降っ", "てい"}, false, {"今日", "雨が", "降っ", "てい"}}},
        {pagegen::Way::Slant,
         {"a short line among long ones, slanted 3 degrees",
          {"今日はよい天気です。", "はい", "ガラスのコツプを買った。"},
          false,
          {"今日はよい天気です。", "はい", "ガラスのコツプを買った。"}}},
        {pagegen::Way::Droop,
         {"last strokes drawn out close to the next line", {"只今の県", "具合の只", "県今"}, false, {"只今の県", "具合の只", "県今"}}},
        {pagegen::Way::Raise,
         {"first strokes raised close to the line above", {"うえ六", "六うえ", "えう六"}, false, {"うえ六", "六うえ", "えう六"}}},
    };
    // Where strokes are added late or lines are written out of order, the expected rows still
    // follow the position on the page, not the order of writing.
    for (const Way& w : ways) EXPECT_EQ(Read(w.page, w.way), w.page.rows) << w.page.name;
}

}  // namespace
