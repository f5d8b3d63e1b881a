// What the data tree is trained on: the characters, and the variants of
// each character's reference strokes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScrivanEx.h"
#include "kanjivg/corpus.h"
#include "variants/variants.h"

namespace databuild {

// Every pattern is fitted into a square of this many units before its
// features are computed; scrivan-eval fits its input the same way.
inline constexpr double kTrainBox = 160.0;

// Seed spaces: training variants use these, held-out sets others.
inline constexpr std::uint32_t kTrainSeedSpace = 1;
inline constexpr std::uint32_t kHeldOutSeedSpace = 1000;

// Variants per character. Kana, signs, digits and letters (every code
// before the kanji) get more: they are few, short, written often, and
// many of them differ from another one only in a detail.
struct VariantPlan {
    int mild = 2;
    int strong = 3;
    int joined = 0;
    int nonKanjiMild = 18;
    int nonKanjiStrong = 10;
    int nonKanjiJoined = 6;
    // Then, for every pair of neighbouring strokes, this many variants with
    // the pair joined and this many with it swapped: a joined pair is a
    // pattern of one stroke less, found only among those, and a swapped
    // pair changes the order the features follow.
    int joinedPerPair = 1;
    int swappedPerPair = 1;
    // And for a character with strokes that writers commonly run together
    // (variants::CommonJoins: 口 in two strokes, the last two of 氵 ...),
    // this many mild and strong variants with all of them joined, and, when
    // there are several, this many mild ones with each alone joined.
    // (Strong ones cost the held-out sets more than they bring: one for
    // each such kanji lifts the hard pages by about a point but pushes a
    // few characters out of the first ten.)
    int cursiveMild = 2;
    int cursiveStrong = 0;
    int cursiveEach = 1;
    // And for a kanji written as a left and a right part, this many mild
    // and strong variants with the left part as hasty writers form it
    // (variants::FormLeftApart: moved away, narrowed, slanted, its strokes
    // run together): the whole then measures nearer than its parts.
    int leftApartMild = 0;
    int leftApartStrong = 4;
    // And for kana and digits, this many strong variants in the hands of
    // many writers (variants::WritersHand): kana and digits differ far
    // more from hand to hand than the other variants reach. (More plain
    // strong variants of them read the kana pages better still, but turn
    // a few held-out small kana into their large forms and back.)
    int hand = 20;
};

// A training pattern: the pen points of one variant.
struct Sample {
    std::uint16_t code;
    std::vector<PenPoint> points;
};

// The whole corpus, or a subset of a few hundred characters (kana, digits,
// letters, signs, the look-alike groups, a few members of each radical
// group and some common kanji) for quick builds.
std::vector<const kanjivg::CorpusChar*> SelectCharacters(const kanjivg::Corpus& corpus, bool full);

// Reads a list of characters, UTF-8, one a line (blank lines and a line's
// final carriage return left out), in file order; false when the file
// cannot be read.
bool ReadCharacterList(const std::string& path, std::vector<std::string>& out);

// Kana and digits: the characters whose forms differ most from hand to
// hand, trained (and their look-alike nets taught) in writers' hands too.
bool FormedByHand(std::uint16_t code);

// The code a character's patterns are trained under. A few characters are
// written in the same shape as another one, told apart from it only by
// size and place (which the features do not keep) or by the words around
// them: a circle (゜ ° ○ 〇), which the segmentation reads as 。 when small
// and as Ｏ when large; the twins ヘ/へ, ベ/べ, ぺ/ペ, Ｏ/０, 卜/ト, 厶/ム
// and ヽ/丶/、. Those train the more frequent reading, so that the shape
// always reads the same; every other character trains its own code.
std::uint16_t TrainedAs(std::uint16_t code);

// The plain training variants of one character: the reference strokes and
// its mild and strong variants, stroke for stroke as the reference (the
// first ones of TrainingVariants, before they are fitted to the box).
std::vector<kanjivg::StrokeSet> PlainVariants(const kanjivg::CorpusChar& c, const VariantPlan& plan);

// The training variants of one character: the reference strokes and the
// planned variants, in a fixed order.
std::vector<std::vector<PenPoint>> TrainingVariants(const kanjivg::CorpusChar& c, const VariantPlan& plan);

}  // namespace databuild
