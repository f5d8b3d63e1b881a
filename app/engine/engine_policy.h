// The built-in engine's segmentation: the shared segmentation core with the
// engine's own choices where it parts from the segmentation library.
#pragma once

#include "policy.h"

namespace inkmoor::engine {

// The policy of the built-in engine (see engine_policy.cpp for each value).
sorvan::Policy BuiltInPolicy();

}  // namespace inkmoor::engine
