// The stroke corpus: every character of the KanjiVG archive that has a
// Shift-JIS code, plus the characters whose strokes the project writes
// itself (brackets, dashes, full-width signs that KanjiVG lacks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kanjivg/geometry.h"
#include "kanjivg/svg.h"

namespace kanjivg {

// The side of the box every character's strokes are drawn in.
inline constexpr double kBoxSide = 109.0;

struct CorpusChar {
    std::uint16_t code = 0;  // Shift-JIS, high byte << 8 | low byte
    std::string utf8;
    StrokeSet strokes;  // 109 x 109 box, y downwards
    std::vector<Component> components;
    bool own = false;  // from the project's own table
};

struct Corpus {
    std::vector<CorpusChar> chars;   // sorted by code
    std::vector<std::string> notes;  // skipped files and characters, why
    const CorpusChar* find(std::uint16_t code) const;
};

// The two direct parts of a character written side by side (left, right)
// or one above the other (top, bottom), one after the other, all strokes
// in all.
struct TwoParts {
    const Component* first = nullptr;   // left or top
    const Component* second = nullptr;  // right or bottom
};
// The parts of `c` split in `direction` (0 left-right, 1 top-bottom);
// both null when it is not written so.
TwoParts SplitInTwo(const CorpusChar& c, int direction);

// The Shift-JIS double-byte code of one UTF-8 character, ASCII taken as its
// full-width form; 0 when it has none.
std::uint16_t SjisCodeOf(const std::string& utf8);
// The UTF-8 text of a double-byte code; empty when it is not valid.
std::string Utf8Of(std::uint16_t code);

// The characters written by the project, strokes in the 109 x 109 box.
std::vector<CorpusChar> OwnStrokeTable();

// KanjiVG draws the dots of signs (． ・ ， ： ！ ？ …) as the outline of a
// filled blob, a tiny closed loop that reads like a small circle (。) once
// the recogniser has scaled it up. A writer taps a dot with one short
// movement: this replaces every such loop of a sign (a code before the
// kana) by a short stroke straight down, and a tall one (the comma's) by a
// short stroke that curls down to the left. Other strokes stay as they are.
StrokeSet AsWritten(std::uint16_t code, StrokeSet strokes);

// Reads the KanjiVG archive (its signs' strokes AsWritten) and adds the own
// table for codes the archive lacks. Returns false, with `error` naming the file, when the archive
// cannot be read; a bad SVG inside it is noted and skipped.
bool LoadCorpus(const std::string& zipPath, Corpus* corpus, std::string* error);

}  // namespace kanjivg
