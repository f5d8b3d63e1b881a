#include "pagegen/page_mixed.h"

#include <algorithm>
#include <cmath>

#include "pagegen/kana_set.h"
#include "pagegen/page_score.h"
#include "pagegen/page_ways.h"
#include "variants/rng.h"

namespace pagegen {
namespace {

const char* const kFullDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

// The full-width digits of n.
std::string Digits(int n) {
    std::string s;
    for (char c : std::to_string(n)) s += kFullDigits[c - '0'];
    return s;
}

// The characters of `text` the corpus has strokes for.
std::string Writable(const std::vector<std::string>& chars, const kanjivg::Corpus& corpus) {
    std::string out;
    for (const std::string& c : chars)
        if (c == "　" || corpus.find(kanjivg::SjisCodeOf(c)) != nullptr) out += c;
    return out;
}

class Writer {
public:
    Writer(const kanjivg::Corpus& corpus, const std::vector<std::string>& stream, variants::Rng& rng)
        : corpus_(corpus), stream_(stream), rng_(rng) {}

    // `n` characters of the corpus's text from a place at random, not
    // starting with what starts no line.
    std::vector<std::string> Text(int n) {
        std::vector<std::string> out;
        std::size_t at = static_cast<std::size_t>(rng_.below(static_cast<int>(stream_.size())));
        while (StartsNoLine(stream_[at])) at = (at + 1) % stream_.size();
        for (int k = 0; k < n; ++k, at = (at + 1) % stream_.size()) out.push_back(stream_[at]);
        return out;
    }
    std::string Line(int n) { return Writable(Text(n), corpus_); }
    int Between(int lo, int hi) { return lo + rng_.below(hi - lo + 1); }
    bool Odds(double p) { return rng_.uniform() < p; }

private:
    const kanjivg::Corpus& corpus_;
    const std::vector<std::string>& stream_;
    variants::Rng& rng_;
};

// The text lines of a page and the row each begins.
struct Text {
    std::vector<std::string> lines;
    int columnsAt = -1;  // two columns: the first column of the right one
};

Text Lines(Writer& w, const kanjivg::Corpus& corpus, variants::Rng& rng) {
    Text t;
    const int count = w.Between(2, 8);
    if (w.Odds(0.15)) {
        // Two columns of short items, the right one from a common column on.
        const int leftWidth = w.Between(3, 7);
        t.columnsAt = leftWidth + 2;
        for (int l = 0; l < count; ++l) {
            std::vector<std::string> left = w.Text(w.Between(2, leftWidth));
            std::string line = Writable(left, corpus);
            for (int k = static_cast<int>(left.size()); k < t.columnsAt; ++k) line += "　";
            t.lines.push_back(line + w.Line(w.Between(2, 5)));
        }
        return t;
    }
    const bool list = w.Odds(0.25);
    for (int l = 0; l < count; ++l) {
        std::string line;
        if (list) {
            line = "・" + w.Line(w.Between(3, 8));
        } else if (l == 0 && w.Odds(0.3)) {
            line = w.Line(w.Between(2, 6));  // a heading
        } else if (w.Odds(0.12)) {
            const int month = w.Between(1, 12), day = w.Between(1, 28);
            line = (w.Odds(0.5) ? Digits(w.Between(1990, 2030)) + "年" : std::string()) + Digits(month) + "月" +
                   Digits(day) + "日";
        } else {
            line = w.Line(w.Between(1, 14));
            if (w.Odds(0.1)) line = "「" + line + "」";
            else if (l > 0 && w.Odds(0.06)) {
                static const char* const kStarts[] = {"、", "。", "っ", "ょ", "ゃ", "ー", "」"};
                line = kStarts[rng.below(7)] + line;  // what a careless writer carries over to a new line
            }
        }
        if (!list && w.Odds(0.2)) line = "　" + line;  // an indent
        t.lines.push_back(line);
    }
    // Blank lines the writer left: one, sometimes two in a row.
    if (count > 2 && w.Odds(0.2)) {
        const int at = w.Between(1, count - 1);
        t.lines.insert(t.lines.begin() + at, w.Odds(0.25) ? 2 : 1, std::string());
    }
    return t;
}

bool RightColumn(const PlacedChar& c, const void* at) { return c.column >= *static_cast<const int*>(at); }

// A small character squeezed in above line `line` between its characters
// `k - 1` and `k`, written last: the writer's correction, read as part of
// the line.
void SqueezeIn(Page& page, const kanjivg::Corpus& corpus, const PageOptions& o, std::size_t before, const std::string& ch) {
    const PlacedChar& a = page.chars[before - 1];
    const PlacedChar& b = page.chars[before];
    auto extent = [&](const PlacedChar& c, int& xMin, int& xMax, int& yMin) {
        xMin = 1 << 20, xMax = -(1 << 20), yMin = 1 << 20;
        for (std::size_t i = c.firstRecord; i < c.endRecord; ++i) {
            xMin = std::min<int>(xMin, page.points[i].x), xMax = std::max<int>(xMax, page.points[i].x);
            yMin = std::min<int>(yMin, page.points[i].y);
        }
    };
    int ax0, ax1, ay0, bx0, bx1, by0;
    extent(a, ax0, ax1, ay0);
    extent(b, bx0, bx1, by0);
    PageOptions small = o;
    small.cell = o.cell * 0.55;
    small.lineScale.clear();
    small.marginX = (ax1 + bx0) / 2.0 - small.cell * 0.45 + small.gap * small.cell;
    small.marginY = std::min(ay0, by0) - small.cell * 0.25;  // over the line's upper half
    small.seed = o.seed ^ 0x51ED;
    Page part = LayOutPage({ch}, corpus, small);
    if (part.chars.empty()) return;
    const int line = a.line, column = b.column;
    PlacedChar c = part.chars.front();
    c.line = line;
    c.column = column;
    const std::size_t offset = page.points.size();
    c.firstRecord += offset, c.endRecord += offset;
    page.points.insert(page.points.end(), part.points.begin(), part.points.end());
    for (PlacedChar& later : page.chars)
        if (later.line == line && later.column >= column) ++later.column;
    page.chars.push_back(c);
    for (std::size_t k = 0; k < part.strokeChars.size(); ++k) page.strokeChars.push_back(page.chars.size() - 1);
}

}  // namespace

Page MixedPage(const kanjivg::Corpus& corpus, const std::vector<std::string>& stream, std::uint64_t seed,
               PageOptions* used) {
    variants::Rng rng(seed * 0x9E3779B97F4A7C15ULL + 0x6D1);
    Writer w(corpus, stream, rng);
    const double kind = rng.uniform();
    PageOptions o = kind < 0.6 ? PageOptions {} : kind < 0.85 ? KanaWriter(false) : HastyWriter();
    o.seed = seed;
    o.cell = 120 * std::pow(2.0, rng.uniform(-1, 1));
    o.gap = rng.uniform(0.25, 0.55);
    o.lineAdvance = rng.uniform(1.0, 1.6);
    o.marginX = rng.uniform(30, 300);
    o.marginY = rng.uniform(30, 300);
    const Text text = stream.empty() ? Text {} : Lines(w, corpus, rng);
    if (!text.lines.empty() && text.columnsAt < 0 && w.Odds(0.2)) {
        o.lineScale.assign(text.lines.size(), 1.0);
        o.lineScale[0] = rng.uniform(1.2, 1.5);  // a heading written larger
    }
    Page page = LayOutPage(text.lines, corpus, o);
    if (text.columnsAt >= 0) WrittenLast(page, &RightColumn, &text.columnsAt);
    // A correction squeezed in above a line, between two of its characters.
    if (page.chars.size() > 3 && w.Odds(0.08)) {
        const std::size_t k = static_cast<std::size_t>(w.Between(1, static_cast<int>(page.chars.size()) - 1));
        if (page.chars[k].line == page.chars[k - 1].line) SqueezeIn(page, corpus, o, k, w.Line(1));
    }
    // Strokes written late, lines in another order.
    const double order = rng.uniform();
    if (order < 0.1) ApplyWay(page, Way::LateDakuten, o);
    else if (order < 0.18) ApplyWay(page, Way::LateKuten, o);
    else if (order < 0.25) ApplyWay(page, Way::HeadingLast, o);
    if (w.Odds(0.25)) Turn(page, rng.uniform(-4, 4), o.marginX, o.marginY);
    if (used) *used = o;
    return page;
}

}  // namespace pagegen
