// Page statistics for a chosen character size.
#pragma once

#include "page_stats.h"

namespace sorvan::test {

inline PageStats StatsFor(int c) { return ThresholdsFor(c); }

}  // namespace sorvan::test
