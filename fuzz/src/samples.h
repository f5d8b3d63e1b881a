// Sample inputs made here for the seed corpora: SVG files in the KanjiVG
// layout with strokes of our own drawing, and zip archives around them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kanjivg/corpus.h"

namespace scrivan_fuzz {

// A few characters (一 二 十 口 人) as KanjiVG-style SVG files.
const std::vector<std::string>& OwnSvgSamples();

// The project's own stroke table and the SVG samples: a corpus for the page
// generator that needs no archive.
const kanjivg::Corpus& SmallCorpus();

// A zip archive of (name, content) entries, stored or deflated.
std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& entries, bool deflate);

}  // namespace scrivan_fuzz
