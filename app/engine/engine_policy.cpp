#include "engine/engine_policy.h"

#include <climits>

namespace inkmoor::engine {

sorvan::Policy BuiltInPolicy() {
    sorvan::Policy p;
    // Pitches, grid bounds, the band of a short character and the previous
    // character's middle are stored to the nearest, ties to even.
    p.storeRounding = sorvan::Rounding::HalfEven;
    // The small-mark merge repeats while it merges (at most six times, as a
    // run has at most seven elements).
    p.maxSmallMarkPasses = INT_MAX;
    // A rule's reading or the extra elements' reading that finds nothing,
    // and any failed reading, give the page up.
    p.readingFailure = sorvan::ReadingFailure::AbandonPage;
    // The first character keeps its cell; the later one goes to the log.
    p.collision = sorvan::CellCollision::KeepFirst;
    // Single-precision constants and measures.
    p.precision = sorvan::Precision::Single;
    p.tailMargin = sorvan::TailMargin::ExactProduct;
    p.evenPageShare = sorvan::EvenPageShare::AtMost;
    p.kanaI = sorvan::KanaIMeasures::AcceptGoodPairOrWeakStroke;
    p.twoCharacterReadings = sorvan::TwoCharacterReadings::NeverMatch;
    p.candidateArrays = sorvan::CandidateArrays::SharedForRun;
    p.kanaOMaxMeasure = 35.0;
    p.unreadCode = 0x8148;  // ？
    p.clampToGridCount = true;
    p.fullWidthReadings = true;
    // The page comes from the application's own stroke buffer, whole strokes.
    p.repairInput = false;
    return p;
}

}  // namespace inkmoor::engine
