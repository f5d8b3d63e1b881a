// The class files: feature vectors of the training patterns grouped by
// stroke count, clustered around centroids, and the radical records.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "databuild/layout.h"
#include "scrivan/format.h"

namespace databuild {

struct ClassData {
    std::vector<std::vector<std::int16_t>> centroids;
    std::vector<scrivan::PatternRecord> patterns;
};

struct PatternLibrary {
    std::map<int, ClassData> classes;                     // by stroke count 1..33
    std::map<int, std::vector<scrivan::RadicalRecord>> radicals;  // by radical file 0..18
    int skipped = 0;                                      // patterns no class can hold
};

// Adds one pattern of `code` (points fitted to the training box): its
// record to the class of its stroke count and, for a radical-group
// character, its radical record.
void AddPattern(PatternLibrary& lib, const Layout& layout, std::uint16_t code, const std::vector<PenPoint>& points);

// Drops the patterns another kept pattern of the same code and class
// already stands for: one whose total distance (as the class search
// measures it) to an earlier kept pattern is at most `perValue` times its
// vector length. Patterns are kept first come, so the result depends only
// on their order. Radical records are left alone. Returns how many went.
size_t PruneNearTwins(PatternLibrary& lib, double perValue);

// LBG clustering of `vectors` into at most `maxCentroids` centres (L1
// distance, as the class search measures it). Deterministic.
std::vector<std::vector<std::int16_t>> Cluster(const std::vector<const std::vector<std::int16_t>*>& vectors,
                                               int maxCentroids);

// Clusters every class and attaches each pattern to its nearest centroid;
// classes are worked on `threads` threads (the result does not depend on it).
void ClusterClasses(PatternLibrary& lib, int threads);

// The centroid count a class of n patterns gets.
int CentroidTarget(size_t n);

}  // namespace databuild
