/*
 * Works on the leading elements of a run: the merges join elements that the geometry or a reading
 * shows to belong together, and the kana rules test shape first and then ask the reader for a
 * code. All of them share one RunContext. A kana rule that succeeds records its decision there and
 * returns the code; on 0 the decision stays as it was. A 0 does not promise an unchanged element
 * table, because the two-stroke rule may merge elements and still decide nothing. Counts and
 * indices taken before a merge must therefore be taken again after it.
 */
#include "rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "codes.h"
#include "tables.h"

namespace sorvan {
namespace {

using code::Code;

Code Decide(RunContext& ctx, Code v, int k, int rule) {
    ctx.decision = Decision {v, k, kRuleMeasure, rule};
    return v;
}

}  // namespace

double Ratio(double a, double b) {
    if (b == 0.0) {
        // 0 / 0 is caught here because a NaN would make every ordered comparison in the callers
        // false.
        if (a == 0.0) return 0.0;
        return a > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    return a / b;
}

Code RuleGa(RunContext& ctx) {
    const ElementTable& el = ctx.elements;
    const int n = el.count();
    const Element& e0 = el.at(0);
    if (n == 1 || e0.strokes == 1 || e0.strokes > 3) return 0;
    Reader& rd = ctx.reader;

    if (e0.strokes == 3) {
        if (rd.Leading(el, 1) != code::Ka) return 0;
        // The longer grouping is tried first, so that a voicing mark split over two elements is
        // not left half outside the character.
        if (n > 2 && el.at(2).strokes == 1 && rd.Leading(el, 3) == code::Ga) return Decide(ctx, code::Ga, 3, 20);
        if (rd.Leading(el, 2) == code::Ga) return Decide(ctx, code::Ga, 2, 20);
        return 0;
    }

    // Element 0 of two strokes: the third stroke and the marks may lie in
    // elements 1 to 3, in the top third of element 0.
    const int top = e0.yMin + e0.height / 3;
    // The marks must start in the top third: with yMin 100 and height 90, at y 130 or above.
    const int d = ctx.stats.markSize, s06 = ctx.stats.size06;
    auto isMark = [&](int i) {
        const Element& e = el.at(i);
        return e.yMin <= top && e.gap <= d && e.height <= s06;
    };
    if (!isMark(1)) return 0;
    bool tryThree = false;
    // A later element is looked at only when the one before it passed as a mark, so the grouping
    // has no gaps.
    if (n > 2 && isMark(2)) {
        tryThree = true;
        if (n > 3 && isMark(3) && rd.Leading(el, 4) == code::Ga) return Decide(ctx, code::Ga, 4, 20);
    }
    if (tryThree) {
        if (rd.Leading(el, 3) == code::Ga) {
            // partMeasure belongs to the three-element reading just made. At 33.0 or more the
            // reading needs support from the shapes: both added elements must be smaller than
            // size06 in width and height. If they are not, the rule gives up without trying two
            // elements.
            if (rd.partMeasure < 33.0) return Decide(ctx, code::Ga, 3, 20);
            const Element &e1 = el.at(1), &e2 = el.at(2);
            if (e1.width < s06 && e1.height < s06 && e2.width < s06 && e2.height < s06)
                return Decide(ctx, code::Ga, 3, 20);
            return 0;
        }
    }
    if (rd.Leading(el, 2) == code::Ga) return Decide(ctx, code::Ga, 2, 20);
    return 0;
}

void MergeMarkIntoPrevious(RunContext& ctx) {
    ElementTable& el = ctx.elements;
    const int d = ctx.stats.markSize;
    bool merged = true;
    // A merge changes the boxes and shifts the indices, so the scan starts again from element 1.
    // It ends with the first scan that merges nothing.
    while (merged) {
        merged = false;
        for (int i = 1; i < el.count(); ++i) {
            const Element& e = el.at(i);
            if (e.Within(d)) continue;
            StrokeReading s = ctx.points.NextStroke(e.firstPoint, ctx.reader.policy().precision);
            // A single straight stroke joins its left neighbour when it begins at or before that
            // neighbour's right edge.
            if (e.strokes == 1 && s.straight && el.at(i - 1).xMax >= e.xMin) {
                el.Merge(i - 1, ctx.points);
                merged = true;
                break;
            }
        }
    }
}

bool TestLeadingPair(const RunContext& ctx, int k) {
    const ElementTable& el = ctx.elements;
    if (el.count() <= 1) return false;
    const Element &a = el.at(k), &b = el.at(k + 1);
    if (b.Small(ctx.stats.markSize)) return false;
    if (a.strokes != 1 || b.strokes > 3) return false;
    if (Ratio(a.height, a.width) < 1.5) return false;
    const PenPoint &pa = ctx.points[a.firstPoint], &pb = ctx.points[b.firstPoint];
    // Coordinate differences can reach 65535, whose square does not fit in 32 bits.
    const std::int64_t dx = pb.x - pa.x, dy = pb.y - pa.y;
    const std::int64_t distance = static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // Both sides are truncated before the comparison. With height 61 the limit is 30, so starting
    // points 18 and 24 apart (distance 30) fail, while a distance of 29.9 counts as 29 and passes.
    return distance < static_cast<std::int64_t>(std::trunc(0.5 * a.height));
}

void MergeLeadingPair(RunContext& ctx) {
    if (!TestLeadingPair(ctx, 0)) return;
    ctx.elements.Merge(0, ctx.points);
    ctx.elements.AbsorbOverlaps(ctx.points);
}

double PairAspect(const RunContext& ctx, int k) {
    const Element &a = ctx.elements.at(k), &b = ctx.elements.at(k + 1);
    const int top = std::min(a.yMin, b.yMin), bottom = std::max(a.yMax, b.yMax);
    const int h = bottom - top + 1;
    // The width runs from a's left edge to b's right edge, both included, even where a reaches
    // further right than b. With a.xMin 10, b.xMax 49 and h 16 the aspect is 40 / 16 = 2.5, which
    // a markSize of 20 turns into 1.0.
    const double aspect = Ratio(b.xMax - a.xMin + 1, h);
    if (aspect > 2.2 && h <= ctx.stats.markSize) return 1.0;  // a flat pair no higher than a mark is square
    return aspect;
}

void MergeNarrowPair(RunContext& ctx) {
    const ElementTable& el = ctx.elements;
    if (el.count() <= 1) return;
    if (el.at(1).Within(ctx.stats.markSize)) return;
    if (el.at(0).strokes >= 5 || el.at(1).strokes >= 5) return;
    // The pair is joined when its common box is narrower than 0.7 of its height: 34 by 50 (0.68)
    // merges, 35 by 50 does not.
    if (!(PairAspect(ctx, 0) < 0.7)) return;
    ctx.elements.Merge(0, ctx.points);
    ctx.elements.AbsorbOverlaps(ctx.points);
}

bool KanaIPairTaken(double pairMeasure, double firstMeasure, const Policy& policy) {
    // The two forms differ just at the bounds. A pair measure of exactly 30.0 with a first measure
    // of 10.0 is refused here but taken below, and so is 35.0 with exactly 20.0.
    if (policy.kanaI == KanaIMeasures::AcceptGoodPairOrWeakStroke) return pairMeasure < 30.0 || firstMeasure > 20.0;
    return !(pairMeasure > 30.0 && firstMeasure < 20.0);
}

Code RuleTwoStrokeKana(RunContext& ctx) {
    ElementTable& el = ctx.elements;
    const int n = el.count();
    const int d = ctx.stats.markSize;
    Reader& rd = ctx.reader;
    if (n == 1 || el.at(0).strokes != 1 || el.at(1).strokes != 1) return 0;
    if (el.at(0).Small(d) && el.at(1).Small(d)) return 0;
    if (el.at(1).gap > ctx.stats.midSize) return 0;

    const Code a = rd.One(el, 0);
    // Saved now, because the pair readings below overwrite partMeasure.
    const double m0 = rd.policy().StoredReal(rd.partMeasure);
    if (code::InRange(a, code::Digit2, code::Digit9) || a == code::SmallQ || a == code::LatinU ||
        a == code::SmallU)
        return 0;
    // Element 0 already reads as a hiragana of its own; し is let through because the left stroke
    // of い can look like it.
    if (code::InRange(a, code::HiraganaFirst, code::HiraganaLast) && a != code::Shi) return 0;

    Code b = rd.Pair(el, 0);
    // Small and katakana look-alikes are folded together, so the tests below need one code for
    // each shape.
    if (b == code::SmallI) b = code::I;
    if (b == code::KataRi) b = code::Ri;

    if (b == code::I) {
        const bool shiLike = a == code::Shi || a == code::KataRe || a == code::LatinL;
        const bool readNextPair = ctx.reader.policy().kanaI == KanaIMeasures::AcceptGoodPairOrWeakStroke || shiLike;
        if (n > 2 && el.at(2).strokes == 1 && readNextPair) {
            const Code p = rd.Pair(el, 1);
            // Elements 1 and 2 form い themselves, so element 0 stands alone as し, as in しい.
            if (shiLike && (p == code::I || p == code::SmallI || p == code::LatinM)) return 0;
        }
        if (el.at(0).Small(d) || el.at(1).Small(d)) return 0;
        StrokeReading s = ctx.points.NextStroke(el.at(0).firstPoint);
        if (s.firstX > s.lastX) return 0;  // drawn right to left
        // partMeasure is that of the last pair read: elements 1 and 2 if they were read above,
        // otherwise elements 0 and 1.
        if (!KanaIPairTaken(rd.partMeasure, m0, rd.policy())) return 0;
        return Decide(ctx, code::I, 2, 21);
    }
    if (b == code::Ri) {
        // The right stroke of り must be more than a mark, and the left one clearly upright.
        if (el.at(1).Small(d) || Ratio(el.at(0).height, el.at(0).width) <= 1.5) return 0;
        return Decide(ctx, code::Ri, 2, 21);
    }
    if (b == code::KataTo) {
        // Never decided here: the two strokes become one element for the
        // later rules and the choice.
        const Element &e0 = el.at(0), &e1 = el.at(1);
        // With a gap of 6 and widths 10 and 20 the span is 36: the gap share is 0.17, so the
        // strokes merge if element 0 is at least 36 high, is not small and reaches down to element
        // 1.
        const int span = e1.gap + e0.width + e1.width;
        const bool apart = e0.Small(d) || e0.yMax < e1.yMin || e0.height < span || Ratio(e1.gap, span) > 0.2;
        if (!apart) el.Merge(0, ctx.points);
    }
    return 0;
}

Code RuleO(RunContext& ctx) {
    const ElementTable& el = ctx.elements;
    const int n = el.count();
    const Element &e0 = el.at(0), &e1 = el.at(1);
    if (e0.strokes > 2 || n == 1) return 0;
    if (e0.strokes == 2 && e1.strokes != 1) return 0;
    // A small element is excused from the gap limit, since the last stroke of お may stand well
    // apart.
    if (!e1.Small(ctx.stats.markSize) && e1.gap > ctx.stats.size03) return 0;
    // An element with a smaller gap after it than before it more likely belongs to the next
    // character.
    if (n > 2 && e1.gap > el.at(2).gap) return 0;
    if (e1.yMin > e0.yMin + e0.height / 2) return 0;
    Code b = ctx.reader.Pair(el, 0);
    // Tested before the code is looked at, so a poor reading is refused whatever it says.
    if (ctx.reader.partMeasure > ctx.reader.policy().kanaOMaxMeasure) return 0;
    if (b == code::SmallO) b = code::O;
    if (b == code::O) return Decide(ctx, code::O, 2, 22);
    return 0;
}

void RuleSlashPair(RunContext& ctx) {
    ElementTable& el = ctx.elements;
    const int d = ctx.stats.markSize;
    if (el.count() <= 1 || el.at(0).strokes != 1 || el.at(1).strokes != 1) return;
    if (el.at(0).Small(d) || el.at(1).Small(d)) return;
    // The right stroke is read first, so the left one costs a reading only when the right one is a
    // backslash. Nothing is decided here; the joined element is left for later steps to read.
    if (ctx.reader.One(el, 1) != code::Backslash) return;
    const Code first = ctx.reader.One(el, 0);
    if (first == code::Slash || first == code::Digit1 || first == 0x836D /* ノ */ || first == code::SmallL)
        el.Merge(0, ctx.points);
}

Code BaseKanaRemap(Code c, int firstElementStrokes) {
    switch (c) {
    // フ is written in one stroke and ク in two, so the stroke count settles which of them was read
    // as 7.
    case code::Digit7: return firstElementStrokes == 1 ? code::KataFu : code::KataKu;
    case code::LatinL:
    case code::KataRe: return code::Shi;
    case code::SmallTsu: return code::Tsu;
    case code::KataSmallTsu: return code::KataTsu;
    case code::KataSmallKe: return code::KataKe;
    case code::KataSmallKa:
    case code::KanjiPower: return code::KataKa;
    case code::KanjiEight: return code::KataHa;
    case code::KanjiThousand: return code::KataChi;
    case code::KanjiTree: return code::KataHo;
    case code::KataNi:
    case code::KanjiTwo: return code::Ko;
    case code::KataSmallU: return code::KataU;
    case code::KanjiEvening: return code::KataTa;
    default: return 0;
    }
}

Code RuleVoicedKana(RunContext& ctx) {
    const ElementTable& el = ctx.elements;
    const PageStats& st = ctx.stats;
    Reader& rd = ctx.reader;
    const int n = el.count();
    const Element &e0 = el.at(0), &e1 = el.at(1), &e2 = el.at(2);
    const int top = e0.yMin + e0.height / 3;
    const int d = st.markSize;
    if (n == 1 || e0.strokes > 4) return 0;
    if (e1.yMin > top || e1.gap > d || e1.height > st.size06 || e1.width > st.size08) return 0;
    // The second and third elements touch and read as ン together, so they are a character and not
    // voicing marks.
    if (n > 2 && e2.gap <= 0 && rd.Pair(el, 1) == code::KataN) return 0;
    if (n > 3 && el.at(3).gap <= 0) return 0;
    if (n > 2 && (e2.gap > d || e2.height > st.size06 || e2.width > st.size08)) return 0;

    Code base = rd.Leading(el, 1);
    // A 0 from the remap means no look-alike, and the code is kept as read.
    if (Code mapped = BaseKanaRemap(base, e0.strokes)) base = mapped;
    if (!code::InRange(base, code::Ka, code::Po) && !code::InRange(base, code::KataU, code::KataPo)) return 0;
    if (!Contains(VoicingBaseTable(), base)) return 0;

    // Three elements go first, since the two strokes of a voicing mark may lie in separate
    // elements. If that reading is not a listed voiced kana, the two-element reading still gets
    // its turn.
    if (n > 2 && e2.yMin <= top) {
        const Code v = rd.Leading(el, 3);
        if (code::InRange(v, code::Gi, code::KataVu) && Contains(VoicedThreeElementTable(), v))
            return Decide(ctx, v, 3, 23);
    }
    const Code v = rd.Leading(el, 2);
    if (code::InRange(v, code::Gi, code::KataVu) && Contains(VoicedTwoElementTable(), v)) return Decide(ctx, v, 2, 23);
    return 0;
}

bool MergeSmallMarks(RunContext& ctx) {
    ElementTable& el = ctx.elements;
    const int n = el.count();
    const int d = ctx.stats.markSize;
    for (int i = 1; i < n; ++i) {
        const Element &prev = el.at(i - 1), &e = el.at(i);
        if (prev.strokes > 4) continue;
        if (e.strokes != 1 || !e.Within(d)) continue;
        // The mark must start in the upper half of the previous element: with yMin 40 and height
        // 60, at y 70 or above.
        if (e.yMin > prev.yMin + prev.height / 2) continue;
        if (e.gap > ctx.stats.size03) continue;
        if (i < n - 1) {
            const Element& next = el.at(i + 1);
            // A mark nearer to its right neighbour is left for that one: distances 4 and 3 do not
            // merge, while a tie of 4 and 4 goes to the left.
            if (e.xMin - prev.xMax > next.xMin - e.xMax) continue;
        }
        el.Merge(i - 1, ctx.points);
        // Returns at once because n and the indices no longer fit the table; further marks need
        // another call.
        return true;
    }
    return false;
}

}  // namespace sorvan
