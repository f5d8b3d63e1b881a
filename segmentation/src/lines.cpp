#include "lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace sorvan {
namespace {

// A page evenly written with more than this many character heights' pitch
// between its lines is written double-spaced, or wider still: its line
// pitch is taken as the usual one for its characters, kUsualPitch of their
// height.
constexpr double kUsualPitch = 1.25;
constexpr double kWidelySpaced = 2 * kUsualPitch;

// How far apart lines a and b (a above b) lie: between the middles of their
// characters' bands where both have ink, or at the near ends of their ink.
double Distance(const WrittenLine& a, const WrittenLine& b) {
    const double from = std::max(a.xMin, b.xMin), to = std::min(a.xMax, b.xMax);
    const double x = (from + to) / 2;
    return b.MiddleAt(x) + (b.charTop + b.charBottom) / 2 - a.MiddleAt(x) - (a.charTop + a.charBottom) / 2;
}

}  // namespace

std::vector<int> FindLines(const std::vector<StrokeBox>& strokes, int c) { return FindLineModel(strokes, c).lineOf; }

PageLines::PageLines(const PointList& points, int c) {
    std::vector<StrokeBox> boxes;
    for (int pos = 0; pos < points.size();) {
        const StrokeReading s = points.NextStroke(pos);
        strokes_.push_back({pos, 0});
        boxes.push_back({s.box.xMin, s.box.yMin, s.box.xMax, s.box.yMax});
        pos = s.end;
    }
    model_ = FindLineModel(boxes, std::max(1, c));
    for (std::size_t k = 0; k < strokes_.size(); ++k) strokes_[k].line = model_.lineOf[k];

    // The line pitch: the distance of neighbouring lines where the writer
    // left no line empty (the lower quarter of the distances: lines only
    // ever lie further apart than the pitch where one is left empty),
    // unless the page is widely spaced throughout.
    const std::vector<WrittenLine>& lines = model_.lines;
    std::vector<double> distances;
    for (std::size_t k = 1; k < lines.size(); ++k) distances.push_back(Distance(lines[k - 1], lines[k]));
    double pitch = kUsualPitch * model_.charHeight;
    if (!distances.empty()) {
        std::vector<double> sorted = distances;
        const std::size_t quarter = sorted.size() / 4;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(quarter), sorted.end());
        if (sorted[quarter] <= kWidelySpaced * model_.charHeight) pitch = sorted[quarter];
    }
    pitch = std::max(1.0, pitch);
    // The rows: one a line, and one more for each line pitch of blank paper
    // beyond the usual between two lines (a line left empty), rounded. The
    // blank paper is measured between the lines' characters, a line of
    // characters larger than the page's (a heading) taking its own height.
    std::vector<double> heights;
    for (const WrittenLine& l : lines)
        if (l.strokes >= 3) heights.push_back(l.charBottom - l.charTop);
    for (const WrittenLine& l : lines)
        if (heights.empty()) heights.push_back(l.charBottom - l.charTop);
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    const double usual = heights.empty() ? 0 : std::min(heights[heights.size() / 2], pitch);
    for (std::size_t k = 0; k < distances.size(); ++k) {
        const double above = std::max(lines[k].charBottom - lines[k].charTop, usual);
        const double below = std::max(lines[k + 1].charBottom - lines[k + 1].charTop, usual);
        const double blank = distances[k] - (above + below) / 2;
        const double more = std::round((blank - (pitch - usual)) / pitch);
        steps_.push_back(static_cast<int>(std::clamp(1 + more, 1.0, static_cast<double>(1 << 20))));
    }
}

int PageLines::LineOf(int strokeStart) const {
    auto it = std::lower_bound(strokes_.begin(), strokes_.end(), strokeStart,
                               [](const Entry& e, int start) { return e.start < start; });
    return it != strokes_.end() && it->start == strokeStart ? it->line : 0;
}

int PageLines::RowStep(int from, int to) const {
    if (from < 0 || to <= from || to >= count()) return 0;
    long long rows = 0;
    for (int k = from; k < to; ++k) rows += steps_[static_cast<std::size_t>(k)];
    return static_cast<int>(std::min<long long>(rows, 1 << 20));
}

Box PageLines::LineBand(int line, int x) const {
    Box b;
    if (line < 0 || line >= static_cast<int>(model_.lines.size())) return b;
    const WrittenLine& l = model_.lines[static_cast<std::size_t>(line)];
    // A line of a mark or a flat character alone tells no band.
    if (l.charBottom - l.charTop < 0.5 * model_.charHeight) return b;
    const double middle = l.MiddleAt(x);
    b.xMin = b.xMax = x;
    b.yMin = static_cast<int>(std::lround(std::clamp(middle + l.charTop, -1e9, 1e9)));
    b.yMax = static_cast<int>(std::lround(std::clamp(middle + l.charBottom, -1e9, 1e9)));
    b.width = 1;
    b.height = b.yMax - b.yMin + 1;
    return b;
}

