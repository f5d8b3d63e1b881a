#include "lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include "page_stats.h"

namespace sorvan {
namespace {

using Times = std::set<int>;  // the writing indices of a band's strokes

double MiddleX(const StrokeBox& s) { return (static_cast<double>(s.xMin) + s.xMax) / 2; }
double MiddleY(const StrokeBox& s) { return (static_cast<double>(s.yMin) + s.yMax) / 2; }

// The strokes' bands: each named by one of its strokes in a union of strokes,
// which keeps the writing indices of each band's strokes.
class Bands {
public:
    explicit Bands(int n) : parent_(static_cast<std::size_t>(n)), times_(static_cast<std::size_t>(n)) {
        std::iota(parent_.begin(), parent_.end(), 0);
        for (int i = 0; i < n; ++i) times_[static_cast<std::size_t>(i)].insert(i);
    }
    int Find(int i) {
        while (parent_[static_cast<std::size_t>(i)] != i) {
            int& p = parent_[static_cast<std::size_t>(i)];
            p = parent_[static_cast<std::size_t>(p)];
            i = p;
        }
        return i;
    }
    // Joins two bands; the name of the joined one. The smaller set of
    // writing indices goes into the larger.
    int Join(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return a;
        if (times(a).size() < times(b).size()) std::swap(a, b);
        times(a).insert(times(b).begin(), times(b).end());
        Times().swap(times(b));
        parent_[static_cast<std::size_t>(b)] = a;
        return a;
    }
    Times& times(int rep) { return times_[static_cast<std::size_t>(rep)]; }

private:
    std::vector<int> parent_;
    std::vector<Times> times_;
};

struct Band {
    long long yMin = 0, yMax = 0;
    int rep = 0;  // a stroke of the band
};

long long Height(const Band& b) { return b.yMax - b.yMin + 1; }

void Widen(Band& into, const Band& b) {
    into.yMin = std::min(into.yMin, b.yMin);
    into.yMax = std::max(into.yMax, b.yMax);
}

// How often the writing goes from one band to the other, in the order the
// strokes of the two were written.
int Turns(const Times& a, const Times& b) {
    const Times& s = a.size() <= b.size() ? a : b;
    const Times& l = a.size() <= b.size() ? b : a;
    int turns = 0;
    bool first = true;
    Times::const_iterator before;
    for (int t : s) {
        const auto it = l.lower_bound(t);
        if (!first && it == before) continue;  // no stroke of the other between
        first = false;
        before = it;
        turns += it == l.begin() || it == l.end() ? 1 : 2;
    }
    return turns;
}

// The bands, top to bottom, that blank paper of more than `minGap` separates.
std::vector<Band> BandsOfInk(const std::vector<StrokeBox>& strokes, int minGap, Bands& u) {
    std::vector<int> byTop(strokes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) {
        return strokes[static_cast<std::size_t>(a)].yMin < strokes[static_cast<std::size_t>(b)].yMin;
    });
    std::vector<Band> bands;
    for (int i : byTop) {
        const StrokeBox& s = strokes[static_cast<std::size_t>(i)];
        const Band b {s.yMin, s.yMax, i};
        if (!bands.empty() && b.yMin - bands.back().yMax - 1 <= minGap) {
            Widen(bands.back(), b);
            bands.back().rep = u.Join(bands.back().rep, i);
        } else {
            bands.push_back(b);
        }
    }
    return bands;
}

// Joins neighbours whose strokes were written in turn: the writing goes
// from one to the other and back more than once.
std::vector<Band> JoinInterleaved(const std::vector<Band>& bands, Bands& u) {
    std::vector<Band> lines;
    for (const Band& b : bands) {
        lines.push_back(b);
        while (lines.size() > 1) {
            Band& above = lines[lines.size() - 2];
            const Band lower = lines.back();
            if (Turns(u.times(u.Find(above.rep)), u.times(u.Find(lower.rep))) < 3) break;
            lines.pop_back();
            Widen(above, lower);
            above.rep = u.Join(above.rep, lower.rep);
        }
    }
    return lines;
}

// Joins every band no higher than `minHeight`, the lowest first, to a
// neighbour with which it makes a union no higher than `maxUnion`: the one
// it was written with where the writing tells (the strokes written just
// before and after it lie in that neighbour, or the one of them nearer along
// the line by more than c does), else the nearer. A band with no such
// neighbour stays (a line of ・ or ー alone).
std::vector<Band> JoinLowBands(std::vector<Band> bands, long long minHeight, long long maxUnion,
                               const std::vector<StrokeBox>& strokes, int c, Bands& u) {
    const int n = static_cast<int>(bands.size());
    const int strokeCount = static_cast<int>(strokes.size());
    std::vector<int> prev(static_cast<std::size_t>(n)), next(static_cast<std::size_t>(n));
    std::vector<bool> alive(static_cast<std::size_t>(n), true);
    for (int i = 0; i < n; ++i) {
        prev[static_cast<std::size_t>(i)] = i - 1;
        next[static_cast<std::size_t>(i)] = i + 1 < n ? i + 1 : -1;
    }
    auto band = [&](int i) -> Band& { return bands[static_cast<std::size_t>(i)]; };
    // The neighbour (above or below) that the writing joins band i to; -1 if
    // the writing does not tell.
    auto byWriting = [&](int i, int above, int below) {
        const Times& t = u.times(u.Find(band(i).rep));
        const int first = *t.begin(), last = *t.rbegin();
        auto side = [&](int stroke) {
            if (stroke < 0 || stroke >= strokeCount) return -1;
            const int r = u.Find(stroke);
            if (r == u.Find(band(above).rep)) return above;
            if (r == u.Find(band(below).rep)) return below;
            return -1;
        };
        const int before = side(first - 1), after = side(last + 1);
        if (before == after || after < 0) return before;
        if (before < 0) return after;
        auto apart = [&](int a, int b) {
            return std::abs(MiddleX(strokes[static_cast<std::size_t>(a)]) - MiddleX(strokes[static_cast<std::size_t>(b)]));
        };
        const double dBefore = apart(first - 1, first), dAfter = apart(last + 1, last);
        if (dBefore + c < dAfter) return before;
        if (dAfter + c < dBefore) return after;
        return -1;
    };
    std::set<std::pair<long long, int>> low;  // (height, band)
    for (int i = 0; i < n; ++i)
        if (Height(band(i)) <= minHeight) low.insert({Height(band(i)), i});
    while (!low.empty()) {
        const int i = low.begin()->second;
        low.erase(low.begin());
        const int above = prev[static_cast<std::size_t>(i)], below = next[static_cast<std::size_t>(i)];
        const Band& b = band(i);
        const bool canAbove = above >= 0 && b.yMax - band(above).yMin + 1 <= maxUnion;
        const bool canBelow = below >= 0 && band(below).yMax - b.yMin + 1 <= maxUnion;
        if (!canAbove && !canBelow) continue;
        int into = canAbove ? above : below;
        if (canAbove && canBelow) {
            into = byWriting(i, above, below);
            if (into < 0) into = b.yMin - band(above).yMax <= band(below).yMin - b.yMax ? above : below;
        }
        low.erase({Height(band(into)), into});
        Widen(band(into), b);
        band(into).rep = u.Join(band(into).rep, b.rep);
        if (Height(band(into)) <= minHeight) low.insert({Height(band(into)), into});
        alive[static_cast<std::size_t>(i)] = false;
        if (above >= 0) next[static_cast<std::size_t>(above)] = below;
        if (below >= 0) prev[static_cast<std::size_t>(below)] = above;
    }
    std::vector<Band> kept;
    for (int i = 0; i < n; ++i)
        if (alive[static_cast<std::size_t>(i)]) kept.push_back(band(i));
    return kept;
}

long long MedianHeight(const std::vector<Band>& bands) {
    std::vector<long long> h;
    for (const Band& b : bands) h.push_back(Height(b));
    std::nth_element(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(h.size() / 2), h.end());
    return h[h.size() / 2];
}

// The band of each stroke, numbered top to bottom.
std::vector<int> BandOfEachStroke(const std::vector<StrokeBox>& strokes, int c) {
    const int n = static_cast<int>(strokes.size());
    Bands u(n);
    std::vector<Band> bands = BandsOfInk(strokes, Scaled(0.1, c), u);
    bands = JoinInterleaved(bands, u);
    if (bands.size() > 1) {
        const long long size = std::max<long long>(MedianHeight(bands), c);
        bands = JoinLowBands(std::move(bands), size * 3 / 5, size + size / 2, strokes, c, u);
    }
    std::vector<int> bandOf(static_cast<std::size_t>(n), 0);
    for (std::size_t k = 0; k < bands.size(); ++k)
        for (int s : u.times(u.Find(bands[k].rep))) bandOf[static_cast<std::size_t>(s)] = static_cast<int>(k);
    return bandOf;
}

// Whether blank paper wider than `gap` parts strokes first .. end - 1 from
// left to right somewhere: writing that goes back left after one character
// alone, however wide (hasty kanji of many strokes are far larger than c),
// is the rest of that character, not a new line.
bool HasBlankColumn(const std::vector<StrokeBox>& strokes, int first, int end, int gap) {
    std::vector<std::pair<int, int>> spans;
    for (int i = first; i < end; ++i)
        spans.push_back({strokes[static_cast<std::size_t>(i)].xMin, strokes[static_cast<std::size_t>(i)].xMax});
    std::sort(spans.begin(), spans.end());
    int reach = spans.front().second;
    for (const auto& [xMin, xMax] : spans) {
        if (xMin - reach > gap) return true;
        reach = std::max(reach, xMax);
    }
    return false;
}

// The middle line of a set of strokes: their middles' mean height, along
// the slant of their middles where they reach four characters or more
// across (at most 1 in 10).
struct MiddleLine {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    double xMin = 1e18, xMax = -1e18;

