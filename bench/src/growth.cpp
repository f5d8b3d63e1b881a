// scrivan-bench-growth: how the cost of one recognition grows with the
// stroke count of the pattern (held-out samples of 1 to 30 strokes on the
// data tree) and with the number of patterns in its class (seeded trees of
// one class of 250 to 32,000 patterns).
//
//   scrivan-bench-growth --data DIR --set FILE.jsonl [--markdown FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "samples.h"
#include "scrivan/features.h"
#include "seed_tree.h"
#include "table.h"

namespace {

std::string gData;
std::map<int, std::vector<bench::Sample>> gByStrokes;

// The library is open on one tree at a time; it is reopened only when a
// benchmark needs another.
std::string gOpenOn;
bool OpenOn(const std::string& base) {
    if (gOpenOn == base) return true;
    Scrivan_Library_Close();
    // Cleared before the open is tried: after a failure no tree counts as open, and a later
    // request for the earlier one reopens it instead of finding a stale match.
    gOpenOn.clear();
    if (Scrivan_Library_Open(base.c_str()) != SCRIVAN_OK) return false;
    gOpenOn = base;
    return true;
}

// Times one recognition per iteration, going round the patterns. The list must not be empty, since
// patterns[0] is read at once; both callers skip the benchmark first in that case.
void Recognise(benchmark::State& state, const std::vector<std::vector<PenPoint>>& patterns) {
    Candidate out[20];
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = patterns[i];
        // Clears the candidates of the call before; this small cost is part of the measured time.
        std::memset(out, 0, sizeof out);
        benchmark::DoNotOptimize(Scrivan_Pattern_Recognition(static_cast<int>(p.size()), p.data(), out));
        // Three patterns over eight iterations run as 0 1 2 0 1 2 0 1, so the samples weigh nearly
        // equally once the iterations far outnumber them.
        i = i + 1 == patterns.size() ? 0 : i + 1;
    }
    // One item an iteration makes items_per_second the characters per second that Reporter reads
    // back.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_StrokeCount(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    auto it = gByStrokes.find(k);
    if (it == gByStrokes.end() || it->second.empty()) {
        state.SkipWithError("no samples of this stroke count");
        return;
    }
    if (!OpenOn(gData)) {
        state.SkipWithError("the data tree cannot be opened");
        return;
    }
    // Copied before the timed loop starts, so the copying is not measured.
    std::vector<std::vector<PenPoint>> patterns;
    for (const auto& s : it->second) patterns.push_back(s.points);
    state.counters["samples"] = static_cast<double>(patterns.size());
    Recognise(state, patterns);
}

// ---- seeded trees of one class ------------------------------------------------

using scrivan::testing::Ink;

using scrivan::testing::Lcg;

// The table title in main states this stroke count in words, so the two have to change together.
constexpr int kStrokes = 6;
constexpr int kPerCharacter = 10;

// Draws one variant of a character: stroke s joins anchors 3s to 3s + 2, each shifted on both axes
// by up to `jitter` either way. `anchors` must hold 3 * kStrokes points, 18 here.
Ink Shape(Lcg& rng, const std::vector<std::pair<int, int>>& anchors, int jitter) {
    Ink ink;
    for (int s = 0; s < kStrokes; ++s) {
        std::vector<std::pair<int, int>> stroke;
        for (int p = 0; p < 3; ++p) {
            const auto [x, y] = anchors[static_cast<size_t>(s * 3 + p)];
            stroke.push_back({x + rng.below(2 * jitter + 1) - jitter, y + rng.below(2 * jitter + 1) - jitter});
        }
        ink.Stroke(stroke);
    }
    return ink;
}

// Owns the temporary tree together with the queries drawn for it; empty queries mark a tree that
// could not be written.
struct SeededTree {
    std::unique_ptr<scrivan::testing::TempTree> tree;
    std::vector<std::vector<PenPoint>> queries;
};

