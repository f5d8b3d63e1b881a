/*
 * Measures how well a recognizer's grid of two-byte codes matches the characters known to be
 * written, and cuts text into the lines to be written. DecodeGrid turns the raw bytes into cells;
 * three scorers then compare them with the truth, from strict to loose about position: by fixed
 * cells, by rows at one common offset, or by rows found line after line. They share ReadsAs as the
 * test of a right reading, and fill `got` in the order of `truth` before ListMisses reports from
 * it. CorpusStream supplies the characters that PageLines breaks into lines.
 */
#include "pagegen/page_score.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "kanjivg/corpus.h"
#include "variants/rng.h"
#include "tables.h"  // the segmentation's small-form table

namespace pagegen {
namespace {

constexpr std::uint16_t kBlank = 0x8140;
// A single read code that stands for either of the two characters below; ReadsAs accepts it for
// both.
constexpr std::uint16_t kSevenOrKu = 0xE0B0;
constexpr std::uint16_t kSeven = 0x8256, kKu = 0x834E;
constexpr std::uint16_t kLongVowel = 0x815B, kKanjiOne = 0x88EA;
constexpr std::uint16_t kSmallTsu = 0x82C1;

std::string Text(std::uint16_t code) {
    if (code == kSevenOrKu) return "牴";
    const auto s = kanjivg::Utf8Of(code);
    return s.empty() ? "?" : s;
}

}  // namespace

// Cells lie row by row. A place outside the grid reads as blank, so the scorers can try offsets
// that run past its edges.
std::uint16_t GridText::at(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols || row >= rows) return kBlank;
    return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
}

// The text must hold 2 * charsPerLine * lineCount bytes, as its length is not checked here. Each
// cell is two bytes, high byte first: 0x82 0x56 becomes 0x8256.
GridText DecodeGrid(const char* text, int charsPerLine, int lineCount) {
    GridText g;
    if (text == nullptr || charsPerLine < 1 || lineCount < 1) return g;
    g.cols = charsPerLine;
    g.rows = lineCount;
    const size_t n = static_cast<size_t>(charsPerLine) * static_cast<size_t>(lineCount);
    g.cells.resize(n);
    for (size_t i = 0; i < n; ++i)
        g.cells[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(text[2 * i]) << 8 |
                                                static_cast<unsigned char>(text[2 * i + 1]));
    return g;
}

// The order of the tests matters: the shared code counts even under Strict, while the looser
// matches below apply only to other readings.
bool ReadsAs(std::uint16_t truth, std::uint16_t got, Reading reading) {
    if (got == truth) return true;
    if (got == kSevenOrKu) return truth == kSeven || truth == kKu;
    if (reading == Reading::Strict) return false;
    if (truth == kLongVowel) return got == kKanjiOne;
    // Must come before the table lookup, so that a small tsu read as its large form stays a miss
    // whatever the table holds.
    if (truth == kSmallTsu) return false;
    const std::uint16_t large = sorvan::LookUpPair(sorvan::SmallFormTable(), truth);
    return large != 0 && got == large;
}

