/*
 * Tallies, once per written character, whether the chosen number of elements kept the character
 * whole, cut it or ran on into the next one, and under which rule the whole won when a part had
 * the better measure. The constructor maps pen positions to characters, and that map later tells
 * whose points an element holds. For each choice TrialsBegin must come first, then the trials,
 * then AskElementCount, which judges them against the summary. AskElementCount returns 0 on every
 * path, so the watcher only counts.
 */
#include "pagegen/split_watch.h"

#include <algorithm>
#include <cstdio>

namespace pagegen {
namespace {

std::uint32_t Place(const PenPoint& p) {
    // Going through 16 bits keeps a negative y from spreading its sign into the x half: (1, -1)
    // gives 0x0001FFFF.
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.x)) << 16 | static_cast<std::uint16_t>(p.y);
}

double Share(int a, int n) { return n > 0 ? 100.0 * a / n : 0.0; }

}  // namespace

void SplitTally::Add(const SplitTally& t) {
    characters += t.characters;
    partBeatsWhole += t.partBeatsWhole;
    rescuedRepeat += t.rescuedRepeat;
    rescuedGap += t.rescuedGap;
    rescuedDictionary += t.rescuedDictionary;
    rescuedOther += t.rescuedOther;
    merged += t.merged;
    split += t.split;
    cutOff += t.cutOff;
    for (int r = 0; r < 7; ++r) splitByRule[r] += t.splitByRule[r];
}

std::string SplitTally::Line() const {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "splits: part_beats_whole=%.2f%% (%d) rescued=%d (repeat %d, gap %d, dictionary %d, other %d) "
                  "split=%.2f%% (%d, whole no candidate %d, by rule 0-6: %d %d %d %d %d %d %d) n=%d",
                  Share(partBeatsWhole, characters), partBeatsWhole, rescued(), rescuedRepeat, rescuedGap,
                  rescuedDictionary, rescuedOther, Share(split, characters), split, cutOff, splitByRule[0],
                  splitByRule[1], splitByRule[2], splitByRule[3], splitByRule[4], splitByRule[5], splitByRule[6],
                  characters);
    return buf;
}

SplitWatcher::SplitWatcher(const Page& page) : seen_(page.chars.size(), false) {
    for (size_t i = 0; i < page.chars.size(); ++i) {
        const auto& c = page.chars[i];
        strokes_.push_back(c.strokes);
        // emplace keeps the first entry, so a position shared by two characters belongs to the
        // earlier one.
        for (size_t r = c.firstRecord; r < c.endRecord; ++r) owner_.emplace(Place(page.points[r]), static_cast<int>(i));
    }
}

int SplitWatcher::OwnerOf(const PenPoint& p) const {
    const auto it = owner_.find(Place(p));
    return it == owner_.end() ? -1 : it->second;
}

void SplitWatcher::TrialsBegin() {
    trials_.clear();
    dictionaryFound_ = false;
}

int SplitWatcher::AskElementCount(const sorvan::ChoiceSummary& summary, const sorvan::ElementTable& elements,
                                  const sorvan::PointList& points) {
    const int n = std::min<int>(summary.elementCount, static_cast<int>(trials_.size()));
    if (n < 1) return 0;
    const int first = elements.at(0).firstPoint;
    const int t = first < points.size() ? OwnerOf(points[first]) : -1;
    if (t < 0 || seen_[static_cast<size_t>(t)]) return 0;
    // Marked before any counting, so a later choice starting in the same character adds nothing,
    // even if this one ends early.
    seen_[static_cast<size_t>(t)] = true;
    // The groupings made of strokes of this character alone, and the one
    // that holds all of them.
    int within = 0, whole = 0, at = first;
    for (int k = 1; k <= n; ++k) {
        // `at` runs on from one grouping to the next, so only the added points are checked. A
        // larger grouping contains the smaller ones, so the first foreign point ends the search.
        const int end = std::min(elements.at(k - 1).endPoint, points.size());
        bool own = true;
        for (; at < end && own; ++at) own = OwnerOf(points[at]) == t;
        if (!own) break;
        within = k;
        if (trials_[static_cast<size_t>(k - 1)].strokes == strokes_[static_cast<size_t>(t)]) whole = k;
    }
    ++tally_.characters;
    const int chosen = summary.bestCount;
    if (whole == 0) {
        // Element 0 started the character, but no candidate held all of it.
        if (chosen <= within) {
            // Reached only if the choice stayed inside the character; one that ran past `within`
            // counts in `characters` alone.
            ++tally_.split;
            ++tally_.cutOff;
        }
        return 0;
    }
    if (chosen < whole) {
        ++tally_.split;
        if (summary.rule >= 0 && summary.rule < 7) ++tally_.splitByRule[summary.rule];
    }
    bool partBetter = false;
    // The lower measure is the better one: a part at 10 beats a whole at 20, and a tie does not
    // count.
    for (int k = 1; k < whole; ++k)
        partBetter = partBetter || trials_[static_cast<size_t>(k - 1)].measure < trials_[static_cast<size_t>(whole - 1)].measure;
    if (!partBetter) return 0;
    ++tally_.partBeatsWhole;
    if (chosen > whole) {
        ++tally_.merged;
    } else if (chosen == whole) {
        if (summary.rule == 5) ++tally_.rescuedRepeat;
        else if (summary.rule == 6 && dictionaryFound_) ++tally_.rescuedDictionary;
        else if (summary.rule == 6) ++tally_.rescuedGap;
        else ++tally_.rescuedOther;
    }
    return 0;
}

}  // namespace pagegen
