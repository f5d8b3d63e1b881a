/*
 * Fills the engine's two pair tables and their counts from disk, turning a problem ReadPairFile
 * reports into an exception.
 */
#include "pair_tables.h"

#include "engine/pair_file.h"
#include "platform/window/runtime_error.h"

namespace inkmoor::engine {
namespace {

// `missing` is tested first because such a file also has a `problem` text, and only it carries the
// file-not-found code.
std::vector<PairEntry> ReadOrRaise(const std::string& path) {
    PairFile file = ReadPairFile(path);
    if (file.missing) throw platform::RuntimeError(platform::error::kFileNotFound, file.problem);
    if (!file.problem.empty()) throw platform::RuntimeError(file.problem);
    return std::move(file.records);
}

}  // namespace

// If the vertical table throws, the horizontal one is already in place.
void LoadPairTables(EngineState& engine, const std::string& programFolder) {
    engine.pairTableH = ReadOrRaise(programFolder + "文字認識ライブラリ/辞書横");
    engine.pairCountH = static_cast<std::int32_t>(engine.pairTableH.size());
    engine.pairTableV = ReadOrRaise(programFolder + "文字認識ライブラリ/辞書縦");
    engine.pairCountV = static_cast<std::int32_t>(engine.pairTableV.size());
}

}  // namespace inkmoor::engine
