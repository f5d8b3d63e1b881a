/*
 * Chooses the characters to train on and makes the handwriting variants of each. SelectCharacters
 * takes the whole corpus or a small spread, TrainedAs folds look-alikes into one code, and
 * TrainingVariants collects distorted, joined and hand-formed stroke sets before turning them into
 * pen points. A variant's seed comes from its position in that list, so adding or reordering a
 * step changes every variant made after it.
 */
#include "databuild/training.h"

#include <fstream>
#include <map>
#include <set>

#include "databuild/layout.h"
#include "variants/cursive.h"
#include "variants/hand.h"
#include "variants/rng.h"

namespace databuild {

// Appends to out without clearing it and keeps duplicates. Returns false only when the file cannot
// be opened; an empty file succeeds.
bool ReadCharacterList(const std::string& path, std::vector<std::string>& out) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CRLF file in place. It goes first, so that a
        // blank CRLF line counts as empty below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return true;
}

// The pointers lead into corpus.chars, so the corpus must outlive the result and stay unchanged.
std::vector<const kanjivg::CorpusChar*> SelectCharacters(const kanjivg::Corpus& corpus, bool full) {
    std::vector<const kanjivg::CorpusChar*> out;
    if (full) {
        for (const auto& c : corpus.chars) out.push_back(&c);
        return out;
    }
    std::set<std::uint16_t> wanted;
    for (const auto& [group, codes] : FixedGroups()) wanted.insert(codes.begin(), codes.end());
    // Each radical group takes its first three kanji in corpus order; a fourth can still come in
    // through the spread below.
    std::map<int, int> perRadical;
    int kanji = 0;
    for (const auto& c : corpus.chars) {
        if (c.code < 0x889F) {
            wanted.insert(c.code);  // every non-kanji
        } else if (int g = RadicalGroupOf(c); g != 0 && perRadical[g] < 3) {
            ++perRadical[g];
            wanted.insert(c.code);
        } else if (kanji < 120 && c.code % 23 == 0) {
            // Code 0x88A7, for example, is 34983 = 23 × 1521 and qualifies until 120 have been
            // taken.
            ++kanji;  // a spread of kanji across the code range
            wanted.insert(c.code);
        }
    }
    // The second pass yields corpus order and lists a character once, however many rules chose it.
    for (const auto& c : corpus.chars)
        if (wanted.count(c.code)) out.push_back(&c);
    return out;
}

// A single lookup, not followed further; a code without an entry stands for itself.
std::uint16_t TrainedAs(std::uint16_t code) {
    static const std::map<std::uint16_t, std::uint16_t> as = [] {
        std::map<std::uint16_t, std::uint16_t> m;
        const std::pair<const char*, const char*> pairs[] = {
            {"゜", "。"}, {"°", "。"}, {"○", "。"}, {"〇", "。"}, {"ヘ", "へ"}, {"ベ", "べ"}, {"ぺ", "ペ"},
            {"Ｏ", "０"}, {"卜", "ト"},  {"厶", "ム"},  {"ヽ", "、"},  {"丶", "、"},
        };
        for (const auto& [from, to] : pairs) {
            const auto a = kanjivg::SjisCodeOf(from), b = kanjivg::SjisCodeOf(to);
            // Code 0 means the character has no Shift-JIS code; such a pair is left out so that 0
            // is neither mapped nor returned.
            if (a != 0 && b != 0) m[a] = b;
        }
        return m;
    }();
    const auto it = as.find(code);
    return it == as.end() ? code : it->second;
}

namespace {

// The variants of a character are seeded by their place in its list: the
// seed of the next one.
std::uint64_t NextSeed(const kanjivg::CorpusChar& c, const std::vector<kanjivg::StrokeSet>& made) {
    return variants::VariantSeed(kTrainSeedSpace, c.code, static_cast<std::uint32_t>(made.size()));
}

// Appends n variants of strength s, with the strokes `joins` run together.
void AddVariants(std::vector<kanjivg::StrokeSet>& out, const kanjivg::CorpusChar& c, variants::Strength s, int n,
                 const std::vector<int>& joins = {}) {
    // The seed is taken before push_back grows the list, so the first variant has place 0.
    for (int i = 0; i < n; ++i)
        out.push_back(variants::JoinStrokes(variants::MakeVariant(c.strokes, s, NextSeed(c, out)), joins));
}

bool IsKanji(const kanjivg::CorpusChar& c) { return c.code >= 0x889F; }

}  // namespace

bool FormedByHand(std::uint16_t code) {
    return (code >= 0x824F && code <= 0x8258) || (code >= 0x829F && code <= 0x8396);  // ０-９, ぁ-ヶ
}

std::vector<kanjivg::StrokeSet> PlainVariants(const kanjivg::CorpusChar& c, const VariantPlan& plan) {
    using variants::Strength;
    std::vector<kanjivg::StrokeSet> out;
    AddVariants(out, c, Strength::Exact, 1);
    AddVariants(out, c, Strength::Mild, IsKanji(c) ? plan.mild : plan.nonKanjiMild);
    AddVariants(out, c, Strength::Strong, IsKanji(c) ? plan.strong : plan.nonKanjiStrong);
    return out;
}

std::vector<std::vector<PenPoint>> TrainingVariants(const kanjivg::CorpusChar& c, const VariantPlan& plan) {
    using variants::Strength;
    std::vector<kanjivg::StrokeSet> sets = PlainVariants(c, plan);
    // A single stroke has nothing to join.
    if (c.strokes.size() > 1) AddVariants(sets, c, Strength::Joined, IsKanji(c) ? plan.joined : plan.nonKanjiJoined);
    // Covers each pair of neighbouring strokes, joined variants first and swapped ones after: 4
    // strokes with 2 joined and 1 swapped per pair add 3 × 3 = 9 sets.
    for (int pair = 0; pair + 1 < static_cast<int>(c.strokes.size()); ++pair)
        for (int i = 0; i < plan.joinedPerPair + plan.swappedPerPair; ++i)
            sets.push_back(variants::MakeJoinedVariant(c.strokes, NextSeed(c, sets), pair, i < plan.joinedPerPair));
    if (const auto joins = variants::CommonJoins(c); !joins.empty()) {
        AddVariants(sets, c, Strength::Mild, plan.cursiveMild, joins);
        AddVariants(sets, c, Strength::Strong, plan.cursiveStrong, joins);
        // With just one join, these would only repeat the kind of variant made above.
        if (joins.size() > 1)
            for (int j : joins) AddVariants(sets, c, Strength::Mild, plan.cursiveEach, {j});
    }
    if (kanjivg::SplitInTwo(c, 0).first != nullptr) {
        for (int i = 0; i < plan.leftApartMild + plan.leftApartStrong; ++i) {
            // Taken once, so that setting the left part apart and distorting the result share one
            // seed.
            const auto seed = NextSeed(c, sets);
            sets.push_back(variants::MakeVariant(variants::FormLeftApart(c, variants::LeftApart {}, seed),
                                                 i < plan.leftApartMild ? Strength::Mild : Strength::Strong, seed));
        }
    }
    if (FormedByHand(c.code))
        for (int i = 0; i < plan.hand; ++i)
            sets.push_back(variants::MakeHandVariant(c.strokes, variants::WritersHand(), NextSeed(c, sets), kanjivg::kBoxSide));
    std::vector<std::vector<PenPoint>> out;
    out.reserve(sets.size());
    for (const auto& strokes : sets) out.push_back(variants::ToPenPoints(strokes, kTrainBox));
    return out;
}

}  // namespace databuild
