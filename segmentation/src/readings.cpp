/*
 * Turns ranges of pen points, given directly or as neighbouring elements, into character codes
 * with a measure. Normal and rule readings both pass the recogniser's result through one
 * interpretation step, which fills in the unread code and measure on failure or throws when the
 * policy gives the page up. Rule readings return a bare code and leave the measure in partMeasure,
 * so a caller that needs it must take it before the next rule reading.
 */
#include "readings.h"

#include "codes.h"
#include "tables.h"

namespace sorvan {

CandidateArray ClearedCandidates() {
    CandidateArray a {};
    for (Candidate& c : a) c = Candidate {};
    return a;
}

std::uint16_t CandidateCode(const Candidate& c) {
    // The casts keep a byte of 0x80 or more from being sign-extended over the other: 0x83 and 0x6D
    // give 0x836D.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(c.text[0]) << 8 |
                                      static_cast<unsigned char>(c.text[1]));
}

namespace {

bool Abandons(int result, ReadingKind kind) {
    switch (kind) {
    case ReadingKind::Trial: return result < 0;
    case ReadingKind::Reread: return false;
    case ReadingKind::Extension:
    case ReadingKind::Rule: return result < 1;
    }
    return false;
}

}  // namespace

Reading Reader::Interpret(int result, const CandidateArray& candidates, ReadingKind kind) const {
    Reading r;
    r.result = result;
    if (result < 1) {
        if (policy_.readingFailure == ReadingFailure::AbandonPage && Abandons(result, kind))
            throw PageAbandoned {result};
        r.code = policy_.unreadCode;
        r.measure = kUnreadMeasure;
        return r;
    }
    r.code = CandidateCode(candidates[0]);
    r.measure = candidates[0].measure;
    // In a two-character reading entry 1 is the second character, not a runner-up.
    if (result == 2) r.second = CandidateCode(candidates[1]);
    return r;
}

Reading Reader::Read(int first, int end, CandidateArray& candidates, ReadingKind kind) {
    // With a shared array the caller's own array is left untouched.
    CandidateArray& into = shared_ != nullptr ? *shared_ : candidates;
    int result = recognizer_.Recognise(end - first, points_.data() + first, into.data());
    return Interpret(result, into, kind);
}

std::uint16_t Reader::ReadH(int first, int end) {
    CandidateArray fresh;
    if (shared_ == nullptr) fresh = ClearedCandidates();
    CandidateArray& into = shared_ != nullptr ? *shared_ : fresh;
    int result = recognizer_.RecogniseH(end - first, points_.data() + first, into.data());
    Reading r = Interpret(result, into, ReadingKind::Rule);
    partMeasure = r.measure;
    return r.code;
}

std::uint16_t Reader::Leading(const ElementTable& el, int k) {
    // k is a count, not an index: the range ends with element k - 1, so k must be at least 1.
    return ReadH(el.at(0).firstPoint, el.at(k - 1).endPoint);
}

std::uint16_t Reader::Pair(const ElementTable& el, int i) {
    return ReadH(el.at(i).firstPoint, el.at(i + 1).endPoint);
}

std::uint16_t Reader::One(const ElementTable& el, int i) { return ReadH(el.at(i).firstPoint, el.at(i).endPoint); }

bool Reader::DictionaryPair(std::uint16_t part1, std::uint16_t part2, std::uint16_t whole) {
    // The parts are mapped to canonical codes, but the whole is looked up as it was read.
    return recognizer_.PairCheck(0, CanonicalCode(part1), CanonicalCode(part2), whole) == 1;
}

}  // namespace sorvan
