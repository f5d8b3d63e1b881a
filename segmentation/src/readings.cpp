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
    return static_cast<std::uint16_t>(static_cast<unsigned char>(c.text[0]) << 8 |
                                      static_cast<unsigned char>(c.text[1]));
}

Reading Reader::Interpret(int result, const CandidateArray& candidates) const {
    Reading r;
    r.result = result;
    if (result < 1) {
        if (policy_.readingFailure == ReadingFailure::AbandonPage) throw PageAbandoned {result};
        r.code = code::Blank;
        r.measure = kUnreadMeasure;
        return r;
    }
    r.code = CandidateCode(candidates[0]);
    r.measure = candidates[0].measure;
    if (result == 2) r.second = CandidateCode(candidates[1]);
    return r;
}

Reading Reader::Read(int first, int end, CandidateArray& candidates) {
    int result = recognizer_.Recognise(end - first, points_.data() + first, candidates.data());
    return Interpret(result, candidates);
}

std::uint16_t Reader::ReadH(int first, int end) {
    CandidateArray candidates = ClearedCandidates();
    int result = recognizer_.RecogniseH(end - first, points_.data() + first, candidates.data());
    Reading r = Interpret(result, candidates);
    partMeasure = r.measure;
    return r.code;
}

std::uint16_t Reader::Leading(const ElementTable& el, int k) {
    return ReadH(el.at(0).firstPoint, el.at(k - 1).endPoint);
}

std::uint16_t Reader::Pair(const ElementTable& el, int i) {
    return ReadH(el.at(i).firstPoint, el.at(i + 1).endPoint);
}

std::uint16_t Reader::One(const ElementTable& el, int i) { return ReadH(el.at(i).firstPoint, el.at(i).endPoint); }

bool Reader::DictionaryPair(std::uint16_t part1, std::uint16_t part2, std::uint16_t whole) {
    return recognizer_.PairCheck(0, CanonicalCode(part1), CanonicalCode(part2), whole) == 1;
}

}  // namespace sorvan
