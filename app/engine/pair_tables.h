// The built-in engine's pair tables, read once at start-up from the two pair
// dictionaries of the recognition data tree.
#pragma once

#include <string>

#include "state.h"

namespace inkmoor::engine {

// Reads "文字認識ライブラリ/辞書横" and ".../辞書縦" below `programFolder`
// (UTF-8, ending in '/') into the tables, whole 6-byte records in file order
// (a file that is not whole records is refused). A file that cannot be opened, read
// or is refused throws platform::RuntimeError.
void LoadPairTables(EngineState& engine, const std::string& programFolder);

}  // namespace inkmoor::engine
