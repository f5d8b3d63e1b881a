// The page sets that sorvan-pages and sorvan-lines write: pages of the
// sentences of the corpus, of random kanji in a hasty hand or of random
// kana and signs, each written one of the ways people write a page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kanjivg/corpus.h"
#include "pagegen/page_layout.h"
#include "pagegen/page_ways.h"

namespace pagegen {

struct PageSet {
    std::string set = "sentences";  // sentences, hard or kana
    bool hand = false;              // kana in a writer's own hand
    int pages = 0;                  // 0: the set's own (40 hard, else 20)
    int lines = 5;
    int chars = 0;                  // a line; 0: the set's own (8 hard, else 10)
    std::uint64_t seed = 1;         // of the first page; each next page one more
    Way way = Way::Plain;

    bool hard() const { return set == "hard"; }
    bool kana() const { return set == "kana"; }
};

// Takes the page set option at argv[i] (--set, --hand, --pages, --lines,
// --chars, --seed, --layout), moving i past its value. 1: taken; 0: not a
// page set option; -1: a bad or missing value.
int TakePageSetOption(int argc, char** argv, int& i, PageSet& set);
// Fills in the set's own page and line counts; false for a set that
// cannot be written (an unknown set, counts out of range).
bool Settle(PageSet& set);

// The set's pages one after the other.
class PageSource {
public:
    // `stream`: the corpus's characters (CorpusStream), for the sentences.
    PageSource(const PageSet& set, const kanjivg::Corpus& corpus, std::vector<std::string> stream);
    // The next page and the writer's options it was written with.
    Page Next(PageOptions* options = nullptr);

private:
    PageSet set_;
    const kanjivg::Corpus& corpus_;
    std::vector<std::string> stream_;
    std::size_t next_ = 0;  // in the stream
    int page_ = 0;
};

}  // namespace pagegen
