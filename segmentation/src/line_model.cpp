#include "line_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <utility>

namespace sorvan {
namespace {

// The model's sizes, in character heights H unless said otherwise.
constexpr double kMaxSlope = 0.1;     // a line's slant, at most (rise over run)
constexpr double kSlantSpread = 1.0;  // a line's slant is measured where its strokes spread this far across (standard deviation)
constexpr double kBandsTrusted = 1.8;  // bands of ink at most this many first sizes high show the size,
constexpr double kOneLineTrusted = 5.0;  // ... a page of one band of one line, this many,
constexpr double kOneLineWide = 1.25;    //     (one band at least this times as wide as high)
constexpr double kBandJoin = 1.5;         // a low band is joined to a neighbour it makes a band with at most this many median bands high
constexpr double kEvenTrusted = 2.3;     // ... and of kEvenBands bands or more alike high (no two lines in one), this many
constexpr std::size_t kEvenBands = 3;
constexpr double kEvenSpread = 1.5;      // bands alike high: the highest at most this times the median,
constexpr double kEvenReturn = 1.5;      // ... and the pen going back to the left within none further than this many first sizes
constexpr double kBandShare = 0.9;     // ... a character a little lower than they are
constexpr double kMeasuredLarger = 1.25;  // characters along the lines found this much larger than taken: solve again,
constexpr double kPartsApart = 0.88;      // ... where two lines stand closer than this share of them
constexpr double kPieceCost = 0.5;    // what one more piece of writing costs the cut into pieces
constexpr double kPieceWindow = 64;   // strokes a piece holds at most (a longer line is cut into several)
constexpr double kReturnFree = 1.5;   // a step back to the left within a piece costs nothing up to this
constexpr double kPieceSlack = 1.4;   // a piece's ink costs nothing up to this high,
constexpr double kPieceHigh = 20;     // ... and this times the square of what it is higher
constexpr double kBandSlack = 0.3;    // two inks are of one line where together they are at most 1.3 H high
constexpr double kNearMiddle = 0.3;   // a stroke's middle this near its line's costs nothing,
constexpr double kOutside = 4;        // ... and further this times the square of the rest
constexpr double kSwitch = 1.0;       // going over from one line to another as the strokes are written
constexpr double kBackFree = 0.5;     // a step back to the left within a line costs nothing up to this
constexpr double kBackCost = 1.0;     // ... and this for every H further,
constexpr double kBackMost = 1.0;     // ... at most this
constexpr double kReach = 2.5;        // lines further than this from a stroke's middle are not its candidates
constexpr int kMostCandidates = 6;
constexpr int kMostRounds = 8;
constexpr int kMostJoins = 6;
constexpr int kInTurn = 3;            // two lines the writing goes from one to the other this often are one,
constexpr double kInTurnHigh = 2.5;   // ... where together no higher than this
constexpr double kTurnAcross = 3.0;   // ... (a turn: to the other line this near across, not a pen return or a jump to another column)
constexpr double kOneCharHigh = 1.25; // two lines of one character one over the other together no higher than this share of their width are one,
constexpr double kOneCharLow = 0.5;   // ... and no lower than this (far wider: a row of characters, not one)

struct Stroke {
    double x = 0, y = 0;              // the middle, the page's origin moved to the first stroke's
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Least-squares sums of stroke middles.
// Each stroke weighs as much as it is large: a dot or a mark moves a
// line's middle little.
struct Sums {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    void Add(const Stroke& s) {
        const double w = std::max(1.0, std::max(s.xMax - s.xMin, s.yMax - s.yMin));
        n += w, sx += w * s.x, sy += w * s.y, sxx += w * s.x * s.x, sxy += w * s.x * s.y, syy += w * s.y * s.y;
    }
    Sums& operator+=(const Sums& o) {
        n += o.n, sx += o.sx, sy += o.sy, sxx += o.sxx, sxy += o.sxy, syy += o.syy;
        return *this;
    }
    Sums operator-(const Sums& o) const {
        Sums d = *this;
        d.n -= o.n, d.sx -= o.sx, d.sy -= o.sy, d.sxx -= o.sxx, d.sxy -= o.sxy, d.syy -= o.syy;
        return d;
    }
};

// A middle line: through the strokes' mean, along their slant where they
// spread across far enough to show one.
struct Fit {
    double x0 = 0, y0 = 0, slope = 0;
    double At(double x) const { return y0 + slope * (x - x0); }
};

Fit FitOf(const Sums& s, double h) {
    Fit f;
    if (s.n <= 0) return f;
    f.x0 = s.sx / s.n;
    f.y0 = s.sy / s.n;
    const double vxx = s.sxx - s.sx * f.x0;
    const double spread = kSlantSpread * h;
    if (vxx > s.n * spread * spread) f.slope = std::clamp((s.sxy - s.sx * f.y0) / vxx, -kMaxSlope, kMaxSlope);
    return f;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// A line as the model holds it.
struct Line {
    Sums sums;
    Fit fit;
    double top = 0, bottom = 0;  // its ink's band about the middle line
    double xMin = 0, xMax = 0;
    int strokes = 0;
};

// The band of strokes `ids` about `fit`, widened from [top, bottom].
std::pair<double, double> BandAbout(const Fit& fit, const std::vector<Stroke>& s, const std::vector<int>& ids,
                                    double top, double bottom) {
    for (int i : ids) {
        const Stroke& k = s[static_cast<std::size_t>(i)];
        const double m = fit.At(k.x);
        top = std::min(top, k.yMin - m);
        bottom = std::max(bottom, k.yMax - m);
    }
    return {top, bottom};
}

// Cuts the writing, in the order written, into pieces that each lie within
// one line: the cut that costs least, where a piece costs kPieceCost, every
// step back to the left between two of its strokes further than
// kReturnFree H, and the square of how much higher than kPieceSlack H its
// ink is. A pen return to the next line, or a late stroke
// elsewhere, starts a piece; a piece is often only part of a line.
std::vector<std::pair<int, int>> Pieces(const std::vector<Stroke>& s, double h) {
    const int n = static_cast<int>(s.size());
    std::vector<double> back(static_cast<std::size_t>(n) + 1, 0);  // back[t]: the steps back up to stroke t
    for (int t = 1; t < n; ++t)
        back[static_cast<std::size_t>(t)] =
            back[static_cast<std::size_t>(t) - 1] +
            std::max(0.0, (s[static_cast<std::size_t>(t) - 1].x - s[static_cast<std::size_t>(t)].x) / h - kReturnFree);
    std::vector<double> best(static_cast<std::size_t>(n) + 1, std::numeric_limits<double>::infinity());
    std::vector<int> from(static_cast<std::size_t>(n) + 1, 0);
    best[0] = 0;
    for (int j = 1; j <= n; ++j) {
        double& b = best[static_cast<std::size_t>(j)];
        const int first = std::max(0, j - static_cast<int>(kPieceWindow));
        double top = std::numeric_limits<double>::infinity(), bottom = -top;
        for (int i = j - 1; i >= first; --i) {
            top = std::min(top, s[static_cast<std::size_t>(i)].yMin);
            bottom = std::max(bottom, s[static_cast<std::size_t>(i)].yMax);
            const double over = std::max(0.0, (bottom - top) / h - kPieceSlack);
            // Every longer piece steps back as far and is as high.
            const double grows = back[static_cast<std::size_t>(j) - 1] - back[static_cast<std::size_t>(i)] + kPieceHigh * over * over;
            if (grows >= b) break;
            const double cost = best[static_cast<std::size_t>(i)] + grows + kPieceCost;
            if (cost < b) b = cost, from[static_cast<std::size_t>(j)] = i;
        }
    }
    std::vector<std::pair<int, int>> pieces;
    for (int j = n; j > 0; j = from[static_cast<std::size_t>(j)]) pieces.push_back({from[static_cast<std::size_t>(j)], j});
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

// Whether ink of `strokes` strokes and `height` high is a character's
// worth, whose middle tells its line's.
bool Whole(int strokes, double height, double h) { return strokes >= 3 && height >= 0.5 * h; }

// How well piece or line b joins line a: the distance of their middles
// where both are a character's worth of ink (at most half a character, or
// together hardly higher than one character), else how much higher than a
// character their inks are together (at most
// kBandSlack of one, unless the middle of each of b's strokes lies within
// a's band); in H, negative where they do not fit.
struct Ink {
    Sums sums;
    Fit fit;
    double top = 0, bottom = 0;  // about the fit
    int strokes = 0;
    double height() const { return bottom - top; }
};

// Whether the middle of each stroke lies within the band of ink `a`.
bool Within(const Ink& a, const std::vector<Stroke>& s, const std::vector<int>& ids) {
    return std::all_of(ids.begin(), ids.end(), [&](int i) {
        const Stroke& k = s[static_cast<std::size_t>(i)];
        const double d = k.y - a.fit.At(k.x);
        return d >= a.top && d <= a.bottom;
    });
}

double Misfit(const Ink& a, const Ink& b, const std::vector<Stroke>& s, const std::vector<int>& ids, double h) {
    const auto [top, bottom] = BandAbout(a.fit, s, ids, a.top, a.bottom);
    const double over = std::max(0.0, (bottom - top) / h - 1);
    if (Whole(a.strokes, a.height(), h) && Whole(b.strokes, b.height(), h)) {
        const double d = std::abs(b.fit.At(b.fit.x0) - a.fit.At(b.fit.x0)) / h;
        if (d <= 0.5) return d;
        return over <= kBandSlack / 2 ? 0.5 + over : -1;  // the parts of one character's height, one above the other
    }
    if (Within(a, s, ids)) return over;
    return over <= kBandSlack ? over : -1;
}

// The lines the pieces make: the largest piece first, each piece in the line
// it fits (see Misfit), the best fitting; where two fit alike, the line that
// the strokes written just before and after it lie in (the one nearer
// across where they differ); a piece that fits no line begins one. Returns
// each stroke's line.
std::vector<int> Cluster(const std::vector<Stroke>& s, const std::vector<std::pair<int, int>>& pieces, double h,
                         double xRef, int& lineCount) {
    struct Piece {
        int first = 0, end = 0;
        Ink ink;
    };
    std::vector<Piece> ps;
    std::vector<int> order;
    for (const auto& [first, end] : pieces) {
        Piece p;
        p.first = first, p.end = end;
        for (int i = first; i < end; ++i) p.ink.sums.Add(s[static_cast<std::size_t>(i)]);
        p.ink.fit = FitOf(p.ink.sums, h);
        p.ink.strokes = end - first;
        std::vector<int> ids(static_cast<std::size_t>(end - first));
        std::iota(ids.begin(), ids.end(), first);
        std::tie(p.ink.top, p.ink.bottom) = BandAbout(p.ink.fit, s, ids, 0, 0);
        order.push_back(static_cast<int>(ps.size()));
        ps.push_back(p);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Ink& p = ps[static_cast<std::size_t>(a)].ink;
        const Ink& q = ps[static_cast<std::size_t>(b)].ink;
        if (p.strokes != q.strokes) return p.strokes > q.strokes;
        return p.height() > q.height();
    });

    std::vector<Ink> lines;
    std::multimap<double, int> byHeight;  // each line by its first middle at xRef
    std::vector<int> lineOf(s.size(), -1);
    for (int k : order) {
        const Piece& p = ps[static_cast<std::size_t>(k)];
        std::vector<int> ids(static_cast<std::size_t>(p.end - p.first));
        std::iota(ids.begin(), ids.end(), p.first);
        const double y = p.ink.fit.At(xRef);
        const double reach = 2 * h + kMaxSlope * std::abs(p.ink.fit.x0 - xRef);
        struct Candidate {
            int line;
            double misfit;
        };
        std::vector<Candidate> fitting;
        for (auto it = byHeight.lower_bound(y - reach); it != byHeight.end() && it->first <= y + reach; ++it) {
            const double m = Misfit(lines[static_cast<std::size_t>(it->second)], p.ink, s, ids, h);
            if (m >= 0) fitting.push_back({it->second, m});
        }
        int into = -1;
        if (!fitting.empty()) {
            std::sort(fitting.begin(), fitting.end(), [](const Candidate& a, const Candidate& b) { return a.misfit < b.misfit; });
            into = fitting[0].line;
            if (fitting.size() > 1 && fitting[1].misfit - fitting[0].misfit < kBandSlack / 2) {
                // Alike: the writing tells.
                auto lineAt = [&](int stroke) {
                    return stroke < 0 || stroke >= static_cast<int>(s.size()) ? -1 : lineOf[static_cast<std::size_t>(stroke)];
                };
                const int before = lineAt(p.first - 1), after = lineAt(p.end);
                auto candidate = [&](int line) { return line >= 0 && (line == fitting[0].line || line == fitting[1].line); };
                if (candidate(before) && (before == after || !candidate(after))) {
                    into = before;
                } else if (candidate(after) && !candidate(before)) {
                    into = after;
                } else if (candidate(before) && candidate(after)) {
                    const double dBefore = std::abs(s[static_cast<std::size_t>(p.first) - 1].x - s[static_cast<std::size_t>(p.first)].x);
                    const double dAfter = std::abs(s[static_cast<std::size_t>(p.end)].x - s[static_cast<std::size_t>(p.end) - 1].x);
                    into = dAfter < dBefore ? after : before;
                }
            }
        }
        if (into < 0) {
            into = static_cast<int>(lines.size());
            lines.push_back(p.ink);
            byHeight.insert({y, into});
        } else {
            Ink& l = lines[static_cast<std::size_t>(into)];
            l.sums += p.ink.sums;
            l.strokes += p.ink.strokes;
            l.fit = FitOf(l.sums, h);
            std::tie(l.top, l.bottom) = BandAbout(l.fit, s, ids, l.top, l.bottom);
        }
        for (int i : ids) lineOf[static_cast<std::size_t>(i)] = into;
    }
    lineCount = static_cast<int>(lines.size());
    return lineOf;
}

// The lines of an assignment, refitted to their strokes; lines left
// without strokes are dropped and the assignment renumbered top to bottom
// (a stroke of no line, -1, stays so).
std::vector<Line> Refit(const std::vector<Stroke>& s, std::vector<int>& lineOf, int lineCount, double h, double xRef) {
    std::vector<Sums> sums(static_cast<std::size_t>(lineCount));
    for (std::size_t i = 0; i < s.size(); ++i)
        if (lineOf[i] >= 0) sums[static_cast<std::size_t>(lineOf[i])].Add(s[i]);
    std::vector<Line> lines(static_cast<std::size_t>(lineCount));
    for (int l = 0; l < lineCount; ++l) {
        Line& line = lines[static_cast<std::size_t>(l)];
        line.sums = sums[static_cast<std::size_t>(l)];
        line.fit = FitOf(line.sums, h);
        line.top = line.xMin = std::numeric_limits<double>::infinity();
        line.bottom = line.xMax = -std::numeric_limits<double>::infinity();
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (lineOf[i] < 0) continue;
        Line& line = lines[static_cast<std::size_t>(lineOf[i])];
        ++line.strokes;
        const double m = line.fit.At(s[i].x);
        line.top = std::min(line.top, s[i].yMin - m);
        line.bottom = std::max(line.bottom, s[i].yMax - m);
        line.xMin = std::min(line.xMin, s[i].xMin);
        line.xMax = std::max(line.xMax, s[i].xMax);
    }
    std::vector<int> order;
    for (int l = 0; l < lineCount; ++l)
        if (lines[static_cast<std::size_t>(l)].strokes > 0) order.push_back(l);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return lines[static_cast<std::size_t>(a)].fit.At(xRef) < lines[static_cast<std::size_t>(b)].fit.At(xRef);
    });
    std::vector<int> rank(static_cast<std::size_t>(lineCount), -1);
    std::vector<Line> kept;
    for (int l : order) {
        rank[static_cast<std::size_t>(l)] = static_cast<int>(kept.size());
        kept.push_back(lines[static_cast<std::size_t>(l)]);
    }
    for (int& l : lineOf)
        if (l >= 0) l = rank[static_cast<std::size_t>(l)];
    return kept;
}

// The strokes of each of `count` lines, in writing order.
std::vector<std::vector<int>> Members(const std::vector<int>& lineOf, int count) {
    std::vector<std::vector<int>> members(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < lineOf.size(); ++i) members[static_cast<std::size_t>(lineOf[i])].push_back(static_cast<int>(i));
    return members;
}

// What stroke `k` costs in `line`: its squared distance from the line's
// middle beyond kNearMiddle (in H²), times kOutside. A stroke of the line
// (`own`) is measured against the middle its other strokes place, so that
// it never draws the line to itself.
double StrokeCost(const Stroke& k, const Line& line, bool own, double h) {
    Fit fit = line.fit;
    if (own && line.strokes > 1) {
        Sums self;
        self.Add(k);
        fit = FitOf(line.sums - self, h);
    }
    const double d = std::abs(k.y - fit.At(k.x)) / h;
    const double out = std::max(0.0, d - kNearMiddle);
    return kOutside * out * out;
}

// Each stroke in the line it fits best, the whole page at once: the
// assignment of least cost, where a stroke costs its squared distance from
// its line's middle (in H²) and more for a middle outside the line's band,
// going over to another line between two strokes written one after the
// other costs kSwitch, and a step back to the left within a line up to
// kBackMost. `lines` top to bottom; `lineOf` the assignment they were fitted
// to (-1: none): a stroke is measured against its own line's middle as the
// line's other strokes place it, so that it never draws the line to itself.
std::vector<int> Assign(const std::vector<Stroke>& s, const std::vector<int>& lineOf, const std::vector<Line>& lines,
                        double h) {
    const int n = static_cast<int>(s.size());
    const int count = static_cast<int>(lines.size());
    // The candidates of each stroke: the lines nearest its middle.
    std::vector<int> start(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> cand;
    std::vector<double> emit;
    for (int t = 0; t < n; ++t) {
        const Stroke& k = s[static_cast<std::size_t>(t)];
        // The first line whose middle lies below the stroke's (the lines keep
        // their order across the page).
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (lines[static_cast<std::size_t>(mid)].fit.At(k.x) < k.y) lo = mid + 1;
            else hi = mid;
        }
        auto cost = [&](int l) {
            return StrokeCost(k, lines[static_cast<std::size_t>(l)], l == lineOf[static_cast<std::size_t>(t)], h);
        };
        int up = lo - 1, down = lo, taken = 0;
        while (taken < kMostCandidates && (up >= 0 || down < count)) {
            const double dUp = up >= 0 ? k.y - lines[static_cast<std::size_t>(up)].fit.At(k.x) : 1e300;
            const double dDown = down < count ? lines[static_cast<std::size_t>(down)].fit.At(k.x) - k.y : 1e300;
            const int l = dUp <= dDown ? up-- : down++;
            if (taken > 0 && std::min(dUp, dDown) > kReach * h) break;
            cand.push_back(l);
            emit.push_back(cost(l));
            ++taken;
        }
        start[static_cast<std::size_t>(t) + 1] = static_cast<int>(cand.size());
    }
    // Least cost of the strokes up to t with stroke t in each candidate.
    std::vector<double> total(cand.size());
    std::vector<int> back(cand.size(), -1);  // the candidate of stroke t - 1 it came from
    for (int t = 0; t < n; ++t) {
        const int b = start[static_cast<std::size_t>(t)], e = start[static_cast<std::size_t>(t) + 1];
        if (t == 0) {
            for (int c = b; c < e; ++c) total[static_cast<std::size_t>(c)] = emit[static_cast<std::size_t>(c)];
            continue;
        }
        const int pb = start[static_cast<std::size_t>(t) - 1];
        int bestPrev = pb;
        for (int c = pb; c < b; ++c)
            if (total[static_cast<std::size_t>(c)] < total[static_cast<std::size_t>(bestPrev)]) bestPrev = c;
        const double step = (s[static_cast<std::size_t>(t) - 1].x - s[static_cast<std::size_t>(t)].x) / h;
        const double stay = std::min(kBackMost, kBackCost * std::max(0.0, step - kBackFree));
        for (int c = b; c < e; ++c) {
            double best = total[static_cast<std::size_t>(bestPrev)] + kSwitch;
            int from = bestPrev;
            for (int p = pb; p < b; ++p)
                if (cand[static_cast<std::size_t>(p)] == cand[static_cast<std::size_t>(c)] &&
                    total[static_cast<std::size_t>(p)] + stay < best) {
                    best = total[static_cast<std::size_t>(p)] + stay;
                    from = p;
                }
            total[static_cast<std::size_t>(c)] = best + emit[static_cast<std::size_t>(c)];
            back[static_cast<std::size_t>(c)] = from;
        }
    }
    std::vector<int> assigned(static_cast<std::size_t>(n));
    int at = start[static_cast<std::size_t>(n) - 1];
    for (int c = at; c < start[static_cast<std::size_t>(n)]; ++c)
        if (total[static_cast<std::size_t>(c)] < total[static_cast<std::size_t>(at)]) at = c;
    for (int t = n - 1; t >= 0; --t) {
        assigned[static_cast<std::size_t>(t)] = cand[static_cast<std::size_t>(at)];
        at = back[static_cast<std::size_t>(at)];
    }
    return assigned;
}

// Joins neighbouring lines that fit together (see Misfit), or that the
// writing went straight from one to the other and back kInTurn times or
// more, while together no higher than kInTurnHigh H (the upper and lower
// parts of one line's characters, written in turn): a mark or a part of a
// character that the pieces left as a line of its own joins the line it
// fits, the lower line height first. Returns whether any joined.
bool JoinFitting(const std::vector<Stroke>& s, std::vector<int>& lineOf, const std::vector<Line>& lines, double h) {
    const int count = static_cast<int>(lines.size());
    if (count < 2) return false;
    std::vector<std::vector<int>> members = Members(lineOf, count);
    // How well lines a and b fit together (see Misfit).
    auto together = [&](int a, int b) {
        Ink ia, ib;
        for (auto [line, ink] : {std::pair<int, Ink*> {a, &ia}, std::pair<int, Ink*> {b, &ib}}) {
            for (int i : members[static_cast<std::size_t>(line)]) ink->sums.Add(s[static_cast<std::size_t>(i)]);
            ink->fit = FitOf(ink->sums, h);
            ink->strokes = static_cast<int>(members[static_cast<std::size_t>(line)].size());
            std::tie(ink->top, ink->bottom) = BandAbout(ink->fit, s, members[static_cast<std::size_t>(line)],
                                                        std::numeric_limits<double>::infinity(),
                                                        -std::numeric_limits<double>::infinity());
        }
        return Misfit(ia, ib, s, members[static_cast<std::size_t>(b)], h);
    };
    // How often the writing goes straight from each line to the next one
    // down or back, near across: parts of one line's characters written in
    // turn (a pen return, or a jump to another column, is no turn).
    std::vector<int> turns(static_cast<std::size_t>(count), 0);
    for (std::size_t i = 1; i < s.size(); ++i)
        if (std::abs(lineOf[i] - lineOf[i - 1]) == 1 && std::abs(s[i].x - s[i - 1].x) <= kTurnAcross * h)
            ++turns[static_cast<std::size_t>(std::min(lineOf[i], lineOf[i - 1]))];
    auto inTurn = [&](int a, int b) {
        const int upper = std::min(a, b);
        if (turns[static_cast<std::size_t>(upper)] < kInTurn) return false;
        double top = std::numeric_limits<double>::infinity(), bottom = -top;
        Sums sums;
        for (int l : {a, b})
            for (int i : members[static_cast<std::size_t>(l)]) sums.Add(s[static_cast<std::size_t>(i)]);
        const Fit fit = FitOf(sums, h);
        for (int l : {a, b}) std::tie(top, bottom) = BandAbout(fit, s, members[static_cast<std::size_t>(l)], top, bottom);
        return bottom - top <= kInTurnHigh * h;
    };
    // Two lines of one character each, one over the other, that together are
    // about as high as wide: the upper and lower parts of one character
    // (characters are about as high as wide; two of them one above the
    // other are twice as high, a row of them far wider).
    auto oneCharacter = [&](int a, int b) {
        // A line of one character: its ink across in one stretch, no gap in
        // it as wide as a quarter of its height.
        auto single = [&](int l) {
            std::vector<std::pair<double, double>> spans;
            double top = std::numeric_limits<double>::infinity(), bottom = -top;
            for (int i : members[static_cast<std::size_t>(l)]) {
                const Stroke& k = s[static_cast<std::size_t>(i)];
                spans.push_back({k.xMin, k.xMax});
                top = std::min(top, k.yMin), bottom = std::max(bottom, k.yMax);
            }
            std::sort(spans.begin(), spans.end());
            double reach = spans.empty() ? 0 : spans.front().second;
            for (const auto& [from, to] : spans) {
                if (from - reach > 0.25 * (bottom - top)) return false;
                reach = std::max(reach, to);
            }
            return true;
        };
        const Line& la = lines[static_cast<std::size_t>(a)];
        const Line& lb = lines[static_cast<std::size_t>(b)];
        const double wa = la.xMax - la.xMin, wb = lb.xMax - lb.xMin;
        const double overlap = std::min(la.xMax, lb.xMax) - std::max(la.xMin, lb.xMin);
        if (overlap < 0.5 * std::min(wa, wb) || !single(a) || !single(b)) return false;
        double top = std::numeric_limits<double>::infinity(), bottom = -top;
        for (int l : {a, b})
            for (int i : members[static_cast<std::size_t>(l)]) {
                top = std::min(top, s[static_cast<std::size_t>(i)].yMin);
                bottom = std::max(bottom, s[static_cast<std::size_t>(i)].yMax);
            }
        const double wide = std::max(la.xMax, lb.xMax) - std::min(la.xMin, lb.xMin);
        return bottom - top <= kOneCharHigh * wide && bottom - top >= kOneCharLow * wide;
    };
    std::vector<int> into(static_cast<std::size_t>(count));
    std::iota(into.begin(), into.end(), 0);
    bool joined = false;
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return lines[static_cast<std::size_t>(a)].bottom - lines[static_cast<std::size_t>(a)].top <
               lines[static_cast<std::size_t>(b)].bottom - lines[static_cast<std::size_t>(b)].top;
    });
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    for (int l : order) {
        if (taken[static_cast<std::size_t>(l)]) continue;
        int best = -1;
        double bestMisfit = 0;
        for (int other : {l - 1, l + 1}) {
            if (other < 0 || other >= count || taken[static_cast<std::size_t>(other)]) continue;
            double misfit = together(other, l);
            if (misfit < 0 && (inTurn(other, l) || oneCharacter(other, l))) misfit = kBandSlack;
            if (misfit >= 0 && (best < 0 || misfit < bestMisfit)) best = other, bestMisfit = misfit;
        }
        if (best < 0) continue;
        into[static_cast<std::size_t>(l)] = best;
        members[static_cast<std::size_t>(best)].insert(members[static_cast<std::size_t>(best)].end(),
                                                       members[static_cast<std::size_t>(l)].begin(),
                                                       members[static_cast<std::size_t>(l)].end());
        members[static_cast<std::size_t>(l)].clear();
        taken[static_cast<std::size_t>(l)] = true;
        taken[static_cast<std::size_t>(best)] = true;  // one join a line a round: the lines are refitted first
        joined = true;
    }
    if (joined)
        for (int& l : lineOf) l = into[static_cast<std::size_t>(l)];
    return joined;
}

