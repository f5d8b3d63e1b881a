// What a segmentation shows of its work while it decides a character, for a
// trace window; and the one place where the watcher may answer back (the
// element count of the choice).
#pragma once

#include <cstdint>

#include "elements.h"
#include "page_stats.h"

namespace sorvan {

// One grouping of leading elements as the choice read it.
struct TrialRow {
    int count = 0;  // elements in the grouping
    std::uint16_t code = 0;
    std::uint16_t second = 0;  // second character of a two-character reading
    double measure = 0.0;
    int strokes = 0;  // of the grouping
    int gap = 0, width = 0, height = 0;  // of its last element
    int extent = 0;  // width of the grouping
};

// The choice as it stands before the watcher may answer.
struct ChoiceSummary {
    int elementCount = 0;
    int bestCount = 0;
    std::uint16_t bestCode = 0;
    std::uint16_t bestSecond = 0;
    double bestMeasure = 0.0;
    double secondMeasure = 0.0;
    int rule = 0;  // the test that decided (0 to 6)
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    // The strokes gathered for the next character (their box) on a page of
    // character size c and small-mark size d.
    virtual void RunGathered(int /*runWidth*/, int /*runHeight*/, int /*c*/, int /*d*/) {}
    virtual void TrialsBegin() {}
    virtual void Trial(const TrialRow& /*row*/) {}
    virtual void TrialsEnd() {}
    // The choice among the groupings 1 .. elementCount is made; an answer k
    // in that range takes k elements instead, anything else keeps it.
    virtual int AskElementCount(const ChoiceSummary& /*summary*/, const ElementTable& /*elements*/,
                                const PointList& /*points*/) {
        return 0;
    }
    // The character decided (before its code corrections), and by what
    // (0 to 6 the choice, 20 to 23 a kana rule).
    virtual void CharDecided(std::uint16_t /*code*/, std::uint16_t /*second*/, int /*rule*/) {}
    // True once the watcher has stopped watching: a traced run of several
    // characters stops before the next one.
    virtual bool Ended() const { return false; }
};

}  // namespace sorvan