std::vector<PenPoint> PageLines::ReadingOrder(const PointList& points) {
    const int n = static_cast<int>(strokes_.size());
    std::vector<int> ends(static_cast<std::size_t>(n));
    std::vector<StrokeBox> boxes(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const StrokeReading s = points.NextStroke(strokes_[static_cast<std::size_t>(k)].start);
        ends[static_cast<std::size_t>(k)] = s.end;
        boxes[static_cast<std::size_t>(k)] = {s.box.xMin, s.box.yMin, s.box.xMax, s.box.yMax};
    }
    std::vector<std::vector<int>> byLine(static_cast<std::size_t>(count()));
    for (int k = 0; k < n; ++k) byLine[static_cast<std::size_t>(strokes_[static_cast<std::size_t>(k)].line)].push_back(k);

    std::vector<int> order;  // strokes in reading order
    order.reserve(static_cast<std::size_t>(n));
    for (const std::vector<int>& line : byLine) {
        // Runs of strokes written one after the other; the longest is the
        // line as written, the others go among its strokes where they lie.
        std::vector<std::pair<std::size_t, std::size_t>> runs;  // [first, end) in `line`
        for (std::size_t i = 0; i < line.size(); ++i)
            if (i == 0 || line[i] != line[i - 1] + 1) runs.push_back({i, i + 1});
            else runs.back().second = i + 1;
        std::size_t main = 0;
        for (std::size_t r = 1; r < runs.size(); ++r)
            if (runs[r].second - runs[r].first > runs[main].second - runs[main].first) main = r;
        const auto [mFirst, mEnd] = runs.empty() ? std::pair<std::size_t, std::size_t> {0, 0} : runs[main];
        // The smallest left edge from each stroke of the main run on.
        std::vector<int> leftFrom(mEnd - mFirst + 1, INT_MAX);
        for (std::size_t j = mEnd - mFirst; j-- > 0;)
            leftFrom[j] = std::min(leftFrom[j + 1], boxes[static_cast<std::size_t>(line[mFirst + j])].xMin);
        // The other runs, each cut where its strokes lie apart across (two
        // marks written later, one for each of two characters), go after the
        // main strokes up to the last that begins left of their right edge
        // or a little right of it (the rest of the character they lie over,
        // short of the next one).
        const double h = std::max(1.0, model_.charHeight);
        std::vector<std::pair<std::size_t, std::size_t>> groups;  // [first, end) in `line`
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (r == main) continue;
            std::size_t start = runs[r].first;
            int xMin = INT_MAX, xMax = INT_MIN;
            for (std::size_t i = runs[r].first; i < runs[r].second; ++i) {
                const StrokeBox& b = boxes[static_cast<std::size_t>(line[i])];
                if (i > start && (b.xMin > xMax + h / 2 || b.xMax < xMin - h / 2)) {
                    groups.push_back({start, i});
                    start = i;
                    xMin = INT_MAX, xMax = INT_MIN;
                }
                xMin = std::min(xMin, b.xMin), xMax = std::max(xMax, b.xMax);
            }
            groups.push_back({start, runs[r].second});
        }
        std::vector<std::pair<std::size_t, std::size_t>> placed;  // (after how many main strokes, group)
        for (std::size_t g = 0; g < groups.size(); ++g) {
            int xMin = INT_MAX, xMax = INT_MIN;
            for (std::size_t i = groups[g].first; i < groups[g].second; ++i) {
                xMin = std::min(xMin, boxes[static_cast<std::size_t>(line[i])].xMin);
                xMax = std::max(xMax, boxes[static_cast<std::size_t>(line[i])].xMax);
            }
            const double at = std::min(xMax + h / 4, static_cast<double>(xMin) + h);
            // The main strokes up to the last that begins left of `at`.
            std::size_t after = 0;
            for (std::size_t lo = 0, hi = mEnd - mFirst; lo < hi;) {
                const std::size_t mid = (lo + hi) / 2;
                if (leftFrom[mid] <= at) after = mid + 1, lo = mid + 1;
                else hi = mid;
            }
            placed.push_back({after, g});
        }
        std::stable_sort(placed.begin(), placed.end());
        std::size_t p = 0;
        for (std::size_t j = 0; j <= mEnd - mFirst; ++j) {
            for (; p < placed.size() && placed[p].first == j; ++p)
                for (std::size_t i = groups[placed[p].second].first; i < groups[placed[p].second].second; ++i)
                    order.push_back(line[i]);
            if (j < mEnd - mFirst) order.push_back(line[mFirst + j]);
        }
    }

    std::vector<PenPoint> out;
    out.reserve(static_cast<std::size_t>(points.size()));
    std::vector<Entry> entries;
    entries.reserve(strokes_.size());
    for (int k : order) {
        const Entry& e = strokes_[static_cast<std::size_t>(k)];
        entries.push_back({static_cast<int>(out.size()), e.line});
        for (int i = e.start; i < ends[static_cast<std::size_t>(k)]; ++i) out.push_back(points[i]);
    }
    strokes_ = std::move(entries);
    return out;
}

}  // namespace sorvan