// A class of `patterns` patterns of patterns / 10 characters around 70
// centroids (each pattern attached to its nearest), as the data tree has.
SeededTree& TreeOf(int patterns) {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, so each size is built once and kept. References into a std::map stay valid
    // when other sizes are added.
    static std::map<int, SeededTree> trees;
    auto found = trees.find(patterns);
    if (found != trees.end()) return found->second;
    SeededTree& t = trees[patterns];
    t.tree = std::make_unique<scrivan::testing::TempTree>();
    scrivan::testing::SeedTree seed;
    // Every size restarts from the same seed and draws in the same order for each character, so a
    // smaller tree's characters and queries are also the first ones of a larger tree.
    Lcg rng(7);
    const int characters = patterns / kPerCharacter;
    for (int c = 0; c < characters; ++c) seed.AddCharacter(static_cast<uint16_t>(0x889F + c));
    const int vectorWords = scrivan::FeatureCount(kStrokes);
    for (int c = 0; c < characters; ++c) {
        std::vector<std::pair<int, int>> anchors;
        for (int a = 0; a < 3 * kStrokes; ++a) anchors.push_back({rng.below(160), rng.below(160)});
        for (int v = 0; v < kPerCharacter; ++v) {
            scrivan::PatternRecord record;
            record.features = scrivan::testing::FeaturesOf(Shape(rng, anchors, 8).points());
            const auto& centroids = seed.centroids[kStrokes];
            // Below the limit the record keeps its default centroid, and the list grows through
            // AddRecord alone. From then on the nearest centroid is searched for, the lowest index
            // winning a tie.
            if (centroids.size() >= static_cast<size_t>(scrivan::kNewCentroidLimit)) {
                int best = 0, bestDistance = 1 << 30;
                for (size_t i = 0; i < centroids.size(); ++i) {
                    const int d = scrivan::CentroidDistance(centroids[i].data(), record.features.data(), vectorWords);
                    if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
                }
                record.centroid = static_cast<int16_t>(best);
            }
            record.charIndex = static_cast<int16_t>(c);
            record.code = seed.codes[static_cast<size_t>(c)];
            record.category = scrivan::CategoryOf(record.code);
            seed.AddRecord(kStrokes, std::move(record));
        }
        // Queries jitter by 10 where the stored patterns jitter by 8, so they resemble the
        // patterns without being drawn as copies. The cap gives 25 queries for 250 patterns and
        // 200 for 4000 and above.
        if (c < 200) t.queries.push_back(Shape(rng, anchors, 10).points());
    }
    if (!seed.Write(t.tree->root())) t.queries.clear();
    return t;
}

void BM_PatternsInClass(benchmark::State& state) {
    SeededTree& t = TreeOf(static_cast<int>(state.range(0)));
    if (t.queries.empty() || !OpenOn(t.tree->sjisBase())) {
        state.SkipWithError("the seeded tree cannot be opened");
        return;
    }
    Recognise(state, t.queries);
}

// Prints as the console reporter does and keeps every run for the Markdown.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // A skipped benchmark has no timing and would otherwise show up as a row of the table.
            if (r.error_occurred) continue;
            auto rate = r.counters.find("items_per_second");
            kept.push_back({r.benchmark_name(), rate == r.counters.end() ? 0.0 : static_cast<double>(rate->second),
                            r.GetAdjustedRealTime()});
        }
    }
    // The time is per iteration; both benchmarks are registered in microseconds, which the "µs"
    // columns of main rely on.
    struct Kept {
        std::string name;
        double perSecond;
        double time;  // in the run's time unit
    };
    std::vector<Kept> kept;
};

}  // namespace

// Stroke counts absent from the sample set are skipped one by one, so the set need not cover the
// whole range.
BENCHMARK(BM_StrokeCount)->DenseRange(1, 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternsInClass)->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    std::string set, markdown;
    // Starts with the program name because benchmark::Initialize expects an ordinary argv;
    // arguments not taken below are passed on to it.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) gData = argv[++i];
        else if (a == "--set" && i + 1 < argc) set = argv[++i];
        else if (a == "--markdown" && i + 1 < argc) markdown = argv[++i];
        else rest.push_back(argv[i]);
    }
    if (!gData.empty() && gData.back() != '/') gData += '/';
    if (!set.empty()) {
        std::vector<bench::Sample> samples;
        long skipped = 0;
        std::string error;
        if (!bench::LoadSampleSet(set, {}, samples, skipped, error)) {
            std::fprintf(stderr, "scrivan-bench-growth: %s\n", error.c_str());
            return 1;
        }
        // The key is read from s before push_back moves it. Without --set the map stays empty and
        // only the seeded trees are measured.
        for (auto& s : samples) gByStrokes[s.strokes].push_back(std::move(s));
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Closed here, while the seeded trees still exist; their static map is destroyed only at exit.
    Scrivan_Library_Close();
    benchmark::Shutdown();

    bench::Table byStrokes("Cost growth: stroke count (held-out mild samples)", {"strokes", "samples", "chars/s", "µs a character"});
    bench::Table byPatterns("Cost growth: patterns in the class (seeded class of 6 strokes, 70 centroids)",
                            {"patterns", "chars/s", "µs a character"});
    for (const auto& k : reporter.kept) {
        const auto slash = k.name.find('/');
        const std::string arg = slash == std::string::npos ? "" : k.name.substr(slash + 1);
        // "BM_StrokeCount/5" yields the argument "5", which looks up the sample count again. Any
        // other name goes to the pattern table, so a further benchmark would need its own branch.
        if (k.name.rfind("BM_StrokeCount", 0) == 0) {
            const auto it = gByStrokes.find(std::atoi(arg.c_str()));
            byStrokes.add({arg, bench::Format("%zu", it == gByStrokes.end() ? size_t{0} : it->second.size()),
                           bench::Format("%.0f", k.perSecond), bench::Format("%.1f", k.time)});
        } else {
            byPatterns.add({arg, bench::Format("%.0f", k.perSecond), bench::Format("%.1f", k.time)});
        }
    }
    std::printf("\n");
    byStrokes.emit(markdown);
    byPatterns.emit(markdown);
    return 0;
}