// Takes apart the lines that hold no ink of their own: a line the middle
// of each of whose strokes lies within the band of another line's ink (a
// piece of writing that ran from the end of one line into the start of the
// next, a mark written later, or a line's part the pieces left apart). The fewest strokes first;
// their strokes go to no line (-1). Returns whether any line went.
bool Dissolve(const std::vector<Stroke>& s, std::vector<int>& lineOf, const std::vector<Line>& lines) {
    const int count = static_cast<int>(lines.size());
    if (count < 2) return false;
    std::vector<std::vector<int>> members = Members(lineOf, count);
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return members[static_cast<std::size_t>(a)].size() < members[static_cast<std::size_t>(b)].size();
    });
    std::vector<bool> gone(static_cast<std::size_t>(count), false);
    bool any = false;
    for (int l : order) {
        // Another line near each stroke: the lines keep their order across
        // the page, so the nearest above and below.
        auto near = [&](const Stroke& k) {
            for (int step : {-1, 1})
                for (int o = l + step, passed = 0; o >= 0 && o < count && passed < 4; o += step, ++passed) {
                    if (gone[static_cast<std::size_t>(o)]) continue;
                    const Line& other = lines[static_cast<std::size_t>(o)];
                    const double d = k.y - other.fit.At(k.x);
                    if (d >= other.top && d <= other.bottom) return true;
                    break;
                }
            return false;
        };
        const std::vector<int>& ids = members[static_cast<std::size_t>(l)];
        if (ids.empty() || !std::all_of(ids.begin(), ids.end(), [&](int i) { return near(s[static_cast<std::size_t>(i)]); }))
            continue;
        gone[static_cast<std::size_t>(l)] = true;
        any = true;
    }
    if (any)
        for (int& l : lineOf)
            if (gone[static_cast<std::size_t>(l)]) l = -1;
    return any;
}

