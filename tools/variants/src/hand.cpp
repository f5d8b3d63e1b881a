#include "variants/hand.h"

#include <algorithm>
#include <cmath>

#include "variants/cursive.h"
#include "variants/rng.h"

namespace variants {
namespace {

using kanjivg::Box;

double Heading(Point a, Point b) { return std::atan2(b.y - a.y, b.x - a.x); }

double Wrap(double a) {
    while (a > M_PI) a -= 2 * M_PI;
    while (a < -M_PI) a += 2 * M_PI;
    return a;
}

Point Step(Point p, double heading, double length) {
    return {p.x + length * std::cos(heading), p.y + length * std::sin(heading)};
}

// The strokes are worked on evenly spaced points, so that a number of
// points stands for a length along the stroke.
struct Work {
    double side = 1, step = 1;
    int Points(double length) const { return std::max(1, static_cast<int>(std::lround(length / step))); }
};

// The turn of the line at point i: the heading over the k points after it
// against the heading over the k points before it.
double TurnAt(const Polyline& l, size_t i, size_t k) {
    return Wrap(Heading(l[i], l[i + k]) - Heading(l[i - k], l[i]));
}

// The point (index) of the sharpest turn between `from` and `to`, and the turn.
std::pair<size_t, double> SharpestTurn(const Polyline& l, size_t from, size_t to, size_t k) {
    std::pair<size_t, double> best{0, 0.0};
    for (size_t i = std::max(from, k); i + k < l.size() && i <= to; ++i) {
        const double t = std::abs(TurnAt(l, i, k));
        if (t > best.second) best = {i, t};
    }
    return best;
}

// Bows the stroke to one side of its chord by `amount` of the chord.
void Bend(Polyline& l, double amount) {
    const double cx = l.back().x - l.front().x, cy = l.back().y - l.front().y, chord = std::hypot(cx, cy);
    const double total = kanjivg::PathLength(l);
    if (chord <= 0 || total <= 0) return;
    const double nx = -cy / chord, ny = cx / chord;
    const Polyline was = l;
    double walked = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (i > 0) walked += std::hypot(was[i].x - was[i - 1].x, was[i].y - was[i - 1].y);
        const double s = amount * chord * std::sin(M_PI * walked / total);
        l[i].x += nx * s;
        l[i].y += ny * s;
    }
}

// The stroke's end carried on by `length` along its own curve: a loop
// closes, or runs past its start.
void Extend(Polyline& l, double length, const Work& w) {
    const size_t k = static_cast<size_t>(w.Points(0.05 * w.side));
    if (l.size() < 2 * k + 1) return;
    const size_t n = l.size() - 1;
    double heading = Heading(l[n - k], l[n]);
    const double turn = Wrap(heading - Heading(l[n - 2 * k], l[n - k])) / (static_cast<double>(k) * w.step);
    const double rate = std::clamp(turn, -M_PI / 2 / length, M_PI / 2 / length);
    for (int i = 0, steps = w.Points(length); i < steps; ++i) {
        heading += rate * w.step;
        l.push_back(Step(l.back(), heading, w.step));
    }
}

// A hook at the stroke's end: a short flick towards `toward` (the next
// stroke's start) or, without one, turned back to a random side.
void AddHook(Polyline& l, const Point* toward, double length, Rng& rng, const Work& w) {
    const size_t k = static_cast<size_t>(w.Points(0.05 * w.side));
    if (l.size() < k + 1) return;
    const double end = Heading(l[l.size() - 1 - k], l.back());
    double heading = end + (rng.uniform() < 0.5 ? 1 : -1) * rng.uniform(0.55, 0.85) * M_PI;
    if (toward != nullptr) {
        const double to = Heading(l.back(), *toward);
        // Only where the way on turns sharply: otherwise the pen would just
        // carry on, which is a longer stroke, not a hook.
        if (std::abs(Wrap(to - end)) > 0.45 * M_PI) heading = to;
    }
    const Point from = l.back();
    for (int i = 1, steps = w.Points(length); i <= steps; ++i) l.push_back(Step(from, heading, i * w.step));
}

// Cuts the hook at the stroke's end (a sharp turn in its last quarter);
// without one, the stroke stops `share` short.
void CutHook(Polyline& l, double share, const Work& w) {
    const size_t k = static_cast<size_t>(w.Points(0.04 * w.side));
    if (l.size() < 2 * k + 3) return;
    const size_t from = l.size() - std::max<size_t>(l.size() / 4, k + 1);
    const auto [at, turn] = SharpestTurn(l, from, l.size() - 1 - k, k);
    if (turn > M_PI / 3 && at > 0) {
        l.resize(at + 1);
        return;
    }
    const size_t drop = std::min(l.size() - 2, static_cast<size_t>(std::lround(share * static_cast<double>(l.size()))));
    l.resize(l.size() - drop);
}

// One end of one stroke changed as a writer changes it.
void ChangeEnd(Polyline& l, const Point* toward, Rng& rng, const Work& w) {
    const int kind = rng.below(3);
    const double share = rng.uniform(0.06, 0.16);
    if (kind == 0) AddHook(l, toward, rng.uniform(0.06, 0.13) * w.side, rng, w);
    else if (kind == 1) CutHook(l, share, w);
    else Extend(l, share * kanjivg::PathLength(l), w);
}

}  // namespace

