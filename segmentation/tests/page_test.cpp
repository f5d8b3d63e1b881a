/*
 * Runs SegmentPage over whole pages of pen points and checks the status, the text and the two
 * counts it gives back. Points go through RunPage together with a scripted recognizer, so the
 * readings are fixed and the tests turn on how strokes are grouped and placed in the grid. RunPage
 * marks the buffer and the counts beforehand and returns a PageRun for the test to compare. A
 * positive status is the number of cells in the grid; a refused page must leave the marks as they
 * were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <string>

#include "codes.h"
#include "page.h"
#include "scripted_recognizer.h"
#include "status.h"

namespace sorvan {
namespace {

using namespace test;

// A text of n cells takes 2n + 1 bytes with its final 0, so 1249 cells are the most that fit here.
constexpr std::size_t kCapacity = 2500;

// The counts start at -7, which no page can give, so a count still at -7 was not written.
struct PageRun {
    int status = 0;
    std::string text;  // bytes up to the final 0
    int charsPerLine = -7, lineCount = -7;
    bool untouched = true;
};

// BadInputTable passes a negative count of its own (-3), so the marker has to be a value that no
// case uses as a count.
constexpr int kWhole = INT_MIN;  // pass every point of the vector

// The buffer is 16 bytes longer than the capacity passed on, so a write just past the end lands in
// memory the test owns and shows up as a changed byte at out[kCapacity].
PageRun RunPage(const std::vector<PenPoint>& pts, ScriptedRecognizer& rec, int n = kWhole) {
    PageRun r;
    std::vector<char> out(kCapacity + 16, '\x7f');
    PageOutput result;
    result.charsPerLine = result.lineCount = -7;
    r.status = SegmentPage(n == kWhole ? static_cast<int>(pts.size()) : n, pts.empty() ? nullptr : pts.data(), rec,
                           Policy::Library(), out.data(), kCapacity, result);
    r.charsPerLine = result.charsPerLine;
    r.lineCount = result.lineCount;
    for (char c : out) r.untouched = r.untouched && c == '\x7f';
    // Only a positive status promises a final 0. On an untouched buffer, which holds 0x7f
    // throughout, strlen would run past the end.
    if (r.status > 0) r.text.assign(out.data(), std::strlen(out.data()));
    EXPECT_EQ(out[kCapacity], '\x7f') << "nothing written past the capacity";
    return r;
}

// The high byte goes first, as in the text: 0x8E71 becomes 8E 71.
std::string Cells(std::initializer_list<std::uint16_t> codes) {
    std::string s;
    for (std::uint16_t c : codes) {
        s.push_back(static_cast<char>(c >> 8));
        s.push_back(static_cast<char>(c & 0xFF));
    }
    return s;
}

TEST(SegmentPage, OneCharacterPage) {
    PageBuilder b;
    b.Line(0, 0, 40, 40).Line(40, 0, 0, 40);
    ScriptedRecognizer rec;
    // A reading is keyed by the start of its first stroke and the number of strokes. Here the two
    // strokes read together measure 12.0 and each alone 25.0, so the page must come out as the one
    // joined character.
    rec.Script(Mode::Normal, 0, 0, 2, {1, 0x8E71, 12.0});
    rec.Script(Mode::Normal, 0, 0, 1, {1, 0x82A0, 25.0});
    rec.Script(Mode::Normal, 40, 0, 1, {1, 0x82A2, 25.0});
    PageRun r = RunPage(b.points, rec);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(r.charsPerLine, 1);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_EQ(r.text, Cells({0x8E71}));
}

TEST(SegmentPage, TwoLinesWithAHole) {
    // Characters 41 wide and high, 50 apart; the second line skips its
    // second character.
    PageBuilder b;
    ScriptedRecognizer rec;
    std::vector<std::uint16_t> expected;
    std::uint16_t code = 0x82A0;
    for (int line = 0; line < 2; ++line)
        for (int col = 0; col < 6; ++col) {
            // No stroke is drawn, yet the cell counts: 11 characters give a status of 12, because
            // the text is the full grid of 6 by 2.
            if (line == 1 && col == 1) {
                expected.push_back(code::Blank);
                continue;
            }
            const int x = col * 50, y = line * 80;
            b.Line(x, y, x + 40, y + 40);
            rec.Both(x, y, 1, {1, code, 15.0});
            expected.push_back(code);
            // Moves on only for cells that are written, so each character has its own code and one
            // in the wrong cell shows in the comparison.
            code += 2;
        }
    PageRun r = RunPage(b.points, rec);
    ASSERT_EQ(r.status, 12);
    EXPECT_EQ(r.charsPerLine, 6);
    EXPECT_EQ(r.lineCount, 2);
    std::string want;
    for (std::uint16_t c : expected) want += Cells({c});
    EXPECT_EQ(r.text, want);
}

// Two characters far apart on one line: the text needs 2 bytes for each
// cell between them.
std::vector<PenPoint> FarApart(int cells) {
    PageBuilder b;
    // Starting far to the left keeps both ends within 16-bit coordinates: for 1250 cells the
    // second stroke ends at 24998, where a start at 0 would put it at 49998.
    const int x0 = -25000;
    b.Line(x0, 0, x0 + 39, 0);
    const int x1 = x0 + 39 + 40 * (cells - 2);  // (x1 - xMax) / 40 + 1 columns on
    b.Line(x1, 0, x1 + 39, 0);
    return b.points;
}

TEST(SegmentPage, TextLargerThanTheBufferFailsWithMinusSix) {
    ScriptedRecognizer rec;
    PageRun fits = RunPage(FarApart(1249), rec);  // 1249 cells: 2499 bytes
    EXPECT_EQ(fits.status, 1249);
    EXPECT_EQ(fits.text.size(), 2498u);
    PageRun over = RunPage(FarApart(1250), rec);  // 1250 cells: 2501 bytes
    // One cell more than fits refuses the page as a whole; the text is not cut short.
    EXPECT_EQ(over.status, status::TextTooLarge);
    EXPECT_TRUE(over.untouched);
    EXPECT_EQ(over.charsPerLine, -7);
}

TEST(SegmentPage, BadInputTable) {
    struct Case {
        const char* name;
        std::vector<PenPoint> pts;
        int n;
        int expected;
    };
    // Four points are the fewest accepted. A lone point is an error when it comes last, but inside
    // the page it adds no cell: three pen-downs there give 2.
    const std::vector<Case> cases = {
        {"no points", {}, 0, -5},
        {"negative count", Records({{1, 0, 0}, {2, 5, 5}, {2, 6, 6}, {3, 0, 0}}), -3, -5},
        {"three points", Records({{1, 0, 0}, {2, 5, 5}, {3, 0, 0}}), kWhole, -5},
        {"first is a move", Records({{2, 0, 0}, {1, 5, 5}, {2, 6, 6}, {3, 0, 0}}), kWhole, -4},
        {"second is a pen-up", Records({{1, 0, 0}, {3, 5, 5}, {2, 6, 6}, {3, 0, 0}}), kWhole, -4},
        {"last is not a pen-up", Records({{1, 0, 0}, {2, 5, 5}, {2, 6, 6}, {2, 7, 7}}), kWhole, -4},
        {"a lone point last", Records({{1, 0, 0}, {2, 5, 5}, {3, 0, 0}, {1, 9, 9}, {3, 0, 0}}), kWhole, -3},
        {"a lone point inside", Records({{1, 0, 0}, {2, 50, 50}, {3, 0, 0}, {1, 9, 9}, {3, 0, 0}, {1, 60, 0}, {2, 99, 40}, {3, 0, 0}}), kWhole, 2},
        {"huge coordinates", Records({{1, 32767, 32767}, {2, 32700, 32700}, {3, 0, 0}, {1, -32768, -32768}, {2, -32700, -32700}, {3, 0, 0}}), kWhole, -6},
        {"negative coordinates", Records({{1, -500, -900}, {2, -460, -860}, {3, 0, 0}, {1, -440, -900}, {2, -400, -860}, {3, 0, 0}}), kWhole, 2},
        {"one point repeated", Records({{1, 7, 7}, {2, 7, 7}, {2, 7, 7}, {3, 7, 7}}), kWhole, 1},
    };
    for (const Case& c : cases) {
        ScriptedRecognizer rec;
        PageRun r = RunPage(c.pts, rec, c.n);
        EXPECT_EQ(r.status, c.expected) << c.name;
        if (r.status < 1) {
            EXPECT_TRUE(r.untouched) << c.name;
            EXPECT_EQ(r.charsPerLine, -7) << c.name;
            EXPECT_EQ(r.lineCount, -7) << c.name;
        } else {
            // Text length is found with strlen, so this also shows that no cell holds a zero byte.
            EXPECT_EQ(r.text.size(), 2u * r.status) << c.name;
        }
    }
}

TEST(SegmentPage, HundredThousandPointsEndWithAResult) {
    std::mt19937 gen(7);
    // At least one move a stroke, so no stroke made by the loop is a lone point.
    std::uniform_int_distribution<int> coord(-32768, 32767), len(1, 40), step(-30, 30);
    std::vector<PenPoint> pts;
    while (pts.size() < 100000) {
        int x = coord(gen), y = coord(gen);
        const int n = len(gen);
        pts.push_back(PenPoint {PenDown, static_cast<int16_t>(x), static_cast<int16_t>(y)});
        for (int i = 0; i < n; ++i) {
            // Without the clamp a walk near the edge would leave the 16-bit range and the cast
            // would change the value.
            x = std::clamp(x + step(gen), -32768, 32767);
            y = std::clamp(y + step(gen), -32768, 32767);
            pts.push_back(PenPoint {PenMove, static_cast<int16_t>(x), static_cast<int16_t>(y)});
        }
        pts.push_back(PenPoint {PenUp, 0, 0});
    }
    pts.resize(100000);
    // The resize may cut a stroke in the middle, and a page that does not end in a pen-up is
    // refused with -4 before any segmentation.
    pts.back().code = PenUp;
    ScriptedRecognizer rec;
    PageRun r = RunPage(pts, rec);
    // Strokes strewn over the whole page: a text, or a page refused whole
    // (too large, or characters heaped on one line beyond its row).
    EXPECT_TRUE(r.status == status::TextTooLarge || r.status == status::RowFull || r.status >= 1) << r.status;

    // One stroke of 100,000 points written in a small square.
    std::vector<PenPoint> scribble;
    // Sweeps an area of 97 by 89 row by row, more than eleven times over, without lifting the pen.
    for (int i = 0; i < 100000; ++i)
        scribble.push_back(PenPoint {static_cast<int16_t>(i == 0 ? PenDown : PenMove), static_cast<int16_t>(i % 97),
                                     static_cast<int16_t>((i / 97) % 89)});
    scribble.back().code = PenUp;
    ScriptedRecognizer rec2;
    EXPECT_EQ(RunPage(scribble, rec2).status, 1);
}

// The low byte of 0x4100 is 0 and would end the text after one byte, so that cell must come out
// blank and the next one still follow it.
TEST(SegmentPage, RecognisedCodeWithAZeroByteNeverEndsTheText) {
    PageBuilder b;
    b.Line(0, 0, 40, 40).Line(60, 0, 100, 40);
    ScriptedRecognizer rec;
    rec.Both(0, 0, 1, {1, 0x4100, 15.0});  // a single-byte reading "A"
    rec.Both(60, 0, 1, {1, 0x82A0, 15.0});
    PageRun r = RunPage(b.points, rec);
    ASSERT_EQ(r.status, 2);
    EXPECT_EQ(r.text, Cells({code::Blank, 0x82A0}));
}

// RunPage fixes the policy to Policy::Library(), so SegmentPage is called directly. The points are
// well formed, so the -4 is the failed reading's own and not the one for bad input.
TEST(SegmentPage, AbandonPagePolicyGivesUpOnAFailedReading) {
    PageBuilder b;
    b.Line(0, 0, 40, 40).Line(60, 0, 100, 40);
    ScriptedRecognizer rec;
    rec.Both(0, 0, 1, {-4, 0, 0.0});
    Policy policy;
    policy.readingFailure = ReadingFailure::AbandonPage;
    std::vector<char> out(kCapacity, '\x7f');
    PageOutput result;
    EXPECT_EQ(SegmentPage(static_cast<int>(b.points.size()), b.points.data(), rec, policy, out.data(), kCapacity,
                          result),
              -4);
    EXPECT_EQ(out[0], '\x7f');
}

}  // namespace
}  // namespace sorvan
