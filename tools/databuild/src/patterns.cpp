/*
 * Turns pen samples into the records and centroids of a pattern library. AddPattern measures a
 * sample and files it under its stroke class, and for some groups files the strokes after the
 * radical a second time. PruneNearTwins can then thin each class, and ClusterClasses computes
 * centroids from the patterns that remain and stores in each pattern the index of its nearest one.
 * Pruning therefore belongs before clustering: afterwards the centroids would still reflect
 * patterns that are gone.
 */
#include "databuild/patterns.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <thread>

#include "scrivan/features.h"

namespace databuild {
namespace {

const std::vector<std::int16_t>& SegmentLengths() {
    static const std::vector<std::int16_t> table = scrivan::StandardSegmentLengths();
    return table;
}

// The 16-bit values are subtracted as int, so one difference is at most 65535 and the 32-bit sum
// holds for up to 32768 values.
std::int32_t L1(const std::int16_t* a, const std::int16_t* b, int n) {
    std::int32_t sum = 0;
    for (int i = 0; i < n; ++i) sum += std::abs(a[i] - b[i]);
    return sum;
}

// Ties go to the lower index because only a strictly smaller distance replaces the best; Cluster
// relies on this when a split separates nothing.
int Nearest(const std::vector<std::vector<std::int16_t>>& centres, const std::int16_t* v, int n) {
    int best = 0;
    std::int32_t bestD = std::numeric_limits<std::int32_t>::max();
    for (size_t c = 0; c < centres.size(); ++c) {
        const std::int32_t d = L1(centres[c].data(), v, n);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(c);
        }
    }
    return best;
}

}  // namespace

// One centroid per eight patterns, but at least 1 and at most the limit: 7 patterns give 7 / 8 =
// 0, raised to 1, and 80 give 10.
int CentroidTarget(size_t n) {
    return static_cast<int>(std::clamp<size_t>(n / 8, 1, scrivan::kNewCentroidLimit));
}

void AddPattern(PatternLibrary& lib, const Layout& layout, std::uint16_t code, const std::vector<PenPoint>& points) {
    scrivan::PatternWork work;
    const auto& seg = SegmentLengths();
    // A sample that cannot be measured leaves no record and is only counted in lib.skipped.
    if (scrivan::ComputeFeatures(points.data(), static_cast<int>(points.size()), false, seg, work) != 1) {
        ++lib.skipped;
        return;
    }
    const int k = work.strokeClass;
    const int index = layout.index(code);
    scrivan::PatternRecord rec;
    rec.charIndex = static_cast<std::int16_t>(index);
    rec.category = scrivan::CategoryOf(code);
    rec.code = code;
    auto v = work.vector();
    rec.features.assign(v.begin(), v.end());
    lib.classes[k].patterns.push_back(std::move(rec));

    // A code outside the layout gets group 0, so its pattern stays in the class library but goes
    // no further.
    const int group = index < 0 ? 0 : layout.groups[index];
    if (group != 170 && (group < 110 || group > 127)) return;
    const int drop = DropStrokes(group);
    // Something must be left once the radical is gone: a group that drops 2 strokes needs class 3
    // or higher.
    if (k <= drop) return;
    // The strokes after the radical, measured on their own, as recognition
    // measures them once it has dropped the radical.
    size_t from = 0;
    for (int s = 0; s < drop; ++s) {
        while (points[from].code != PenUp) ++from;
        // Steps past the PenUp, so that from ends on the first point of the next stroke. With drop
        // 1 and the codes down, move, up, down, up, it ends at 3.
        ++from;
    }
    scrivan::PatternWork rest;
    // The whole pattern is already filed at this point, so a failure here loses only the radical
    // record and does not count as skipped.
    if (scrivan::ComputeFeatures(points.data() + from, static_cast<int>(points.size() - from), false, seg, rest) != 1)
        return;
    scrivan::RadicalRecord rr;
    rr.strokes = static_cast<std::int16_t>(rest.strokeClass);
    rr.code = code;
    rr.charIndex = static_cast<std::int16_t>(index);
    rr.category = scrivan::CategoryOf(code);
    auto rv = rest.vector();
    rr.features.assign(rv.begin(), rv.end());
    // Groups 110 to 127 map to slots 1 to 18, and 170 takes slot 0.
    lib.radicals[group == 170 ? 0 : group - 109].push_back(std::move(rr));
}

