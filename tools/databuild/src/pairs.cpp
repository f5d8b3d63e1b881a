/*
 * Builds the dictionary entries that tell which two parts make up which whole character.
 * BuildPairs takes the parts' names from the corpus, while ReadingPairs and SideBySidePairs take
 * what the read function makes of the parts' strokes. A part code of 0 means not known, and no
 * entry is made from it. Each list is sorted and free of duplicates when returned, and MergePairs
 * keeps it so.
 */
#include "databuild/pairs.h"

#include <algorithm>
#include <tuple>

#include "variants/cursive.h"

namespace databuild {
namespace {

// Tries the element first, then the original form, and takes the first that has both a code and a
// place in the layout. Returns 0 if neither does.
std::uint16_t PartCode(const kanjivg::Component& c, const Layout& layout) {
    for (const std::string* name : {&c.element, &c.original}) {
        if (name->empty()) continue;
        const std::uint16_t code = kanjivg::SjisCodeOf(*name);
        if (code != 0 && layout.index(code) >= 0) return code;
    }
    return 0;
}

// What a radical written alone is read as, besides the character it is
// named after.
std::vector<std::uint16_t> LookAlikes(const kanjivg::Component& c) {
    // A radical may have several rows: 忄 yields both 小 and 巾.
    static const std::pair<const char*, const char*> table[] = {
        {"氵", "シ"}, {"亻", "イ"}, {"忄", "小"}, {"忄", "巾"}, {"扌", "才"},
        {"扌", "キ"}, {"衤", "ネ"}, {"礻", "ネ"}, {"刂", "リ"},
    };
    std::vector<std::uint16_t> out;
    for (const auto& [radical, like] : table)
        if (c.element == radical) out.push_back(kanjivg::SjisCodeOf(like));
    return out;
}

// Sorting by whole, first and second brings equal entries together, which unique needs to remove
// them.
void Sort(std::vector<scrivan::PairEntry>& out) {
    auto key = [](const scrivan::PairEntry& e) { return std::make_tuple(e.whole, e.first, e.second); };
    std::sort(out.begin(), out.end(), [&](const auto& x, const auto& y) { return key(x) < key(y); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

// canonical may be empty here; ReadingPairs and SideBySidePairs call it unchecked and need a real
// function.
std::vector<scrivan::PairEntry> BuildPairs(const kanjivg::Corpus& corpus, const Layout& layout, int direction,
                                           const std::function<std::uint16_t(std::uint16_t)>& canonical) {
    std::vector<scrivan::PairEntry> out;
    for (const auto& c : corpus.chars) {
        const kanjivg::TwoParts parts = kanjivg::SplitInTwo(c, direction);
        if (parts.first == nullptr) continue;
        const auto& a = *parts.first;
        const auto& b = *parts.second;
        const std::uint16_t p1 = PartCode(a, layout), p2 = PartCode(b, layout);
        if (p1 == 0 || p2 == 0) continue;
        out.push_back({p1, p2, c.code});
        if (canonical) {
            const std::uint16_t c1 = canonical(p1), c2 = canonical(p2);
            // Added besides the plain entry, and only if at least one of the parts has a different
            // canonical code.
            if (c1 != p1 || c2 != p2) out.push_back({c1, c2, c.code});
        }
    }
    Sort(out);
    return out;
}

// Files each character under what its two parts are read as, so read has to work on an opened data
// tree.
std::vector<scrivan::PairEntry> ReadingPairs(const std::vector<const kanjivg::CorpusChar*>& chars, const Layout& layout,
                                             int direction, const VariantPlan& plan,
                                             const std::function<std::uint16_t(const std::vector<PenPoint>&)>& read,
                                             const std::function<std::uint16_t(std::uint16_t)>& canonical) {
    std::vector<scrivan::PairEntry> out;
    // The check for 0 comes before canonical, so a part that was not read never reaches the
    // dictionary.
    auto file = [&](std::uint16_t first, std::uint16_t second, std::uint16_t whole) {
        if (first != 0 && second != 0) out.push_back({canonical(first), canonical(second), whole});
    };
    for (const auto* c : chars) {
        const kanjivg::TwoParts parts = kanjivg::SplitInTwo(*c, direction);
        if (parts.first == nullptr) continue;
        const auto& a = *parts.first;
        const auto& b = *parts.second;
        const std::uint16_t codeA = PartCode(a, layout), codeB = PartCode(b, layout);
        // A character split into 氵 and 工 is thus also filed as シ and 工. If the other part has no
        // code, nothing is filed.
        for (std::uint16_t like : LookAlikes(a)) file(like, codeB, c->code);
        for (std::uint16_t like : LookAlikes(b)) file(codeA, like, c->code);
        const auto joins = variants::CommonJoins(*c);
        // The readings of a part as written, and with the strokes that
        // writers run together joined.
        auto readings = [&](const kanjivg::StrokeSet& strokes, const kanjivg::Component& p) {
            // lastStroke is included, hence the + 1: strokes 3 to 6 make a part of four.
            const kanjivg::StrokeSet part(strokes.begin() + p.firstStroke, strokes.begin() + p.lastStroke + 1);
            std::vector<std::uint16_t> codes = {read(variants::ToPenPoints(part, kTrainBox))};
            std::vector<int> inside;
            // Keeps the joins that lie within the part and counts them from its first stroke. For
            // strokes 3 to 6, joins 3 to 5 become 0 to 2, while join 6 would reach into the next
            // part.
            for (int j : joins)
                if (j >= p.firstStroke && j < p.lastStroke) inside.push_back(j - p.firstStroke);
            if (!inside.empty()) codes.push_back(read(variants::ToPenPoints(variants::JoinStrokes(part, inside), kTrainBox)));
            return codes;
        };
        for (const auto& strokes : PlainVariants(*c, plan)) {
            // The parts are given as stroke numbers of the reference, so a variant with another
            // number of strokes cannot be cut by them.
            if (strokes.size() != c->strokes.size()) continue;
            const auto firsts = readings(strokes, a), seconds = readings(strokes, b);
            // Each part has one or two readings, so a variant adds up to four entries.
            for (std::uint16_t f : firsts)
                for (std::uint16_t s : seconds) file(f, s, c->code);
        }
    }
    Sort(out);
    return out;
}

// Does for codes below 0x889F, the first kanji, what ReadingPairs does for named parts. Having no
// component names to go by, it tries each cut in stroke order.
std::vector<scrivan::PairEntry> SideBySidePairs(const std::vector<const kanjivg::CorpusChar*>& chars,
                                                const VariantPlan& plan,
                                                const std::function<std::uint16_t(const std::vector<PenPoint>&)>& read,
                                                const std::function<std::uint16_t(std::uint16_t)>& canonical,
                                                int variantsRead) {
    std::vector<scrivan::PairEntry> out;
    for (const auto* c : chars) {
        if (c->code >= 0x889F || c->strokes.size() < 2) continue;
        const int n = static_cast<int>(c->strokes.size());
        const auto variants = PlainVariants(*c, plan);
        for (int k = 1; k < n; ++k) {
            // Strokes 0 .. k-1 stand left of the others in the reference
            // (overlapping them by a tenth of the width at most).
            const kanjivg::StrokeSet left(c->strokes.begin(), c->strokes.begin() + k);
            const kanjivg::StrokeSet right(c->strokes.begin() + k, c->strokes.end());
            const kanjivg::Box a = kanjivg::Bounds(left), b = kanjivg::Bounds(right);
            // If the left strokes begin at 0 and the right ones span 38 to 100, the left may reach
            // 38 + 10 = 48. An end at 42 passes, one at 50 does not.
            if (a.maxX > b.minX + 0.1 * (b.maxX - a.minX)) continue;
            // Reads only the first variantsRead variants, or fewer if the plan makes fewer.
            for (int v = 0; v < variantsRead && v < static_cast<int>(variants.size()); ++v) {
                const auto& s = variants[static_cast<size_t>(v)];
                if (static_cast<int>(s.size()) != n) continue;
                const std::uint16_t f = read(variants::ToPenPoints(kanjivg::StrokeSet(s.begin(), s.begin() + k), kTrainBox));
                const std::uint16_t g = read(variants::ToPenPoints(kanjivg::StrokeSet(s.begin() + k, s.end()), kTrainBox));
                // The whole is filed under the code its patterns are trained as, the one BuildTree
                // gives to AddPattern.
                if (f != 0 && g != 0) out.push_back({canonical(f), canonical(g), TrainedAs(c->code)});
            }
        }
    }
    Sort(out);
    return out;
}

// Takes a by value, so a caller can move its list in. Sorting again drops the entries that both
// lists hold.
std::vector<scrivan::PairEntry> MergePairs(std::vector<scrivan::PairEntry> a, const std::vector<scrivan::PairEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    Sort(a);
    return a;
}

}  // namespace databuild