// Takes apart the small lines that do not pay for themselves: a line of
// at most kSmallLine strokes whose strokes, placed in the neighbouring line
// that fits them best, cost (as Assign counts them, the switches between
// lines included) less than kLineCost more than where they are. A line of
// one mark or of a part of a character's ink that lies just outside its
// line's band is no line of its own; one that stands a line's pitch apart
// is. Returns whether any went.
constexpr int kSmallLine = 4;
constexpr double kLineCost = 1.1;

bool Unpaid(const std::vector<Stroke>& s, std::vector<int>& lineOf, const std::vector<Line>& lines, double h) {
    const int count = static_cast<int>(lines.size());
    if (count < 2) return false;
    std::vector<std::vector<int>> members = Members(lineOf, count);
    // The switches between lines next to the strokes `ids`, each stroke of
    // them in line `as`.
    auto switches = [&](const std::vector<int>& ids, int as) {
        auto lineAt = [&](int i) {
            if (std::binary_search(ids.begin(), ids.end(), i)) return as;
            return lineOf[static_cast<std::size_t>(i)];
        };
        double n = 0;
        for (int i : ids) {
            if (i > 0 && !std::binary_search(ids.begin(), ids.end(), i - 1)) n += lineAt(i - 1) != as;
            if (i + 1 < static_cast<int>(s.size())) n += lineAt(i + 1) != as;
        }
        return n;
    };
    struct Move {
        double gain;
        int line, into;
    };
    std::vector<Move> moves;
    for (int l = 0; l < count; ++l) {
        const std::vector<int>& ids = members[static_cast<std::size_t>(l)];
        if (ids.empty() || static_cast<int>(ids.size()) > kSmallLine) continue;
        double here = kSwitch * switches(ids, l);
        for (int i : ids) here += StrokeCost(s[static_cast<std::size_t>(i)], lines[static_cast<std::size_t>(l)], true, h);
        Move best {kLineCost, l, -1};
        for (int other : {l - 1, l + 1}) {
            if (other < 0 || other >= count) continue;
            double there = kSwitch * switches(ids, other);
            for (int i : ids) there += StrokeCost(s[static_cast<std::size_t>(i)], lines[static_cast<std::size_t>(other)], false, h);
            if (there - here < best.gain) best.gain = there - here, best.into = other;
        }
        if (best.into >= 0) moves.push_back(best);
    }
    // The cheapest first; a line that takes strokes or gives them moves no
    // further this round (the lines are refitted first).
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.gain < b.gain; });
    std::vector<int> into(static_cast<std::size_t>(count), -1);
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    bool any = false;
    for (const Move& m : moves) {
        if (taken[static_cast<std::size_t>(m.line)] || taken[static_cast<std::size_t>(m.into)]) continue;
        taken[static_cast<std::size_t>(m.line)] = taken[static_cast<std::size_t>(m.into)] = true;
        into[static_cast<std::size_t>(m.line)] = m.into;
        any = true;
    }
    if (any)
        for (int& l : lineOf)
            if (into[static_cast<std::size_t>(l)] >= 0) l = into[static_cast<std::size_t>(l)];
    return any;
}

