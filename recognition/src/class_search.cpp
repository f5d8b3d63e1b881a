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

void CandidateIndex::Clear() {
    if (++stamp_ == 0) {  // after 2^32 searches: every slot is freed by hand once
        slots_.fill(Slot{});
        stamp_ = 1;
    }
}

int CandidateIndex::Find(uint64_t key, size_t& slot) const {
    static_assert((kSlots & (kSlots - 1)) == 0 && kSlots >= 4 * static_cast<size_t>(kCandidateRoom));
    // Fibonacci hashing, then linear probing; the table is never more than a
    // quarter full.
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52) & (kSlots - 1);
    while (slots_[at].stamp == stamp_) {
        if (slots_[at].key == key) return slots_[at].entry;
        at = (at + 1) & (kSlots - 1);
    }
    slot = at;
    return -1;
}

void CandidateIndex::Put(size_t slot, uint64_t key, int entry) { slots_[slot] = {key, stamp_, entry}; }

// The candidate table holds one entry per character (per code, or per pair
// of codes for a two-character pattern): an entry is only ever appended for
// a character that has none, and a replacement keeps the character. So the
// first entry of the same kind and character is the only one, and the index
// finds it.
int SearchClass(ModuleState& st) {
    const int k = st.work.strokeClass;
    if (k < 1 || k > kMaxFeatureStrokes) return 0;
    const ClassData& cd = st.tables.classes[static_cast<size_t>(k)];
    const int vectorWords = FeatureCount(k);
    const size_t recordWords = static_cast<size_t>(PatternRecordWords(k));
    const CompareLayout layout = CompareLayoutOf(k);
    const int16_t* current = st.work.features.data();

    const int centroids = cd.counts.centroids;
    st.centroidDistances.resize(static_cast<size_t>(centroids));
    for (int c = 0; c < centroids; ++c)
        st.centroidDistances[static_cast<size_t>(c)] =
            CentroidDistance(cd.centroids.data() + static_cast<size_t>(c) * static_cast<size_t>(vectorWords), current,
                             vectorWords);

    const int limit = std::min<int>(cd.counts.patterns, kEntryLimit);
    const int slots = static_cast<int>(cd.centroidStart.size()) - 1;
    CandidateIndex& index = st.candidateIndex;
    index.Clear();
    int count = 0;
    for (int visit = 0; visit < kVisits; ++visit) {
        const int c = NearestCentroid(st.centroidDistances);
        if (centroids > 0) st.centroidDistances[static_cast<size_t>(c)] = kVisitedMark;
        // The records of centroid c, in file order.
        const int32_t first = c < slots ? cd.centroidStart[static_cast<size_t>(c)] : 0;
        const int32_t end = c < slots ? cd.centroidStart[static_cast<size_t>(c) + 1] : 0;
        for (int32_t i = first; i < end; ++i) {
            const int16_t* rec = cd.patterns.data() + static_cast<size_t>(i) * recordWords;
            const int16_t charIndex = rec[1];
            if (!Compared(st, rec[2], charIndex)) continue;
            const PatternDistance d = ComparePattern(rec + kPatternFeatureOffset, current, layout);
            const uint16_t code = static_cast<uint16_t>(rec[4]);
            const uint16_t secondCode = static_cast<uint16_t>(rec[5]);
            const bool twoChars = charIndex == -1;

            const uint64_t key = CandidateIndex::Key(twoChars, code, secondCode);
            size_t slot = 0;
            const int e = index.Find(key, slot);
            // The entry of the same character keeps the smaller total; on
            // equal totals the later record replaces it.
            if (e >= 0) {
                CandidateEntry& entry = st.candidates[static_cast<size_t>(e)];
                if (entry.total >= d.total) Take(entry, d, code, charIndex);
            } else if (count < kCandidateRoom) {
                CandidateEntry& entry = st.candidates[static_cast<size_t>(count)];
                Take(entry, d, code, charIndex);
                if (twoChars) entry.secondCode = secondCode;
                index.Put(slot, key, count++);
            }
        }
        if (visit > 0 && count >= limit) break;
    }
    return count;
}

}  // namespace scrivan
