#include <algorithm>

#include "scrivan/recognition.h"

namespace scrivan {

int NearestCentroid(std::span<const int16_t> distances) {
    int best = 0;
    int16_t bestValue = 32767;
    for (size_t c = 0; c < distances.size(); ++c)
        if (distances[c] < bestValue) {
            bestValue = distances[c];
            best = static_cast<int>(c);
        }
    return best;
}

namespace {

constexpr int kVisits = 21;
constexpr int kEntryLimit = 780;

// Whether a record of this category is compared; in mode H symbols are not,
// and two ranges of character indexes are re-categorised first.
bool Compared(const ModuleState& st, int16_t category, int16_t charIndex) {
    if (st.modeH) {
        if (charIndex >= 2349 && charIndex <= 2450) category = kCategorySymbol;
        else if (charIndex == 13 || charIndex == 14) category = kCategoryAlnum;
        return category != kCategorySymbol;
    }
    return true;
}

void Take(CandidateEntry& entry, const PatternDistance& d, uint16_t code, int16_t charIndex) {
    entry.total = d.total;
    entry.dirDistance = d.dir;
    entry.posDistance = d.pos;
    entry.code = code;
    entry.charIndex = charIndex;
    entry.partial8to15 = d.partial8to15;
}

}  // namespace

int SearchClass(ModuleState& st) {
    const int k = st.work.strokeClass;
    if (k < 1 || k > kMaxFeatureStrokes) return 0;
    const ClassData& cd = st.tables.classes[static_cast<size_t>(k)];
    const int vectorWords = FeatureCount(k);
    const int recordWords = PatternRecordWords(k);
    const int16_t* current = st.work.features.data();

    const int centroids = cd.counts.centroids;
    st.centroidDistances.assign(static_cast<size_t>(centroids), 0);
    for (int c = 0; c < centroids; ++c)
        st.centroidDistances[static_cast<size_t>(c)] =
            CentroidDistance(cd.centroids.data() + static_cast<size_t>(c) * static_cast<size_t>(vectorWords), current,
                             vectorWords);

    const int patterns = cd.counts.patterns;
    const int limit = std::min(patterns, kEntryLimit);
    int count = 0;
    for (int visit = 0; visit < kVisits; ++visit) {
        const int c = NearestCentroid(st.centroidDistances);
        if (centroids > 0) st.centroidDistances[static_cast<size_t>(c)] = kVisitedMark;
        for (int r = 0; r < patterns; ++r) {
            const int16_t* rec = cd.patterns.data() + static_cast<size_t>(r) * static_cast<size_t>(recordWords);
            if (rec[0] != c) continue;
            const int16_t charIndex = rec[1];
            if (!Compared(st, rec[2], charIndex)) continue;
            const PatternDistance d = ComparePattern(rec + kPatternFeatureOffset, current, k);
            const uint16_t code = static_cast<uint16_t>(rec[4]);
            const uint16_t secondCode = static_cast<uint16_t>(rec[5]);
            const bool twoChars = charIndex == -1;

            int e = 0;
            for (; e < count; ++e) {
                const CandidateEntry& entry = st.candidates[static_cast<size_t>(e)];
                const bool same = twoChars ? (entry.charIndex == -1 && entry.code == code && entry.secondCode == secondCode)
                                           : (entry.charIndex != -1 && entry.code == code);
                if (same) break;
            }
            // The first entry of the same character keeps the smaller total;
            // on equal totals the later record replaces it.
            if (e < count) {
                CandidateEntry& entry = st.candidates[static_cast<size_t>(e)];
                if (entry.total >= d.total) Take(entry, d, code, charIndex);
            } else if (count < kCandidateRoom) {
                CandidateEntry& entry = st.candidates[static_cast<size_t>(count++)];
                Take(entry, d, code, charIndex);
                if (twoChars) entry.secondCode = secondCode;
            }
        }
        if (visit > 0 && count >= limit) break;
    }
    return count;
}

}  // namespace scrivan
