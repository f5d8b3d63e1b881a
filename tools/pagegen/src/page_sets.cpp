/*
 * Turns command-line options into a set of handwritten test pages and produces those pages one by
 * one. Options are first gathered, then Settle fills in defaults and checks ranges, and PageSource
 * then lays out a page per call. The page counter shifts the seed, so the same set gives the same
 * run of seeds.
 */
#include "pagegen/page_sets.h"

#include <cstdlib>

#include "pagegen/kana_set.h"
#include "pagegen/page_mixed.h"
#include "pagegen/page_score.h"

namespace pagegen {

// Returns 1 when the option was taken, 0 when it belongs to the caller, and -1 for a missing value
// or an unknown way. A taken value moves i onto it, so the caller's own increment goes past it.
int TakePageSetOption(int argc, char** argv, int& i, PageSet& set) {
    const std::string a = argv[i];
    if (a == "--hand") {
        set.hand = true;
        return 1;
    }
    if (a != "--set" && a != "--pages" && a != "--lines" && a != "--chars" && a != "--seed" && a != "--layout") return 0;
    if (i + 1 >= argc) return -1;
    const std::string v = argv[++i];
    if (a == "--set") set.set = v;
    else if (a == "--pages") set.pages = std::atoi(v.c_str());
    else if (a == "--lines") set.lines = std::atoi(v.c_str());
    else if (a == "--chars") set.chars = std::atoi(v.c_str());
    else if (a == "--seed") set.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (!ParseWay(v, &set.way)) return -1;
    return 1;
}

bool Settle(PageSet& set) {
    if (set.set != "sentences" && !set.hard() && !set.kana()) return false;
    if (set.pages == 0) set.pages = set.hard() ? 40 : 20;
    if (set.chars == 0) set.chars = set.hard() ? 8 : 10;
    return set.pages >= 1 && set.lines >= 1 && set.chars >= 1 && set.lines <= 40 && set.chars <= 40;
}

PageSource::PageSource(const PageSet& set, const kanjivg::Corpus& corpus, std::vector<std::string> stream)
    : set_(set), corpus_(corpus), stream_(std::move(stream)) {}

Page PageSource::Next(PageOptions* used) {
    if (set_.way == Way::Mixed) return MixedPage(corpus_, stream_, set_.seed + static_cast<std::uint64_t>(page_++), used);
    PageOptions options = set_.hard() ? HastyWriter() : set_.kana() ? KanaWriter(set_.hand) : PageOptions {};
    options.seed = set_.seed + static_cast<std::uint64_t>(page_++);
    std::vector<std::string> lines;
    if (set_.hard()) {
        lines = RandomKanjiLines(corpus_, options.seed, set_.lines, set_.chars);
    } else if (set_.kana()) {
        lines = RandomKanaLines(corpus_, options.seed, set_.lines, set_.chars);
    } else {
        lines = PageLines(stream_, next_, set_.lines, set_.chars);
        // Counted before WayText edits the lines, so characters put in for a way do not shift the
        // place in the corpus.
        next_ += PageLinesLength(lines);
    }
    lines = WayText(std::move(lines), set_.way, options.seed);
    WayOptions(set_.way, options);
    Page page = LayOutPage(lines, corpus_, options);
    ApplyWay(page, set_.way, options);
    if (used) *used = options;
    return page;
}

}  // namespace pagegen