    void Add(const StrokeBox& s) {
        const double x = MiddleX(s), y = MiddleY(s);
        n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
        xMin = std::min(xMin, x), xMax = std::max(xMax, x);
    }
    void Add(const MiddleLine& o) {
        n += o.n, sx += o.sx, sy += o.sy, sxx += o.sxx, sxy += o.sxy;
        xMin = std::min(xMin, o.xMin), xMax = std::max(xMax, o.xMax);
    }
    double At(double x, int c) const {
        const double mx = sx / n, my = sy / n;
        double slope = 0;
        const double var = sxx - sx * mx;
        if (xMax - xMin >= 4.0 * c && var > 0) slope = std::clamp((sxy - sx * my) / var, -0.1, 0.1);
        return my + slope * (x - mx);
    }
    double MidX() const { return sx / n; }
};

}  // namespace

std::vector<int> FindLines(const std::vector<StrokeBox>& strokes, int c) {
    const int n = static_cast<int>(strokes.size());
    if (n == 0) return {};
    c = std::max(1, c);
    const std::vector<int> bandOf = BandOfEachStroke(strokes, c);

    // Pieces of writing: a band's strokes from one return of the pen to the
    // next.
    struct Piece {
        int band = 0;
        int xMin = 0, xMax = 0;
        int strokes = 0;
        int first = 0;
        MiddleLine middle;
    };
    std::vector<Piece> pieces;
    std::vector<int> pieceOf(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const StrokeBox& s = strokes[static_cast<std::size_t>(i)];
        const int band = bandOf[static_cast<std::size_t>(i)];
        bool start = pieces.empty() || pieces.back().band != band;
        if (!start) {
            const Piece& p = pieces.back();
            const double back = p.xMax - MiddleX(s);
            const double width = static_cast<double>(p.xMax) - p.xMin;
            start = p.strokes > 1 && width >= 2.0 * c && back > std::max(1.2 * c, width / 2) &&
                    std::abs(MiddleY(s) - p.middle.At(MiddleX(s), c)) >= c &&
                    HasBlankColumn(strokes, p.first, i, Scaled(0.3, c));
        }
        if (start) pieces.push_back(Piece {band, s.xMin, s.xMax, 0, i, {}});
        Piece& p = pieces.back();
        p.xMin = std::min(p.xMin, s.xMin);
        p.xMax = std::max(p.xMax, s.xMax);
        ++p.strokes;
        p.middle.Add(s);
        pieceOf[static_cast<std::size_t>(i)] = static_cast<int>(pieces.size()) - 1;
    }

    // A piece of a stroke or two after which the writing goes on at once
    // beside it in the band below, and which the writing reached from that
    // band or from far to the right (a first stroke raised close to the line
    // above), is of the piece written next.
    std::vector<int> withNext(pieces.size(), -1);
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        const Piece& q = pieces[k + 1];
        if (p.strokes > 2 || p.first == 0 || q.band != p.band + 1) continue;
        const StrokeBox& last = strokes[static_cast<std::size_t>(p.first + p.strokes - 1)];
        const StrokeBox& next = strokes[static_cast<std::size_t>(q.first)];
        if (std::abs(MiddleX(next) - MiddleX(last)) >= c) continue;
        const bool leftBehind = bandOf[static_cast<std::size_t>(p.first - 1)] == q.band ||
                                std::abs(MiddleX(strokes[static_cast<std::size_t>(p.first - 1)]) -
                                         MiddleX(strokes[static_cast<std::size_t>(p.first)])) > 2.5 * c;
        if (leftBehind) withNext[k] = static_cast<int>(k) + 1;
    }
    for (std::size_t k = pieces.size(); k-- > 0;)
        if (withNext[k] >= 0 && withNext[static_cast<std::size_t>(withNext[k])] >= 0)
            withNext[k] = withNext[static_cast<std::size_t>(withNext[k])];

    // The pieces of each band at one height are a line: the largest first;
    // one further than 1.25 c from every line begins a line (one of a
    // stroke or two, a mark written later, only further than 1.75 c),
    // another joins the nearest.
    const int bandCount = *std::max_element(bandOf.begin(), bandOf.end()) + 1;
    std::vector<std::vector<int>> piecesOfBand(static_cast<std::size_t>(bandCount));
    for (int k = 0; k < static_cast<int>(pieces.size()); ++k)
        if (withNext[static_cast<std::size_t>(k)] < 0)
            piecesOfBand[static_cast<std::size_t>(pieces[static_cast<std::size_t>(k)].band)].push_back(k);
    MiddleLine page;
    for (const StrokeBox& s : strokes) page.Add(s);
    const double pageX = page.MidX();
    const double near = 1.25 * c;

    std::vector<int> lineOfPiece(pieces.size(), 0);
    int lines = 0;
    for (auto& ofBand : piecesOfBand) {
        std::stable_sort(ofBand.begin(), ofBand.end(), [&](int a, int b) {
            return pieces[static_cast<std::size_t>(a)].strokes > pieces[static_cast<std::size_t>(b)].strokes;
        });
        std::vector<MiddleLine> groups;
        std::vector<int> groupOf(ofBand.size());
        for (std::size_t k = 0; k < ofBand.size(); ++k) {
            const Piece& p = pieces[static_cast<std::size_t>(ofBand[k])];
            const double x = p.middle.MidX(), y = p.middle.sy / p.middle.n;
            int best = -1;
            double bestD = 0;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const double d = std::abs(groups[g].At(x, c) - y);
                if (best < 0 || d < bestD) best = static_cast<int>(g), bestD = d;
            }
            if (best < 0 || bestD > (p.strokes >= 3 ? near : 1.4 * near)) {
                groups.push_back(p.middle);
                best = static_cast<int>(groups.size()) - 1;
            } else {
                groups[static_cast<std::size_t>(best)].Add(p.middle);
            }
            groupOf[k] = best;
        }
        // Top to bottom at the page's middle.
        std::vector<int> order(groups.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return groups[static_cast<std::size_t>(a)].At(pageX, c) < groups[static_cast<std::size_t>(b)].At(pageX, c);
        });
        std::vector<int> rank(groups.size());
        for (std::size_t r = 0; r < order.size(); ++r) rank[static_cast<std::size_t>(order[r])] = static_cast<int>(r);
        for (std::size_t k = 0; k < ofBand.size(); ++k)
            lineOfPiece[static_cast<std::size_t>(ofBand[k])] = lines + rank[static_cast<std::size_t>(groupOf[k])];
        lines += static_cast<int>(groups.size());
    }
    std::vector<int> lineOf(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int k = pieceOf[static_cast<std::size_t>(i)];
        const int w = withNext[static_cast<std::size_t>(k)];
        lineOf[static_cast<std::size_t>(i)] = lineOfPiece[static_cast<std::size_t>(w >= 0 ? w : k)];
    }
    return lineOf;
}