namespace {

// The misses of a score whose `got` is filled.
void ListMisses(const std::vector<PlacedChar>& truth, Reading reading, PageScore& score) {
    // Needs one entry in `got` for each character of `truth`. Lines and columns count from 1 in
    // the message, from 0 in the data.
    for (size_t i = 0; i < truth.size(); ++i) {
        const auto& c = truth[i];
        const std::uint16_t got = score.got[i];
        if (!ReadsAs(c.code, got, reading))
            score.misses.push_back("line " + std::to_string(c.line + 1) + " column " + std::to_string(c.column + 1) +
                                   ": " + c.utf8 + " -> " + (got == kBlank ? "(blank)" : Text(got)));
    }
}

// The written characters `line` aligned with the codes `row`: what each of
// them was read as (blank where it was left out), and how many read right.
int Align(const std::vector<std::uint16_t>& line, const std::vector<std::uint16_t>& row, Reading reading,
          std::vector<std::uint16_t>* got) {
    // Edit distance, with a pair that ReadsAs accepts costing nothing. One character left out or
    // added thus costs one edit instead of shifting the rest of the line into misses.
    const size_t n = line.size(), m = row.size();
    // cost[i][j]: edits to turn the first i written into the first j read.
    std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = 0; i <= n; ++i) cost[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= m; ++j) cost[0][j] = static_cast<int>(j);
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            cost[i][j] = std::min({cost[i - 1][j - 1] + (ReadsAs(line[i - 1], row[j - 1], reading) ? 0 : 1),
                                   cost[i - 1][j] + 1, cost[i][j - 1] + 1});
    std::vector<std::uint16_t> read(n, kBlank);
    int right = 0;
    // Walks back from the end along one cheapest path, preferring a pairing to a skip. Written A B
    // C read as A C pairs C, finds no partner for B and leaves it blank, then pairs A: two right.
    // The walk stops once the written characters run out; read cells still left over are ignored.
    for (size_t i = n, j = m; i > 0;) {
        if (j > 0 && cost[i][j] == cost[i - 1][j - 1] + (ReadsAs(line[i - 1], row[j - 1], reading) ? 0 : 1)) {
            read[i - 1] = row[j - 1];
            right += ReadsAs(line[i - 1], row[j - 1], reading);
            --i, --j;
        } else if (j > 0 && cost[i][j] == cost[i][j - 1] + 1) {
            --j;
        } else {
            --i;
        }
    }
    if (got) *got = std::move(read);
    return right;
}

}  // namespace

PageScore ScorePage(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading) {
    PageScore best;
    best.total = static_cast<int>(truth.size());
    // Below any real count, so the first placement is taken even when nothing reads right.
    best.right = -1;
    for (int r0 = 0; r0 < 3; ++r0) {
        for (int c0 = 0; c0 < 5; ++c0) {
            int right = 0;
            for (const auto& c : truth) right += ReadsAs(c.code, grid.at(c.column + c0, c.line + r0), reading);
            // Strictly greater, so a tie keeps the smaller offset.
            if (right > best.right) {
                best.right = right;
                best.rowOffset = r0;
                best.colOffset = c0;
            }
        }
    }
    for (const auto& c : truth) best.got.push_back(grid.at(c.column + best.colOffset, c.line + best.rowOffset));
    ListMisses(truth, reading, best);
    best.right = std::max(best.right, 0);
    return best;
}

// Lets the rows drift: each line takes the best of the three rows after the one its predecessor
// took, so rows never repeat or go back. After row 4 the candidates are 5, 6 and 7. The choice is
// greedy and is not revised by later lines.
PageScore ScoreLines(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading) {
    PageScore score;
    score.total = static_cast<int>(truth.size());
    score.got.assign(truth.size(), kBlank);
    int lines = 0;
    for (const auto& c : truth) lines = std::max(lines, c.line + 1);
    for (int line = 0, row = -1; line < lines; ++line) {
        std::vector<size_t> at;  // the line's characters, by their place in `truth`
        std::vector<std::uint16_t> written;
        for (size_t i = 0; i < truth.size(); ++i)
            if (truth[i].line == line) at.push_back(i), written.push_back(truth[i].code);
        int bestRow = row + 1, bestRight = -1;
        std::vector<std::uint16_t> bestGot;
        for (int r = row + 1; r <= (line == 0 ? 2 : row + 3); ++r) {
            std::vector<std::uint16_t> cells, got;
            // Blanks are dropped, so indents and gaps in the grid cost no edits.
            for (int col = 0; col < grid.cols; ++col)
                if (grid.at(col, r) != kBlank) cells.push_back(grid.at(col, r));
            const int right = Align(written, cells, reading, &got);
            // On a tie the nearest row wins; a line without characters therefore just takes the
            // next row.
            if (right > bestRight) bestRight = right, bestRow = r, bestGot = std::move(got);
        }
        if (line == 0) score.rowOffset = bestRow;
        for (size_t k = 0; k < at.size(); ++k) score.got[at[k]] = bestGot[k];
        score.right += bestRight;
        row = bestRow;
    }
    ListMisses(truth, reading, score);
    return score;
}

