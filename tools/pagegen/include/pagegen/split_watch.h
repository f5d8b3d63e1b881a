// Watching the segmentation's choice on a generated page: how often a part
// of a character (its radical, say) reads better than the whole character,
// and whether the choice still takes the whole, and by which test.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "pagegen/page_layout.h"
#include "trace.h"  // the segmentation's trace interface

namespace pagegen {

struct SplitTally {
    int characters = 0;      // characters whose first choice the watcher saw
    int partBeatsWhole = 0;  // a grouping of fewer of its strokes measured better than all of them
    // Of those, taken whole all the same, by the test that decided: the
    // extension read as the part again and stood near (rule 5), a small gap
    // (rule 6 without the dictionary), the pair dictionary (rule 6 with it),
    // or another.
    int rescuedRepeat = 0, rescuedGap = 0, rescuedDictionary = 0, rescuedOther = 0;
    int merged = 0;     // of those, taken together with more than the character
    int split = 0;      // the choice took a part of the character, whatever the measures
    int cutOff = 0;     // of those: the whole was no candidate (a gap too wide between its parts)
    // The rest of those by the test that decided (ChoiceSummary::rule; 0 is
    // the measures alone: a clear best, or ratios that end the choice early).
    int splitByRule[7] = {0, 0, 0, 0, 0, 0, 0};
    int rescued() const { return rescuedRepeat + rescuedGap + rescuedDictionary + rescuedOther; }
    void Add(const SplitTally& t);
    // "splits: ..." for the scorer's output.
    std::string Line() const;
};

// A trace of one page's segmentation. The dictionary answers come from the
// recogniser the segmentation asks (DictionaryAnswered), since the trace
// does not show them.
class SplitWatcher final : public sorvan::TraceSink {
public:
    explicit SplitWatcher(const Page& page);
    void DictionaryAnswered(bool found) { dictionaryFound_ = dictionaryFound_ || found; }
    void TrialsBegin() override;
    void Trial(const sorvan::TrialRow& row) override { trials_.push_back(row); }
    int AskElementCount(const sorvan::ChoiceSummary& summary, const sorvan::ElementTable& elements,
                        const sorvan::PointList& points) override;
    const SplitTally& tally() const { return tally_; }

private:
    int OwnerOf(const PenPoint& p) const;
    std::unordered_map<std::uint32_t, int> owner_;  // a point's place -> its character
    std::vector<int> strokes_;                      // per character
    std::vector<bool> seen_;
    std::vector<sorvan::TrialRow> trials_;
    bool dictionaryFound_ = false;
    SplitTally tally_;
};

}  // namespace pagegen
