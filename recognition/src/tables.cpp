/*
 * Reads the files under a base path into a LibraryTables object and answers lookups on it. File
 * contents are checked on local data first, so a refused file leaves the caller's table as it was.
 * LoadTables runs the loaders in a fixed order, because the class counts decide which class files
 * are read and how long they must be. Tables loaded before a failure stay in the object passed in.
 * A net that cannot be read is the exception: it does not fail the load.
 */
#include "scrivan/tables.h"

#include <algorithm>
#include <new>

#include "platform/mapped_file.h"

namespace scrivan {

namespace {

// Address space set aside for the tables of one open; what is not used is
// never backed by memory. Tables beyond it come from the heap.
constexpr size_t kTableArenaBytes = size_t{512} << 20;
// The same for the buffer each file is read into on its way to its table.
constexpr size_t kScratchArenaBytes = size_t{256} << 20;

}  // namespace

// The length is not compared with the code table, so a character index can lie past the end;
// RuleGroupOf answers 0 there.
int LoadRuleGroupTable(std::string_view base, std::vector<int16_t>& out) {
    std::vector<uint8_t> bytes;
    if (int r = ReadDataFile(base, names::RuleGroupTable(), bytes); r != kLoaded) return r;
    try {
        out.assign(bytes.begin(), bytes.end());  // widened as unsigned values
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kLoaded;
}

int LoadCodeTable(std::string_view base, std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes;
    if (int r = ReadDataFile(base, names::CodeTable(), bytes); r != kLoaded) return r;
    // A file with too many codes is refused, not cut to the limit.
    if (bytes.size() / 2 > static_cast<size_t>(kMaxCodes)) return kCannotMap;
    // Drops an odd last byte: 7 bytes become 6, three whole codes, so codeCount() and FindCode
    // agree on where the table ends.
    bytes.resize(bytes.size() / 2 * 2);
    out = std::move(bytes);
    return kLoaded;
}

int LoadLengthTable(std::string_view base, std::vector<int16_t>& out) {
    std::vector<uint8_t> bytes;
    if (int r = ReadDataFile(base, names::SegmentLengthTable(), bytes); r != kLoaded) return r;
    if (bytes.size() / 2 < static_cast<size_t>(kSegmentLengthWords)) return kCannotMap;
    try {
        out = WordsOf(bytes);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kLoaded;
}

int LoadClassCounts(std::string_view base, std::vector<ClassCount>& counts) {
    std::vector<uint8_t> bytes;
    if (int r = ReadDataFile(base, names::ClassCounts(), bytes); r != kLoaded) return r;
    std::vector<ClassCount> all = DecodeClassCounts(bytes);
    for (size_t i = 0; i < all.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const ClassCount& c = all[i];
        if (c.centroids < 0 || c.patterns < 0) return kCannotMap;
        // Classes without stroke parameters can hold no data; records past
        // the 40 classes are accepted only when empty.
        if (k > kMaxFeatureStrokes && (c.centroids != 0 || c.patterns != 0)) return kCannotMap;
    }
    // Cut only after the loop has seen every record, so that data in a surplus record fails the
    // load instead of vanishing.
    if (all.size() > static_cast<size_t>(kMaxClasses)) all.resize(kMaxClasses);
    counts = std::move(all);
    return kLoaded;
}

int LoadClassPatterns(std::string_view base, int k, ClassCount counts, ClassData& out,
                      platform::Table<uint8_t>* scratch, const std::shared_ptr<platform::TableArena>& arena) {
    const platform::TableAllocator<int16_t> inArena(arena);
    // The class is built aside and moved into `out` at the end; each failure return before that
    // leaves the caller's class intact.
    ClassData loaded{.counts = counts, .centroids = TableWords(inArena), .patterns = TableWords(inArena), .centroidStart = {}};
    const size_t vectorWords = static_cast<size_t>(FeatureCount(k));
    const size_t recordWords = static_cast<size_t>(PatternRecordWords(k));
    // Without a vector length there is nothing to measure the files against, so such a class must
    // have zero counts.
    if ((counts.centroids != 0 || counts.patterns != 0) && vectorWords == 0) return kCannotMap;
    platform::Table<uint8_t> own;
    platform::Table<uint8_t>& bytes = scratch != nullptr ? *scratch : own;
    try {
        if (counts.centroids > 0) {
            if (int r = ReadDataFile(base, names::CentroidFile(k), bytes); r != kLoaded) return r;
            WordsInto(bytes, loaded.centroids);
            // The file may be longer than the count asks for, but not shorter, because readers go
            // by the count.
            if (loaded.centroids.size() < static_cast<size_t>(counts.centroids) * vectorWords) return kCannotMap;
        }
        if (counts.patterns > 0) {
            if (int r = ReadDataFile(base, names::PatternFile(k), bytes); r != kLoaded) return r;
            // Must come before the grouping: GroupByCentroid reads counts.patterns records and
            // does not compare that number with the bytes it gets.
            if (bytes.size() / 2 < static_cast<size_t>(counts.patterns) * recordWords) return kCannotMap;
        } else {
            // The buffer may still hold this class's centroids or, when shared, the file of an
            // earlier class; GroupByCentroid would take those bytes for records.
            bytes.clear();
        }
        GroupByCentroid(bytes, k, loaded);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    out = std::move(loaded);
    return kLoaded;
}

// A stable counting sort: count the records per slot, sum the counts into start positions, then
// copy each record to the next free place of its slot. With 2 centroids and records naming 1, 0,
// 1, 7, the starts become 0, 1, 3, 4, the records are stored in the order 1, 0, 2, 3, and
// centroidStart is left as 0, 1, 3.
void GroupByCentroid(std::span<const uint8_t> bytes, int k, ClassData& cd) {
    // A class without centroids still gets slot 0, so its records that name centroid 0 can be
    // found.
    const size_t slots = static_cast<size_t>(std::max<int>(cd.counts.centroids, 1));
    const size_t recordWords = static_cast<size_t>(PatternRecordWords(k));
    const size_t words = bytes.size() / 2;
    // Empty input means no records whatever the count says, so nothing is read from it.
    const size_t patterns = words == 0 ? 0 : static_cast<size_t>(cd.counts.patterns);
    // Slot `slots` collects the records that name no centroid of the class.
    auto slotOf = [&](size_t r) {
        // The first word of a record is the number of its centroid.
        const int c = LoadWord(bytes.data() + 2 * r * recordWords);
        return c >= 0 && static_cast<size_t>(c) < slots ? static_cast<size_t>(c) : slots;
    };
    // One element more than there are slots, the leftover slot included: counts go in one place to
    // the right, so that summing turns them into starts.
    std::vector<int32_t> start(slots + 2, 0);
    for (size_t r = 0; r < patterns; ++r) ++start[slotOf(r) + 1];
    for (size_t c = 0; c <= slots; ++c) start[c + 1] += start[c];
    cd.patterns.resize(words);
    // Separate write positions, because `start` must survive the copying to become centroidStart.
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (size_t r = 0; r < patterns; ++r) {
        const uint8_t* from = bytes.data() + 2 * r * recordWords;
        int16_t* to = cd.patterns.data() + static_cast<size_t>(next[slotOf(r)]++) * recordWords;
        for (size_t w = 0; w < recordWords; ++w) to[w] = LoadWord(from + 2 * w);
    }
    // Words past the last record (a longer file) stay where they were.
    for (size_t w = patterns * recordWords; w < words; ++w) cd.patterns[w] = LoadWord(bytes.data() + 2 * w);
    // Drops the end of the leftover slot. The last element is now the end of the last centroid's
    // records, so c + 1 is a valid index for every centroid c.
    start.pop_back();
    cd.centroidStart = std::move(start);
}

int LoadRadicalData(std::string_view base, std::array<TableWords, kRadicalFiles>& out,
                    platform::Table<uint8_t>* scratch, const std::shared_ptr<platform::TableArena>& arena) {
    std::array<TableWords, kRadicalFiles> loaded;
    platform::Table<uint8_t> own;
    platform::Table<uint8_t>& bytes = scratch != nullptr ? *scratch : own;
    try {
        for (int i = 0; i < kRadicalFiles; ++i) {
            // One unreadable file fails the whole set, and `out` keeps all its earlier tables.
            if (int r = ReadDataFile(base, names::RadicalFile(i), bytes); r != kLoaded) return r;
            TableWords& table = loaded[static_cast<size_t>(i)];
            table = TableWords(platform::TableAllocator<int16_t>(arena));
            WordsInto(bytes, table);
            // A damaged record (no stroke parameters, or cut short at the
            // end) ends the table: the records before it are used.
            table.resize(RadicalRecordsEnd(table));
        }
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    out = std::move(loaded);
    return kLoaded;
}

namespace {

NetData LoadNet(std::string_view base, int number) {
    NetData net;
    // One read of the whole file gives the header and the weights; like
    // every data file, only a regular file is read.
    std::vector<uint8_t> bytes;
    if (ReadDataFile(base, names::NetFile(number), bytes) != kLoaded || bytes.size() < 8) return net;
    // The three sizes are taken as unsigned words, so 40000 stays 40000 instead of turning
    // negative.
    net.inputs = static_cast<uint16_t>(LoadWord(bytes.data() + 2));
    net.hidden = static_cast<uint16_t>(LoadWord(bytes.data() + 4));
    net.outputs = static_cast<uint16_t>(LoadWord(bytes.data() + 6));
    const int64_t w = NetWeightCount(static_cast<uint32_t>(net.inputs), static_cast<uint32_t>(net.hidden),
                                     static_cast<uint32_t>(net.outputs));
    // Eight header bytes come first, then four bytes per weight: 10 weights need 48 bytes. A
    // longer file is accepted and its rest ignored.
    if (static_cast<int64_t>(bytes.size()) < 8 + 4 * w) return net;  // incomplete weights
    try {
        net.weights.assign(static_cast<size_t>(2 + w), 0.0f);
    } catch (const std::bad_alloc&) {
        return NetData{};
    }
    __builtin_memcpy(net.weights.data() + 2, bytes.data() + 8, static_cast<size_t>(4 * w));
    // Set last, so that every earlier return hands back an unusable net, even when its sizes are
    // already filled in.
    net.usable = true;
    return net;
}

}  // namespace

void LoadNeuralNets(std::string_view base, std::span<const int16_t> netList, std::array<NetData, kNetCount + 1>& out) {
    if (netList.empty()) return;
    // The count in element 0 is not trusted beyond the list's real length.
    const int count = std::min<int>(netList[0], static_cast<int>(netList.size()) - 1);
    // The position in the list picks the slot and the number stored there picks the file: the list
    // 2, 5, 7 puts file 5 into slot 1 and file 7 into slot 2. Slots past the count are not
    // touched.
    for (int n = 1; n <= count && n <= kNetCount; ++n) out[static_cast<size_t>(n)] = LoadNet(base, netList[static_cast<size_t>(n)]);
}

int LoadDictionaries(std::string_view base, std::array<std::vector<PairEntry>, 2>& out) {
    std::array<std::vector<PairEntry>, 2> loaded;
    std::vector<uint8_t> bytes;
    try {
        for (int d = 0; d < 2; ++d) {
            if (int r = ReadDataFile(base, names::PairFile(d), bytes); r != kLoaded) return r;
            // Decoded into a local pair of tables, so that a failure on the second file does not
            // leave a new first dictionary beside an old second one.
            loaded[static_cast<size_t>(d)] = DecodePairs(bytes);
        }
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    out = std::move(loaded);
    return kLoaded;
}

int LoadTables(std::string_view base, std::span<const int16_t> netList, LibraryTables& t) {
    try {
        if (int r = LoadRuleGroupTable(base, t.ruleGroups); r != kLoaded) return r;
        if (int r = LoadCodeTable(base, t.codeTable); r != kLoaded) return r;
        if (int r = LoadLengthTable(base, t.segmentLengths); r != kLoaded) return r;
        std::vector<ClassCount> counts;
        if (int r = LoadClassCounts(base, counts); r != kLoaded) return r;
        t.classTotal = static_cast<int>(counts.size());
        // One buffer serves the class and radical files in turn and ends with this call. The
        // tables get an arena of their own, since they must outlive it.
        platform::Table<uint8_t> scratch{
            platform::TableAllocator<uint8_t>(platform::TableArena::Create(kScratchArenaBytes))};
        const auto arena = platform::TableArena::Create(kTableArenaBytes);
        // Classes above classTotal are not touched; an object that already held tables would keep
        // its old ones there.
        for (int k = 1; k <= t.classTotal; ++k)
            if (int r = LoadClassPatterns(base, k, counts[static_cast<size_t>(k - 1)], t.classes[static_cast<size_t>(k)],
                                          &scratch, arena);
                r != kLoaded)
                return r;
        if (int r = LoadRadicalData(base, t.radicals, &scratch, arena); r != kLoaded) return r;
        LoadNeuralNets(base, netList, t.nets);
        return LoadDictionaries(base, t.pairs);
    } catch (const std::bad_alloc&) {
        // Reached by allocations that a loader does not catch itself, such as those in
        // LoadClassCounts.
        return kNoMemory;
    }
}

int RuleGroupOf(const LibraryTables& t, int charIndex) {
    if (charIndex < 0 || static_cast<size_t>(charIndex) >= t.ruleGroups.size()) return 0;
    return t.ruleGroups[static_cast<size_t>(charIndex)];
}

void SetRuleGroup(LibraryTables& t, int charIndex, int16_t group) {
    // An index outside the table is ignored; the table does not grow.
    if (charIndex >= 0 && static_cast<size_t>(charIndex) < t.ruleGroups.size())
        t.ruleGroups[static_cast<size_t>(charIndex)] = group;
}

// A linear scan. The result for a missing code is not a valid index, so compare it with
// codeCount() before using it.
int FindCode(const LibraryTables& t, uint16_t code) {
    const int n = t.codeCount();
    for (int i = 0; i < n; ++i) {
        // Bytes 0x88 and 0xA0 make the code 0x88A0.
        const uint16_t c = static_cast<uint16_t>(t.codeTable[static_cast<size_t>(2 * i)] << 8 |
                                                 t.codeTable[static_cast<size_t>(2 * i + 1)]);
        if (c == code) return i;
    }
    return n;
}

bool PairListed(const LibraryTables& t, int direction, uint16_t first, uint16_t second, uint16_t whole) {
    // Direction 0 picks the horizontal list and any other value the vertical one; all three codes
    // must match in the same entry.
    for (const auto& p : t.pairs[direction == 0 ? 0 : 1])
        if (p.first == first && p.second == second && p.whole == whole) return true;
    return false;
}

}  // namespace scrivan
