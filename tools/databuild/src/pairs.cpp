#include "databuild/pairs.h"

#include <algorithm>
#include <tuple>

namespace databuild {
namespace {

std::uint16_t PartCode(const kanjivg::Component& c, const Layout& layout) {
    for (const std::string* name : {&c.element, &c.original}) {
        if (name->empty()) continue;
        const std::uint16_t code = kanjivg::SjisCodeOf(*name);
        if (code != 0 && layout.index(code) >= 0) return code;
    }
    return 0;
}

}  // namespace

std::vector<scrivan::PairEntry> BuildPairs(const kanjivg::Corpus& corpus, const Layout& layout, int direction,
                                           const std::function<std::uint16_t(std::uint16_t)>& canonical) {
    const char* firstPos = direction == 0 ? "left" : "top";
    const char* secondPos = direction == 0 ? "right" : "bottom";
    std::vector<scrivan::PairEntry> out;
    for (const auto& c : corpus.chars) {
        std::vector<const kanjivg::Component*> parts;
        for (const auto& comp : c.components)
            if (comp.depth == 1) parts.push_back(&comp);
        if (parts.size() != 2) continue;
        std::sort(parts.begin(), parts.end(),
                  [](const auto* a, const auto* b) { return a->firstStroke < b->firstStroke; });
        const auto& a = *parts[0];
        const auto& b = *parts[1];
        if (a.partial || b.partial || a.position != firstPos || b.position != secondPos) continue;
        // The two parts must be written one after the other, all strokes in all.
        if (a.firstStroke != 0 || b.firstStroke != a.lastStroke + 1 ||
            b.lastStroke != static_cast<int>(c.strokes.size()) - 1)
            continue;
        const std::uint16_t p1 = PartCode(a, layout), p2 = PartCode(b, layout);
        if (p1 == 0 || p2 == 0) continue;
        out.push_back({p1, p2, c.code});
        if (canonical) {
            const std::uint16_t c1 = canonical(p1), c2 = canonical(p2);
            if (c1 != p1 || c2 != p2) out.push_back({c1, c2, c.code});
        }
    }
    auto key = [](const scrivan::PairEntry& e) { return std::make_tuple(e.whole, e.first, e.second); };
    std::sort(out.begin(), out.end(), [&](const auto& x, const auto& y) { return key(x) < key(y); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace databuild
