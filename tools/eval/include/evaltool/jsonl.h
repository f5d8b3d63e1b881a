// The stroke-sample format of scrivan-eval: one JSON object per line,
//   {"ch": "あ", "strokes": [[[x, y], ...], ...]}
// with y growing downwards, in any box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kanjivg/geometry.h"

namespace evaltool {

struct Sample {
    std::string ch;  // UTF-8, one character
    kanjivg::StrokeSet strokes;
};

// Parses one line; nullopt, with `error` saying what is wrong, when the line
// is not such an object.
std::optional<Sample> ParseSampleLine(std::string_view line, std::string* error);
// One line (without the newline) for the sample; coordinates with one decimal.
std::string FormatSampleLine(const Sample& sample);

}  // namespace evaltool
