/*
 * Turns a character, given as strokes of points, into altered copies chosen by a strength and a
 * seed, and converts strokes to and from integer pen records. One generator runs through a whole
 * variant: Distort draws the character-wide changes first, then those of each stroke in turn, and
 * only afterwards is a pair of strokes joined or swapped. The order of the draws is therefore part
 * of the result for a given seed.
 */
#include "variants/variants.h"

#include <algorithm>
#include <cmath>

#include "variants/cursive.h"
#include "variants/rng.h"

namespace variants {
namespace {

struct Params {
    double rotateDeg, shear, aspect, scale;  // global affine (standard deviations)
    double warp;                             // smooth warp amplitude, share of the box
    double strokeShift, strokeScale;         // per-stroke offset (share of the box) and scale
    double trim;                             // largest share of a stroke cut off at each end
    double noise;                            // point noise, share of the box
    double speed;                            // depth of the pen-speed variation of the point spacing
};

Params ParamsFor(Strength s) {
    switch (s) {
        case Strength::Exact:
            // Zeros cancel the draws rather than skip them: the generator still advances, and only
            // the resampling alters the points.
            return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        case Strength::Mild:
        case Strength::Joined:
            return {3.0, 0.05, 0.05, 0.04, 0.015, 0.015, 0.05, 0.04, 0.003, 0.4};
        case Strength::Strong:
            return {6.5, 0.12, 0.11, 0.08, 0.035, 0.035, 0.11, 0.09, 0.006, 0.7};
    }
    return {};
}

// A displacement field made of a few low-frequency waves.
struct Warp {
    struct Wave {
        double kx, ky, phase, ax, ay;
    };
    std::vector<Wave> waves;
    Point apply(Point p) const {
        Point q = p;
        for (const auto& w : waves) {
            // Reads the original p, not the partly moved q, so the waves add up independently of
            // one another.
            const double s = std::sin(w.kx * p.x + w.ky * p.y + w.phase);
            q.x += w.ax * s;
            q.y += w.ay * s;
        }
        return q;
    }
};

// Cuts by path length, interpolating new end points inside the segments where the cuts fall. For a
// length of 10 with shares 0.1 and 0.2, the kept part runs from 1 to 8. The shares must add up to
// less than 1; the largest trim in use is 0.09 per end, so at least 82% of a stroke stays.
Polyline Trim(const Polyline& line, double headShare, double tailShare) {
    const double total = kanjivg::PathLength(line);
    if (line.size() < 2 || total <= 0) return line;
    const double from = total * headShare, to = total * (1 - tailShare);
    Polyline out;
    double walked = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const Point a = line[i - 1], b = line[i];
        const double seg = std::hypot(b.x - a.x, b.y - a.y);
        const double s0 = walked, s1 = walked + seg;
        auto at = [&](double s) {
            const double t = seg > 0 ? (s - s0) / seg : 0;
            return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        if (out.empty() && s1 >= from) out.push_back(at(std::max(from, s0)));
        if (!out.empty()) {
            if (s1 >= to) {
                out.push_back(at(std::min(to, s1)));
                return out;
            }
            out.push_back(b);
        }
        walked = s1;
    }
    if (out.empty()) out = {line.front(), line.back()};
    return out;
}

// Points along the line at a spacing that swells and shrinks as a pen
// speeds up and slows down.
Polyline SpeedResample(const Polyline& line, double step, double depth, Rng& rng) {
    const double total = kanjivg::PathLength(line);
    if (line.size() < 2 || total <= step) return kanjivg::Resample(line, step);
    const double phase = rng.uniform(0, 2 * M_PI), freq = rng.uniform(1.0, 2.5);
    std::vector<double> marks;
    for (double s = 0; s < total;) {
        marks.push_back(s);
        const double f = 1 + depth * std::sin(phase + 2 * M_PI * freq * s / total);
        // At the largest depth in use, 0.7, the factor runs from 0.3 to 1.7. The floor of 0.2
        // takes effect only for depths above 0.8, where it keeps s advancing so that the loop
        // ends.
        s += step * std::max(0.2, f);
    }
    marks.push_back(total);
    Polyline out;
    double walked = 0;
    size_t i = 1;
    for (double target : marks) {
        // The marks rise, so i and walked carry over from one mark to the next and the line is
        // passed through once. A segment is left only when the mark lies beyond its end, as
        // several marks may fall in one segment.
        while (i < line.size()) {
            const double seg = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
            if (walked + seg >= target) {
                const double t = seg > 0 ? (target - walked) / seg : 0;
                out.push_back({line[i - 1].x + t * (line[i].x - line[i - 1].x),
                               line[i - 1].y + t * (line[i].y - line[i - 1].y)});
                break;
            }
            walked += seg;
            ++i;
        }
        // Rounding can put the last mark just past the summed length; the stroke then still ends
        // on its true end point.
        if (i >= line.size()) out.push_back(line.back());
    }
    return out;
}

// Joins stroke i and i + 1 by the pen's path between them, or swaps them.
void JoinOrSwapAt(StrokeSet& strokes, int i, bool join) {
    // With three strokes only 0 and 1 name a pair; other values leave the strokes as they are.
    if (i < 0 || static_cast<size_t>(i) + 1 >= strokes.size()) return;
    if (join) {
        strokes = JoinStrokes(std::move(strokes), {i});
    } else {
        std::swap(strokes[i], strokes[i + 1]);
    }
}

// The same, on a pair and a choice drawn from the generator.
void JoinOrSwap(StrokeSet& strokes, Rng& rng) {
    if (strokes.size() < 2) return;
    const int i = rng.below(static_cast<int>(strokes.size()) - 1);
    JoinOrSwapAt(strokes, i, rng.uniform() < 0.5);
}

// The strokes moved and resampled as `strength` says, before any join.
StrokeSet Distort(const StrokeSet& strokes, Strength strength, Rng& rng);

}  // namespace

const char* StrengthName(Strength s) {
    switch (s) {
        case Strength::Exact: return "exact";
        case Strength::Mild: return "mild";
        case Strength::Strong: return "strong";
        case Strength::Joined: return "joined";
    }
    return "?";
}

StrokeSet MakeVariant(const StrokeSet& strokes, Strength strength, std::uint64_t seed) {
    Rng rng(seed);
    StrokeSet out = Distort(strokes, strength, rng);
    if (strength == Strength::Joined) JoinOrSwap(out, rng);
    return out;
}

// Distorts with the same draws as MakeVariant does for Joined, which picks its pair only after
// Distort. With equal seeds the strokes are thus identical up to the join or swap.
StrokeSet MakeJoinedVariant(const StrokeSet& strokes, std::uint64_t seed, int pair, bool join) {
    Rng rng(seed);
    StrokeSet out = Distort(strokes, Strength::Joined, rng);
    JoinOrSwapAt(out, pair, join);
    return out;
}

namespace {

StrokeSet Distort(const StrokeSet& strokes, Strength strength, Rng& rng) {
    const Params p = ParamsFor(strength);
    const kanjivg::Box box = kanjivg::Bounds(strokes);
    // The floor of 1.0 keeps the step and the wave frequency finite and above zero when the
    // character is a single point.
    const double side = std::max({box.width(), box.height(), 1.0});
    const Point centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};

