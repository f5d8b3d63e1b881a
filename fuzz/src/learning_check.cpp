/*
 * Predicts what one learning call must append, then compares the data files with the prediction.
 * ExpectLearning has to run before the call, since it copies the class counts and the last
 * normalised pattern from the library's state, which learning changes. CheckLearned runs after a
 * call that answered 1, reads the files again from the library's base path, and returns the first
 * mismatch as text, or an empty string when counts, centroid and pattern records all agree.
 */
#include "learning_check.h"

#include <algorithm>

#include "scrivan/data_files.h"
#include "scrivan/features.h"
#include "scrivan/state.h"

namespace scrivan_fuzz {

std::optional<ExpectedLearning> ExpectLearning(int n, const PenPoint* points) {
    const scrivan::ModuleState& st = scrivan::State();
    if (!st.open || points == nullptr) return std::nullopt;
    // Strokes without movement keep what the last pattern left: start from it.
    scrivan::PatternWork work = st.work;
    // Works on the copy, so the prediction leaves the library's own pattern as the real learning
    // call will find it.
    if (scrivan::ComputeFeatures(points, n, st.modeI, st.tables.segmentLengths, work) != 1) return std::nullopt;
    ExpectedLearning e;
    e.strokes = work.strokeClass;
    const auto v = work.vector();
    e.features.assign(v.begin(), v.end());
    e.before = st.tables.classes[static_cast<size_t>(e.strokes)].counts;
    return e;
}

std::string CheckLearned(const ExpectedLearning& e, const std::string& code) {
    // The files as the readers see them (the tables in memory may be ordered
    // for the search).
    const std::string& base = scrivan::State().basePath;
    if (code.size() < 2) return "learning took a code text of " + std::to_string(code.size()) + " bytes";
    // The high byte comes first: the bytes 0x82 and 0xA0 give 0x82A0. Going through uint8_t keeps
    // a negative char from spreading its sign bits over the result.
    const auto first = static_cast<uint16_t>(static_cast<uint8_t>(code[0]) << 8 | static_cast<uint8_t>(code[1]));
    if (!scrivan::IsDoubleByteCode(first)) return "learning took a code that is not a Shift-JIS double-byte character";
    const int k = e.strokes;
    std::vector<uint8_t> bytes;
    if (scrivan::ReadDataFile(base, scrivan::names::ClassCounts(), bytes) != scrivan::kLoaded) return "no class counts";
    const auto all = scrivan::DecodeClassCounts(bytes);
    // The decoded list holds class 1 at index 0, while the table in memory is indexed by the class
    // itself. A class past the end of the list gets a default record.
    const scrivan::ClassCount counts = static_cast<size_t>(k) <= all.size() ? all[static_cast<size_t>(k - 1)] : scrivan::ClassCount{};
    const bool newCentroid = e.before.centroids < scrivan::kNewCentroidLimit;
    const int centroids = e.before.centroids + (newCentroid ? 1 : 0);
    // From 5 patterns, a class with room for a centroid ends at 6 and the loop below checks record
    // 5; a full class ends at 7, so records 5 and 6 are checked.
    const int patterns = e.before.patterns + (newCentroid ? 1 : 2);
    const std::string where = "class " + std::to_string(k) + ": ";
    if (counts.centroids != centroids || counts.patterns != patterns)
        return where + "learning left the counts at " + std::to_string(counts.centroids) + " and " +
               std::to_string(counts.patterns) + ", not " + std::to_string(centroids) + " and " + std::to_string(patterns);

    const size_t vectorWords = static_cast<size_t>(scrivan::FeatureCount(k));
    const size_t recordWords = static_cast<size_t>(scrivan::PatternRecordWords(k));
    if (newCentroid) {
        if (scrivan::ReadDataFile(base, scrivan::names::CentroidFile(k), bytes) != scrivan::kLoaded) return where + "no centroid file";
        const auto words = scrivan::WordsOf(bytes);
        const size_t at = static_cast<size_t>(centroids - 1) * vectorWords;
        // The size test must come first, as std::equal does not check where its second range ends.
        if (words.size() < at + vectorWords || !std::equal(e.features.begin(), e.features.end(), words.begin() + static_cast<long>(at)))
            return where + "the learned centroid is not where the counts say";
    }
    if (scrivan::ReadDataFile(base, scrivan::names::PatternFile(k), bytes) != scrivan::kLoaded) return where + "no pattern file";
    const auto words = scrivan::WordsOf(bytes);
    for (int r = e.before.patterns; r < patterns; ++r) {
        const size_t at = static_cast<size_t>(r) * recordWords;
        if (words.size() < at + recordWords) return where + "the pattern file ends before its counts";
        // Compared as unsigned, because a code such as 0x82A0 is negative as an int16_t.
        if (static_cast<uint16_t>(words[at + 4]) != first)
            return where + "record " + std::to_string(r) + " holds the code " + std::to_string(static_cast<uint16_t>(words[at + 4])) +
                   ", not the learned " + std::to_string(first);
        if (!std::equal(e.features.begin(), e.features.end(), words.begin() + static_cast<long>(at + scrivan::kPatternFeatureOffset)))
            return where + "record " + std::to_string(r) + " does not hold the learned pattern's features";
    }
    return {};
}

}  // namespace scrivan_fuzz