// The page's character size as its lines show it: along each line the
// characters stand apart across (so do a kanji's moved-off left part and a
// kana's strokes that do not meet), and the size of each, the larger of
// its width and height, is a character's size or a part's as wide or high
// as one; the size below which seven tenths of them lie (marks and dots
// among them are smaller).
double CharSize(const std::vector<Stroke>& s, const std::vector<int>& lineOf, const std::vector<Line>& lines) {
    std::vector<std::vector<int>> members = Members(lineOf, static_cast<int>(lines.size()));
    std::vector<double> sizes;
    for (std::vector<int>& ids : members) {
        std::sort(ids.begin(), ids.end(), [&](int a, int b) { return s[static_cast<std::size_t>(a)].xMin < s[static_cast<std::size_t>(b)].xMin; });
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const Stroke& t = s[static_cast<std::size_t>(ids[k])];
            if (k > 0 && t.xMin <= xMax) {
                xMax = std::max(xMax, t.xMax), yMin = std::min(yMin, t.yMin), yMax = std::max(yMax, t.yMax);
                continue;
            }
            if (k > 0) sizes.push_back(std::max(xMax - xMin, yMax - yMin));
            xMin = t.xMin, xMax = t.xMax, yMin = t.yMin, yMax = t.yMax;
        }
        if (!ids.empty()) sizes.push_back(std::max(xMax - xMin, yMax - yMin));
    }
    return Percentile(std::move(sizes), 0.7);
}

