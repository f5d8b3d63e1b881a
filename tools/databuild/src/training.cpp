#include "databuild/training.h"

#include <map>
#include <set>

#include "databuild/layout.h"
#include "variants/rng.h"

namespace databuild {

std::vector<const kanjivg::CorpusChar*> SelectCharacters(const kanjivg::Corpus& corpus, bool full) {
    std::vector<const kanjivg::CorpusChar*> out;
    if (full) {
        for (const auto& c : corpus.chars) out.push_back(&c);
        return out;
    }
    std::set<std::uint16_t> wanted;
    for (const auto& [group, codes] : FixedGroups()) wanted.insert(codes.begin(), codes.end());
    std::map<int, int> perRadical;
    int kanji = 0;
    for (const auto& c : corpus.chars) {
        if (c.code < 0x889F) {
            wanted.insert(c.code);  // every non-kanji
        } else if (int g = RadicalGroupOf(c); g != 0 && perRadical[g] < 3) {
            ++perRadical[g];
            wanted.insert(c.code);
        } else if (kanji < 120 && c.code % 23 == 0) {
            ++kanji;  // a spread of kanji across the code range
            wanted.insert(c.code);
        }
    }
    for (const auto& c : corpus.chars)
        if (wanted.count(c.code)) out.push_back(&c);
    return out;
}

std::vector<std::vector<PenPoint>> TrainingVariants(const kanjivg::CorpusChar& c, const VariantPlan& plan) {
    using variants::Strength;
    std::vector<std::vector<PenPoint>> out;
    std::uint32_t index = 0;
    auto add = [&](Strength s, int n) {
        for (int i = 0; i < n; ++i) {
            const auto seed = variants::VariantSeed(kTrainSeedSpace, c.code, index++);
            out.push_back(variants::ToPenPoints(variants::MakeVariant(c.strokes, s, seed), kTrainBox));
        }
    };
    add(Strength::Exact, 1);
    add(Strength::Mild, plan.mild);
    add(Strength::Strong, plan.strong);
    if (c.strokes.size() > 1) add(Strength::Joined, plan.joined);
    return out;
}

}  // namespace databuild
