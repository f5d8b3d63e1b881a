// The built-in engine's pair tables, read once at start-up from the two pair
// dictionaries of the recognition data tree.
#pragma once

#include <string>

#include "state.h"

namespace inkmoor::engine {

// Reads "文字認識ライブラリ/辞書横" and ".../辞書縦" below `programFolder`
// (UTF-8, ending in '/'; the folder the program runs in) into the tables,
// 6-byte records in file order (see ReadPairFile for the count of a file
// that is not whole records). A file that cannot be opened or read, or is
// refused, throws platform::RuntimeError.
void LoadPairTables(EngineState& engine, const std::string& programFolder);

}  // namespace inkmoor::engine
