// Pages laid out as ordinary writers lay out a page, each its own mix:
// sizes from half to twice the usual, line spacing, margins, indents, lines
// short and long, dates, headings, bulleted lists, brackets and marks at a
// line's start, blank lines, two columns written one after the other,
// strokes written late, the page turned a little. Every written line is a
// row of the page's text (a blank line an empty row), so the page is scored
// row by row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kanjivg/corpus.h"
#include "pagegen/page_layout.h"

namespace pagegen {

// The page of `seed` (the same for the same seed); `stream` is the corpus's
// characters (CorpusStream), from which its lines are taken. `options`
// receives the writer's options it was written with.
Page MixedPage(const kanjivg::Corpus& corpus, const std::vector<std::string>& stream, std::uint64_t seed,
               PageOptions* options = nullptr);

}  // namespace pagegen
