// Learning of one pattern into the class files, the code table and the
// radical files. The class files are changed together: the centroid and
// pattern records are written after the records that the counts hold, the
// class counts are rewritten last, and everything written is taken back
// when a step fails.
//
// Several processes may learn into one data tree: a learning holds the
// tree's lock from its first read of the files to its last reload, and
// takes every position and index from the files as they are then, not from
// the tables this process loaded earlier.
#include <algorithm>
#include <cstring>

#include "scrivan/file_update.h"
#include "scrivan/library.h"
#include "scrivan/recognition.h"
#include "scrivan/tree_lock.h"

namespace scrivan {

namespace {

std::vector<uint8_t> FeatureBytes(const PatternWork& w, int k) {
    return BytesOf(std::span<const int16_t>(w.features.data(), static_cast<size_t>(FeatureCount(k))));
}

bool OpenDataFile(FileUpdate& file, const ModuleState& st, const std::string& rel, bool create) {
    auto path = NativeDataPath(st.basePath, rel);
    return path && file.Open(*path, create);
}

// Files the radical record of a radical-group character under its radical.
void LearnRadical(ModuleState& st, int group, uint16_t code, int charIndex, int16_t category) {
    if (!DeleteRadicalStrokes(st, group)) return;
    RadicalRecord record;
    record.strokes = static_cast<int16_t>(st.work.strokeClass);
    record.code = code;
    record.charIndex = static_cast<int16_t>(charIndex);
    record.category = category;
    const auto features = st.work.vector();
    record.features.assign(features.begin(), features.end());
    FileUpdate file;
    if (OpenDataFile(file, st, names::RadicalFile(group - 109), true)) {
        // Where the readers' walk ends: after the last whole record. What a
        // damaged file holds from there on (a record cut short, one without
        // stroke parameters, a last odd byte) is read by nobody and gives way
        // to the new record, which ends the file.
        const auto words = WordsOf(file.ReadAt(0, static_cast<size_t>(file.Size())));
        const int64_t at = static_cast<int64_t>(RadicalRecordsEnd(words)) * 2;
        const auto bytes = EncodeRadicalRecord(record);
        if (!file.WriteAt(at, bytes) || !file.CutAt(at + static_cast<int64_t>(bytes.size())) || !file.Commit()) file.Undo();
    }
    ReloadRadicals(st);
}

}  // namespace

int LearnPattern(ModuleState& st, int n, const PenPoint* points, const char* code) {
    if (!st.open) return SCRIVAN_E_NOT_OPEN;
    const int normalized = NormalizePattern(st, n, points, NormalizeFor::Learning);
    if (normalized < 0) return normalized;
    // A pattern that no class can hold (more than 33 strokes or 64,000
    // points), and a text that is not one or two Shift-JIS double-byte
    // characters, are not learned.
    if (normalized == 0) return SCRIVAN_NOTHING_FOUND;
    if (code == nullptr || code[0] == 0 || code[1] == 0) return SCRIVAN_NOTHING_FOUND;

    auto byte = [code](int i) { return static_cast<uint8_t>(code[i]); };
    const uint16_t first = static_cast<uint16_t>(byte(0) << 8 | byte(1));
    const bool twoChars = code[2] != 0 && code[3] != 0;
    const uint16_t second = twoChars ? static_cast<uint16_t>(byte(2) << 8 | byte(3)) : 0;
    if (!IsDoubleByteCode(first) || (twoChars && !IsDoubleByteCode(second))) return SCRIVAN_NOTHING_FOUND;
    const int16_t category = twoChars ? int16_t{kCategoryTwoChars} : CategoryOf(first);

    TreeLock lock;
    const auto countsPath = NativeDataPath(st.basePath, names::ClassCounts());
    if (!countsPath) return SCRIVAN_E_FILE_NOT_OPENED;
    switch (lock.Lock(*countsPath, st.learningLockWait)) {
        case TreeLock::Result::Locked: break;
        case TreeLock::Result::NoFile: return SCRIVAN_E_FILE_NOT_OPENED;
        case TreeLock::Result::Busy: return SCRIVAN_E_FILE_NOT_WRITTEN;
    }

    // Codes appended by other processes since this one loaded its table
    // are known before the code is looked up.
    ReloadCodeTable(st);
    const int charIndex = twoChars ? -1 : FindCode(st.tables, first);
    const bool newCode = !twoChars && charIndex == st.tables.codeCount();
    if (newCode && charIndex >= kMaxCodes) return SCRIVAN_E_FILE_NOT_WRITTEN;  // the code table is full

    // The class counts as the file holds them, in whole records: a class at
    // or past the end of the whole records (a partial last record is not
    // one) starts with no centroids and no patterns.
    const int k = st.work.strokeClass;
    FileUpdate counts;
    if (!OpenDataFile(counts, st, names::ClassCounts(), false)) return SCRIVAN_E_FILE_NOT_OPENED;
    const int64_t countsOffset = static_cast<int64_t>(k - 1) * 4;
    const int64_t wholeCounts = counts.Size() / 4 * 4;
    const std::vector<uint8_t> record =
        countsOffset < wholeCounts ? counts.ReadAt(countsOffset, 4) : std::vector<uint8_t>(4, 0);
    const int old = LoadWord(record.data());
    const int oldPatterns = LoadWord(record.data() + 2);
    const bool newCentroid = old < kNewCentroidLimit;
    const int newPatterns = oldPatterns + (newCentroid ? 1 : 2);
    if (old < 0 || oldPatterns < 0 || newPatterns > 32767) return SCRIVAN_E_FILE_NOT_WRITTEN;

    // Counts other than those of the class in memory: another process has
    // learned into the class, and the nearest centroids are looked for
    // among all that the file holds.
    const ClassCount inFile{static_cast<int16_t>(old), static_cast<int16_t>(oldPatterns)};
    if (st.tables.classes[static_cast<size_t>(k)].counts != inFile) ReloadClass(st, k);
    const int vectorWords = FeatureCount(k);
    const ClassData& cd = st.tables.classes[static_cast<size_t>(k)];
    st.centroidDistances.assign(static_cast<size_t>(cd.counts.centroids), 0);
    for (int c = 0; c < cd.counts.centroids; ++c)
        st.centroidDistances[static_cast<size_t>(c)] = CentroidDistance(
            cd.centroids.data() + static_cast<size_t>(c) * static_cast<size_t>(vectorWords), st.work.features.data(),
            vectorWords);

    FileUpdate centroids;
    if (newCentroid) {
        if (!OpenDataFile(centroids, st, names::CentroidFile(k), true)) return SCRIVAN_E_FILE_NOT_OPENED;
        // New records go where the counts say the class ends, so that they
        // are read where they belong; what a damaged file holds past its
        // counted records is read by nobody.
        if (!centroids.WriteAt(static_cast<int64_t>(old) * vectorWords * 2, FeatureBytes(st.work, k))) {
            centroids.Undo();
            return SCRIVAN_E_FILE_NOT_WRITTEN;
        }
    }
    FileUpdate patterns;
    if (!OpenDataFile(patterns, st, names::PatternFile(k), true)) {
        centroids.Undo();
        return SCRIVAN_E_FILE_NOT_OPENED;
    }
    PatternRecord pattern;
    pattern.charIndex = static_cast<int16_t>(charIndex);
    pattern.category = category;
    pattern.code = first;
    pattern.secondCode = second;
    const auto features = st.work.vector();
    pattern.features.assign(features.begin(), features.end());
    const int64_t recordBytes = static_cast<int64_t>(PatternRecordWords(k)) * 2;
    int64_t patternAt = static_cast<int64_t>(oldPatterns) * recordBytes;
    bool written;
    if (newCentroid) {
        pattern.centroid = static_cast<int16_t>(old);
        written = patterns.WriteAt(patternAt, EncodePatternRecord(pattern, k));
    } else {
        pattern.centroid = static_cast<int16_t>(NearestCentroid(st.centroidDistances));
        written = patterns.WriteAt(patternAt, EncodePatternRecord(pattern, k));
        if (!st.centroidDistances.empty()) st.centroidDistances[static_cast<size_t>(pattern.centroid)] = 0x7000;
        pattern.centroid = static_cast<int16_t>(NearestCentroid(st.centroidDistances));
        patternAt += recordBytes;
        written = written && patterns.WriteAt(patternAt, EncodePatternRecord(pattern, k));
    }
    // Records skipped over past the end of the whole records become empty classes.
    std::vector<uint8_t> updated(static_cast<size_t>(std::max<int64_t>(countsOffset - wholeCounts, 0)), 0);
    PutWord(updated, newCentroid ? old + 1 : old);
    PutWord(updated, newPatterns);
    // The class files reach the disk before the counts that take them in.
    if (!written || !patterns.Commit() || !centroids.Commit() ||
        !counts.WriteAt(std::min(countsOffset, wholeCounts), updated) || !counts.Commit()) {
        counts.Undo();
        patterns.Undo();
        centroids.Undo();
        return SCRIVAN_E_FILE_NOT_WRITTEN;
    }
    counts.Close();
    patterns.Close();
    centroids.Close();
    ReloadClass(st, k);
    if (twoChars) return SCRIVAN_OK;

    if (newCode) {
        FileUpdate codes;
        if (OpenDataFile(codes, st, names::CodeTable(), false)) {
            const uint8_t bytes[2] = {static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(first & 0xFF)};
            // Appended after the whole codes, which is where the learned
            // index lies unless the table could not be read above; then the
            // code is not written over another one.
            const int64_t end = codes.Size() / 2 * 2;
            if (end == static_cast<int64_t>(charIndex) * 2 && (!codes.WriteAt(end, bytes) || !codes.Commit()))
                codes.Undo();
            codes.Close();
            ReloadCodeTable(st);
        }
    }
    const int group = RuleGroupOf(st.tables, charIndex);
    if (group >= 110 && group <= 127) LearnRadical(st, group, first, charIndex, category);
    return SCRIVAN_OK;
}

}  // namespace scrivan
