/*
 * Builds the whole recognition data tree from a stroke corpus. The layout comes first, since
 * patterns and pairs refer to its codes; then patterns are made per character on several threads,
 * merged in order and clustered, and one net is trained for each net group. The encoded files go
 * one by one to a tree writer, whose commit is the last step. If a part reader is given, it opens
 * the staged tree before that commit, so the horizontal pair file is written a second time with
 * entries found by reading parts.
 */
#include "databuild/build_tree.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "databuild/nets.h"
#include "databuild/pairs.h"
#include "databuild/patterns.h"
#include "databuild/training.h"
#include "databuild/tree_writer.h"
#include "scrivan/format.h"
#include "tables.h"  // the segmentation library's look-alike table
#include "variants/hand.h"
#include "variants/rng.h"

namespace databuild {
namespace {

namespace n = scrivan::names;

// Calls fn(i) once for each i below count and returns when all calls are done. The atomic counter
// hands out each index once, so fn needs no lock as long as it writes only to its own slot i. An
// exception leaving fn on a pool thread would end the process.
template <typename Fn>
void ParallelFor(size_t count, int threads, Fn fn) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    std::vector<std::thread> pool;
    // The count starts at 1 because the calling thread works too: 4 threads start three more, and
    // 0 or a negative number leaves just the caller.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}

// Makes perChar examples for each class of the group, skipping classes the corpus lacks. The
// output depends on the codes and example numbers alone, not on which thread runs it.
std::vector<NetExample> NetExamples(const kanjivg::Corpus& corpus, const NetGroup& g, int perChar) {
    std::vector<NetExample> out;
    for (auto code : g.classes) {
        const auto* c = corpus.find(code);
        const int target = NetTarget(g, code);
        if (c == nullptr || target < 0) continue;
        for (int i = 0; i < perChar; ++i) {
            // Example 0 is the exact form, 3, 6, 9 are strong and the others mild. Where the hand
            // form applies it takes 1, 4, 7, so 2, 5, 8 stay mild.
            const auto strength = i == 0 ? variants::Strength::Exact
                                  : i % 3 == 0 ? variants::Strength::Strong
                                               : variants::Strength::Mild;
            const auto seed = variants::VariantSeed(kNetSeedSpace, code, static_cast<std::uint32_t>(i));
            // A third of a kana's or digit's examples in writers' hands.
            const auto strokes = FormedByHand(code) && i % 3 == 1
                                     ? variants::MakeHandVariant(c->strokes, variants::WritersHand(), seed, kanjivg::kBoxSide)
                                     : variants::MakeVariant(c->strokes, strength, seed);
            out.push_back({variants::ToPenPoints(strokes, kTrainBox), target});
        }
    }
    return out;
}

}  // namespace

// Returns false on the first failure, with the reason in *error if error is not null. The report
// is filled only after a successful commit.
bool BuildTree(const kanjivg::Corpus& corpus, const BuildOptions& options, BuildReport* report, std::string* error) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    auto log = [&](const std::string& what) {
        if (!options.quiet) {
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            std::fprintf(stderr, "scrivan-databuild: %6.1f s  %s\n", s, what.c_str());
        }
    };
    const Layout layout = BuildLayout(corpus);
    auto chars = SelectCharacters(corpus, options.full);
    // An empty list means no restriction, so the filter runs only when characters were named.
    if (!options.only.empty())
        std::erase_if(chars, [&](const kanjivg::CorpusChar* c) { return !options.only.count(c->utf8); });
    log(std::to_string(chars.size()) + " characters to train, " + std::to_string(layout.codes.size()) + " codes");

