// Laying out a text as a handwritten page: each character's strokes from a
// handwriting variant, written along the line the way a careful writer
// spaces them, as pen points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScrivanEx.h"
#include "kanjivg/corpus.h"
#include "variants/hand.h"
#include "variants/variants.h"

namespace pagegen {

// The seed space of page variants: apart from the training variants (1),
// the nets' examples (2) and the held-out sets (1000 and up) of the data
// tools, so that no page repeats a pattern the data tree was built from.
inline constexpr std::uint32_t kPageSeedSpace = 3000;

// The writer. Sizes are device units; shares are of the character size.
struct PageOptions {
    double cell = 120;        // the character size: KanjiVG's 109-unit box drawn this large
    double gap = 0.40;        // mean gap between the ink of two neighbours
    double gapJitter = 0.05;  // its standard deviation
    double blank = 0.75;      // extra advance for a blank, leaving one empty cell
    double lineAdvance = 1.05; // from one line to the next
    double baseJitter = 0.03; // standard deviation of a character's height on the line
    double gapAfterMark = 0.42; // a mark keeps the rest of its place empty
    double markScale = 0.8;   // 、。，． are written this much smaller than type draws them
    double smallKanaScale = 0.7; // and small kana, kept on the foot of the line
    double marginX = 60, marginY = 60;
    // Each line's size, a share of `cell` (none given: 1); a line takes as
    // many line advances as its size.
    std::vector<double> lineScale;
    std::uint64_t seed = 1;
    // How the characters themselves are written; the careful writer keeps
    // every part in place and writes every stroke apart. A hasty one writes
    // stronger variants, leaves a gap of leftGapMin .. leftGapMax of the
    // character's width between the left and the right part of a left-right
    // kanji, and runs common strokes together (variants::CommonJoins) in
    // this share of the characters that have such strokes.
    variants::Strength strength = variants::Strength::Mild;
    double leftGapMin = 0, leftGapMax = 0;
    double cursiveShare = 0;
    // The writer's own hand, which forms every character before the variant
    // (none: the reference forms).
    variants::HandShape hand;
};

// The hasty writer of the hard page set.
PageOptions HastyWriter();

// Where one character of the text went.
struct PlacedChar {
    int line = 0, column = 0;
    std::string utf8;
    std::uint16_t code = 0;
    size_t firstRecord = 0, endRecord = 0;  // its records [first, end)
    int strokes = 0;          // as written
    bool partMoved = false;   // its left part moved away from the right one
    bool joined = false;      // written with fewer strokes than its reference
};

struct Page {
    std::vector<PenPoint> points;
    std::vector<PlacedChar> chars;
    // The character of each stroke, the strokes in the order written: the
    // line each stroke was written in, however the strokes are ordered.
    std::vector<std::size_t> strokeChars;
    std::vector<std::string> problems;  // characters without strokes, or beyond a page file's coordinates, skipped
};

// Splits UTF-8 text into characters.
std::vector<std::string> SplitUtf8(const std::string& text);

// Lays out the lines: every line starts at the common left margin; each
// character follows the ink of the one before it by a gap of about
// `gap` × cell (`gapAfterMark` after 、。), keeping its own height in its
// box (marks and small kana are written smaller and stay low); a blank (ASCII or full-width space) leaves a gap of about one
// character; a character the corpus lacks is reported and left out.
Page LayOutPage(const std::vector<std::string>& lines, const kanjivg::Corpus& corpus, const PageOptions& options);

// The page file: the records, 6 bytes each, little-endian, no header.
std::vector<std::uint8_t> EncodePageFile(const std::vector<PenPoint>& points);
// The ground truth: one line per character, tab-separated: line, column,
// character, first record, end record.
std::string EncodeGroundTruth(const Page& page);

}  // namespace pagegen
