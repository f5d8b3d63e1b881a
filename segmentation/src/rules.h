// The merge rules that join elements which are no characters of their own,
// and the kana rules that decide a character outright.
#pragma once

#include <array>
#include <cstdint>

#include "elements.h"
#include "page_stats.h"
#include "readings.h"
#include "trace.h"

namespace sorvan {

// How a character was decided: its code, how many leading elements it
// takes and the measure of the decision.
struct Decision {
    std::uint16_t code = 0;
    int elementCount = 1;
    double measure = kUnreadMeasure;
    // What decided: 0 to 6 the test of the choice, 20 to 23 a kana rule
    // (が, い or り, お, a voiced kana).
    int rule = 0;
};

// What the rules and the choice work on for one run.
struct RunContext {
    const PointList& points;
    const PageStats& stats;
    ElementTable& elements;
    Reader& reader;
    Decision decision;
    // Entry k: second code of a two-character reading of the first k elements.
    std::array<std::uint16_t, 10> secondCodes {};
    // Who watches the decision, if anyone.
    TraceSink* trace = nullptr;
    // Where the runner-up measure of the last choice that worked one out is
    // kept from one character (and page) to the next, if anywhere; a choice
    // that ends before it looks for its own runner-up shows that one.
    double* lastRunnerUp = nullptr;
};

// Kana rules: the decided code (with decision set), or 0.
std::uint16_t RuleGa(RunContext& ctx);
std::uint16_t RuleTwoStrokeKana(RunContext& ctx);
std::uint16_t RuleO(RunContext& ctx);
std::uint16_t RuleVoicedKana(RunContext& ctx);

// Merges.
void MergeMarkIntoPrevious(RunContext& ctx);
void MergeLeadingPair(RunContext& ctx);
void MergeNarrowPair(RunContext& ctx);
void RuleSlashPair(RunContext& ctx);
// One pass; true when it merged.
bool MergeSmallMarks(RunContext& ctx);

// Tests used by the merges.
bool TestLeadingPair(const RunContext& ctx, int k);
double PairAspect(const RunContext& ctx, int k);
// Whether the い rule takes the pair of one-stroke elements, by the measure
// of the last pair reading and element 0's own measure.
bool KanaIPairTaken(double pairMeasure, double firstMeasure, const Policy& policy);
// A look-alike of a base kana mapped to the base kana, else 0.
std::uint16_t BaseKanaRemap(std::uint16_t code, int firstElementStrokes);

// a / b in double precision; a zero divisor gives an infinite ratio of a's
// sign (0 for 0 / 0), so that no comparison is taken by surprise.
double Ratio(double a, double b);

}  // namespace sorvan