PageLines::PageLines(const PointList& points, int c) : c_(std::max(1, c)) {
    std::vector<StrokeBox> boxes;
    for (int pos = 0; pos < points.size();) {
        const StrokeReading s = points.NextStroke(pos);
        strokes_.push_back({pos, 0});
        boxes.push_back({s.box.xMin, s.box.yMin, s.box.xMax, s.box.yMax});
        pos = s.end;
    }
    const std::vector<int> lineOf = FindLines(boxes, c_);
    int count = 0;
    for (std::size_t k = 0; k < strokes_.size(); ++k) {
        strokes_[k].line = lineOf[k];
        count = std::max(count, lineOf[k] + 1);
    }
    // Each line's height at the page's middle, and the lines' pitch.
    std::vector<MiddleLine> middle(static_cast<std::size_t>(count));
    MiddleLine page;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        middle[static_cast<std::size_t>(lineOf[k])].Add(boxes[k]);
        page.Add(boxes[k]);
    }
    for (const MiddleLine& m : middle) middles_.push_back(m.At(page.MidX(), c_));
    if (middles_.size() > 1) {
        std::vector<double> steps;
        for (std::size_t k = 1; k < middles_.size(); ++k) steps.push_back(middles_[k] - middles_[k - 1]);
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
        pitch_ = std::max(1.0, steps[steps.size() / 2]);
    }
}

