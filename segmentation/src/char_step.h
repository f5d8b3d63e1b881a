// The character step: cuts the next character off the page.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "elements.h"
#include "lines.h"
#include "page_stats.h"
#include "policy.h"
#include "readings.h"
#include "rules.h"

namespace sorvan {

struct CharRecord {
    int firstPoint = 0;
    int endPoint = 0;
    int runMinY = 0;
    int runMaxY = 0;
    std::uint16_t code = 0;
    std::uint16_t secondCode = 0;
    int line = 0;  // the page line its strokes lie in
};

struct Run {
    int first = 0;
    int end = 0;
    Box box;  // of all strokes of the run
    int strokes = 0;
};

// The strokes from `first` on that may still belong to one character run
// near the current position, at most policy.maxRunStrokes, all of them in
// the line of the first (when the page's lines are given).
Run GatherRun(const PointList& points, const PageStats& st, const Policy& policy, int first,
              const PageLines* lines = nullptr);

// Cuts the run into elements, runs the rules in their fixed order and falls
// back on the choice by recognition. The result's element count lies in
// 1 .. ctx.elements.count().
Decision SegmentHorizontal(RunContext& ctx, const Policy& policy, int runFirst, int runEnd);

// Where a character stands and what it is measured against: the previous
// character within its line; its line's band of characters as the first
// of a line (one mark or flat character alone tells no band: then its own
// box); first of the page, besides.
struct CharPlace {
    bool firstOfPage = false;
    bool againstLine = false;  // `previous` is the line's band
};

// The code corrections by size and by position against the box P of the
// previous character or of the line (own box B, character size c, decision
// measure); against a line's band, a small mark reads by the third of the
// band it stands in (a bullet ・ in the middle one). The lines of the
// previous character are drawn as the policy draws them: its middle line
// in whole units (library) or as a real number, and its middle for the
// bars truncated or rounded half to even.
std::uint16_t CorrectCode(std::uint16_t code, const Box& own, const Box& previous, int c, double measure,
                          CharPlace place, const Policy& policy = Policy::Library());

// What a segmentation may bring along beyond the points, each the caller's
// and outliving the segmentation: the candidate array of a policy that
// shares one, a watcher of its decisions, and the place that keeps the last
// choice's runner-up measure from one segmentation to the next.
struct PageExtras {
    CandidateArray* candidates = nullptr;
    TraceSink* trace = nullptr;
    double* lastRunnerUp = nullptr;
};

// The page being cut into characters.
class CharStep {
public:
    // `lines`: the lines of `points` when they are known already (found
    // from these points otherwise).
    CharStep(const PointList& points, const PageStats& stats, Recognizer& recognizer, const Policy& policy,
             const PageExtras& extras = {}, const PageLines* lines = nullptr)
        : points_(points), stats_(stats), policy_(policy), lines_(lines ? *lines : PageLines(points, stats.midSize)),
          reader_(points, recognizer, policy), extras_(extras) {
        if (policy.candidateArrays == CandidateArrays::SharedForRun) reader_.ShareCandidates(extras.candidates);
    }

    // Decides the character that starts at `first` and appends its record.
    // Returns the start of the next character (always past `first`). A page
    // given up (PageAbandoned) carries the last code decided on it.
    int Next(int first);

    // Decides the character that starts at `first` as Next() does, but
    // stores nothing and corrects nothing (a traced decision). Returns the
    // start of the next character.
    int DecideOnly(int first);

    const std::vector<CharRecord>& records() const { return records_; }
    std::vector<CharRecord>& records() { return records_; }
    const PageLines& lines() const { return lines_; }
    std::int64_t widthSum() const { return widthSum_; }
    std::int64_t heightSum() const { return heightSum_; }

private:
    // One character decided: its run, its elements, the decision and the
    // second code of a two-character reading (0 for none).
    struct Decided {
        Run run;
        ElementTable elements;
        Decision decision;
        std::uint16_t secondCode = 0;
    };
    Decided Decide(int first);
    // Whether a character on line `line` is the first of its line (or of
    // the page).
    bool StartsLine(int line) const { return records_.empty() || records_.back().line != line; }
    // Where the next character starts after `d`, always past `first`.
    int EndOf(const Decided& d, int first) const;

    const PointList& points_;
    const PageStats& stats_;
    const Policy& policy_;
    PageLines lines_;
    Reader reader_;
    PageExtras extras_;
    std::vector<CharRecord> records_;
    std::int64_t widthSum_ = 0, heightSum_ = 0;
    Box previous_;
};

}  // namespace sorvan