// The page's character size as its strokes show it before any line is
// known: strokes written close after one another (at most kNearStrokes
// apart, with no pen return between them, one entirely left of the one
// before) whose ink nearly meets (a gap across of at most kNearGap of the
// size of a long stroke, and half that up or down: lines of one character
// stand closer than characters along a line) make up a character or a part
// of one; the size below which seven tenths of those of two strokes or
// more lie (of those far wider than high, their height). 0 where there are
// fewer than kNearGroups.
constexpr int kNearStrokes = 8;
constexpr std::size_t kNearGroups = 5;  // fewer tell no size
constexpr double kNearGap = 0.3;

double NearSize(const std::vector<Stroke>& s, double strokeSize) {
    const int n = static_cast<int>(s.size());
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            int& p = parent[static_cast<std::size_t>(i)];
            p = parent[static_cast<std::size_t>(p)];
            i = p;
        }
        return i;
    };
    const double gap = kNearGap * strokeSize;
    for (int i = 0; i < n; ++i) {
        const Stroke& a = s[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n && j <= i + kNearStrokes; ++j) {
            const Stroke& b = s[static_cast<std::size_t>(j)];
            const Stroke& before = s[static_cast<std::size_t>(j) - 1];
            if (b.xMax < before.xMin - 0.1 * strokeSize) break;  // a pen return
            const double dx = std::max(0.0, std::max(a.xMin, b.xMin) - std::min(a.xMax, b.xMax));
            const double dy = std::max(0.0, std::max(a.yMin, b.yMin) - std::min(a.yMax, b.yMax));
            // Apart up or down only where both together stand no higher than
            // half as much again as the higher alone (not two characters, one
            // on each of two lines).
            const double high = std::max(a.yMax, b.yMax) - std::min(a.yMin, b.yMin);
            if (dx <= gap && (dy <= 0 || (dy <= gap / 2 && high <= 1.5 * std::max(a.yMax - a.yMin, b.yMax - b.yMin))))
                parent[static_cast<std::size_t>(find(i))] = find(j);
        }
    }
    struct Extent {
        double xMin = std::numeric_limits<double>::infinity(), yMin = xMin;
        double xMax = -xMin, yMax = -xMin;
        int strokes = 0;
    };
    std::vector<Extent> groups(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Extent& g = groups[static_cast<std::size_t>(find(i))];
        const Stroke& k = s[static_cast<std::size_t>(i)];
        g.xMin = std::min(g.xMin, k.xMin), g.xMax = std::max(g.xMax, k.xMax);
        g.yMin = std::min(g.yMin, k.yMin), g.yMax = std::max(g.yMax, k.yMax);
        ++g.strokes;
    }
    std::vector<double> sizes;
    for (const Extent& g : groups) {
        if (g.strokes < 2) continue;
        const double w = g.xMax - g.xMin, hg = g.yMax - g.yMin;
        // Far wider than high: characters written close along a line, or a
        // flat one; their height.
        sizes.push_back(w > 1.5 * hg ? hg : std::max(w, hg));
    }
    return sizes.size() < kNearGroups ? 0 : Percentile(std::move(sizes), 0.7);
}