    // Global affine change about the centre.
    const double rot = rng.normal() * p.rotateDeg * M_PI / 180;
    const double shear = rng.normal() * p.shear;
    const double sx = 1 + rng.normal() * p.aspect, sc = 1 + rng.normal() * p.scale;
    // The matrix stretches x by sx, turns, and scales by sc; shear moves x in proportion to y.
    // With no turn or scaling, a shear of 0.05 moves a point 40 units from the centre in y by 2
    // units in x.
    const double a = std::cos(rot) * sc * sx, b = (-std::sin(rot) + shear) * sc, c = std::sin(rot) * sc * sx,
                 d = std::cos(rot) * sc;
    // Smooth warp.
    Warp warp;
    for (int k = 0; k < 3; ++k) {
        const double freq = rng.uniform(0.5, 1.5) * 2 * M_PI / side;
        const double ang = rng.uniform(0, 2 * M_PI);
        // The values in braces are evaluated left to right, which fixes the order of these draws;
        // plain function arguments would not guarantee it.
        warp.waves.push_back({freq * std::cos(ang), freq * std::sin(ang), rng.uniform(0, 2 * M_PI),
                              rng.normal() * p.warp * side / 2, rng.normal() * p.warp * side / 2});
    }

    StrokeSet out;
    out.reserve(strokes.size());
    const double step = side / 70.0;
    for (const auto& stroke : strokes) {
        // Empty strokes are dropped, so a pair index given to MakeJoinedVariant counts the strokes
        // that remain.
        if (stroke.empty()) continue;
        const kanjivg::Box sb = kanjivg::Bounds({stroke});
        const Point sCentre{(sb.minX + sb.maxX) / 2, (sb.minY + sb.maxY) / 2};
        const double dx = rng.normal() * p.strokeShift * side, dy = rng.normal() * p.strokeShift * side;
        const double ss = 1 + rng.normal() * p.strokeScale;
        const double head = rng.uniform() * p.trim, tail = rng.uniform() * p.trim;
        // The warp moves points only, so a long straight segment needs points along it to bend.
        // Half the final step gives the later resampling a fine curve to follow.
        Polyline line = kanjivg::Resample(stroke, step / 2);
        line = Trim(line, head, tail);
        for (auto& q : line) {
            Point r{sCentre.x + (q.x - sCentre.x) * ss + dx - centre.x, sCentre.y + (q.y - sCentre.y) * ss + dy - centre.y};
            // Both coordinates are computed before r is assigned, so the second still uses the old
            // r.x.
            r = {a * r.x + b * r.y + centre.x, c * r.x + d * r.y + centre.y};
            q = warp.apply(r);
        }
        line = SpeedResample(line, step, p.speed, rng);
        // Noise comes after the resampling, which would otherwise count the jitter as path length.
        // It takes two draws per point, so changing the spacing also changes the strokes that
        // follow.
        for (auto& q : line) {
            q.x += rng.normal() * p.noise * side;
            q.y += rng.normal() * p.noise * side;
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

// Scales the longer side to size, keeping proportions: a box of 40 by 80 with size 160 is doubled,
// leaving 40 free on the left and right. Without any extent the scale is 1 and the point lands
// mid-square. Rounded coordinates must fit in 16 signed bits.
std::vector<PenPoint> ToPenPoints(const StrokeSet& strokes, double size, double originX, double originY) {
    std::vector<PenPoint> points;
    const kanjivg::Box box = kanjivg::Bounds(strokes);
    const double side = std::max(box.width(), box.height());
    const double scale = side > 0 ? size / side : 1.0;
    // Centre the shorter side within the square.
    const double offX = originX + (size - box.width() * scale) / 2, offY = originY + (size - box.height() * scale) / 2;
    for (const auto& line : strokes) {
        if (line.empty()) continue;
        for (size_t i = 0; i < line.size(); ++i) {
            const auto x = static_cast<std::int16_t>(std::lround(offX + (line[i].x - box.minX) * scale));
            const auto y = static_cast<std::int16_t>(std::lround(offY + (line[i].y - box.minY) * scale));
            const std::int16_t code = i == 0 ? PenDown : PenMove;
            points.push_back({code, x, y});
        }
        // A stroke needs both a down and an up record, so a single point is written twice, while a
        // longer stroke has its last record turned into the up.
        const PenPoint last = points.back();
        if (line.size() == 1) {
            points.push_back({PenUp, last.x, last.y});
        } else {
            points.back().code = PenUp;
        }
    }
    return points;
}

// Splits at PenUp alone, without looking for PenDown; points left after the last PenUp form a
// final stroke. Coordinates stay in pen units, as the scale and offset used by ToPenPoints are not
// recorded.
StrokeSet FromPenPoints(const std::vector<PenPoint>& points) {
    StrokeSet strokes;
    Polyline cur;
    for (const auto& p : points) {
        cur.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
        if (p.code == PenUp) {
            strokes.push_back(std::move(cur));
            cur.clear();
        }
    }
    if (!cur.empty()) strokes.push_back(std::move(cur));
    return strokes;
}

}  // namespace variants
