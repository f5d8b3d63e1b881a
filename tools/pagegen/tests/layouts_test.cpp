// Pages laid out as people lay them out, read by both engines on the data
// tree the build made (libSorvan.so, and the built-in engine on the
// recognition library): every written line comes back as its own row, with
// its characters, and an empty row only where the writer left a line empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "ScrivanEx.h"
#include "Sorvan.h"
#include "engine/page_engine.h"
#include "engine/pair_file.h"
#include "kanjivg/corpus.h"
#include "pagegen/kana_set.h"
#include "pagegen/page_layout.h"
#include "pagegen/page_score.h"
#include "pagegen/page_sets.h"
#include "pagegen/page_ways.h"
#include "platform/sjis.h"
#include "sorvan_pages_test.h"

namespace {

using Rows = std::vector<std::string>;

// A row as UTF-8 with its blank cells left out (where along the row a
// character landed is not what these pages are about).
std::string Text(const std::vector<std::uint16_t>& cells) {
    // Each code goes out high byte first, as SJIS expects. A row of nothing but blanks ends up as
    // an empty string, which is how an empty row appears in the fixtures. A row that cannot be
    // converted becomes "?", which no fixture expects, so it shows up as a mismatch.
    std::string bytes;
    for (std::uint16_t c : cells) {
        if (c == 0x8140) continue;
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return platform::SjisToUtf8(bytes).value_or("?");
}

struct Fixture {
    const char* name;
    // A function rather than a finished page, because the corpus is a member of the test and is
    // only at hand when Check runs.
    std::function<pagegen::Page(const kanjivg::Corpus&)> write;
    Rows rows;  // as read, blanks left out
};

class Layouts : public SorvanPagesTest {
protected:
    void SetUp() override {
        SorvanPagesTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        pairs_ = inkmoor::engine::ReadPairFile(std::string(SCRIVAN_DATA_DIR) + "/文字認識ライブラリ/辞書横");
        ASSERT_TRUE(pairs_.problem.empty()) << pairs_.problem;
    }

    // The page as each engine reads it: the library first, then the
    // built-in engine.
    std::pair<Rows, Rows> Read(const pagegen::Page& page) {
        // Either half stays empty when its engine reads nothing. Since every fixture expects at
        // least one row, that fails the comparison instead of passing unnoticed.
        std::pair<Rows, Rows> read;
        std::vector<char> out(SORVAN_TEXT_CAPACITY, 0);
        int perLine = 0, lines = 0;
        if (Sorvan_Exe(static_cast<int>(page.points.size()), page.points.data(), &perLine, &lines, out.data()) > 0)
            for (int l = 0; l < lines; ++l) {
                std::vector<std::uint16_t> cells;
                for (int c = 0; c < perLine; ++c) {
                    // The cells lie row after row, two bytes each: with perLine = 10, cell 2 of
                    // row 1 starts at byte 2 * (10 + 2) = 24.
                    const std::size_t at = 2 * (static_cast<std::size_t>(l) * static_cast<std::size_t>(perLine) + c);
                    // char may be signed, and a low byte of 0x80 or more would then fill the high
                    // byte with ones; the casts to unsigned char prevent it.
                    cells.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(out[at]) << 8 |
                                                               static_cast<unsigned char>(out[at + 1])));
                }
                read.first.push_back(Text(cells));
            }
        inkmoor::engine::PageEngine engine(pairs_.records, {&Scrivan_Pattern_Recognition, &Daze_Pat_Recoh});
        const auto r = engine.RecognisePage(page.points);
        if (r.outcome == inkmoor::engine::PageResult::Outcome::Read) {
            // Rows above the first used one are left out, but an unused row further down stays and
            // reads as empty, which the tests on empty lines depend on.
            for (int row = r.usedMinRow; row < r.rows; ++row) {
                // Starts as all blanks, since r.cells is a list of placed characters and not a
                // full grid. Columns are counted from the first used one: with usedMinCol = 3, a
                // character in column 5 goes to index 2.
                std::vector<std::uint16_t> cells(static_cast<std::size_t>(r.cols - r.usedMinCol), 0x8140);
                for (const auto& c : r.cells)
                    if (c.row == row) cells[static_cast<std::size_t>(c.col - r.usedMinCol)] = c.code;
                read.second.push_back(Text(cells));
            }
        }
        return read;
    }

    // Both engines are held to the same rows. EXPECT rather than ASSERT lets the remaining
    // fixtures run after a mismatch, and the fixture's name tells which page and engine differed.
    void Check(const Fixture* begin, const Fixture* end) {
        for (const Fixture* f = begin; f != end; ++f) {
            const auto [library, builtIn] = Read(f->write(corpus_));
            EXPECT_EQ(library, f->rows) << f->name << " (library)";
            EXPECT_EQ(builtIn, f->rows) << f->name << " (built-in engine)";
        }
    }

    // Read builds a new engine from these records for each page, and as a member they outlive
    // every one of those engines.
    inkmoor::engine::PairFile pairs_;
};

