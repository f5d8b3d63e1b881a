// State of the built-in segmentation engine: the pair tables it loads at
// start-up (one record per line: first part, second part, whole character)
// and the page engine that reads with them, made at the first recognition.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace inkmoor::engine {

using PairEntry = std::array<std::int16_t, 3>;
class PageEngine;

struct EngineState {
    std::vector<PairEntry> pairTableH;  // horizontal writing ("辞書横")
    std::int32_t pairCountH = 0;
    std::vector<PairEntry> pairTableV;  // vertical writing ("辞書縦")
    std::int32_t pairCountV = 0;
    // One engine for the whole run (it keeps the last page's values and the
    // last character read); it refers to pairTableH above.
    std::unique_ptr<PageEngine> pageEngine;

    EngineState();
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
};

}  // namespace inkmoor::engine
