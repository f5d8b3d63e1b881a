/*
 * Produces repeatable random numbers from a 64-bit seed. SplitMix spreads the seed over the state
 * words, next() steps that state, and the other draws here are built on next(). Each draw advances
 * the same state, so adding or reordering draws changes the later ones.
 */
#include "variants/rng.h"

#include <cmath>

namespace variants {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Rng::Rng(std::uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

std::uint64_t Rng::next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits, which a double holds exactly, so the result cannot round up to 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(uniform() * n); }

double Rng::normal() {
    const double u1 = 1.0 - uniform();  // (0, 1]
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

std::uint64_t VariantSeed(std::uint32_t space, std::uint16_t code, std::uint32_t index) {
    std::uint64_t x = (static_cast<std::uint64_t>(space) << 48) ^ (static_cast<std::uint64_t>(code) << 32) ^ index;
    return SplitMix(x);
}

}  // namespace variants