// Lines written by the careful writer of the sentence pages, `advance`
// cells apart, each character `cell` units large.
pagegen::Page Written(const kanjivg::Corpus& corpus, const Rows& lines, double cell = 120, double advance = 1.05,
                      pagegen::PageOptions options = {}) {
    // These two replace whatever the given options hold, so a writer passed in, such as
    // HastyWriter(), keeps its other settings but not its cell size or line advance.
    options.cell = cell;
    options.lineAdvance = advance;
    return pagegen::LayOutPage(lines, corpus, options);
}

// The same, written one of the ways of pagegen.
pagegen::Page WrittenAs(const kanjivg::Corpus& corpus, const Rows& lines, pagegen::Way way,
                        pagegen::PageOptions options = {}) {
    // The way acts twice: on the options before the layout, and on the finished page after it.
    // ApplyWay needs the placed characters, so it cannot move up.
    pagegen::WayOptions(way, options);
    pagegen::Page page = pagegen::LayOutPage(lines, corpus, options);
    pagegen::ApplyWay(page, way, options);
    return page;
}

// Lines `from` on moved down by `pitches` of the writer's line pitch.
pagegen::Page MovedDown(pagegen::Page page, int from, double pitches, double cell = 120, double advance = 1.05) {
    // Lines count from 0, and the shift is cut to whole units: 0.45 pitches of 120 * 1.05 give
    // 56.7, so 56. `cell` and `advance` must match those the page was written with, or `pitches`
    // no longer means line pitches.
    const auto dy = static_cast<std::int16_t>(pitches * cell * advance);
    for (const auto& c : page.chars)
        if (c.line >= from)
            for (std::size_t i = c.firstRecord; i < c.endRecord; ++i) page.points[i].y = static_cast<std::int16_t>(page.points[i].y + dy);
    return page;
}

// Page `page` (from 1) of a page set of sorvan-pages.
pagegen::Page FromSet(const kanjivg::Corpus& corpus, pagegen::PageSet set, int page) {
    std::ifstream in(PAGEGEN_CORPUS);
    std::stringstream text;
    text << in.rdbuf();
    // Has to come before the source is built, which is given the settled set.
    pagegen::Settle(set);
    pagegen::PageSource source(set, corpus, pagegen::CorpusStream(text.str()));
    pagegen::Page p;
    // Pages come only in sequence, so page 16 means making the 15 before it and dropping them. A
    // page number below 1 would return an empty page.
    for (int k = 0; k < page; ++k) p = source.Next();
    return p;
}

pagegen::PageSet Set(const char* name, int lines, int chars, std::uint64_t seed,
                     pagegen::Way way = pagegen::Way::Plain) {
    pagegen::PageSet set;
    set.set = name;
    set.lines = lines;
    set.chars = chars;
    set.seed = seed;
    set.way = way;
    return set;
}

// Columns count from 0. The two-column fixture pads its left entries with wide blanks to 8 cells,
// as in 6 characters and 2 blanks, so the right entries begin at column 8.
bool RightColumn(const pagegen::PlacedChar& c, const void*) { return c.column >= 8; }

// The rows of a FromSet fixture belong to the exact page its set, seed and page number produce. A
// change to the corpus text or to how pages are generated can change that page, and the expected
// rows then have to follow.
TEST_F(Layouts, PartsOfCharactersAndMarksStayInTheirLine) {
    const Fixture fixtures[] = {
        {"a dakuten, ゛ and the dots of ！ and ？ standing apart on lines of one or two",
         [](const kanjivg::Corpus& c) { return Written(c, {"ご", "ば", "ざ？", "ぐ！"}, 120, 1.05, pagegen::KanaWriter(false)); },
         {"ご", "ば", "ざ？", "ぐ！"}},
        {"ざ？ on a line of its own (kana set, 2 a line, 1 line, seed 313)",
         [](const kanjivg::Corpus& c) { return FromSet(c, Set("kana", 1, 2, 313), 1); },
         {"ざ？"}},
        {"the sentences one a line (seed 301, page 16)",
         [](const kanjivg::Corpus& c) { return FromSet(c, Set("sentences", 5, 1, 301), 16); },
         {"作っ", "て", "い", "ま", "す。"}},
        {"hasty kanji one a line (hard set, seed 339)",
         [](const kanjivg::Corpus& c) { return FromSet(c, Set("hard", 5, 1, 339), 1); },
         {"鄭", "賞", "貝", "勘", "沼"}},
        {"hasty kanji of an upper and a lower part, one a line",
         [](const kanjivg::Corpus& c) { return Written(c, {"賞", "髭", "濫", "点"}, 120, 1.05, pagegen::HastyWriter()); },
         {"賞", "髭", "濫", "点"}},
        {"a line of one mark or one flat character between lines",
         [](const kanjivg::Corpus& c) { return Written(c, {"あめ", "。", "うみ", "一", "わたし"}); },
         {"あめ", "。", "うみ", "一", "わたし"}},
        {"lines of one small character",
         [](const kanjivg::Corpus& c) { return Written(c, {"て", "い", "つ", "っ"}); },
         {"て", "い", "つ", "つ"}},  // a small kana alone reads as its large form by design
    };
    Check(std::begin(fixtures), std::end(fixtures));
}