// Greedy and dependent on order: a pattern is compared only with those already kept, so the first
// pattern of each character in a class survives. Returns how many were dropped. With perValue at 0
// or below even exact duplicates stay.
size_t PruneNearTwins(PatternLibrary& lib, double perValue) {
    if (perValue <= 0) return 0;
    size_t dropped = 0;
    for (auto& [k, data] : lib.classes) {
        auto& pats = data.patterns;
        if (pats.empty()) continue;
        const int dims = static_cast<int>(pats[0].features.size());
        const auto layout = scrivan::CompareLayoutOf(k);
        // The allowance grows with the vector length and is cut to a whole number: 0.5 per value
        // over 25 values is 12.5, so 12. The first pattern's length stands for the whole class.
        const int limit = static_cast<int>(perValue * dims);
        std::vector<scrivan::PatternRecord> kept;
        for (auto& p : pats) {
            const bool twin = std::any_of(kept.begin(), kept.end(), [&](const scrivan::PatternRecord& q) {
                // Only patterns of the same character can be twins, since dropping a close pattern
                // of another one would lose what tells them apart. These cheap tests also spare
                // the full comparison.
                return q.code == p.code && q.charIndex == p.charIndex &&
                       scrivan::ComparePattern(q.features.data(), p.features.data(), layout).total <= limit;
            });
            if (twin) ++dropped;
            else kept.push_back(std::move(p));
        }
        pats = std::move(kept);
    }
    return dropped;
}

