/*
 * Converts the recognition tables between memory and their byte layouts on disk, and builds the
 * relative names of the data files. Numbers are written through PutWord as 16-bit words, low byte
 * first, while character code tables hold the high byte first. Feature vectors have no stored
 * length: their size follows from the stroke count through FeatureCount, so writer and reader must
 * use the same count. Each encoder fixes a field order that its decoder repeats by position.
 */
#include "scrivan/format.h"

#include <cmath>
#include <cstdio>

#include "platform/sjis.h"

namespace scrivan {

namespace {

// Row k - 1 serves k strokes. The first number does not grow steadily (61 for 6 strokes, 57 for 7)
// and stays at 99 from 15 strokes on. Changing a row changes the record length of that class, so
// existing files would be read at wrong offsets.
constexpr std::array<StrokeParams, kMaxFeatureStrokes> kStrokeParams = {{
    {21, 8}, {37, 7}, {49, 6}, {57, 5}, {61, 4}, {61, 3}, {57, 2}, {65, 2}, {73, 2}, {81, 2}, {89, 2},
    {93, 2}, {95, 2}, {97, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2},
    {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2}, {99, 2},
}};

}  // namespace

// A stroke count outside the table gives a default value instead of reading past the array; the
// counts below turn an L that is not positive into 0.
StrokeParams StrokeParamsOf(int k) {
    if (k < 1 || k > kMaxFeatureStrokes) return {};
    return kStrokeParams[static_cast<size_t>(k - 1)];
}

int FeatureCount(int k) {
    auto p = StrokeParamsOf(k);
    return p.L > 0 ? p.L - 1 : 0;
}

// Four values per stroke, for 11 strokes at most: 12 strokes give 44 positions, and with L = 93
// the other 92 - 44 = 48 features are directions.
int PositionCount(int k) { return StrokeParamsOf(k).L > 0 ? 4 * std::min(k, 11) : 0; }

int DirectionCount(int k) { return FeatureCount(k) - PositionCount(k); }

// The limits are inclusive and tested in rising order, so each line needs only its upper end. The
// ranges are coarse: Greek and Cyrillic letters, which start at 0x839F, come out as katakana.
int16_t CategoryOf(uint16_t code) {
    if (code <= 0x824E) return kCategorySymbol;
    if (code <= 0x829E) return kCategoryAlnum;
    if (code <= 0x833E) return kCategoryHiragana;
    if (code <= 0x889E) return kCategoryKatakana;
    return kCategoryKanji;
}

// Tests the byte ranges only, not whether a character is assigned. Lead bytes 0xA0 to 0xDF are
// left out because Shift-JIS uses that range for single-byte half-width katakana, and 0x7F is no
// trail byte.
bool IsDoubleByteCode(uint16_t code) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    return leadOk && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

// The + 1 is the threshold stored after the weights of each unit: 144 inputs, 10 hidden and 2
// outputs give 145 * 10 + 11 * 2 = 1472. Widening before the sums keeps large header values from
// wrapping in 32 bits.
int64_t NetWeightCount(uint32_t inputs, uint32_t hidden, uint32_t outputs) {
    return (static_cast<int64_t>(inputs) + 1) * hidden + (static_cast<int64_t>(hidden) + 1) * outputs;
}

// Keeps the low 16 bits, so signed and unsigned fields share it: -1 becomes FF FF and 0x82A0
// becomes A0 82.
void PutWord(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

std::vector<int16_t> WordsOf(std::span<const uint8_t> bytes) {
    std::vector<int16_t> words;
    WordsInto(bytes, words);
    return words;
}

std::vector<uint8_t> BytesOf(std::span<const int16_t> words) {
    std::vector<uint8_t> out;
    out.reserve(words.size() * 2);
    for (int16_t w : words) PutWord(out, w);
    return out;
}

// High byte first, as the characters stand in Shift-JIS text and unlike PutWord: 0x82A0 becomes 82
// A0. LearnPattern appends new codes in the same order.
std::vector<uint8_t> EncodeCodeTable(std::span<const uint16_t> codes) {
    std::vector<uint8_t> out;
    for (uint16_t c : codes) {
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c & 0xFF));
    }
    return out;
}

// A last odd byte is ignored, so a code's index is its byte offset divided by two.
std::vector<uint16_t> DecodeCodeTable(std::span<const uint8_t> bytes) {
    std::vector<uint16_t> codes(bytes.size() / 2);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return codes;
}

