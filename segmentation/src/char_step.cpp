/*
 * Cuts one character at a time off a page of pen points and appends a record of it. Next() has
 * Decide() gather nearby strokes into a run, split it into elements and settle how many leading
 * elements form the character; the code is then corrected against the previous character or the
 * line's band. The returned end point is the start for the following call, so calls go in page
 * order: records_ and previous_ carry the context from one character to the next.
 */
#include "char_step.h"

#include <algorithm>

#include "choice.h"
#include "codes.h"
#include "tables.h"

namespace sorvan {

using code::Code;

Run GatherRun(const PointList& points, const PageStats& st, const Policy& policy, int first,
              const PageLines* lines) {
    Run run;
    run.first = first;
    StrokeReading s = points.NextStroke(first);
    run.box = s.box;
    run.strokes = 1;
    int pos = s.end;
    run.end = points.size();
    const int line = lines ? lines->LineOf(first) : 0;
    while (pos < points.size() && run.strokes < policy.maxRunStrokes) {
        StrokeReading t = points.NextStroke(pos);
        const Box& b = t.box;
        // The stroke's right and lower edges are compared with the run's box as grown so far. With
        // a backJumpLimit of 50 and a run reaching x = 200, a stroke whose right edge is at 150
        // still joins, while one at 149 ends the run.
        if ((lines && lines->LineOf(pos) != line) || run.box.xMax - b.xMax > st.backJumpLimit ||
            b.xMax - run.box.xMin > st.runWidthLimit || run.box.yMax - b.yMax > st.backJumpLimit ||
            b.yMax - run.box.yMin > st.runHeightLimit) {
            run.end = pos;
            break;
        }
        run.box.xMin = std::min(run.box.xMin, b.xMin);
        run.box.xMax = std::max(run.box.xMax, b.xMax);
        run.box.yMin = std::min(run.box.yMin, b.yMin);
        run.box.yMax = std::max(run.box.yMax, b.yMax);
        ++run.strokes;
        pos = t.end;
    }
    // Reaching the stroke cap leaves the loop without the break, so the end must be pulled back
    // from the page's end to the first stroke not taken.
    if (run.strokes >= policy.maxRunStrokes) run.end = pos;
    run.box.width = run.box.xMax - run.box.xMin + 1;
    run.box.height = run.box.yMax - run.box.yMin + 1;
    return run;
}

Decision SegmentHorizontal(RunContext& ctx, const Policy& policy, int runFirst, int runEnd) {
    ctx.elements = BuildElements(ctx.points, ctx.stats, runFirst, runEnd, policy);
    ctx.secondCodes.fill(0);
    ctx.decision = Decision {};

    // A code of 0 means undecided, and the first step to return another value settles the
    // character. RuleGa sees the elements as built, before the merges below can join them.
    Code code = RuleGa(ctx);
    if (code == 0) {
        MergeMarkIntoPrevious(ctx);
        MergeLeadingPair(ctx);
        MergeNarrowPair(ctx);
        code = RuleTwoStrokeKana(ctx);
    }
    if (code == 0) code = RuleO(ctx);
    if (code == 0) {
        RuleSlashPair(ctx);
        code = RuleVoicedKana(ctx);
    }
    if (code == 0) {
        for (int pass = 0; pass < policy.maxSmallMarkPasses; ++pass)
            if (!MergeSmallMarks(ctx)) break;
        code = ChooseByRecognition(ctx);
    }

    Decision dec = ctx.decision;
    dec.code = code;
    // The choice by recognition may have shortened the table, so the count is fitted to what is
    // left; EndOf() indexes the element at count - 1.
    dec.elementCount = std::clamp(dec.elementCount, 1, std::max(1, ctx.elements.count()));
    const std::uint16_t second = ctx.secondCodes[static_cast<std::size_t>(std::min(dec.elementCount, 9))];
    if (policy.ReadsByFirstCode(second) && (dec.code == code::Digit7 || dec.code == code::KataKu) &&
        ctx.elements.StrokesOf(dec.elementCount) == 2)
        dec.code = code::SevenOrKu;
    ctx.decision = dec;
    if (ctx.trace) ctx.trace->CharDecided(dec.code, second, dec.rule);
    return dec;
}

Code CorrectCode(Code c0, const Box& b, const Box& p, int c, double measure, CharPlace place,
                 const Policy& policy) {
    const bool firstOfPage = place.firstOfPage;
    const bool realLines = policy.storeRounding == Rounding::HalfEven;
    // Whether y lies above the previous character's middle line.
    auto aboveMiddle = [&](int y) {
        // For p.yMin = 10 and p.height = 5 the real middle is 12.5 and the whole one 12, so y = 12
        // counts as above in this form but not in the other.
        if (realLines) return y < p.yMin + p.height / 2.0;
        return y < p.yMin + p.height / 2;
    };
    Code v = c0;
    const int d = Scaled(0.5, c);
    if (Code large = LookUpPair(SmallFormTable(), v)) v = large;

    // Position alone decides here, not size: the top edge must lie below the middle of P.
    if (b.yMin > p.yMin + p.height / 2 && (v == code::Tsu || v == code::KataFu)) v = code::SmallTsu;

    if (b.width < d && b.height < d) {
        // Against a line's band, by thirds: its middle holds a bullet.
        const bool lineStart = place.againstLine;
        // With P starting at y = 100 and 90 high, a mark whose middle is less than 130 reads as ′
        // or keeps its quote-like code, one greater than 160 reads as 、 or keeps its stop, and one
        // from 130 to 160 becomes ・.
        const int third = p.height / 3;
        const int middle = b.yMin + (b.yMax - b.yMin) / 2;
        if (lineStart ? middle < p.yMin + third : aboveMiddle(b.yMax)) {
            if (v != code::Circumflex && v != code::Degree && v != code::Prime && v != code::LeftQuote &&
                v != code::RightQuote)
                v = code::Prime;
        } else if (lineStart ? middle > p.yMin + 2 * third : b.yMin > p.yMin + (2 * p.height) / 3) {
            if (v != code::Kuten && v != code::FwComma && v != code::FwPeriod) v = code::Touten;
        } else if (lineStart || v == code::FwComma || v == code::FwPeriod) {
            v = code::MiddleDot;
        }
    }

    if (b.width >= d && b.height >= d && v == code::Touten) v = code::Backslash;
    // This needs both sides over d and the next test both under d, so an Ｏ made here cannot fall
    // back to 。.
    if (v == code::Kuten && measure > 10.0 && b.width > d && b.height > d) v = code::LatinO;
    if ((v == code::MaruSign || v == code::LatinO || v == code::WhiteCircle) && b.width < d && b.height < d)
        v = code::Kuten;

    if (v == code::Underline || v == code::ProlongMark || v == code::KanjiOne || v == code::Overline ||
        v == code::HorizontalBar || v == code::Minus) {
        // The page's first bar has no earlier character to give it a height, so it reads as 一.
        if (firstOfPage) {
            v = code::KanjiOne;
        } else {
            // The sum is taken in 64 bits so that it cannot overflow. With c = 60 and P from 100
            // to 160, the middle is 130 and the band 40: a bar whose top is less than 90 becomes
            // ￣, greater than 170 ＿, and in between 一.
            const int middle = static_cast<int>(Divide(static_cast<std::int64_t>(p.yMin) + p.yMax, 2, policy.storeRounding));
            const int band = (2 * c) / 3;
            if (b.yMin < middle - band)
                v = code::Overline;
            else if (b.yMin > middle + band)
                v = code::Underline;
            else
                v = code::KanjiOne;
        }
    }
    return v;
}

CharStep::Decided CharStep::Decide(int first) {
    Decided d;
    d.run = GatherRun(points_, stats_, policy_, first, &lines_);
    TraceSink* trace = extras_.trace;
    if (trace) trace->RunGathered(d.run.box.width, d.run.box.height, stats_.midSize, stats_.markSize);
    RunContext ctx {points_, stats_, d.elements, reader_, Decision {}, {}, trace, extras_.lastRunnerUp};
    d.decision = SegmentHorizontal(ctx, policy_, d.run.first, d.run.end);
    // A mark of one stroke that begins a line and stands apart from the
    // character that follows (a bullet ・) is a character of its own.
    if (StartsLine(lines_.LineOf(first)) && d.decision.elementCount > 1 && d.elements.count() > 1) {
        const Element mark = d.elements.at(0);
        const Element& next = d.elements.at(1);
        const int size = std::max(mark.width, mark.height);
        // With a markSize of 40, a mark 6 wide and 8 high needs a gap over 20: twice its size asks
        // for more than 16, half of markSize for more than 20. The second pass ends the run at the
        // mark, so its single stroke is decided alone.
        if (mark.strokes == 1 && mark.Within(stats_.markSize) && next.gap > 2 * size && 2 * next.gap > stats_.markSize &&
            !next.Small(stats_.markSize))
            d.decision = SegmentHorizontal(ctx, policy_, d.run.first, mark.endPoint);
    }
    // Read after the possible second pass, which clears and refills secondCodes.
    d.secondCode = ctx.secondCodes[static_cast<std::size_t>(std::min(d.decision.elementCount, 9))];
    return d;
}

int CharStep::EndOf(const Decided& d, int first) const {
    const int end = d.elements.at(d.decision.elementCount - 1).endPoint;
    return end > first ? end : points_.NextStroke(first).end;  // always move on
}

int CharStep::DecideOnly(int first) { return EndOf(Decide(first), first); }

int CharStep::Next(int first) {
    Decided d;
    try {
        d = Decide(first);
    } catch (PageAbandoned& abandoned) {
        // Caught by reference and rethrown as the same object, so the added code reaches the
        // caller. Nothing has been stored for the current character yet, so the last record is the
        // last finished one.
        if (!records_.empty()) abandoned.lastCode = records_.back().code;
        throw;
    }
    Decision& dec = d.decision;

    CharRecord rec;
    rec.firstPoint = d.elements.at(0).firstPoint;
    rec.endPoint = EndOf(d, first);
    rec.runMinY = d.run.box.yMin;
    rec.runMaxY = d.run.box.yMax;
    rec.line = lines_.LineOf(first);

    EffectiveBoxes boxes = ComputeEffectiveBox(points_, rec.firstPoint, rec.endPoint, rec.runMinY, rec.runMaxY,
                                               stats_.midSize, policy_.storeRounding);
    // The first character of a line is measured against its own line, a
    // character's height about the line's middle: neither the last
    // character of the line before (a つ starting a line is no small っ, a
    // bullet ・ no 、) nor anything of an earlier page bears on it.
    const bool firstOfPage = records_.empty();
    // Must be asked before the record is appended; afterwards the last record would be this
    // character itself.
    const bool firstOfLine = StartsLine(rec.line);
    const Box lineBand = lines_.LineBand(rec.line, boxes.own.xMin + (boxes.own.xMax - boxes.own.xMin) / 2);
    const bool againstLine = firstOfLine && lineBand.height > 1;
    const Box& previous = !firstOfLine ? previous_ : againstLine ? lineBand : boxes.effective;
    rec.secondCode = d.secondCode;
    if (policy_.fullWidthReadings) {
        // Comes before CorrectCode, which compares against full-width codes.
        dec.code = FullWidthCode(dec.code);
        rec.secondCode = FullWidthCode(rec.secondCode);
    }
    // A reading of two characters stays as read where the policy compares
    // whole readings.
    rec.code = policy_.ReadsByFirstCode(rec.secondCode)
                   ? CorrectCode(dec.code, boxes.own, previous, stats_.midSize, dec.measure,
                                 CharPlace {firstOfPage, againstLine}, policy_)
                   : dec.code;

    records_.push_back(rec);
    // Effective boxes count at least midSize each way, so dots and bars do not pull the sums down.
    widthSum_ += boxes.effective.width;
    heightSum_ += boxes.effective.height;
    previous_ = boxes.effective;
    return rec.endPoint;
}

}  // namespace sorvan