HandShape WritersHand() {
    HandShape h;
    h.bend = 0.12;
    h.aspect = 0.12;
    h.slant = 0.12;
    h.endChange = 0.25;
    h.runOn = 0.12;
    h.apart = 0.15;
    return h;
}

StrokeSet FormByHand(const StrokeSet& strokes, const HandShape& hand, std::uint64_t seed, double cell) {
    Rng rng(seed ^ 0x9A4D2C17E3B5F801ULL);
    const Box box = kanjivg::Bounds(strokes);
    Work w;
    w.side = cell > 0 ? cell : std::max({box.width(), box.height(), 1.0});
    w.step = w.side / 60;

    // A stroke with a sharp corner away from its ends written as two.
    StrokeSet out;
    for (const auto& stroke : strokes) {
        if (stroke.empty()) continue;
        Polyline l = kanjivg::Resample(stroke, w.step);
        const size_t k = static_cast<size_t>(w.Points(0.05 * w.side));
        const size_t margin = std::max(k, l.size() / 6);
        if (hand.apart > 0 && l.size() > 2 * margin + 2) {
            const auto [at, turn] = SharpestTurn(l, margin, l.size() - 1 - margin, k);
            if (turn > 0.4 * M_PI && rng.uniform() < hand.apart) {
                out.push_back(Polyline(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(at) + 1));
                out.push_back(Polyline(l.begin() + static_cast<std::ptrdiff_t>(at), l.end()));
                continue;
            }
        }
        out.push_back(std::move(l));
    }

    // Bows and ends; a short stroke (a dot, a tick) keeps its ends.
    const StrokeSet before = out;
    for (size_t i = 0; i < out.size(); ++i) {
        Polyline& l = out[i];
        Bend(l, rng.normal() * hand.bend);
        if (kanjivg::PathLength(l) < 0.15 * w.side) continue;
        if (rng.uniform() < hand.endChange) {
            ChangeEnd(l, i + 1 < before.size() ? &before[i + 1].front() : nullptr, rng, w);
        }
        if (rng.uniform() < hand.endChange) {
            std::reverse(l.begin(), l.end());
            ChangeEnd(l, i > 0 ? &before[i - 1].back() : nullptr, rng, w);
            std::reverse(l.begin(), l.end());
        }
    }

    // Strokes run on into the next where the pen has not far to go (not
    // back up across the character, as from the foot of ハ's first stroke).
    std::vector<int> joins;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const double way = std::hypot(out[i + 1].front().x - out[i].back().x, out[i + 1].front().y - out[i].back().y);
        if (way < 0.5 * w.side && rng.uniform() < hand.runOn) joins.push_back(static_cast<int>(i));
    }
    out = JoinStrokes(std::move(out), joins);

    // Wider or narrower, and slanted, about the centre.
    const double sx = std::exp(rng.normal() * hand.aspect), shear = rng.normal() * hand.slant;
    const double cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2;
    for (auto& l : out)
        for (auto& q : l) q = {cx + (q.x - cx) * sx + shear * (q.y - cy), q.y};
    return out;
}

StrokeSet MakeHandVariant(const StrokeSet& strokes, const HandShape& hand, std::uint64_t seed, double cell) {
    return MakeVariant(FormByHand(strokes, hand, seed, cell), Strength::Strong, seed);
}

}  // namespace variants
