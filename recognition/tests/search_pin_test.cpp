// Pins the exact results of recognition on a seeded tree of many patterns
// per class: the candidate table of the class search against a plain
// reading of every pattern record of the visited centroids, and a digest of
// everything the three recognition exports write. The class search, the
// features and the candidate list are tuned for speed; these tests make sure
// that what they compute stays the same.
#include <cstring>

#include "fixture.h"
#include "scrivan/recognition.h"

namespace scrivan::testing {
namespace {

using Shape = std::vector<std::vector<std::pair<int, int>>>;

Shape RandomShape(Lcg& rng, int strokes) {
    Shape shape;
    for (int s = 0; s < strokes; ++s) {
        std::vector<std::pair<int, int>> stroke;
        const int points = 2 + rng.below(5);
        int x = rng.below(160), y = rng.below(160);
        for (int p = 0; p < points; ++p) {
            stroke.push_back({x, y});
            x = std::clamp(x + rng.below(81) - 40, 0, 160);
            y = std::clamp(y + rng.below(81) - 40, 0, 160);
        }
        shape.push_back(std::move(stroke));
    }
    return shape;
}

Ink Jittered(Lcg& rng, const Shape& shape, int amount) {
    Ink ink;
    for (const auto& stroke : shape) {
        std::vector<std::pair<int, int>> moved;
        for (auto [x, y] : stroke) moved.push_back({x + rng.below(2 * amount + 1) - amount, y + rng.below(2 * amount + 1) - amount});
        ink.Stroke(moved);
    }
    return ink;
}

// Codes of several categories, with rule groups that take every ranking
// path: keys by position, direction, the second pass, the group-16 demotion,
// the radical re-match of group 170 and net groups without nets.
constexpr uint8_t kGroups[] = {0, 0, 2, 3, 7, 8, 16, 198, 210, 212, 170, 211, 0, 14};
constexpr int kPadTo = 2500;  // character indexes up to the mode-H exclusion block

struct Query {
    Ink ink;
};

class SearchPinTest : public LibraryTest {
protected:
    void Build() {
        Lcg rng(20240607);
        // Character indexes 0..119: symbols, letters, kana and kanji.
        const uint16_t firsts[] = {0x8140, 0x8250, 0x82A0, 0x8340, 0x889F, 0x8A40};
        for (int i = 0; i < 120; ++i)
            seed.AddCharacter(static_cast<uint16_t>(firsts[i % 6] + i / 6), kGroups[i % std::size(kGroups)]);
        seed.PadCharacters(kPadTo);

        // Stroke classes with a few centroids and many patterns each; class 4
        // has more characters than the entry limit.
        const int classes[] = {1, 2, 3, 4, 6, 9, 12, 14};
        for (int k : classes) {
            const int prototypes = k == 4 ? 900 : 60;
            const int variants = k == 4 ? 1 : 4;
            std::vector<Shape> shapes;
            for (int p = 0; p < prototypes; ++p) {
                Shape shape = RandomShape(rng, k);
                // Codes: a small pool (several prototypes per character), the
                // padding block (mode-H exclusions among them) and a few
                // two-character patterns.
                const int pick = rng.below(10);
                for (int v = 0; v < variants; ++v) {
                    const Ink ink = Jittered(rng, shape, 6);
                    PatternRecord record;
                    record.features = FeaturesOf(ink.points());
                    record.centroid = static_cast<int16_t>(rng.below(k == 4 ? 10 : 70));
                    if (pick == 0 && k > 1) {
                        record.charIndex = -1;
                        record.category = kCategoryTwoChars;
                        record.code = 0x82A0;
                        record.secondCode = static_cast<uint16_t>(0x8340 + p % 3);
                    } else {
                        const int index = k == 4 ? 1600 + p : pick < 3 ? 2300 + (p % 200) : (p * 7) % 120;
                        record.charIndex = static_cast<int16_t>(index);
                        record.code = seed.codes[static_cast<size_t>(index)];
                        record.category = CategoryOf(record.code);
                    }
                    seed.AddRecord(k, std::move(record));
                }
                shapes.push_back(std::move(shape));
            }
            if (k == 4) {  // ten large centroids
                seed.centroids[k].resize(10);
                for (size_t r = 0; r < 70; ++r) seed.patterns[k][r].centroid = static_cast<int16_t>(r % 10);
            }
            for (int q = 0; q < 12; ++q)
                queries.push_back({q % 4 == 3 ? Jittered(rng, RandomShape(rng, k), 0)
                                              : Jittered(rng, shapes[static_cast<size_t>(rng.below(prototypes))], 10)});
        }
        ASSERT_EQ(Open(), 1);
    }

