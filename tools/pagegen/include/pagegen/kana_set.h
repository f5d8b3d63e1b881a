// The kana-digit-sign page set: lines of kana, digits and the signs of
// ordinary Japanese text, written by a hasty writer, and in its harder
// form by one whose hand forms them the way hands differ
// (variants::WritersHand). The kind of each character, and of each
// misreading, for the scorer's figures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kanjivg/corpus.h"
#include "pagegen/page_layout.h"

namespace pagegen {

enum class KanaGroup { Hiragana, Katakana, Digit, Sign, Latin, Kanji };
inline constexpr int kKanaGroups = 6;

KanaGroup GroupOf(std::uint16_t code);
const char* GroupName(KanaGroup g);

// `lines` lines of `perLine` characters the corpus holds, drawn at random
// (the same for the same seed): a hiragana with odds 0.35, a katakana 0.25,
// a digit 0.2, a sign 0.2; a line never starts with what a writer does not
// begin a line with.
std::vector<std::string> RandomKanaLines(const kanjivg::Corpus& corpus, std::uint64_t seed, int lines, int perLine);

// The writer of that set: strong variants, with `hand` in that hand.
PageOptions KanaWriter(bool hand);

}  // namespace pagegen
