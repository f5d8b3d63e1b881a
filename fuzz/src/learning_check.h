// What a successful learning must leave in the data files: the class
// counts grown by one new centroid and one pattern (or, in a full class, by
// two patterns), and the new records where the counts say, holding the
// pattern's features and code.
#pragma once

#include <ScrivanEx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scrivan/format.h"

namespace scrivan_fuzz {

struct ExpectedLearning {
    int strokes = 0;
    std::vector<int16_t> features;
    scrivan::ClassCount before;
};

// The pattern's features as learning will compute them now, on the open
// library; nullopt when learning cannot take the points.
std::optional<ExpectedLearning> ExpectLearning(int n, const PenPoint* points);
// Checks the data files under the library's base path after a learning
// that answered 1.
std::string CheckLearned(const ExpectedLearning& expected, const std::string& code);

}  // namespace scrivan_fuzz
