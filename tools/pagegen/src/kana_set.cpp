#include "pagegen/kana_set.h"

#include <algorithm>
#include <iterator>

#include "pagegen/page_score.h"
#include "variants/hand.h"
#include "variants/rng.h"

namespace pagegen {

KanaGroup GroupOf(std::uint16_t code) {
    if (code >= 0x829F && code <= 0x82F1) return KanaGroup::Hiragana;
    if (code >= 0x8340 && code <= 0x8396) return KanaGroup::Katakana;
    if (code >= 0x824F && code <= 0x8258) return KanaGroup::Digit;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A)) return KanaGroup::Latin;
    if (code >= 0x889F) return KanaGroup::Kanji;
    return KanaGroup::Sign;  // punctuation, brackets, marks, Greek, Cyrillic ...
}

const char* GroupName(KanaGroup g) {
    switch (g) {
        case KanaGroup::Hiragana: return "hiragana";
        case KanaGroup::Katakana: return "katakana";
        case KanaGroup::Digit: return "digits";
        case KanaGroup::Sign: return "signs";
        case KanaGroup::Latin: return "latin";
        case KanaGroup::Kanji: return "kanji";
    }
    return "?";
}

std::vector<std::string> RandomKanaLines(const kanjivg::Corpus& corpus, std::uint64_t seed, int lines, int perLine) {
    // Archaic kana (ゎゐゑ ヮヰヱ) are left out, and so are ヘ ベ ぺ, the same
    // shapes as へ べ ペ, which the data tree reads them as; the signs are
    // those of ordinary text that no kana or kanji shares its shape with
    // (＋ 十, ＝ ニ, ／ ノ, ＜ く: only the words around them tell those
    // apart, never the patterns).
    static const char* const kSigns[] = {"、", "。", "・", "ー", "「", "」", "（", "）", "！", "？", "～", "％", "："};
    std::vector<const std::string*> pools[4];
    for (const auto& c : corpus.chars) {
        static const std::uint16_t kLeftOut[] = {0x82EC, 0x82EE, 0x82EF, 0x838E, 0x8390, 0x8391, 0x8377, 0x8378, 0x82D8};
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), c.code) != std::end(kLeftOut)) continue;
        const KanaGroup g = GroupOf(c.code);
        if (g == KanaGroup::Hiragana || g == KanaGroup::Katakana || g == KanaGroup::Digit)
            pools[static_cast<int>(g)].push_back(&c.utf8);
    }
    for (const char* s : kSigns)
        if (const auto* c = corpus.find(kanjivg::SjisCodeOf(s))) pools[3].push_back(&c->utf8);
    const double odds[4] = {0.35, 0.25, 0.2, 0.2};
    variants::Rng rng(seed);
    auto draw = [&]() -> const std::string* {
        double u = rng.uniform();
        for (int g = 0; g < 4; ++g) {
            if (u < odds[g] || g == 3) {
                for (int h = g; h < g + 4; ++h)  // an empty pool gives its turn to the next one
                    if (const auto& pool = pools[h % 4]; !pool.empty())
                        return pool[static_cast<size_t>(rng.below(static_cast<int>(pool.size())))];
                return nullptr;
            }
            u -= odds[g];
        }
        return nullptr;
    };
    std::vector<std::string> out;
    for (int l = 0; l < lines; ++l) {
        std::string line;
        for (int k = 0; k < perLine; ++k) {
            const std::string* ch = draw();
            for (int tries = 0; ch != nullptr && k == 0 && StartsNoLine(*ch) && tries < 20; ++tries) ch = draw();
            if (ch == nullptr) return out;
            line += *ch;
        }
        out.push_back(line);
    }
    return out;
}

PageOptions KanaWriter(bool hand) {
    PageOptions o;
    o.strength = variants::Strength::Strong;
    if (hand) o.hand = variants::WritersHand();
    return o;
}

}  // namespace pagegen