int PageLines::LineOf(int strokeStart) const {
    auto it = std::lower_bound(strokes_.begin(), strokes_.end(), strokeStart,
                               [](const Entry& e, int start) { return e.start < start; });
    return it != strokes_.end() && it->start == strokeStart ? it->line : 0;
}

int PageLines::RowStep(int from, int to) const {
    if (from < 0 || to <= from || to >= static_cast<int>(middles_.size())) return 0;
    const double d = middles_[static_cast<std::size_t>(to)] - middles_[static_cast<std::size_t>(from)];
    // A quarter pitch to spare: the lines' middles move with what is written.
    const double pitches = std::floor(d / pitch_ + 0.25);
    return static_cast<int>(std::clamp(pitches, static_cast<double>(to - from), static_cast<double>(1 << 20)));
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
        std::vector<std::pair<std::size_t, std::size_t>> placed;  // (after how many main strokes, run)
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (r == main) continue;
            int xMin = INT_MAX, xMax = INT_MIN;
            for (std::size_t i = runs[r].first; i < runs[r].second; ++i) {
                xMin = std::min(xMin, boxes[static_cast<std::size_t>(line[i])].xMin);
                xMax = std::max(xMax, boxes[static_cast<std::size_t>(line[i])].xMax);
            }
            const double at = std::min((static_cast<double>(xMin) + xMax) / 2, static_cast<double>(xMin) + c_ / 2.0);
            // The main strokes up to the last that begins left of `at`.
            std::size_t after = 0;
            for (std::size_t lo = 0, hi = mEnd - mFirst; lo < hi;) {
                const std::size_t mid = (lo + hi) / 2;
                if (leftFrom[mid] <= at) after = mid + 1, lo = mid + 1;
                else hi = mid;
            }
            placed.push_back({after, r});
        }
        std::stable_sort(placed.begin(), placed.end());
        std::size_t p = 0;
        for (std::size_t j = 0; j <= mEnd - mFirst; ++j) {
            for (; p < placed.size() && placed[p].first == j; ++p)
                for (std::size_t i = runs[placed[p].second].first; i < runs[placed[p].second].second; ++i) order.push_back(line[i]);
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
