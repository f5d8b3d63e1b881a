/*
 * Collects a recognition data tree in memory and writes it out as encoded files, with the
 * temporary folder and byte-level file helpers that go with it. Pen points become feature vectors,
 * which are kept with their codes and categories under the stroke count of the pattern. The code
 * table and the rule groups run in parallel, so one character index serves both, and a pattern or
 * radical of an unknown code extends the two together. Nothing reaches the disk until Write
 * encodes the collected tables.
 */
#include "seed_tree.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sjis.h"
#include "scrivan/data_files.h"
#include "scrivan/features.h"

namespace fs = std::filesystem;

namespace scrivan::testing {

// A stroke needs at least two points: a single one yields only a PenDown record, and StrokesOf,
// which counts PenUp records, would not count it.
Ink& Ink::Stroke(const std::vector<std::pair<int, int>>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        const int16_t code = i == 0 ? PenDown : (i + 1 == points.size() ? PenUp : PenMove);
        points_.push_back({code, static_cast<int16_t>(points[i].first), static_cast<int16_t>(points[i].second)});
    }
    return *this;
}

// Each bar leans right by a quarter of its length: with length 40 the second one runs from (20, 0)
// to (30, 40).
Ink& Ink::Bars(int count, int length) {
    for (int i = 0; i < count; ++i) Line(20 * i, 0, 20 * i + length / 4, length);
    return *this;
}

int Ink::strokes() const { return StrokesOf(points_); }

int StrokesOf(const std::vector<PenPoint>& points) {
    return static_cast<int>(std::count_if(points.begin(), points.end(), [](const PenPoint& p) { return p.code == PenUp; }));
}

// Returns an empty vector when the features cannot be computed; the callers here store that result
// unchecked.
std::vector<int16_t> FeaturesOf(const std::vector<PenPoint>& points) {
    PatternWork work;
    const auto seg = StandardSegmentLengths();
    if (ComputeFeatures(points.data(), static_cast<int>(points.size()), false, seg, work) != 1) return {};
    auto v = work.vector();
    return {v.begin(), v.end()};
}

int SeedTree::AddCharacter(uint16_t code, uint8_t ruleGroup) {
    codes.push_back(code);
    ruleGroups.push_back(ruleGroup);
    return static_cast<int>(codes.size()) - 1;
}

int SeedTree::IndexOf(uint16_t code) const {
    auto at = std::find(codes.begin(), codes.end(), code);
    return at == codes.end() ? -1 : static_cast<int>(at - codes.begin());
}

// The filler code follows from the table size at that moment: with 120 characters present the
// first filler is 0xF040 + 120 = 0xF0B8.
void SeedTree::PadCharacters(int count) {
    while (static_cast<int>(codes.size()) < count) AddCharacter(static_cast<uint16_t>(0xF040 + codes.size()), 0);
}

void SeedTree::AddRecord(int strokes, PatternRecord record) {
    auto& cs = centroids[strokes];
    // While the class is below the limit, the caller's centroid number is overwritten and the
    // features become the new centroid. Later records keep the number they came with, so it must
    // name an existing centroid of the class.
    if (cs.size() < static_cast<size_t>(kNewCentroidLimit)) {
        record.centroid = static_cast<int16_t>(cs.size());
        // Copied before the record is moved into the pattern list below.
        cs.push_back(record.features);
    }
    patterns[strokes].push_back(std::move(record));
}

void SeedTree::AddPattern(const std::vector<PenPoint>& points, uint16_t code) {
    int index = IndexOf(code);
    if (index < 0) index = AddCharacter(code);
    PatternRecord record;
    record.charIndex = static_cast<int16_t>(index);
    record.category = CategoryOf(code);
    record.code = code;
    record.features = FeaturesOf(points);
    AddRecord(StrokesOf(points), std::move(record));
}

void SeedTree::AddTwoCharPattern(const std::vector<PenPoint>& points, uint16_t first, uint16_t second) {
    PatternRecord record;
    record.charIndex = -1;
    record.category = kCategoryTwoChars;
    record.code = first;
    record.secondCode = second;
    record.features = FeaturesOf(points);
    AddRecord(StrokesOf(points), std::move(record));
}

