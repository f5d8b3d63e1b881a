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

std::uint16_t GridText::at(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols || row >= rows) return kBlank;
    return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
}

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

bool ReadsAs(std::uint16_t truth, std::uint16_t got, Reading reading) {
    if (got == truth) return true;
    if (got == kSevenOrKu) return truth == kSeven || truth == kKu;
    if (reading == Reading::Strict) return false;
    if (truth == kLongVowel) return got == kKanjiOne;
    if (truth == kSmallTsu) return false;
    const std::uint16_t large = sorvan::LookUpPair(sorvan::SmallFormTable(), truth);
    return large != 0 && got == large;
}

PageScore ScorePage(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading) {
    PageScore best;
    best.total = static_cast<int>(truth.size());
    best.right = -1;
    for (int r0 = 0; r0 < 3; ++r0) {
        for (int c0 = 0; c0 < 5; ++c0) {
            int right = 0;
            for (const auto& c : truth) right += ReadsAs(c.code, grid.at(c.column + c0, c.line + r0), reading);
            if (right > best.right) {
                best.right = right;
                best.rowOffset = r0;
                best.colOffset = c0;
            }
        }
    }
    for (const auto& c : truth) {
        const std::uint16_t got = grid.at(c.column + best.colOffset, c.line + best.rowOffset);
        if (!ReadsAs(c.code, got, reading))
            best.misses.push_back("line " + std::to_string(c.line + 1) + " column " + std::to_string(c.column + 1) +
                                  ": " + c.utf8 + " -> " + (got == kBlank ? "(blank)" : Text(got)));
    }
    best.right = std::max(best.right, 0);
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

std::vector<std::string> PageLines(const std::vector<std::string>& stream, size_t first, int lines, int perLine) {
    std::vector<std::string> out;
    if (stream.empty()) return out;
    size_t at = first % stream.size();
    // What a writer never puts at the start of a line: closing marks, the
    // long vowel mark and small kana.
    auto closing = [](const std::string& ch) {
        static const std::string marks[] = {"、", "。", "，", "．", "」", "）", "』", "ー", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ",
                                            "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ"};
        return std::find(std::begin(marks), std::end(marks), ch) != std::end(marks);
    };
    for (int l = 0; l < lines; ++l) {
        std::string line;
        for (int k = 0; k < perLine || (k < perLine + 2 && closing(stream[at])); ++k) {
            line += stream[at];
            at = (at + 1) % stream.size();
        }
        out.push_back(line);
    }
    return out;
}

size_t PageLinesLength(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const auto& l : lines) n += SplitUtf8(l).size();
    return n;
}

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
