/*
 * Stores real values as integers and narrows constants and measures, following the rounding and
 * precision that a policy chooses.
 */
#include "policy.h"

#include <cmath>

namespace sorvan {

std::int64_t Store(double value, Rounding rounding) {
    if (rounding == Rounding::TowardZero) return static_cast<std::int64_t>(std::trunc(value));
    return static_cast<std::int64_t>(std::nearbyint(value));  // default mode: ties to even
}

std::int64_t Divide(std::int64_t a, std::int64_t b, Rounding rounding) {
    // 7 / 2 gives 3 here and 4 under HalfEven; 5 / 2 gives 2 under both.
    if (rounding == Rounding::TowardZero) return a / b;
    return Store(static_cast<double>(a) / static_cast<double>(b), rounding);
}

double Policy::Constant(double value) const { return HeldAs(precision, value); }

double Policy::StoredReal(double value) const { return HeldAs(precision, value); }

// Just the factor is narrowed; the product is formed in double precision.
int Policy::ScaledBy(double factor, int c) const { return static_cast<int>(std::trunc(Constant(factor) * c)); }

}  // namespace sorvan