void SeedTree::AddRadical(int group, const std::vector<PenPoint>& remaining, uint16_t code) {
    int index = IndexOf(code);
    // The group takes effect only for a new code; a character already in the table keeps its rule
    // group.
    if (index < 0) index = AddCharacter(code, static_cast<uint8_t>(group));
    RadicalRecord record;
    record.strokes = static_cast<int16_t>(StrokesOf(remaining));
    record.code = code;
    record.charIndex = static_cast<int16_t>(index);
    record.category = CategoryOf(code);
    record.features = FeaturesOf(remaining);
    // Group 170 takes slot 0 and the others follow from 1, so 110 goes to slot 1 and 127 to slot
    // 18. Any group outside the array makes at() throw.
    radicals.at(static_cast<size_t>(group == 170 ? 0 : group - 109)).push_back(std::move(record));
}

bool SeedTree::Write(const std::string& rootUtf8) const {
    const auto base = platform::Utf8ToSjis(rootUtf8);
    if (!base) return false;
    bool ok = true;
    auto put = [&](const std::string& rel, const std::vector<uint8_t>& bytes) {
        // The write stands before `&& ok` so that the remaining files are still attempted after
        // one has failed.
        ok = WriteDataFile(*base, rel, bytes) && ok;
    };
    std::vector<uint16_t> codeList = codes;
    std::vector<uint8_t> groups = ruleGroups;
    // Without characters, one placeholder goes into the local copies, keeping both tables
    // non-empty and equally long.
    if (codeList.empty()) {
        codeList.push_back(0xF040);
        groups.push_back(0);
    }
    put(names::RuleGroupTable(), groups);
    put(names::CodeTable(), EncodeCodeTable(codeList));
    put(names::SegmentLengthTable(), BytesOf(segmentLengths));

    // Entry k - 1 belongs to the class of k strokes. A class without data keeps zero counts and
    // gets no files, and data stored under a stroke count above classRecords is not written.
    std::vector<ClassCount> counts(static_cast<size_t>(std::max(classRecords, 0)));
    for (int k = 1; k <= classRecords; ++k) {
        auto c = centroids.find(k);
        auto p = patterns.find(k);
        ClassCount& count = counts[static_cast<size_t>(k - 1)];
        count.centroids = static_cast<int16_t>(c == centroids.end() ? 0 : c->second.size());
        count.patterns = static_cast<int16_t>(p == patterns.end() ? 0 : p->second.size());
        if (count.centroids > 0) put(names::CentroidFile(k), EncodeCentroids(c->second, k));
        if (count.patterns > 0) put(names::PatternFile(k), EncodePatternRecords(p->second, k));
    }
    put(names::ClassCounts(), EncodeClassCounts(counts));

    for (int i = 0; i < kRadicalFiles; ++i) {
        std::vector<RadicalRecord> records = radicals[static_cast<size_t>(i)];
        if (records.empty()) records.push_back({kMaxFeatureStrokes, 0, -1, 0, {}});
        put(names::RadicalFile(i), EncodeRadicalRecords(records));
    }
    for (const auto& [number, net] : nets) put(names::NetFile(number), EncodeNet(net));
    for (int d = 0; d < 2; ++d) {
        std::vector<PairEntry> list = pairs[static_cast<size_t>(d)];
        if (list.empty()) list.push_back({});
        put(names::PairFile(d), EncodePairs(list));
    }
    if (writeHandwritingFolder) {
        auto folder = NativeDataPath(*base, names::HandwritingFolder());
        std::error_code ec;
        // The result of create_directories is no use here, since it is also false for a folder
        // that already exists; is_directory decides instead.
        if (folder) fs::create_directories(*folder, ec);
        ok = folder && fs::is_directory(*folder, ec) && ok;
    }
    return ok;
}

TempTree::TempTree() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char tmpl[] = "/tmp/scrivan_test_XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    top_ = made ? made : "/tmp/scrivan_test_fallback";
    root_ = top_ + "/認識データ/";
    fs::create_directories(root_);
}

TempTree::~TempTree() {
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(top_, ec);
}

std::string TempTree::sjisBase() const {
    std::string base = platform::Utf8ToSjis(root_).value_or(std::string());
    // The byte test is sound in Shift-JIS because '/' never occurs as the second byte of a
    // character. A failed conversion leaves the base empty.
    if (!base.empty() && base.back() == '/') base.back() = '\\';
    return base;
}

std::string TempTree::file(const std::string& relSjis) const {
    return NativeDataPath(sjisBase(), relSjis).value_or(std::string());
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A root that cannot be opened gives an empty map.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path().string());
    return files;
}

}  // namespace scrivan::testing