// Line n is read from row n plus one offset shared by the whole page, so blank lines must keep
// their rows in the grid. Within a row, Align absorbs shifts of column.
PageScore ScoreRows(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading) {
    int lines = 0;
    for (const auto& c : truth) lines = std::max(lines, c.line + 1);
    std::vector<std::vector<std::size_t>> ofLine(static_cast<std::size_t>(lines));
    for (std::size_t i = 0; i < truth.size(); ++i) ofLine[static_cast<std::size_t>(truth[i].line)].push_back(i);
    // Alignment needs reading order, but a correction squeezed in later stands at the end of
    // `truth`.
    for (auto& at : ofLine)
        std::stable_sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) { return truth[a].column < truth[b].column; });
    PageScore best;
    best.right = -1;
    for (int r0 = 0; r0 < 3; ++r0) {
        PageScore score;
        score.total = static_cast<int>(truth.size());
        score.got.assign(truth.size(), kBlank);
        score.rowOffset = r0;
        for (int line = 0; line < lines; ++line) {
            const auto& at = ofLine[static_cast<std::size_t>(line)];
            std::vector<std::uint16_t> written, cells, got;
            for (std::size_t i : at) written.push_back(truth[i].code);
            for (int col = 0; col < grid.cols; ++col)
                if (grid.at(col, r0 + line) != kBlank) cells.push_back(grid.at(col, r0 + line));
            score.right += Align(written, cells, reading, &got);
            for (std::size_t k = 0; k < at.size(); ++k) score.got[at[k]] = got[k];
        }
        if (score.right > best.right) best = std::move(score);
    }
    ListMisses(truth, reading, best);
    return best;
}

std::vector<std::string> CorpusStream(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '#') continue;
        for (auto& ch : SplitUtf8(line))
            if (ch != " " && ch != "　" && ch != "\r" && ch != "\n" && ch != "\t") out.push_back(ch);
    }
    return out;
}

// Closing marks and small kana, which Japanese line breaking keeps off the start of a line.
bool StartsNoLine(const std::string& ch) {
    static const std::string marks[] = {"、", "。", "，", "．", "」", "）", "』", "ー", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ",
                                        "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ"};
    return std::find(std::begin(marks), std::end(marks), ch) != std::end(marks);
}

std::vector<std::string> PageLines(const std::vector<std::string>& stream, size_t first, int lines, int perLine) {
    std::vector<std::string> out;
    if (stream.empty()) return out;
    size_t at = first % stream.size();
    for (int l = 0; l < lines; ++l) {
        std::string line;
        // A line may run up to two characters over to take in what starts no line. With perLine
        // 10, characters 11 and 12 can hang; a third goes to the next line regardless.
        for (int k = 0; k < perLine || (k < perLine + 2 && StartsNoLine(stream[at])); ++k) {
            line += stream[at];
            at = (at + 1) % stream.size();
        }
        out.push_back(line);
    }
    return out;
}

// Counts characters, not bytes; added to the `first` given to PageLines, it tells where the next
// page starts in the stream.
size_t PageLinesLength(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const auto& l : lines) n += SplitUtf8(l).size();
    return n;
}

// Draws with repetition from the level 1 kanji of Shift JIS that the corpus holds; the seed fixes
// the result. Without such kanji no lines are returned.
std::vector<std::string> RandomKanjiLines(const kanjivg::Corpus& corpus, std::uint64_t seed, int lines, int perLine) {
    std::vector<const std::string*> level1;
    for (const auto& c : corpus.chars)
        if (c.code >= 0x889F && c.code <= 0x9872) level1.push_back(&c.utf8);
    std::vector<std::string> out;
    if (level1.empty()) return out;
    variants::Rng rng(seed);
    for (int l = 0; l < lines; ++l) {
        std::string line;
        for (int k = 0; k < perLine; ++k) line += *level1[static_cast<size_t>(rng.below(static_cast<int>(level1.size())))];
        out.push_back(line);
    }
    return out;
}

}  // namespace pagegen