// The height of the page's lines that blank paper across the whole page
// parts: the bands of ink that blank paper (more than a tenth of `least`)
// parts, a band no higher than three fifths of the bands' median (a
// dakuten, a mark, the upper part of a character standing apart) joined to
// the neighbour it makes a band with that is at most one and a half medians
// high, the nearer; their median height. `oneLine`: whether the page is one
// band, kOneLineWide times as wide as high or more, that the writing never
// goes back across by more than its height (no pen return: one line, not
// lines that touch).
// `even`: whether there are kEvenBands bands or more, none far higher than
// their median, within none of which the pen goes back to the left by more
// than kEvenReturn times `returnSize` (each band one line).
double BandHeight(const std::vector<Stroke>& s, double least, bool* oneLine = nullptr, bool* even = nullptr,
                  double returnSize = 0) {
    std::vector<int> byTop(s.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::sort(byTop.begin(), byTop.end(), [&](int a, int b) { return s[static_cast<std::size_t>(a)].yMin < s[static_cast<std::size_t>(b)].yMin; });
    std::vector<std::pair<double, double>> bands;  // top, bottom
    for (int i : byTop) {
        const Stroke& k = s[static_cast<std::size_t>(i)];
        if (!bands.empty() && k.yMin - bands.back().second <= least / 10)
            bands.back().second = std::max(bands.back().second, k.yMax);
        else
            bands.push_back({k.yMin, k.yMax});
    }
    // The median of the bands at least a third as high as the highest (the
    // strokes standing apart, raised or of marks, may be half the bands).
    auto median = [&]() {
        double highest = 0;
        for (const auto& [top, bottom] : bands) highest = std::max(highest, bottom - top);
        std::vector<double> h;
        for (const auto& [top, bottom] : bands)
            if (3 * (bottom - top) >= highest) h.push_back(bottom - top);
        return Percentile(std::move(h), 0.5);
    };
    for (bool joined = true; joined && bands.size() > 1;) {
        joined = false;
        const double size = median();
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const double high = bands[b].second - bands[b].first;
            if (high > 0.6 * size) continue;
            const bool up = b > 0 && bands[b].second - bands[b - 1].first <= kBandJoin * size;
            const bool down = b + 1 < bands.size() && bands[b + 1].second - bands[b].first <= kBandJoin * size;
            if (!up && !down) continue;
            const bool intoUp = up && (!down || bands[b].first - bands[b - 1].second <= bands[b + 1].first - bands[b].second);
            const std::size_t into = intoUp ? b - 1 : b + 1;
            bands[into] = {std::min(bands[into].first, bands[b].first), std::max(bands[into].second, bands[b].second)};
            bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(b));
            joined = true;
            break;
        }
    }
    if (even) {
        double high = 0;
        for (const auto& [top, bottom] : bands) high = std::max(high, bottom - top);
        *even = bands.size() >= kEvenBands && high <= kEvenSpread * median();
        // Nor does the pen return within a band (two lines in it).
        auto bandOf = [&](const Stroke& k) {
            return std::upper_bound(bands.begin(), bands.end(), k.yMin,
                                    [](double y, const std::pair<double, double>& b) { return y < b.first; }) - bands.begin();
        };
        for (std::size_t t = 1; t < s.size() && *even; ++t)
            if (s[t - 1].x - s[t].x > kEvenReturn * returnSize && bandOf(s[t - 1]) == bandOf(s[t])) *even = false;
    }
    if (oneLine) {
        // A line is far wider than high (lines that touch, of a character
        // or two each, are not).
        double left = std::numeric_limits<double>::infinity(), right = -left;
        for (const Stroke& k : s) left = std::min(left, k.xMin), right = std::max(right, k.xMax);
        const double high = bands.empty() ? 0 : bands.front().second - bands.front().first;
        *oneLine = bands.size() == 1 && right - left >= kOneLineWide * high;
        for (std::size_t t = 1; t < s.size() && *oneLine; ++t)
            if (s[t - 1].x - s[t].x > high) *oneLine = false;
    }
    return bands.empty() ? 0 : std::max(least, median());
}

