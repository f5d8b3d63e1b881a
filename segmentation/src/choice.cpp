#include "choice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "codes.h"
#include "tables.h"

namespace sorvan {
namespace {

constexpr double kNoMeasure = 32767.0;
constexpr int kMaxGroupings = 10;

struct Groupings {
    int n = 0;
    std::array<int, kMaxGroupings> extent {};   // sum of gap + width of the first k elements
    std::array<int, kMaxGroupings> strokes {};
    std::array<double, kMaxGroupings> measure {};
    std::array<std::uint16_t, kMaxGroupings> code {};
};

}  // namespace

std::uint16_t ChooseByRecognition(RunContext& ctx) {
    ElementTable& el = ctx.elements;
    const PageStats& st = ctx.stats;
    const int c = st.midSize, d = st.markSize;
    Decision& dec = ctx.decision;
    Groupings g;

    // The candidates end at the first gap wider than Size08 ...
    int n = std::min(el.count(), kMaxGroupings - 1);
    for (int i = 1; i < n; ++i) {
        if (el.at(i).gap > st.size08) {
            n = i;
            break;
        }
    }
    el.Truncate(n);
    el[0].gap = 0;
    for (int k = 1; k <= n; ++k) {
        const Element& e = el.at(k - 1);
        g.extent[k - 1] = (k > 1 ? g.extent[k - 2] : 0) + e.gap + e.width;
        g.strokes[k - 1] = (k > 1 ? g.strokes[k - 2] : 0) + e.strokes;
    }
    // ... and at the first grouping wider than four characters.
    for (int k = 1; k <= n; ++k) {
        if (g.extent[k - 1] > 4 * c) {
            n = k - 1;
            break;
        }
    }
    if (n == 0) {
        // Element 0 alone is too wide to be a character.
        el.Truncate(1);
        dec = Decision {code::Blank, 1, 31000.0};
        return dec.code;
    }
    el.Truncate(n);
    g.n = n;

    // Read every grouping into one array: each reading finds the candidates
    // of the one before it.
    CandidateArray candidates = ClearedCandidates();
    Reader& rd = ctx.reader;
    double best = kNoMeasure;
    int chosen = 0;
    std::uint16_t kmin = 0;
    const int first = el.at(0).firstPoint;
    for (int k = 1; k <= n; ++k) {
        ctx.secondCodes[static_cast<std::size_t>(k)] = 0;
        const int end = el.at(k - 1).endPoint;
        RangeReading r = ctx.points.MeasureRange(first, end);
        std::uint16_t code = code::Blank;
        double measure = kUnreadMeasure;
        if (r.box.width > d && r.box.height > d && r.strokes > 3 && Ratio(r.box.width, r.box.height) > 3.0) {
            // Far wider than high: not one character, not read.
        } else {
            Reading reading = rd.Read(first, end, candidates);
            code = reading.code;
            measure = reading.measure;
            if (reading.result == 2) ctx.secondCodes[static_cast<std::size_t>(k)] = reading.second;
        }
        g.measure[k - 1] = measure;
        g.code[k - 1] = code;
        if (measure < best) {
            best = measure;
            chosen = k;
            kmin = code;
        }
    }
    if (chosen == 0) {
        // No grouping gave a usable measure: element 0 stands alone.
        dec = Decision {g.code[0], 1, best};
        return dec.code;
    }
    dec = Decision {kmin, chosen, best};
    auto finish = [&]() { dec.code = kmin; dec.elementCount = chosen; return kmin; };

    if (n == 1 || best == 0.0) return finish();

    double second = kNoMeasure;
    int k2 = 0;
    for (int k = 1; k <= n; ++k) {
        if (k != chosen && g.measure[k - 1] < second) {
            second = g.measure[k - 1];
            k2 = k;
        }
    }
    if (k2 == 0) return finish();
    if ((second - best) / best > 1.0) return finish();
    if (best < 19.0 && second > 25.0) return finish();

    // The smaller and the larger of the two groupings, and the extension
    // (elements ks .. kl - 1) by which they differ.
    const int ks = std::min(chosen, k2), kl = std::max(chosen, k2);
    const std::uint16_t cs = g.code[ks - 1], cl = g.code[kl - 1];
    const int extensionGap = el.at(ks).gap;
    auto chooseSmaller = [&]() { chosen = ks; kmin = cs; };
    auto chooseLarger = [&]() { chosen = kl; kmin = cl; };

    int preference = 0;
    const double limit = (g.strokes[kl - 1] > 6 ? 3.5 : 2.6) * c;
    if (g.extent[kl - 1] > limit) preference = 1;
    if (kl < n && extensionGap - el.at(kl).gap > 0.2 * c) preference = 1;
    if (g.strokes[ks - 1] > 2 && g.strokes[kl - 1] > 3 && Ratio(extensionGap, g.extent[kl - 1]) > 0.19 &&
        el.at(ks).strokes > 1 && el.at(kl).strokes > 1)
        preference = 1;
    Reading extension = rd.Read(el.at(ks).firstPoint, el.at(kl - 1).endPoint, candidates);
    const bool extensionRead = extension.result >= 1;
    if (extensionRead && CanonicalCode(extension.code) == CanonicalCode(cs)) {
        const int near = c > 64 ? Scaled(0.35, c) : Scaled(0.2, c);
        preference = extensionGap <= near ? 2 : 1;
    }
    if (preference == 1) {
        chooseSmaller();
        return finish();
    }
    if (preference == 2) {
        chooseLarger();
        return finish();
    }

    // The dictionary: do the smaller grouping and the extension form the
    // larger grouping's character?
    auto dictionarySaysLarger = [&]() {
        if (chosen != ks) return false;
        if (ctx.secondCodes[static_cast<std::size_t>(ks)] != 0 || ctx.secondCodes[static_cast<std::size_t>(kl)] != 0 ||
            extension.result == 2 || !extensionRead)
            return false;
        return rd.DictionaryPair(cs, extension.code, cl);
    };

    if (best < 30.0 && second < 30.0) {
        if (extensionGap <= Scaled(0.2, c)) {
            chooseLarger();
            return finish();
        }
        if ((second - best) / best > 0.2) return finish();
        if (dictionarySaysLarger()) chooseLarger();
    } else if (best < 30.0) {
        if ((second - best) / best > 0.25) return finish();
        if (Ratio(extensionGap, g.extent[kl - 1]) < 0.05)
            chooseLarger();
        else if (dictionarySaysLarger())
            chooseLarger();
    }

    // Weak readings: element 0 stands alone.
    if (best > 50.0) {
        chosen = 1;
        kmin = g.code[0];
    } else if (best > 40.0 && chosen != 1) {
        for (int i = 1; i <= n - 1; ++i) {
            Reading rest = rd.Read(el.at(1).firstPoint, el.at(i).endPoint, candidates);
            if (rest.result >= 1 && rest.measure < 35.0) {
                chosen = 1;
                kmin = g.code[0];
                break;
            }
        }
    }
    return finish();
}

}  // namespace sorvan
