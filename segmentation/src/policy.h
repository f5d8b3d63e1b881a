// The points where one segmentation of a page may differ from another that
// shares the same rules: how real values are stored as integers, the size
// limits, what a failed reading does, what a cell collision does, and the
// handful of thresholds and tests that the application's built-in engine
// takes differently from the shared library.
#pragma once

#include <climits>
#include <cstdint>

namespace sorvan {

enum class Rounding {
    TowardZero,  // integer division, fraction dropped
    HalfEven,    // computed in floating point, stored to the nearest, ties to even
};

enum class ReadingFailure {
    CountAsUnread,  // the grouping is unread: the unread code, measure 30000.0
    // The whole page is given up with the recogniser's result: a rule's
    // reading or the reading of the extra elements below 1, a trial of an
    // element count below 0 (a trial that finds nothing scores 30000.0);
    // the re-readings of a weak choice are never tested.
    AbandonPage,
};

enum class CellCollision {
    // A later character whose cell is taken goes to the next free cell of its
    // row (the characters after it follow on from there): no character read
    // is left out of the text.
    NextFreeCell,
    // The first code stays; the later character (and its second character)
    // is set aside in the layout log and the column does not advance.
    KeepFirst,
};

// The fractional constants of the choice (2.6, 0.19, 0.05, 0.35 ...), the
// measures it stores, and a stroke's path length with the factor 1.2 that
// its straightness compares it against.
enum class Precision {
    Double,  // double constants, measures kept as the recogniser gives them
    // Single-precision constants and measures (0.35 x 100 gives 34); the
    // path length rounded to single precision at every step.
    Single,
};

// A real value as the arithmetic of `precision` holds it.
inline double HeldAs(Precision precision, double value) {
    return precision == Precision::Single ? static_cast<double>(static_cast<float>(value)) : value;
}

// How far right of an element's right edge a falling stroke may start and
// still join it as its tail.
enum class TailMargin {
    TruncatedProduct,  // < trunc(0.4 x Size04)
    ExactProduct,      // < 0.4 x Size04, the product not truncated
};

// When a page of evenly sized strokes is not cut into runs by extent: the
// largest stroke exceeds the character size by less than 2, or by a share
// of the largest size that is ...
enum class EvenPageShare {
    Below,   // ... below 0.17
    AtMost,  // ... 0.17 or less
};

// How the two-stroke い rule weighs the pair reading against element 0's.
enum class KanaIMeasures {
    // Elements 1 and 2 are read only when element 0 read し, レ or Ｌ; the
    // pair is refused when its measure is above 30 and element 0's below 20.
    RefuseWeakPairAfterStrongStroke,
    // Elements 1 and 2 are read whenever element 2 is one stroke; the pair is
    // taken when the last pair measure is below 30, else when element 0's
    // (single precision) is above 20.
    AcceptGoodPairOrWeakStroke,
};

// What the rules see of a reading of two characters.
enum class TwoCharacterReadings {
    FirstCodeCounts,  // the code corrections, the repeat test and the ７/ク marker look at its first code
    NeverMatch,       // it matches no single code: left uncorrected, never a repeat, never the marker
};

// Where the recognition calls write their candidates.
enum class CandidateArrays {
    FreshPerCall,  // each rule reading a cleared array, the choice one array per character
    SharedForRun,  // one array for every call of the segmentation, which keeps what earlier calls left
};

struct Policy {
    // Grid pitches, grid bounds and the widened band of a short character.
    Rounding storeRounding = Rounding::TowardZero;
    // Strokes in one run, elements built from one run.
    int maxRunStrokes = 25;
    int maxElements = 7;
    // Passes of the small-mark merge (each pass that merges removes one
    // element, so any bound ends).
    int maxSmallMarkPasses = 9;
    ReadingFailure readingFailure = ReadingFailure::CountAsUnread;
    CellCollision collision = CellCollision::NextFreeCell;
    Precision precision = Precision::Double;
    TailMargin tailMargin = TailMargin::TruncatedProduct;
    EvenPageShare evenPageShare = EvenPageShare::Below;
    KanaIMeasures kanaI = KanaIMeasures::RefuseWeakPairAfterStrongStroke;
    TwoCharacterReadings twoCharacterReadings = TwoCharacterReadings::FirstCodeCounts;
    CandidateArrays candidateArrays = CandidateArrays::FreshPerCall;
    // The highest measure of the pair reading that the お rule accepts.
    double kanaOMaxMeasure = 130.0;
    // The code of a grouping that was not read or found nothing (the full-
    // width blank, or ？).
    std::uint16_t unreadCode = 0x8140;
    // The grid's regular columns (rows) end at its column (row) count - 1,
    // with one spill column for a second character; or at the count itself.
    bool clampToGridCount = false;
    // A reading whose first character is a single-byte one is taken in its
    // full-width form (else it stays as read: no cell can hold it).
    bool fullWidthReadings = false;
    // Input points are checked and repaired (repeats and single-point
    // strokes dropped, PenUp records carrying the last point) or taken as
    // they stand, whole strokes from the caller.
    bool repairInput = true;

    // The behaviour of the shared library.
    static Policy Library() { return Policy {}; }

    // A fractional constant as the arithmetic holds it.
    double Constant(double value) const;
    // A real value (a measure, a limit) as the choice stores it.
    double StoredReal(double value) const;
    // trunc(factor x c) with the factor as Constant() holds it.
    int ScaledBy(double factor, int c) const;
    // Whether the rules look at a reading by its first code alone: always
    // under FirstCodeCounts, else only when it has no second character
    // (`second` 0).
    bool ReadsByFirstCode(std::uint16_t second) const {
        return twoCharacterReadings == TwoCharacterReadings::FirstCodeCounts || second == 0;
    }
};

// a / b stored as an integer under `rounding`; b must not be 0.
std::int64_t Divide(std::int64_t a, std::int64_t b, Rounding rounding);
// A real value stored as an integer under `rounding`.
std::int64_t Store(double value, Rounding rounding);

}  // namespace sorvan
