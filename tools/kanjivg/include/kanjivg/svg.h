// Reading KanjiVG SVG files: stroke paths into polylines, and the
// component groups that name a character's parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kanjivg/geometry.h"

namespace kanjivg {

// Turns SVG path data (M, L, H, V, C, S, Q, T, Z and their relative forms,
// implicit repeated commands) into one polyline; curves are flattened into
// `curveSegments` pieces each. nullopt, with `error` set, on malformed data.
std::optional<Polyline> ParsePathData(std::string_view d, std::string* error, int curveSegments = 8);

// A component group of the character: its element and position as KanjiVG
// writes them, and the strokes (0-based, inclusive) it covers.
struct Component {
    std::string element;   // UTF-8, may be empty
    std::string original;  // kvg:original, may be empty
    std::string position;  // left, right, top, bottom, ... or empty
    bool radical = false;
    bool partial = false;  // kvg:part is set: the component is split
    int depth = 0;         // 1 for the direct parts of the character
    int firstStroke = 0;
    int lastStroke = -1;
};

struct SvgCharacter {
    std::string element;  // the character itself as KanjiVG names it (UTF-8)
    StrokeSet strokes;    // in stroke order, 109 x 109 box, y downwards
    std::vector<Component> components;
};

// Parses one KanjiVG file. nullopt, with `error` set, when the file has
// no stroke or a path cannot be read.
std::optional<SvgCharacter> ParseKanjiVgSvg(std::string_view text, std::string* error);

}  // namespace kanjivg
