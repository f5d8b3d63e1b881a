// File formats of the recognition data: limits, the stroke parameter table,
// the record layouts of every data file, their encoders and decoders, and
// the Shift-JIS names under which the library finds the files.
//
// Every multi-byte value is little-endian except the code table, which
// stores each code high byte first. Codes are Shift-JIS, hi << 8 | lo, and
// are kept in uint16_t so that they compare as unsigned values.
#pragma once

#include <ScrivanEx.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scrivan {

inline constexpr int kMaxFeatureStrokes = 33;  // the stroke parameter table covers 1..33 strokes
inline constexpr int kMaxClasses = 40;         // stroke-count classes the class tables have room for
inline constexpr int kMaxStrokes = 50;         // most strokes that recognition accepts
inline constexpr int kMaxPoints = 64000;       // room of the normalised point copy
inline constexpr int kFeatureRoom = 180;       // room of the current feature vector
inline constexpr int kRadicalFiles = 19;       // 部首DATA0 .. 部首DATA18
inline constexpr int kNetCount = 12;           // NeuralNet01 .. NeuralNet12
inline constexpr int kMaxCodes = 16383;        // codes the code table can hold
inline constexpr int kSegmentLengthWords = 1025;
inline constexpr int kNewCentroidLimit = 70;   // a class opens a centroid per pattern below this
inline constexpr int kMaxBasePath = 218;       // longest base path that keeps every path in 255 bytes

// ---- Stroke parameter table ------------------------------------------------

struct StrokeParams {
    int32_t L = 0;  // L - 1 values in a feature vector
    int32_t P = 0;  // direction pairs per stroke
};

// The parameters of k strokes; {0, 0} outside 1..33 (such classes hold no data).
StrokeParams StrokeParamsOf(int k);
// Layout of the feature vector of k strokes (0 outside 1..33).
int FeatureCount(int k);    // L - 1
int PositionCount(int k);   // 4 * min(k, 11): the positions part, last in the vector
int DirectionCount(int k);  // FeatureCount - PositionCount: the direction part, first

// ---- Pattern categories ----------------------------------------------------

enum PatternCategory : int16_t {
    kCategorySymbol = 0,     // up to 0x824E
    kCategoryAlnum = 1,      // up to 0x829E
    kCategoryHiragana = 2,   // up to 0x833E
    kCategoryKatakana = 3,   // up to 0x889E
    kCategoryKanji = 4,      // above
    kCategoryTwoChars = 5,   // a pattern of two characters
};
int16_t CategoryOf(uint16_t code);
// Whether the code is a Shift-JIS double-byte character: a lead byte of
// 0x81..0x9F or 0xE0..0xFC and a trail byte of 0x40..0xFC other than 0x7F.
bool IsDoubleByteCode(uint16_t code);

// ---- Records ---------------------------------------------------------------

// One record of "CPNO" (4 bytes); record k - 1 is class k.
struct ClassCount {
    int16_t centroids = 0;
    int16_t patterns = 0;
    bool operator==(const ClassCount&) const = default;
};

// One record of "LBGパターンk": L + 7 words.
struct PatternRecord {
    int16_t centroid = 0;
    int16_t charIndex = 0;  // -1 for a two-character pattern
    int16_t category = 0;
    uint16_t code = 0;
    uint16_t secondCode = 0;           // two-character patterns only
    std::vector<int16_t> features;     // L - 1 values
};
inline int PatternRecordWords(int k) { return StrokeParamsOf(k).L + 7; }
inline constexpr int kPatternFeatureOffset = 8;  // word of the first feature value

// One record of "部首DATAi": L(strokes) + 3 words.
struct RadicalRecord {
    int16_t strokes = 0;  // strokes left after the radical's strokes are removed
    uint16_t code = 0;
    int16_t charIndex = 0;
    int16_t category = 0;
    std::vector<int16_t> features;  // L(strokes) - 1 values
};
inline int RadicalRecordWords(int strokes) { return StrokeParamsOf(strokes).L + 3; }
inline constexpr int kRadicalFeatureOffset = 4;

// Walks the records of a radical table in file order, calling
// visit(first word of the record, its stroke count, its length in words).
// Stops at a record without feature parameters or one that runs past the
// table, and returns the number of words walked: the end of the last whole
// record before such a damaged one, the table's size when there is none.
template <class Visit>
size_t ForEachRadicalRecord(std::span<const int16_t> words, Visit&& visit) {
    size_t d = 0;
    while (d < words.size()) {
        const int strokes = words[d];
        const size_t n = FeatureCount(strokes) > 0 ? static_cast<size_t>(RadicalRecordWords(strokes)) : 0;
        if (n == 0 || n > words.size() - d) break;
        visit(words.data() + d, strokes, n);
        d += n;
    }
    return d;
}
// The words of a radical table that its whole records cover (see above).
inline size_t RadicalRecordsEnd(std::span<const int16_t> words) {
    return ForEachRadicalRecord(words, [](const int16_t*, int, size_t) {});
}

