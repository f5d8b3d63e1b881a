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

// The candidate groupings, cut at the gap and extent limits: their count,
// extents and strokes; element 0's gap becomes 0. The element table keeps
// its length, so that the element after the last candidate can still be
// looked at; the caller shortens it once the choice is made.
Groupings CandidateGroupings(ElementTable& el, const PageStats& st) {
    Groupings g;
    // The candidates end at the first gap wider than Size08 ...
    int n = std::min(el.count(), kMaxGroupings - 1);
    for (int i = 1; i < n; ++i) {
        if (el.at(i).gap > st.size08) {
            n = i;
            break;
        }
    }
    el[0].gap = 0;
    for (int k = 1; k <= n; ++k) {
        const Element& e = el.at(k - 1);
        g.extent[k - 1] = (k > 1 ? g.extent[k - 2] : 0) + e.gap + e.width;
        g.strokes[k - 1] = (k > 1 ? g.strokes[k - 2] : 0) + e.strokes;
    }
    // ... and at the first grouping wider than four characters.
    for (int k = 1; k <= n; ++k) {
        if (g.extent[k - 1] > 4 * st.midSize) {
            n = k - 1;
            break;
        }
    }
    g.n = n;
    return g;
}

// Reads the candidate groupings and chooses one of them.
std::uint16_t ChooseAmong(RunContext& ctx, Groupings& g) {
    const ElementTable& el = ctx.elements;
    const int c = ctx.stats.midSize, d = ctx.stats.markSize;
    const int n = g.n;
    Decision& dec = ctx.decision;
    const Policy& policy = ctx.reader.policy();
    TraceSink* trace = ctx.trace;

    // Read every grouping into one array: each reading finds the candidates
    // of the one before it.
    CandidateArray candidates = ClearedCandidates();
    Reader& rd = ctx.reader;
    double best = kNoMeasure;
    int chosen = 0;
    std::uint16_t kmin = 0;
    const int first = el.at(0).firstPoint;
    if (trace) trace->TrialsBegin();
    for (int k = 1; k <= n; ++k) {
        ctx.secondCodes[static_cast<std::size_t>(k)] = 0;
        const int end = el.at(k - 1).endPoint;
        RangeReading r = ctx.points.MeasureRange(first, end);
        std::uint16_t code = policy.unreadCode;
        double measure = kUnreadMeasure;
        if (r.box.width > d && r.box.height > d && r.strokes > 3 && Ratio(r.box.width, r.box.height) > 3.0) {
            // Far wider than high: not one character, not read.
        } else {
            Reading reading = rd.Read(first, end, candidates, ReadingKind::Trial);
            code = reading.code;
            measure = policy.StoredReal(reading.measure);
            if (reading.result == 2) ctx.secondCodes[static_cast<std::size_t>(k)] = reading.second;
        }
        g.measure[k - 1] = measure;
        g.code[k - 1] = code;
        if (measure < best) {
            best = measure;
            chosen = k;
            kmin = code;
        }
        if (trace) {
            const Element& last = el.at(k - 1);
            trace->Trial(TrialRow {k, code, ctx.secondCodes[static_cast<std::size_t>(k)], measure, g.strokes[k - 1],
                                   last.gap, last.width, last.height, g.extent[k - 1]});
        }
    }
    if (trace) trace->TrialsEnd();
    if (chosen == 0) {
        // No grouping gave a usable measure: element 0 stands alone.
        dec = Decision {g.code[0], 1, best};
        return dec.code;
    }
    dec = Decision {kmin, chosen, best, 0};
    // Until this choice looks for its runner-up, the last one found stands.
    double second = ctx.lastRunnerUp != nullptr ? *ctx.lastRunnerUp : kNoMeasure;
    // The choice stands, unless the watcher answers with another count.
    auto finish = [&]() {
        if (trace) {
            const std::uint16_t bestSecond = ctx.secondCodes[static_cast<std::size_t>(chosen)];
            const int k = trace->AskElementCount(
                ChoiceSummary {n, chosen, kmin, bestSecond, best, second, dec.rule}, el, ctx.points);
            if (k >= 1 && k <= n) {
                chosen = k;
                kmin = g.code[static_cast<std::size_t>(k - 1)];
            }
        }
        dec.code = kmin;
        dec.elementCount = chosen;
        return kmin;
    };

    if (n == 1 || best == 0.0) return finish();

    int k2 = 0;
    second = kNoMeasure;
    for (int k = 1; k <= n; ++k) {
        if (k != chosen && g.measure[k - 1] < second) {
            second = g.measure[k - 1];
            k2 = k;
        }
    }
    if (ctx.lastRunnerUp != nullptr) *ctx.lastRunnerUp = second;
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
    const double limit = policy.StoredReal(policy.Constant(g.strokes[kl - 1] > 6 ? 3.5 : 2.6) * c);
    auto prefer = [&](int f, int rule) {
        preference = f;
        dec.rule = rule;
    };
    if (g.extent[kl - 1] > limit) prefer(1, 1);
    if (kl < n && extensionGap - el.at(kl).gap > policy.Constant(0.2) * c) prefer(1, 2);
    // Element kl follows the larger grouping: past the last candidate when the
    // limits cut the groupings short, past the run's last element otherwise
    // (then it reads as empty).
    if (g.strokes[ks - 1] > 2 && g.strokes[kl - 1] > 3 &&
        Ratio(extensionGap, g.extent[kl - 1]) > policy.Constant(0.19) && el.at(ks).strokes > 1 &&
        el.at(kl).strokes > 1)
        prefer(1, 3);
    Reading extension = rd.Read(el.at(ks).firstPoint, el.at(kl - 1).endPoint, candidates, ReadingKind::Extension);
    const bool extensionRead = extension.result >= 1;
    // A smaller grouping read as two characters repeats no single character
    // where the policy compares whole readings.
    const bool shortIsOneCode = policy.ReadsByFirstCode(ctx.secondCodes[static_cast<std::size_t>(ks)]);
    if (extensionRead && shortIsOneCode && CanonicalCode(extension.code) == CanonicalCode(cs)) {
        const int near = c > 64 ? policy.ScaledBy(0.35, c) : policy.ScaledBy(0.2, c);
        if (extensionGap <= near)
            prefer(2, 5);
        else
            prefer(1, 4);
    }
    if (preference == 1) {
        chooseSmaller();
        return finish();
    }
    if (preference == 2) {
        chooseLarger();
        return finish();
    }
    dec.rule = 6;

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
        if (extensionGap <= policy.ScaledBy(0.2, c)) {
            chooseLarger();
            return finish();
        }
        if ((second - best) / best > policy.Constant(0.2)) return finish();
        if (dictionarySaysLarger()) chooseLarger();
    } else if (best < 30.0) {
        if ((second - best) / best > 0.25) return finish();
        if (Ratio(extensionGap, g.extent[kl - 1]) < policy.Constant(0.05))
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
            Reading rest = rd.Read(el.at(1).firstPoint, el.at(i).endPoint, candidates, ReadingKind::Reread);
            if (rest.result >= 1 && rest.measure < 35.0) {
                chosen = 1;
                kmin = g.code[0];
                break;
            }
        }
    }
    return finish();
}

}  // namespace

std::uint16_t ChooseByRecognition(RunContext& ctx) {
    ElementTable& el = ctx.elements;
    Groupings g = CandidateGroupings(el, ctx.stats);
    if (g.n == 0) {
        // Element 0 alone is too wide to be a character.
        el.Truncate(1);
        const std::uint16_t unread = ctx.reader.policy().unreadCode;
        ctx.decision = Decision {unread, 1, 31000.0, 0};
        return unread;
    }
    const std::uint16_t chosen = ChooseAmong(ctx, g);
    // The elements past the candidates stay for the next character.
    el.Truncate(g.n);
    return chosen;
}

}  // namespace sorvan
