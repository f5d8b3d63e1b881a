// Re-match of a pattern without its radical against the group's radical table.
#include <algorithm>

#include "scrivan/recognition.h"

namespace scrivan {

namespace {

// Group 170 reads table 0 and is scored without stroke positions; groups 110 to 127 use tables 1
// to 18.
constexpr int kRadicalGroup170 = 170;
// Leading strokes dropped by the rule groups 110..127.
constexpr int kDelStk[18] = {5, 6, 7, 8, 4, 5, 6, 2, 3, 3, 3, 3, 4, 3, 4, 4, 2, 3};

}  // namespace

// Groups without a rule give 0, which DeleteRadicalStrokes takes as nothing to drop.
int RadicalStrokes(int group) { return (group >= 110 && group <= 127) ? kDelStk[group - 110] : 0; }

// Drops strokes by moving rangeStart; the points stay in place. With group 110 an 8-stroke pattern
// loses 5 strokes and is measured as class 3.
int DeleteRadicalStrokes(ModuleState& st, int group) {
    const int d = RadicalStrokes(group);
    PatternWork& w = st.work;
    // At least one stroke must remain, or there would be nothing to compute features from.
    if (d == 0 || w.strokeClass <= d) return 0;
    w.rangeStart = 0;
    w.strokeClass -= d;
    for (int dropped = 0; dropped < d && w.rangeStart < w.count();)
        if (w.points[static_cast<size_t>(w.rangeStart++)].code == PenUp) ++dropped;
    // Features are measured against the box, so it has to shrink to the remaining strokes first.
    PatternBounds(w);
    ExtractFeatures(w, st.tables.segmentLengths);
    return 1;
}

// Compares the features now in st.work, so DeleteRadicalStrokes must run first for groups 110 to
// 127. Candidates stay in order of first appearance, unsorted.
int MatchRadical(ModuleState& st, int group) {
    const int table = group == kRadicalGroup170 ? 0 : group - 109;
    if (table < 0 || table >= kRadicalFiles) return 0;
    const TableWords& words = st.tables.radicals[static_cast<size_t>(table)];
    const int k = st.work.strokeClass;
    if (FeatureCount(k) == 0) return 0;
    const int s = std::min(k, 11);
    const int16_t* current = st.work.features.data();
    int count = 0;
    ForEachRadicalRecord(words, [&](const int16_t* rec, int strokes, size_t) {
        if (strokes != k) return;
        const int16_t* stored = rec + kRadicalFeatureOffset;
        const int dirCount = DirectionCount(strokes);
        int32_t dir = 0, pos = 0;
        for (int f = 0; f < dirCount; ++f) dir += std::abs(current[f] - stored[f]);
        for (int f = dirCount; f < dirCount + 4 * s; ++f) pos += std::abs(current[f] - stored[f]);
        const int16_t dirDistance = static_cast<int16_t>(dir);
        const int16_t posDistance = group == kRadicalGroup170 ? int16_t{0} : static_cast<int16_t>(pos);
        // The fraction is cut off, so measures of 12.1 and 12.9 tie at 12.
        const int16_t total = static_cast<int16_t>(static_cast<int32_t>(CandidateMeasure(dirDistance, posDistance, k)));
        const uint16_t code = static_cast<uint16_t>(rec[1]);
        int e = 0;
        while (e < count && st.candidates[static_cast<size_t>(e)].code != code) ++e;
        // A full list refuses new codes, while codes already in it can still improve.
        if (e == count && count == kCandidateRoom) return;
        CandidateEntry& entry = st.candidates[static_cast<size_t>(e)];
        // On a tie the later record replaces the earlier one.
        if (e == count || !(entry.total < total)) {
            entry.total = total;
            entry.dirDistance = dirDistance;
            entry.posDistance = posDistance;
            entry.code = code;
            entry.charIndex = rec[2];
            if (e == count) ++count;
        }
    });
    return count;
}

}  // namespace scrivan