// "NeuralNetNN": 8-byte header, then the float32 weights.
struct NetFile {
    uint16_t reserved = 0;
    uint16_t inputs = 0;
    uint16_t hidden = 0;
    uint16_t outputs = 0;
    std::vector<float> weights;  // (inputs + 1) * hidden + (hidden + 1) * outputs
};
int64_t NetWeightCount(uint32_t inputs, uint32_t hidden, uint32_t outputs);

// One record of "辞書横" / "辞書縦" (6 bytes).
struct PairEntry {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t whole = 0;
    bool operator==(const PairEntry&) const = default;
};

// ---- Byte helpers ------------------------------------------------------------

inline int16_t LoadWord(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void PutWord(std::vector<uint8_t>& out, int v);  // stores the low 16 bits, little-endian
// The little-endian words of a byte block; a last odd byte is ignored.
std::vector<int16_t> WordsOf(std::span<const uint8_t> bytes);
// The same into any vector of words (whose allocator it keeps).
template <class Words>
void WordsInto(std::span<const uint8_t> bytes, Words& out) {
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = LoadWord(bytes.data() + 2 * i);
}
std::vector<uint8_t> BytesOf(std::span<const int16_t> words);

// ---- Encoders and decoders -----------------------------------------------------

std::vector<uint8_t> EncodeCodeTable(std::span<const uint16_t> codes);       // high byte first
std::vector<uint16_t> DecodeCodeTable(std::span<const uint8_t> bytes);
// The segment lengths: word 1 + 32 |dx| + |dy| = trunc(100 sqrt(dx^2 + dy^2)).
std::vector<int16_t> StandardSegmentLengths();
std::vector<uint8_t> EncodeClassCounts(std::span<const ClassCount> counts);
std::vector<ClassCount> DecodeClassCounts(std::span<const uint8_t> bytes);
// Centroid file of class k: the vectors one after another (each L - 1 words).
std::vector<uint8_t> EncodeCentroids(const std::vector<std::vector<int16_t>>& centroids, int k);
std::vector<uint8_t> EncodePatternRecord(const PatternRecord& record, int k);
std::vector<uint8_t> EncodePatternRecords(const std::vector<PatternRecord>& records, int k);
// Reads `count` records of class k; nullopt when the words do not hold them.
std::optional<std::vector<PatternRecord>> DecodePatternRecords(std::span<const int16_t> words, int k, int count);
std::vector<uint8_t> EncodeRadicalRecord(const RadicalRecord& record);
std::vector<uint8_t> EncodeRadicalRecords(const std::vector<RadicalRecord>& records);
// Walks the records by their own lengths; nullopt on a record without a
// stroke parameter row or one that runs past the end.
std::optional<std::vector<RadicalRecord>> DecodeRadicalRecords(std::span<const int16_t> words);
std::vector<uint8_t> EncodeNet(const NetFile& net);
std::vector<uint8_t> EncodePairs(std::span<const PairEntry> pairs);
std::vector<PairEntry> DecodePairs(std::span<const uint8_t> bytes);
// "CNTPATNO": the count, then the classes.
std::vector<uint8_t> EncodeClassReloadList(std::span<const int16_t> classes);
// One record of the pattern log: code, count, points.
std::vector<uint8_t> EncodePatternLogRecord(uint16_t code, std::span<const PenPoint> points);

// ---- File names (Shift-JIS, backslash-separated, relative to the base path) ----

namespace names {
std::string OtherTablesFolder();     // その他テーブル
std::string LibraryFolder();         // 文字認識ライブラリ
std::string NetFolder();             // ニューラルネット
std::string HandwritingFolder();     // 手書き文字ﾃﾞｰﾀﾌｧｲﾙ
std::string RuleGroupTable();        // その他テーブル\Ibcodetbl.bin
std::string CodeTable();             // その他テーブル\sjistblEX
std::string SegmentLengthTable();    // その他テーブル\Ihspdtbl1.bin
std::string ClassCounts();           // 文字認識ライブラリ\CPNO
std::string CentroidFile(int k);     // 文字認識ライブラリ\セントロイドk
std::string PatternFile(int k);      // 文字認識ライブラリ\LBGパターンk
std::string RadicalFile(int i);      // 文字認識ライブラリ\部首DATAi
std::string PairFile(int direction); // 文字認識ライブラリ\辞書横 (0) or 辞書縦
std::string NetFile(int number);     // ニューラルネット\NeuralNetNN
std::string ClassReloadList();       // 手書き文字ﾃﾞｰﾀﾌｧｲﾙ\CNTPATNO
std::string PatternLog(int year, int month, int day);  // 手書き文字ﾃﾞｰﾀﾌｧｲﾙ\文字パターンYYMMDD
}  // namespace names

}  // namespace scrivan
