// Scoring a recognised page against its ground truth: the grid of codes
// that Sorvan_Exe returns, aligned with the line and column of every
// character the page was written from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pagegen/page_layout.h"

namespace pagegen {

// The used rectangle Sorvan_Exe returns: rows of cells, 0x8140 for blank.
struct GridText {
    int cols = 0, rows = 0;
    std::vector<std::uint16_t> cells;  // row after row
    // The code at (col, row); the blank outside the rectangle.
    std::uint16_t at(int col, int row) const;
};
GridText DecodeGrid(const char* text, int charsPerLine, int lineCount);

enum class Reading {
    Strict,    // the code itself; only the marker 牴 stands for ７ and ク
    ByDesign,  // also what the segmentation returns in place of a code by its rules
};

// Whether the returned code `got` reads the written `truth`. Strict: the
// same code, or 牴 (0xE0B0, which the application resolves by asking the
// writer) for ７ or ク. ByDesign adds the substitutions the segmentation
// makes whatever the writer does: 一 for ー (a bar at middle height), the
// large form for a small kana or letter (っ excepted, which it tells by
// its place).
bool ReadsAs(std::uint16_t truth, std::uint16_t got, Reading reading);

struct PageScore {
    int right = 0, total = 0;
    int rowOffset = 0, colOffset = 0;  // the grid cell of the page's first character
    std::vector<std::uint16_t> got;    // per character of the truth: what it was read as (blank: nothing)
    std::vector<std::string> misses;   // "line L column C: TRUTH -> GOT"
};

// Every character of `truth` is looked up at its line and column, counted
// from the cell where the page's first character landed. That cell is
// taken among the first 3 rows and 5 columns of the rectangle as the one
// under which most characters read right.
PageScore ScorePage(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading);

// The same characters, each written line aligned with a row of the grid as
// text recognition is scored: the characters of the row in order (blanks
// left out) against the line's, with the fewest insertions, deletions and
// substitutions, so that a character read as two costs that character
// only. Each line takes the row, among the three after the previous
// line's (the first line: among the first three), where most of its
// characters read right.
PageScore ScoreLines(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading);

// The same characters, every written line on its own row: the row of the
// page's first line taken among the first three, each further line that
// many rows below it (a line left blank, an empty row), and the line's
// characters in the order of their columns aligned with the row's as text
// (blanks left out). A line on another row than its own reads nothing
// right.
PageScore ScoreRows(const std::vector<PlacedChar>& truth, const GridText& grid, Reading reading);

// The characters of a text file, lines run together, blanks, line breaks
// and comment lines (starting with '#') left out.
std::vector<std::string> CorpusStream(const std::string& text);
// What a writer never puts at the start of a line: closing marks, the long
// vowel mark and small kana.
bool StartsNoLine(const std::string& ch);
// `lines` lines of `perLine` characters from `stream`, starting at `first`
// and going round to the stream's start when it ends. What a writer does
// not begin a line with (、。」, ー, small kana) stays at the end of the
// line before, which makes that line longer.
std::vector<std::string> PageLines(const std::vector<std::string>& stream, size_t first, int lines, int perLine);
// The characters of those lines.
size_t PageLinesLength(const std::vector<std::string>& lines);

// `lines` lines of `perLine` kanji of JIS level 1 (codes 889F to 9872)
// that the corpus holds, drawn at random (the same for the same seed).
std::vector<std::string> RandomKanjiLines(const kanjivg::Corpus& corpus, std::uint64_t seed, int lines, int perLine);

}  // namespace pagegen
