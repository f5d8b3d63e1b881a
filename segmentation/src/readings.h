// Readings of element groupings through a Recognizer.
#pragma once

#include <array>
#include <cstdint>

#include "elements.h"
#include "policy.h"
#include "recognizer.h"

namespace sorvan {

// Measure of a grouping the recogniser did not read or found nothing for.
constexpr double kUnreadMeasure = 30000.0;
// Measure of a character decided by a rule.
constexpr double kRuleMeasure = 10.0;

// The page is given up: a reading failed under ReadingFailure::AbandonPage.
// `lastCode` is the code of the last character decided on the page before
// the failure (0 when none was).
struct PageAbandoned {
    int result;
    std::uint16_t lastCode = 0;
};

// What a reading is for; a failed reading abandons the page or not by it
// (ReadingFailure).
enum class ReadingKind {
    Trial,      // a grouping of leading elements in the choice
    Extension,  // the extra elements by which two groupings differ
    Reread,     // the elements after element 0, for a weak choice
    Rule,       // a reading of a kana rule
};

struct Reading {
    int result = 0;
    std::uint16_t code = 0;
    std::uint16_t second = 0;  // second character of a two-character reading
    double measure = kUnreadMeasure;
};

// A candidate array as the recogniser fills it; cleared when made.
using CandidateArray = std::array<Candidate, 20>;
CandidateArray ClearedCandidates();

// The code of a candidate: its first two text bytes, high byte first.
std::uint16_t CandidateCode(const Candidate& c);

class Reader {
public:
    Reader(const PointList& points, Recognizer& recognizer, const Policy& policy)
        : points_(points), recognizer_(recognizer), policy_(policy) {}

    // Normal reading of records first .. end - 1 into a caller's array,
    // which keeps what earlier readings left in it (the shared array instead
    // when the policy shares one).
    Reading Read(int first, int end, CandidateArray& candidates, ReadingKind kind);

    // One array for every call when the policy says so; it belongs to the
    // caller and outlives the reader.
    void ShareCandidates(CandidateArray* shared) { shared_ = shared; }
    const Policy& policy() const { return policy_; }

    // Readings of the rules, each into a fresh array; the code of the best
    // candidate, its measure left in partMeasure. A reading that found
    // nothing gives the blank code (which no rule tests) and 30000.0.
    std::uint16_t Leading(const ElementTable& el, int k);
    std::uint16_t Pair(const ElementTable& el, int i);
    std::uint16_t One(const ElementTable& el, int i);
    double partMeasure = 0.0;

    // The horizontal pair dictionary, with look-alikes of the parts mapped
    // to their canonical codes.
    bool DictionaryPair(std::uint16_t part1, std::uint16_t part2, std::uint16_t whole);

private:
    Reading Interpret(int result, const CandidateArray& candidates, ReadingKind kind) const;
    std::uint16_t ReadH(int first, int end);

    const PointList& points_;
    Recognizer& recognizer_;
    const Policy& policy_;
    CandidateArray* shared_ = nullptr;
};

}  // namespace sorvan
