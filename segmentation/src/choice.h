// The choice of how many leading elements form the character, by the
// measures the recogniser gives for the groupings.
#pragma once

#include <cstdint>

#include "rules.h"

namespace sorvan {

// Sets ctx.decision (code, element count 1..n, measure) and returns the
// code; may shorten the element table.
std::uint16_t ChooseByRecognition(RunContext& ctx);

}  // namespace sorvan