// Lengths in hundredths, cut to whole numbers, with word 0 left at zero: dx = 1, dy = 1 lands in
// word 34 as 141. The largest, for 31 and 31, is 4384 and fits a word.
std::vector<int16_t> StandardSegmentLengths() {
    std::vector<int16_t> words(kSegmentLengthWords, 0);
    for (int dx = 0; dx < 32; ++dx)
        for (int dy = 0; dy < 32; ++dy)
            words[static_cast<size_t>(1 + 32 * dx + dy)] =
                static_cast<int16_t>(100.0 * std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return words;
}

std::vector<uint8_t> EncodeClassCounts(std::span<const ClassCount> counts) {
    std::vector<uint8_t> out;
    for (const auto& c : counts) {
        PutWord(out, c.centroids);
        PutWord(out, c.patterns);
    }
    return out;
}

// Four bytes per class, and a partial last record is dropped: 10 bytes give 2 classes.
std::vector<ClassCount> DecodeClassCounts(std::span<const uint8_t> bytes) {
    std::vector<ClassCount> counts(bytes.size() / 4);
    for (size_t i = 0; i < counts.size(); ++i)
        counts[i] = {LoadWord(bytes.data() + 4 * i), LoadWord(bytes.data() + 4 * i + 2)};
    return counts;
}

namespace {

// Writes exactly count words, padding a short vector with zeros and cutting a long one, so that
// the records after it keep their offsets.
void PutFeatures(std::vector<uint8_t>& out, const std::vector<int16_t>& features, int count) {
    for (int f = 0; f < count; ++f) PutWord(out, f < static_cast<int>(features.size()) ? features[static_cast<size_t>(f)] : 0);
}

}  // namespace

std::vector<uint8_t> EncodeCentroids(const std::vector<std::vector<int16_t>>& centroids, int k) {
    std::vector<uint8_t> out;
    for (const auto& c : centroids) PutFeatures(out, c, FeatureCount(k));
    return out;
}

// Eight words come before the features, so one stroke makes 8 + 20 = 28 words. The second code is
// written only for a charIndex of -1, which LearnPattern gives to two-character patterns;
// otherwise its word is 0.
std::vector<uint8_t> EncodePatternRecord(const PatternRecord& r, int k) {
    std::vector<uint8_t> out;
    PutWord(out, r.centroid);
    PutWord(out, r.charIndex);
    PutWord(out, r.category);
    PutWord(out, 0);
    PutWord(out, r.code);
    PutWord(out, r.charIndex == -1 ? r.secondCode : 0);
    PutWord(out, 0);
    PutWord(out, 0);
    PutFeatures(out, r.features, FeatureCount(k));
    return out;
}

std::vector<uint8_t> EncodePatternRecords(const std::vector<PatternRecord>& records, int k) {
    std::vector<uint8_t> out;
    for (const auto& r : records) {
        auto bytes = EncodePatternRecord(r, k);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::optional<std::vector<PatternRecord>> DecodePatternRecords(std::span<const int16_t> words, int k, int count) {
    const int n = PatternRecordWords(k);
    // A negative count must be turned away before the casts, which would make it huge. Words
    // beyond the counted records are accepted and ignored.
    if (FeatureCount(k) == 0 || count < 0 || words.size() < static_cast<size_t>(count) * static_cast<size_t>(n))
        return std::nullopt;
    std::vector<PatternRecord> records(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        const int16_t* w = words.data() + static_cast<size_t>(r) * static_cast<size_t>(n);
        auto& rec = records[static_cast<size_t>(r)];
        rec.centroid = w[0];
        rec.charIndex = w[1];
        rec.category = w[2];
        rec.code = static_cast<uint16_t>(w[4]);
        rec.secondCode = static_cast<uint16_t>(w[5]);
        rec.features.assign(w + kPatternFeatureOffset, w + n);
    }
    return records;
}

// The stroke count leads the record because one radical file mixes stroke counts, and a reader
// needs it to find where the next record starts.
std::vector<uint8_t> EncodeRadicalRecord(const RadicalRecord& r) {
    std::vector<uint8_t> out;
    PutWord(out, r.strokes);
    PutWord(out, r.code);
    PutWord(out, r.charIndex);
    PutWord(out, r.category);
    PutFeatures(out, r.features, FeatureCount(r.strokes));
    return out;
}

std::vector<uint8_t> EncodeRadicalRecords(const std::vector<RadicalRecord>& records) {
    std::vector<uint8_t> out;
    for (const auto& r : records) {
        auto bytes = EncodeRadicalRecord(r);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::optional<std::vector<RadicalRecord>> DecodeRadicalRecords(std::span<const int16_t> words) {
    std::vector<RadicalRecord> records;
    const size_t end = ForEachRadicalRecord(words, [&](const int16_t* w, int strokes, size_t n) {
        RadicalRecord r;
        r.strokes = static_cast<int16_t>(strokes);
        r.code = static_cast<uint16_t>(w[1]);
        r.charIndex = w[2];
        r.category = w[3];
        r.features.assign(w + kRadicalFeatureOffset, w + n);
        records.push_back(std::move(r));
    });
    // All or nothing: a walk that stops before the last word means a damaged tail, and the records
    // already read are discarded too.
    if (end != words.size()) return std::nullopt;
    return records;
}

std::vector<uint8_t> EncodeNet(const NetFile& net) {
    std::vector<uint8_t> out;
    PutWord(out, net.reserved);
    PutWord(out, net.inputs);
    PutWord(out, net.hidden);
    PutWord(out, net.outputs);
    for (float w : net.weights) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof w);
        // The bits are copied and then shifted out low byte first, so the file does not depend on
        // the byte order of the machine.
        __builtin_memcpy(&bits, &w, sizeof bits);
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(bits >> (8 * b)));
    }
    return out;
}

std::vector<uint8_t> EncodePairs(std::span<const PairEntry> pairs) {
    std::vector<uint8_t> out;
    for (const auto& p : pairs) {
        PutWord(out, p.first);
        PutWord(out, p.second);
        PutWord(out, p.whole);
    }
    return out;
}

// Six bytes per pair; bytes after the last whole pair are ignored.
std::vector<PairEntry> DecodePairs(std::span<const uint8_t> bytes) {
    std::vector<PairEntry> pairs(bytes.size() / 6);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const uint8_t* p = bytes.data() + 6 * i;
        pairs[i] = {static_cast<uint16_t>(LoadWord(p)), static_cast<uint16_t>(LoadWord(p + 2)),
                    static_cast<uint16_t>(LoadWord(p + 4))};
    }
    return pairs;
}

std::vector<uint8_t> EncodeClassReloadList(std::span<const int16_t> classes) {
    std::vector<uint8_t> out;
    PutWord(out, static_cast<int>(classes.size()));
    for (int16_t k : classes) PutWord(out, k);
    return out;
}

std::vector<uint8_t> EncodePatternLogRecord(uint16_t code, std::span<const PenPoint> points) {
    std::vector<uint8_t> out;
    out.reserve(4 + 6 * points.size());
    PutWord(out, code);
    PutWord(out, static_cast<int>(points.size()));
    for (const auto& p : points) {
        PutWord(out, p.code);
        PutWord(out, p.x);
        PutWord(out, p.y);
    }
    return out;
}

namespace names {
namespace {

std::string Sjis(const std::string& utf8) { return platform::Utf8ToSjis(utf8).value_or(std::string()); }

// Puts no separator in front of the folder. OpenLibrary sets the base path directly before such a
// name, so that path must bring its own.
std::string Join(const std::string& folder, const std::string& file) { return folder + "\\" + file; }

}  // namespace

std::string OtherTablesFolder() { return Sjis("その他テーブル"); }
std::string LibraryFolder() { return Sjis("文字認識ライブラリ"); }
std::string NetFolder() { return Sjis("ニューラルネット"); }
std::string HandwritingFolder() { return Sjis("手書き文字ﾃﾞｰﾀﾌｧｲﾙ"); }
std::string RuleGroupTable() { return Join(OtherTablesFolder(), "Ibcodetbl.bin"); }
std::string CodeTable() { return Join(OtherTablesFolder(), "sjistblEX"); }
std::string SegmentLengthTable() { return Join(OtherTablesFolder(), "Ihspdtbl1.bin"); }
std::string ClassCounts() { return Join(LibraryFolder(), "CPNO"); }
std::string CentroidFile(int k) { return Join(LibraryFolder(), Sjis("セントロイド") + std::to_string(k)); }
std::string PatternFile(int k) { return Join(LibraryFolder(), Sjis("LBGパターン") + std::to_string(k)); }
// LearnRadical passes group - 109, so groups 110 to 127 use files 1 to 18.
std::string RadicalFile(int i) { return Join(LibraryFolder(), Sjis("部首DATA") + std::to_string(i)); }
std::string PairFile(int direction) { return Join(LibraryFolder(), Sjis(direction == 0 ? "辞書横" : "辞書縦")); }

std::string NetFile(int number) {
    char digits[16];
    // At least two digits: 3 gives NeuralNet03.
    std::snprintf(digits, sizeof digits, "%02d", number);
    return Join(NetFolder(), std::string("NeuralNet") + digits);
}

std::string ClassReloadList() { return Join(HandwritingFolder(), "CNTPATNO"); }

std::string PatternLog(int year, int month, int day) {
    char digits[16];
    // The remainders hold each part to two digits, and adding 100 keeps a negative year from
    // printing a sign: 9 March 2007 gives 070309.
    std::snprintf(digits, sizeof digits, "%02d%02d%02d", ((year % 100) + 100) % 100, month % 100, day % 100);
    return Join(HandwritingFolder(), Sjis("文字パターン") + digits);
}

}  // namespace names
}  // namespace scrivan