// The last three fixtures pin down when a gap becomes rows. 0.45 of a pitch extra adds none, while
// four extra pitches put the third line five pitches below the second, which leaves room for four
// empty rows.
TEST_F(Layouts, RowsComeFromTheLines) {
    // Written with the mouse: characters about 36 high, lines 55 apart.
    const Fixture fixtures[] = {
        {"a line under a line of five, beginning flat",
         [](const kanjivg::Corpus& c) { return Written(c, {"あめがふる", "一つください"}, 46, 1.2); },
         {"あめがふる", "一つください"}},
        {"a bulleted list",
         [](const kanjivg::Corpus& c) {
             return Written(c, {"・りんごを買う", "・みかんを三つ買う", "・本を買う", "・牛肉を買う"}, 46, 1.2);
         },
         {"・りんごを買う", "・みかんを三つ買う", "・本を買う", "・牛肉を買う"}},
        {"lines beginning with a bracket or a low character",
         [](const kanjivg::Corpus& c) { return Written(c, {"「今日は雨」", "一日中", "つめたい", "」です"}, 46, 1.2); },
         {"「今日は雨」", "一日中", "つめたい", "」です"}},
        {"0.45 of a line pitch more between two lines: no empty row",
         [](const kanjivg::Corpus& c) { return MovedDown(Written(c, {"今日は", "雨です", "山の上", "川の水"}), 3, 0.45); },
         {"今日は", "雨です", "山の上", "川の水"}},
        {"a line left empty: one empty row",
         [](const kanjivg::Corpus& c) { return Written(c, {"今日は", "雨です", "", "山の上"}); },
         {"今日は", "雨です", "", "山の上"}},
        {"four line pitches more: four empty rows",
         [](const kanjivg::Corpus& c) { return MovedDown(Written(c, {"今日は", "雨です", "山の上", "川の水"}), 2, 4); },
         {"今日は", "雨です", "", "", "", "", "山の上", "川の水"}},
    };
    Check(std::begin(fixtures), std::end(fixtures));
}

TEST_F(Layouts, TwoColumnsWrittenOneAfterTheOtherReadRowByRow) {
    const Fixture fixtures[] = {
        {"a list in two columns, the left one first",
         [](const kanjivg::Corpus& c) {
             pagegen::Page page = Written(c, {"部屋のそうじ　　本を買う", "洗たく　　　　　海へ行く", "手紙を書く　　　電話する"});
             // Puts the right column's strokes after all of the left's, so the pen goes back up
             // the page once. Each row must still join both halves, and the blanks between them
             // are gone because Text drops them.
             pagegen::WrittenLast(page, &RightColumn, nullptr);
             return page;
         },
         {"部屋のそうじ本を買う", "洗たく海へ行く", "手紙を書く電話する"}},
        {"two short lines in two columns, the left one first (mixed layouts, seed 1018)",
         [](const kanjivg::Corpus& c) { return FromSet(c, Set("sentences", 5, 0, 1018, pagegen::Way::Mixed), 1); },
         {"真をとってを聞きま", "で会社ありまし"}},
    };
    Check(std::begin(fixtures), std::end(fixtures));
}

// At 0.6 the lines are 72 units apart with cells of 120, so neighbouring cells overlap. In the
// late-stroke fixtures the last records belong to an earlier line and must return to it without
// adding a row at the end.
TEST_F(Layouts, CloseLinesAndStrokesWrittenLate) {
    const Fixture fixtures[] = {
        {"lines 0.6 of a character apart",
         [](const kanjivg::Corpus& c) { return Written(c, {"今日は雨", "山の上で", "川の水は"}, 120, 0.6); },
         {"今日は雨", "山の上で", "川の水は"}},
        {"two 。 of line 1 written after the last line",
         [](const kanjivg::Corpus& c) { return WrittenAs(c, {"山です。雨です。", "今日は雨", "わたし"}, pagegen::Way::LateKuten); },
         {"山です。雨です。", "今日は雨", "わたし"}},
        {"a dakuten written after the last line",
         [](const kanjivg::Corpus& c) { return WrittenAs(c, {"ざぶとん", "山の上", "川"}, pagegen::Way::LateDakuten); },
         {"ざぶとん", "山の上", "川"}},
        {"first strokes raised on lines of two (3 lines, seed 1)",
         [](const kanjivg::Corpus& c) { return FromSet(c, Set("sentences", 3, 2, 1, pagegen::Way::Raise), 1); },
         {"う日", "え朝", "うら"}},
        {"つ beginning a line, the lines written from the bottom up",
         [](const kanjivg::Corpus& c) { return WrittenAs(c, {"山の上から", "つめたい", "川の水"}, pagegen::Way::BottomUp); },
         {"山の上から", "つめたい", "川の水"}},
    };
    Check(std::begin(fixtures), std::end(fixtures));
}

}  // namespace