struct Solution {
    std::vector<int> lineOf;
    std::vector<Line> lines;
};

Solution Solve(const std::vector<Stroke>& s, double h, double xRef) {
    Solution sol;
    int count = 0;
    const auto pieces = Pieces(s, h);
    sol.lineOf = Cluster(s, pieces, h, xRef, count);
    sol.lines = Refit(s, sol.lineOf, count, h, xRef);
    for (int joins = 0; joins < kMostJoins; ++joins) {
        // Assign and refit until nothing moves, or until fewer strokes no
        // longer move each round (strokes between two lines alike).
        std::size_t moved = s.size() + 1;
        for (int round = 0; round < kMostRounds; ++round) {
            std::vector<int> next = Assign(s, sol.lineOf, sol.lines, h);
            std::size_t now = 0;
            for (std::size_t i = 0; i < s.size(); ++i) now += next[i] != sol.lineOf[i];
            if (now == 0) break;
            sol.lineOf = std::move(next);
            sol.lines = Refit(s, sol.lineOf, static_cast<int>(sol.lines.size()), h, xRef);
            if (now >= moved) break;
            moved = now;
        }
        if (joins + 1 == kMostJoins ||
            (!JoinFitting(s, sol.lineOf, sol.lines, h) && !Dissolve(s, sol.lineOf, sol.lines) &&
             !Unpaid(s, sol.lineOf, sol.lines, h)))
            break;
        sol.lines = Refit(s, sol.lineOf, static_cast<int>(sol.lines.size()), h, xRef);
    }
    return sol;
}

