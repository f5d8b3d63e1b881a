#include "variants/cursive.h"

#include <algorithm>
#include <string>

#include "variants/rng.h"

namespace variants {
namespace {

// A component as KanjiVG names it, the strokes it is drawn with there, and
// the strokes of it (0-based) that writers run into the next one.
struct ComponentJoins {
    const char* element;
    int strokes;
    std::vector<int> joins;
};

const std::vector<ComponentJoins>& JoinTable() {
    static const std::vector<ComponentJoins> table = {
        {"口", 3, {1}},      // the corner and the floor in one
        {"日", 4, {1}},      // the same corner
        {"氵", 3, {1}},      // the second drop and the rising stroke
        {"忄", 3, {0}},      // the two dots
        {"扌", 3, {1}},      // the hook and the rising stroke
        {"糸", 6, {0, 4}},   // the zigzag, and the two dots at its foot
        {"⻌", 3, {1}},      // the bend and the sweep
        {"辶", 3, {1}},
        {"⻖", 3, {0}},      // the two bumps
        {"阝", 3, {0}},
        {"言", 7, {1, 2}},   // the short lines written as one zigzag
        {"木", 4, {2}},      // the falling strokes as a loop
        {"女", 3, {0}},
    };
    return table;
}

}  // namespace

std::vector<int> CommonJoins(const kanjivg::CorpusChar& c) {
    std::vector<int> out;
    const int total = static_cast<int>(c.strokes.size());
    auto add = [&](const std::string& name, int first, int count) {
        for (const auto& entry : JoinTable()) {
            if (name != entry.element || count != entry.strokes) continue;
            for (int j : entry.joins)
                if (first + j + 1 < total) out.push_back(first + j);
        }
    };
    add(c.utf8, 0, total);
    for (const auto& comp : c.components)
        if (!comp.partial) add(comp.element, comp.firstStroke, comp.lastStroke - comp.firstStroke + 1);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

StrokeSet JoinStrokes(StrokeSet strokes, std::vector<int> firsts) {
    // From the last pair to the first, so that every index still names the
    // stroke it named before.
    std::sort(firsts.begin(), firsts.end(), std::greater<int>());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    for (int i : firsts) {
        if (i < 0 || static_cast<std::size_t>(i) + 1 >= strokes.size()) continue;
        strokes[i].insert(strokes[i].end(), strokes[i + 1].begin(), strokes[i + 1].end());
        strokes.erase(strokes.begin() + i + 1);
    }
    return strokes;
}

void MoveStrokes(StrokeSet& strokes, int first, int last, double dx, double dy) {
    for (int i = std::max(first, 0); i <= last && static_cast<std::size_t>(i) < strokes.size(); ++i)
        for (auto& q : strokes[i]) q = {q.x + dx, q.y + dy};
}

StrokeSet FormLeftApart(const kanjivg::CorpusChar& c, const LeftApart& shape, std::uint64_t seed) {
    const kanjivg::TwoParts parts = kanjivg::SplitInTwo(c, 0);
    if (parts.first == nullptr) return c.strokes;
    Rng rng(seed ^ 0x3C6EF372FE94F82BULL);
    StrokeSet strokes = c.strokes;
    const int first = parts.first->firstStroke, last = parts.first->lastStroke;
    const StrokeSet left(strokes.begin() + first, strokes.begin() + last + 1);
    const kanjivg::Box lb = kanjivg::Bounds(left);
    const double width = kanjivg::Bounds(strokes).width();
    const double dx = rng.uniform(shape.gapMin, shape.gapMax) * width;
    const double narrow = rng.uniform(shape.narrowMin, 1.0), shear = rng.normal() * shape.slant;
    const double mx = (lb.minX + lb.maxX) / 2, my = (lb.minY + lb.maxY) / 2;
    for (int i = first; i <= last; ++i)
        for (auto& q : strokes[static_cast<size_t>(i)]) q = {mx + (q.x - mx) * narrow + shear * (q.y - my) - dx, q.y};
    if (rng.uniform() < shape.joinShare) {
        std::vector<int> joins;
        for (int j : CommonJoins(c))
            if (j >= first && j < last) joins.push_back(j);
        strokes = JoinStrokes(std::move(strokes), joins);
    }
    return strokes;
}

}  // namespace variants