    // Patterns, generated per character in parallel and gathered in order.
    std::vector<PatternLibrary> perChar(chars.size());
    std::vector<size_t> pruned(chars.size(), 0);
    // Each call writes only perChar[i] and pruned[i], so the threads share no pattern data and no
    // counter.
    ParallelFor(chars.size(), options.threads, [&](size_t i) {
        for (const auto& points : TrainingVariants(*chars[i], options.plan))
            AddPattern(perChar[i], layout, TrainedAs(chars[i]->code), points);
        // Only kanji: the kana, signs and letters are few, and their every
        // variant counts on pages.
        if (chars[i]->code >= 0x889F) pruned[i] = PruneNearTwins(perChar[i], options.pruneDistance);
    });
    // Merging by character index keeps the order of patterns the same whatever the number of
    // threads.
    PatternLibrary lib;
    for (auto& part : perChar) {
        for (auto& [k, data] : part.classes) {
            auto& into = lib.classes[k].patterns;
            into.insert(into.end(), std::make_move_iterator(data.patterns.begin()),
                        std::make_move_iterator(data.patterns.end()));
        }
        for (auto& [file, recs] : part.radicals) {
            auto& into = lib.radicals[file];
            into.insert(into.end(), std::make_move_iterator(recs.begin()), std::make_move_iterator(recs.end()));
        }
        lib.skipped += part.skipped;
    }
    perChar.clear();
    size_t patternCount = 0;
    for (auto& [k, data] : lib.classes) patternCount += data.patterns.size();
    size_t prunedCount = 0;
    // Inside this loop n is a count and hides the namespace alias n used for file names below.
    for (auto n : pruned) prunedCount += n;
    log(std::to_string(patternCount) + " patterns (" + std::to_string(lib.skipped) + " without a class, " +
        std::to_string(prunedCount) + " near-twins dropped)");

    // Clustering has to follow the merge, because a class takes its patterns from many characters.
    // The centroids written below come from this step.
    ClusterClasses(lib, options.threads);
    log("classes clustered");

    // Nets, each trained on its own thread.
    const auto& groups = NetGroups();
    // nets[i] belongs to groups[i]; the net files below rely on the two sharing an index.
    std::vector<scrivan::NetFile> nets(groups.size());
    ParallelFor(groups.size(), options.threads, [&](size_t i) {
        // Each net has 24 hidden units. Its seed uses the group's position, so reordering
        // NetGroups changes the starting weights.
        nets[i] = TrainNet(groups[i], NetExamples(corpus, groups[i], options.netExamplesPerChar), 24,
                           options.netEpochs, variants::VariantSeed(kNetSeedSpace, 0, static_cast<std::uint32_t>(i)));
    });
    log("nets trained");