// Grows a codebook by splitting: one mean of everything, then rounds that split cells in two and
// refine them by reassigning vectors and recomputing means. Nothing is random, so equal input in
// equal order gives equal centroids. The vectors must share one length; the result may hold fewer
// centroids than maxCentroids.
std::vector<std::vector<std::int16_t>> Cluster(const std::vector<const std::vector<std::int16_t>*>& vectors,
                                               int maxCentroids) {
    if (vectors.empty()) return {};
    const int dims = static_cast<int>(vectors[0]->size());
    const size_t n = vectors.size();
    std::vector<int> assign(n, 0);
    // Moves each centre to the mean of the vectors assigned to it. Dropping an empty cell shifts
    // the indexes after it, so assign is stale until assignAll runs again.
    auto update = [&](std::vector<std::vector<std::int16_t>>& centres) {
        std::vector<std::vector<std::int64_t>> sums(centres.size(), std::vector<std::int64_t>(dims, 0));
        std::vector<std::int64_t> counts(centres.size(), 0);
        for (size_t i = 0; i < n; ++i) {
            ++counts[assign[i]];
            for (int d = 0; d < dims; ++d) sums[assign[i]][d] += (*vectors[i])[d];
        }
        std::vector<std::vector<std::int16_t>> next;
        for (size_t c = 0; c < centres.size(); ++c) {
            if (counts[c] == 0) continue;  // an empty cell is dropped
            std::vector<std::int16_t> m(dims);
            for (int d = 0; d < dims; ++d) {
                const double mean = static_cast<double>(sums[c][d]) / static_cast<double>(counts[c]);
                // The cast cuts towards zero, so half is added on the side of the sign: 2.5
                // becomes 3 and -2.5 becomes -3.
                m[d] = static_cast<std::int16_t>(mean < 0 ? -static_cast<std::int64_t>(-mean + 0.5)
                                                          : static_cast<std::int64_t>(mean + 0.5));
            }
            next.push_back(std::move(m));
        }
        centres = std::move(next);
    };
    auto assignAll = [&](const std::vector<std::vector<std::int16_t>>& centres) {
        bool changed = false;
        for (size_t i = 0; i < n; ++i) {
            const int c = Nearest(centres, vectors[i]->data(), dims);
            changed |= c != assign[i];
            assign[i] = c;
        }
        return changed;
    };
    std::vector<std::vector<std::int16_t>> centres(1);
    std::fill(assign.begin(), assign.end(), 0);
    // The zeros are a placeholder that gives update one cell; with every vector assigned to it, it
    // becomes the overall mean.
    centres[0].assign(dims, 0);
    update(centres);
    const int target = std::min<int>(maxCentroids, static_cast<int>(n));
    // Each round splits cells and refines; a round that ends without more
    // cells (identical vectors cannot be split) ends the clustering.
    for (int round = 0; round < 64 && static_cast<int>(centres.size()) < target; ++round) {
        // Split the most populated cells first, as many as the target allows.
        std::vector<std::int64_t> counts(centres.size(), 0);
        for (int a : assign) ++counts[a];
        std::vector<int> order(centres.size());
        for (size_t c = 0; c < order.size(); ++c) order[c] = static_cast<int>(c);
        // The stable sort keeps equally filled cells in index order, which keeps the result
        // repeatable.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
        // A round at most doubles the cells: 4 cells with a target of 6 allow min(4, 2) = 2
        // splits.
        const int splits = std::min<int>(static_cast<int>(centres.size()), target - static_cast<int>(centres.size()));
        const size_t before = centres.size();
        for (int s = 0; s < splits; ++s) {
            // The order is by falling count, so once a cell has fewer than two vectors, the rest
            // do too.
            if (counts[order[s]] < 2) break;
            std::vector<std::int16_t> twin = centres[order[s]];
            for (int d = 0; d < dims; ++d) {
                // The halves move 2 to either side of the old centre in each value, with
                // alternating sign. Identical vectors are then equally far from both, the tie
                // keeps them in the old cell, and update drops the empty twin.
                const int delta = (d % 2 == 0) ? 2 : -2;
                twin[d] = static_cast<std::int16_t>(twin[d] + delta);
                centres[order[s]][d] = static_cast<std::int16_t>(centres[order[s]][d] - delta);
            }
            centres.push_back(std::move(twin));
        }
        if (centres.size() == before) break;  // nothing left to split
        for (int iter = 0; iter < 12; ++iter) {
            const bool changed = assignAll(centres);
            update(centres);
            if (!changed) break;
        }
        // The last update may have moved centres or shifted indexes; the next round counts cells
        // by assign, so it must match again.
        assignAll(centres);
        if (centres.size() <= before) break;
    }
    return centres;
}

// Classes are independent, so each is handled by one thread without locks and the result does not
// depend on the thread count. lib.classes must not change meanwhile, as the workers hold pointers
// into it.
void ClusterClasses(PatternLibrary& lib, int threads) {
    std::vector<ClassData*> work;
    for (auto& [k, data] : lib.classes) work.push_back(&data);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter gives each index to one worker, and a thread done with a small class
        // simply takes the next.
        for (size_t i = next++; i < work.size(); i = next++) {
            ClassData& data = *work[i];
            std::vector<const std::vector<std::int16_t>*> vectors;
            for (const auto& p : data.patterns) vectors.push_back(&p.features);
            data.centroids = Cluster(vectors, CentroidTarget(vectors.size()));
            const int dims = vectors.empty() ? 0 : static_cast<int>(vectors[0]->size());
            for (auto& p : data.patterns) {
                // The centroid the class search would find nearest (16-bit sums).
                int best = 0;
                // Only a distance below 32767 can win; if no centroid has one, the pattern keeps
                // centroid 0.
                std::int16_t bestD = 32767;
                for (size_t c = 0; c < data.centroids.size(); ++c) {
                    const std::int16_t d = scrivan::CentroidDistance(data.centroids[c].data(), p.features.data(), dims);
                    if (d < bestD) {
                        bestD = d;
                        best = static_cast<int>(c);
                    }
                }
                p.centroid = static_cast<std::int16_t>(best);
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so 4 threads start 3 more, and 0 or 1 start none.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    worker();
    // The workers use next and work from this stack frame, so they must end before the function
    // returns.
    for (auto& t : pool) t.join();
}

}  // namespace databuild