// How far apart the two nearest lines one above the other stand (their
// middles where they both are, or between them); infinite for one line.
double NearestLines(const std::vector<Line>& lines, double xRef) {
    std::vector<const Line*> down;
    for (const Line& l : lines) down.push_back(&l);
    std::sort(down.begin(), down.end(), [&](const Line* a, const Line* b) { return a->fit.At(xRef) < b->fit.At(xRef); });
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < down.size(); ++k) {
        const Line& a = *down[k - 1];
        const Line& b = *down[k];
        const double x = (std::max(a.xMin, b.xMin) + std::min(a.xMax, b.xMax)) / 2;
        nearest = std::min(nearest, std::abs(b.fit.At(x) - a.fit.At(x)));
    }
    return nearest;
}

}  // namespace

LineModel FindLineModel(const std::vector<StrokeBox>& boxes, int c) {
    LineModel model;
    if (boxes.empty()) return model;
    // The origin at the first stroke: the sums stay small.
    const double ox = boxes[0].xMin, oy = boxes[0].yMin;
    std::vector<Stroke> s;
    s.reserve(boxes.size());
    std::vector<double> sizes;
    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
    for (const StrokeBox& b : boxes) {
        Stroke k;
        k.xMin = b.xMin - ox, k.xMax = b.xMax - ox, k.yMin = b.yMin - oy, k.yMax = b.yMax - oy;
        k.x = (k.xMin + k.xMax) / 2, k.y = (k.yMin + k.yMax) / 2;
        s.push_back(k);
        sizes.push_back(std::max(k.xMax - k.xMin, k.yMax - k.yMin));
        xLow = std::min(xLow, k.xMin), xHigh = std::max(xHigh, k.xMax);
    }
    const double xRef = (xLow + xHigh) / 2;
    const double least = std::max(1, c);
    // A first size from the strokes (a character's longest strokes reach
    // across most of it, and the strokes of a character lie close together),
    // then, where larger, the size of the characters along the lines found
    // with it.
    const double strokeSize = Percentile(sizes, 0.75);
    double first = std::max({least, strokeSize, std::min(NearSize(s, strokeSize), 2 * strokeSize)});
    // Lines that blank paper parts show their height (a little more than a
    // character's), unless they touch (then the bands are far higher).
    bool oneLine = false, even = false;
    if (const double bands = BandHeight(s, least, &oneLine, &even, first);
        bands > first && bands <= (oneLine ? kOneLineTrusted : even ? kEvenTrusted : kBandsTrusted) * first)
        first = std::max(first, kBandShare * bands);
    double h = first;
    Solution sol = Solve(s, h, xRef);
    // Solved again for the larger characters, the lines are taken where
    // they are as many, or where lines stood closer than such characters
    // could (parts of characters taken for lines). Larger characters make
    // fewer lines, never more: one line stays one line.
    if (const double measured = CharSize(s, sol.lineOf, sol.lines); measured > kMeasuredLarger * h) {
        if (sol.lines.size() == 1) {
            h = measured;
            sol.lines = Refit(s, sol.lineOf, 1, h, xRef);
        } else if (Solution again = Solve(s, measured, xRef);
                   again.lines.size() == sol.lines.size() || NearestLines(sol.lines, xRef) < kPartsApart * measured) {
            h = measured;
            sol = std::move(again);
        }
    }
    // Each line's characters' band.
    std::vector<std::vector<double>> tops(sol.lines.size()), bottoms(sol.lines.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t l = static_cast<std::size_t>(sol.lineOf[i]);
        const double m = sol.lines[l].fit.At(s[i].x);
        tops[l].push_back(s[i].yMin - m);
        bottoms[l].push_back(s[i].yMax - m);
    }
    model.lineOf = std::move(sol.lineOf);
    model.charHeight = h;
    for (const Line& l : sol.lines) {
        WrittenLine w;
        w.x0 = l.fit.x0 + ox, w.y0 = l.fit.y0 + oy, w.slope = l.fit.slope;
        w.xMin = l.xMin + ox, w.xMax = l.xMax + ox;
        w.top = l.top, w.bottom = l.bottom;
        const std::size_t k = model.lines.size();
        const bool few = tops[k].size() < 5;
        w.charTop = few ? l.top : Percentile(tops[k], 0.1);
        w.charBottom = few ? l.bottom : Percentile(bottoms[k], 0.9);
        w.strokes = l.strokes;
        model.lines.push_back(w);
    }
    return model;
}

}  // namespace sorvan