    std::vector<Query> queries;
};

// The class search read plainly: every visit walks every record of the
// class in file order and compares those of the visited centroid.
std::vector<CandidateEntry> ReferenceSearch(const ModuleState& st) {
    const int k = st.work.strokeClass;
    const ClassData& cd = st.tables.classes[static_cast<size_t>(k)];
    const int words = FeatureCount(k);
    const int recordWords = PatternRecordWords(k);
    const int16_t* current = st.work.features.data();
    std::vector<int16_t> distances;
    for (int c = 0; c < cd.counts.centroids; ++c)
        distances.push_back(CentroidDistance(cd.centroids.data() + static_cast<size_t>(c * words), current, words));
    std::vector<CandidateEntry> table;
    const int limit = std::min<int>(cd.counts.patterns, 780);
    for (int visit = 0; visit < 21; ++visit) {
        const int c = NearestCentroid(distances);
        distances[static_cast<size_t>(c)] = 28672;
        for (int r = 0; r < cd.counts.patterns; ++r) {
            const int16_t* rec = cd.patterns.data() + static_cast<size_t>(r * recordWords);
            if (rec[0] != c) continue;
            int16_t category = rec[2];
            if (st.modeH) {
                if (rec[1] >= 2349 && rec[1] <= 2450) category = 0;
                else if (rec[1] == 13 || rec[1] == 14) category = 1;
                if (category == 0) continue;
            }
            const PatternDistance d = ComparePattern(rec + 8, current, k);
            const bool two = rec[1] == -1;
            CandidateEntry e{d.total, d.dir, d.pos, static_cast<uint16_t>(rec[4]), rec[1], d.partial8to15,
                             two ? static_cast<uint16_t>(rec[5]) : uint16_t{0}};
            auto same = std::find_if(table.begin(), table.end(), [&](const CandidateEntry& t) {
                return two ? t.charIndex == -1 && t.code == e.code && t.secondCode == e.secondCode
                           : t.charIndex != -1 && t.code == e.code;
            });
            if (same == table.end()) table.push_back(e);
            else if (same->total >= e.total) {
                const uint16_t second = same->secondCode;
                *same = e;
                same->secondCode = second;
            }
        }
        if (visit > 0 && static_cast<int>(table.size()) >= limit) break;
    }
    return table;
}

TEST_F(SearchPinTest, TheClassSearchFindsWhatAPlainReadingOfEveryRecordFinds) {
    Build();
    ModuleState& st = State();
    int compared = 0, limited = 0;
    for (bool modeH : {false, true}) {
        st.modeH = modeH;
        for (const auto& q : queries) {
            ASSERT_EQ(NormalizePattern(st, q.ink.count(), q.ink.data(), NormalizeFor::Recognition), 1);
            const std::vector<CandidateEntry> expected = ReferenceSearch(st);
            const int n = SearchClass(st);
            ASSERT_EQ(n, static_cast<int>(expected.size()));
            for (int i = 0; i < n; ++i) {
                const CandidateEntry& a = st.candidates[static_cast<size_t>(i)];
                const CandidateEntry& b = expected[static_cast<size_t>(i)];
                ASSERT_TRUE(a.total == b.total && a.dirDistance == b.dirDistance && a.posDistance == b.posDistance &&
                            a.code == b.code && a.charIndex == b.charIndex && a.partial8to15 == b.partial8to15 &&
                            (a.charIndex != -1 || a.secondCode == b.secondCode))
                    << "entry " << i << " of a " << st.work.strokeClass << "-stroke query";
            }
            compared += n;
            limited += n >= 780;
        }
    }
    EXPECT_GT(compared, 5000);  // the tables are well filled
    EXPECT_GT(limited, 0);      // and the entry limit ends some searches
}

// FNV-1a over the bytes of every result.
struct Digest {
    uint64_t value = 1469598103934665603ull;
    void add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
};

TEST_F(SearchPinTest, TheExportsWriteExactlyThePinnedResults) {
    Build();
    Digest digest;
    int found = 0;
    // One array for every call, as the segmentation library passes it: the
    // previous reading takes part in the next.
    Candidates out = Blank();
    for (int round = 0; round < 2; ++round) {
        for (const auto& q : queries) {
            for (auto* call : {Scrivan_Pattern_Recognition, Daze_Pat_Recoh, Daze_Pat_Recoi}) {
                const int r = call(q.ink.count(), q.ink.data(), out.data());
                found += r > 0;
                digest.add(&r, sizeof r);
                for (const auto& c : out) {
                    digest.add(c.text, 3);
                    digest.add(&c.measure, sizeof c.measure);
                }
            }
        }
    }
    EXPECT_GT(found, 400);
    EXPECT_EQ(digest.value, 0x4122295931c6ae37ull) << std::hex << "digest 0x" << digest.value;
}

}  // namespace
}  // namespace scrivan::testing
