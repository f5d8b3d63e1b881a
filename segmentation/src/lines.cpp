#include "lines.h"

#include <algorithm>
#include <set>
#include <utility>

#include "page_stats.h"

namespace sorvan {
namespace {

void Join(InkBand& into, const InkBand& b) {
    into.yMin = std::min(into.yMin, b.yMin);
    into.yMax = std::max(into.yMax, b.yMax);
    into.firstStroke = std::min(into.firstStroke, b.firstStroke);
    into.lastStroke = std::max(into.lastStroke, b.lastStroke);
}

long long Height(const InkBand& b) { return static_cast<long long>(b.yMax) - b.yMin + 1; }

// The bands that blank paper of more than `minGap` separates.
std::vector<InkBand> BandsOfInk(std::vector<InkBand> strokes, int minGap) {
    std::sort(strokes.begin(), strokes.end(), [](const InkBand& a, const InkBand& b) { return a.yMin < b.yMin; });
    std::vector<InkBand> bands;
    for (const InkBand& s : strokes) {
        if (!bands.empty() && static_cast<long long>(s.yMin) - bands.back().yMax - 1 <= minGap)
            Join(bands.back(), s);
        else
            bands.push_back(s);
    }
    return bands;
}

// Joins neighbours whose strokes were written in turn, from the top down:
// each band joins the one above while that one was not finished before it
// began.
std::vector<InkBand> JoinInterleaved(const std::vector<InkBand>& bands) {
    std::vector<InkBand> lines;
    for (const InkBand& b : bands) {
        lines.push_back(b);
        while (lines.size() > 1 && lines[lines.size() - 2].lastStroke > lines.back().firstStroke) {
            const InkBand lower = lines.back();
            lines.pop_back();
            Join(lines.back(), lower);
        }
    }
    return lines;
}

// Joins every band no higher than `minHeight`, the lowest first, to the
// nearer of its neighbours with which it makes a union no higher than
// `maxUnion`; a band with no such neighbour stays (a line of ・ or ー alone).
std::vector<InkBand> JoinLowBands(std::vector<InkBand> bands, long long minHeight, long long maxUnion) {
    const int n = static_cast<int>(bands.size());
    std::vector<int> prev(static_cast<std::size_t>(n)), next(static_cast<std::size_t>(n));
    std::vector<bool> alive(static_cast<std::size_t>(n), true);
    for (int i = 0; i < n; ++i) {
        prev[static_cast<std::size_t>(i)] = i - 1;
        next[static_cast<std::size_t>(i)] = i + 1 < n ? i + 1 : -1;
    }
    auto band = [&](int i) -> InkBand& { return bands[static_cast<std::size_t>(i)]; };
    std::set<std::pair<long long, int>> low;  // (height, band)
    for (int i = 0; i < n; ++i)
        if (Height(band(i)) <= minHeight) low.insert({Height(band(i)), i});
    while (!low.empty()) {
        const int i = low.begin()->second;
        low.erase(low.begin());
        const int above = prev[static_cast<std::size_t>(i)], below = next[static_cast<std::size_t>(i)];
        const InkBand& b = band(i);
        const bool canAbove = above >= 0 && static_cast<long long>(b.yMax) - band(above).yMin + 1 <= maxUnion;
        const bool canBelow = below >= 0 && static_cast<long long>(band(below).yMax) - b.yMin + 1 <= maxUnion;
        if (!canAbove && !canBelow) continue;
        int into = canAbove ? above : below;
        if (canAbove && canBelow) {
            const long long gapAbove = static_cast<long long>(b.yMin) - band(above).yMax;
            const long long gapBelow = static_cast<long long>(band(below).yMin) - b.yMax;
            into = gapAbove <= gapBelow ? above : below;
        }
        low.erase({Height(band(into)), into});
        Join(band(into), b);
        if (Height(band(into)) <= minHeight) low.insert({Height(band(into)), into});
        alive[static_cast<std::size_t>(i)] = false;
        if (above >= 0) next[static_cast<std::size_t>(above)] = below;
        if (below >= 0) prev[static_cast<std::size_t>(below)] = above;
    }
    std::vector<InkBand> kept;
    for (int i = 0; i < n; ++i)
        if (alive[static_cast<std::size_t>(i)]) kept.push_back(band(i));
    return kept;
}

// The median height of the bands.
long long MedianHeight(const std::vector<InkBand>& bands) {
    std::vector<long long> h;
    for (const InkBand& b : bands) h.push_back(Height(b));
    std::nth_element(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(h.size() / 2), h.end());
    return h[h.size() / 2];
}

}  // namespace

std::vector<InkBand> FindLineBands(std::vector<InkBand> strokes, int minGap, int c) {
    std::vector<InkBand> bands = JoinInterleaved(BandsOfInk(std::move(strokes), minGap));
    if (bands.size() < 2) return bands;
    // The height a line is taken to have: its bands' median, and at least the
    // character size (on a page of ニ alone every band is one thin stroke).
    const long long size = std::max<long long>(MedianHeight(bands), c);
    return JoinLowBands(std::move(bands), size * 3 / 5, size + size / 2);
}

PageLines::PageLines(const PointList& points, int c) {
    std::vector<InkBand> spans;
    for (int pos = 0; pos < points.size();) {
        const StrokeReading s = points.NextStroke(pos);
        strokes_.push_back({pos, 0});
        spans.push_back({s.box.yMin, s.box.yMax, pos, pos});
        pos = s.end;
    }
    const std::vector<InkBand> lines = FindLineBands(spans, Scaled(0.1, c), c);
    if (lines.size() < 2) return;
    bands_ = lines;
    std::vector<long long> steps;
    for (std::size_t k = 1; k < lines.size(); ++k)
        steps.push_back((static_cast<long long>(lines[k].yMin) + lines[k].yMax -
                         (static_cast<long long>(lines[k - 1].yMin) + lines[k - 1].yMax)) / 2);
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    pitch_ = std::max(1LL, steps[steps.size() / 2]);
    for (std::size_t k = 0; k < strokes_.size(); ++k) {
        // Every stroke lies wholly inside one band: the band that holds its top.
        auto it = std::upper_bound(lines.begin(), lines.end(), spans[k].yMin,
                                   [](int y, const InkBand& b) { return y < b.yMin; });
        strokes_[k].line = static_cast<int>(it - lines.begin()) - 1;
    }
}

int PageLines::RowStep(int from, int to) const {
    if (from < 0 || to != from + 1 || to >= static_cast<int>(bands_.size())) return 0;
    const long long gap = static_cast<long long>(bands_[static_cast<std::size_t>(to)].yMin) -
                          bands_[static_cast<std::size_t>(from)].yMax - 1;
    return static_cast<int>(std::min<long long>(gap / pitch_ + 1, 1 << 20));
}

int PageLines::LineOf(int strokeStart) const {
    auto it = std::lower_bound(strokes_.begin(), strokes_.end(), strokeStart,
                               [](const Entry& e, int start) { return e.start < start; });
    return it != strokes_.end() && it->start == strokeStart ? it->line : 0;
}

}  // namespace sorvan