    TreeWriter writer(options.outDir);
    if (!writer.begin()) {
        if (error) *error = writer.error();
        return false;
    }
    bool ok = true;
    // After one failed write the later ones are skipped and ok stays false, so the error is
    // reported once, at the commit. The bytes are still encoded, since arguments are evaluated
    // before the call.
    auto put = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        if (ok && !writer.write(name, bytes)) ok = false;
    };
    put(n::RuleGroupTable(), layout.groups);
    put(n::CodeTable(), scrivan::EncodeCodeTable(layout.codes));
    const auto seg = scrivan::StandardSegmentLengths();
    put(n::SegmentLengthTable(), scrivan::BytesOf(seg));

    std::vector<scrivan::ClassCount> counts(scrivan::kMaxClasses);
    for (auto& [k, data] : lib.classes) {
        // Classes outside 1 to kMaxFeatureStrokes, or without patterns, get no files, and their
        // count slot keeps its default.
        if (k < 1 || k > scrivan::kMaxFeatureStrokes || data.patterns.empty()) continue;
        // Slots count from 0 and classes from 1, so class 5 goes to counts[4].
        counts[k - 1] = {static_cast<std::int16_t>(data.centroids.size()), static_cast<std::int16_t>(data.patterns.size())};
        put(n::CentroidFile(k), scrivan::EncodeCentroids(data.centroids, k));
        put(n::PatternFile(k), scrivan::EncodePatternRecords(data.patterns, k));
    }
    put(n::ClassCounts(), scrivan::EncodeClassCounts(counts));
    for (int i = 0; i < scrivan::kRadicalFiles; ++i) {
        // Indexing creates an empty list for a radical file that no pattern reached, so each file
        // number is written.
        auto& recs = lib.radicals[i];
        if (recs.empty()) {
            // A group without members is never chosen; its file only has
            // to exist and hold a record (an empty file does not open).
            scrivan::RadicalRecord none;
            // The stroke count and the number of features have to agree, hence one stroke and
            // FeatureCount(1) zeros.
            none.strokes = 1;
            none.charIndex = -1;
            none.features.assign(scrivan::FeatureCount(1), 0);
            recs.push_back(std::move(none));
        }
        put(n::RadicalFile(i), scrivan::EncodeRadicalRecords(recs));
    }
    // Files are numbered by net, not by position in groups. A number that no group uses, such as
    // 1, gets the placeholder net.
    for (int number = 1; number <= scrivan::kNetCount; ++number) {
        const auto it = std::find_if(groups.begin(), groups.end(), [&](const NetGroup& g) { return g.net == number; });
        put(n::NetFile(number), scrivan::EncodeNet(it == groups.end() ? PlaceholderNet() : nets[it - groups.begin()]));
    }
    auto canonical = [](std::uint16_t code) { return sorvan::CanonicalCode(code); };
    // Horizontal pairs are also filed under canonical codes; vertical ones get no such function
    // and keep the parts' own codes.
    auto horizontal = BuildPairs(corpus, layout, 0, canonical);
    const auto vertical = BuildPairs(corpus, layout, 1, nullptr);
    // An empty file does not open: a dictionary without entries holds one
    // that no lookup can match.
    const std::vector<scrivan::PairEntry> none = {{0xFFFF, 0xFFFF, 0xFFFF}};
    // This file has to be there even if it is replaced below, because the part reader opens the
    // tree before the readings exist.
    put(n::PairFile(0), scrivan::EncodePairs(horizontal.empty() ? none : horizontal));
    put(n::PairFile(1), scrivan::EncodePairs(vertical.empty() ? none : vertical));
    put(n::ClassReloadList(), scrivan::EncodeClassReloadList({}));
    if (ok && options.partReader != nullptr) {
        // The tree is complete but for these readings: the library reads the
        // parts on it as it will on pages.
        if (!options.partReader->Open(writer.stagingDir() + "/")) {
            if (error) *error = "the recognition library did not open the new tree in " + writer.stagingDir();
            return false;
        }
        auto read = [&](const std::vector<PenPoint>& points) { return options.partReader->Read(points); };
        // Merge twice: first the readings of the named parts, then those of kana, signs and
        // letters cut into left and right strokes.
        horizontal = MergePairs(std::move(horizontal), ReadingPairs(chars, layout, 0, options.plan, read, canonical));
        horizontal = MergePairs(std::move(horizontal), SideBySidePairs(chars, options.plan, read, canonical));
        options.partReader->Close();
        // The limit is checked after merging, when duplicates are gone. Exactly kMaxPairEntries
        // entries still pass.
        if (horizontal.size() > kMaxPairEntries) {
            if (error) *error = std::to_string(horizontal.size()) + " horizontal pair entries, more than a dictionary holds";
            return false;
        }
        put(n::PairFile(0), scrivan::EncodePairs(horizontal));
        log("pair dictionary filed under the parts' readings");
    }
    // The commit is tried only if each write went through.
    if (!ok || !writer.commit()) {
        if (error) *error = writer.error();
        return false;
    }
    log("data tree written to " + options.outDir);
    if (report) {
        // The figures are those after filtering, pruning and merging. The filler entry of an empty
        // dictionary is not counted.
        report->characters = chars.size();
        report->patterns = patternCount;
        report->codes = layout.codes.size();
        report->horizontalPairs = horizontal.size();
        report->verticalPairs = vertical.size();
    }
    return true;
}

}  // namespace databuild
