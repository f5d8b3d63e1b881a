// A small seeded generator with the same output on every platform and
// library version: splitmix64 seeding a xoshiro256** state.
#pragma once

#include <cstdint>

namespace variants {

class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [0, n); 0 for n <= 0.
    int below(int n);
    // Standard normal, by the Box-Muller transform.
    double normal();

private:
    std::uint64_t s_[4];
};

// A seed for the variant `index` of the character `code` in the seed space
// `space` (training and held-out sets use different spaces).
std::uint64_t VariantSeed(std::uint32_t space, std::uint16_t code, std::uint32_t index);

}  // namespace variants
