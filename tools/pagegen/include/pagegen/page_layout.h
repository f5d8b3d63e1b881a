// Laying out a text as a handwritten page: each character's strokes from a
// handwriting variant, placed on a grid with the spacing of a normal
// writer, written as pen points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScrivanEx.h"
#include "kanjivg/corpus.h"

namespace pagegen {

struct PageOptions {
    double cell = 120;         // character box, device units
    double pitchX = 1.05;      // advance per character, in cells
    double pitchY = 1.2;       // advance per line, in cells
    double marginX = 60, marginY = 60;
    std::uint64_t seed = 1;
};

// Where one character of the text went.
struct PlacedChar {
    int line = 0, column = 0;
    std::string utf8;
    std::uint16_t code = 0;
    size_t firstRecord = 0, endRecord = 0;  // its records [first, end)
};

struct Page {
    std::vector<PenPoint> points;
    std::vector<PlacedChar> chars;
    std::vector<std::string> problems;  // characters without strokes, skipped
};

// Splits UTF-8 text into characters.
std::vector<std::string> SplitUtf8(const std::string& text);

// Lays out the lines; a blank (ASCII or full-width space) leaves its cell
// empty; a character the corpus lacks is reported and left out.
Page LayOutPage(const std::vector<std::string>& lines, const kanjivg::Corpus& corpus, const PageOptions& options);

// The page file: the records, 6 bytes each, little-endian, no header.
std::vector<std::uint8_t> EncodePageFile(const std::vector<PenPoint>& points);
// The ground truth: one line per character, tab-separated: line, column,
// character, first record, end record.
std::string EncodeGroundTruth(const Page& page);

}  // namespace pagegen
