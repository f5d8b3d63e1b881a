/*
 * Turns pen points into a fixed-order vector of 16-bit features and measures the distance between
 * such vectors. ComputeFeatures checks and copies the points, optionally scales them, then has
 * each stroke traced into direction samples and resampled to a set number of pairs; the stroke end
 * positions follow the directions. The steps share one PatternWork: rangeStart is the cursor over
 * the points and writePos the cursor over the features, so they must run in this order.
 * ComparePattern relies on the same layout, directions first and positions after.
 */
#include "scrivan/features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scrivan {

// The stroke class is the number of PenUp records. CheckPoints has already made sure that the last
// record is one, so the class is at least 1 and the last stroke is closed.
void CopyPattern(PatternWork& w, const PenPoint* points, int n) {
    w.points.assign(points, points + n);
    w.strokeClass = 0;
    w.box = PatternBox{};
    for (const auto& p : w.points) {
        if (p.code == PenUp) ++w.strokeClass;
        w.box.xMin = std::min<int32_t>(w.box.xMin, p.x);
        w.box.xMax = std::max<int32_t>(w.box.xMax, p.x);
        w.box.yMin = std::min<int32_t>(w.box.yMin, p.y);
        w.box.yMax = std::max<int32_t>(w.box.yMax, p.y);
    }
    w.rangeStart = 0;
    w.rangeEnd = w.count();
}

// Measures only the points between rangeStart and rangeEnd, clamped to the pattern, and leaves the
// range itself unchanged. An empty range leaves the box at its initial values.
int32_t PatternBounds(PatternWork& w) {
    w.box = PatternBox{};
    const int32_t end = std::min(w.rangeEnd, w.count());
    for (int32_t i = std::max(w.rangeStart, 0); i < end; ++i) {
        const auto& p = w.points[static_cast<size_t>(i)];
        w.box.xMin = std::min<int32_t>(w.box.xMin, p.x);
        w.box.xMax = std::max<int32_t>(w.box.xMax, p.x);
        w.box.yMin = std::min<int32_t>(w.box.yMin, p.y);
        w.box.yMax = std::max<int32_t>(w.box.yMax, p.y);
    }
    return w.rangeEnd;
}

// Measures the stroke at sizeCursor and leaves the cursor behind its PenUp, so repeated calls walk
// through the pattern. The size is the longer side, ends included: x from 10 to 29 and y from 5 to
// 9 gives 20. Call it only while points remain, as without any the start values would give a
// negative size.
int32_t StrokeSize(PatternWork& w) {
    int32_t minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
    while (w.sizeCursor < w.count()) {
        const auto& p = w.points[static_cast<size_t>(w.sizeCursor++)];
        minX = std::min<int32_t>(minX, p.x);
        maxX = std::max<int32_t>(maxX, p.x);
        minY = std::min<int32_t>(minY, p.y);
        maxY = std::max<int32_t>(maxY, p.y);
        if (p.code == PenUp) break;
    }
    return std::max(maxX - minX + 1, maxY - minY + 1);
}

// Scales so that the average larger stroke becomes 20 units long. Strokes of at most half the mean
// size are left out, so that dots do not distort the scale. Sizes 100, 100 and 10 have the mean 70
// and the limit 35; the two large ones average 100, the factor is 0.2, and x = 50 becomes 10.
void NormalizeSize(PatternWork& w) {
    if (w.strokeClass < 1) return;
    w.sizeCursor = 0;
    int64_t sum = 0;
    while (w.sizeCursor < w.count()) sum += StrokeSize(w);
    const int64_t half = sum / w.strokeClass / 2;
    w.sizeCursor = 0;
    int64_t bigSum = 0, bigCount = 0;
    while (w.sizeCursor < w.count()) {
        const int32_t size = StrokeSize(w);
        if (size > half) {
            bigSum += size;
            ++bigCount;
        }
    }
    if (bigCount == 0 || bigSum / bigCount == 0) return;
    const double factor = 20.0 / static_cast<double>(bigSum / bigCount);
    for (auto& p : w.points) {
        p.x = static_cast<int16_t>(static_cast<int32_t>(p.x * factor));
        p.y = static_cast<int16_t>(static_cast<int32_t>(p.y * factor));
    }
    // The box still describes the unscaled points, and ExtractFeatures derives its scale from it.
    PatternBounds(w);
}

namespace {

// Gives the length in hundredths of a unit: a step of 3, 4 measures 500. Steps of up to 31 each
// way are looked up first, in rows of 32 that start at index 1, so 3, 4 is read at 32 * 3 + 4 + 1
// = 101.
int32_t SegmentLength(int dx, int dy, std::span<const int16_t> segLengths) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    if (ax <= 31 && ay <= 31) {
        const size_t at = static_cast<size_t>(32 * ax + ay + 1);
        // A table entry that cannot be a length is measured instead.
        if (at < segLengths.size() && segLengths[at] > 0) return segLengths[at];
    }
    return static_cast<int32_t>(100.0 * std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// `scale` is in hundredths. The product is formed in 64 bits so that it cannot overflow before the
// division.
int16_t ScaledPosition(int32_t v, int32_t min, int32_t scale) {
    return static_cast<int16_t>(static_cast<int64_t>(v - min) * scale / 100);
}

// Stores samples as runs: a direction equal to the last one only lengthens its run. sampleCount is
// therefore the number of samples, not of runs.
void AppendSamples(PatternWork& w, int16_t x, int16_t y, int64_t n) {
    if (!w.samples.empty() && w.samples.back().x == x && w.samples.back().y == y)
        w.samples.back().count += n;
    else
        w.samples.push_back({x, y, n});
    w.sampleCount += n;
}

// Clears the samples but leaves writePos alone, so the features of the next sequence follow those
// already written.
void StartSequence(PatternWork& w) {
    w.samples.clear();
    w.sampleCount = 0;
    w.readRun = 0;
    w.readOffset = 0;
}

// Reads up to `c` samples from the read position; returns how many were read.
int64_t ReadSamples(PatternWork& w, int64_t c, int64_t& sumX, int64_t& sumY) {
    // Adds to the caller's sums without clearing them. A run may be shared between reads: with a
    // run of 5, a read of 3 leaves readOffset at 3 and the next read continues with the other 2.
    // At the end of the samples fewer than `c` are returned.
    int64_t got = 0;
    while (got < c && w.readRun < w.samples.size()) {
        const auto& run = w.samples[w.readRun];
        const int64_t take = std::min(c - got, run.count - w.readOffset);
        sumX += static_cast<int64_t>(run.x) * take;
        sumY += static_cast<int64_t>(run.y) * take;
        got += take;
        w.readOffset += take;
        if (w.readOffset == run.count) {
            ++w.readRun;
            w.readOffset = 0;
        }
    }
    return got;
}

void AppendValue(PatternWork& w, int64_t v) {
    // Values beyond the room of the feature array are dropped, and writePos stops there.
    if (w.writePos < kFeatureRoom) w.features[static_cast<size_t>(w.writePos++)] = static_cast<int16_t>(v);
}

}  // namespace

// Traces one stroke from rangeStart and appends its samples to those already in `w`, so the caller
// decides with StartSequence whether strokes are kept apart or joined. Returns the total number of
// samples so far.
int64_t TraceStrokeDirections(PatternWork& w, std::span<const int16_t> segLengths) {
    const int32_t end = std::min(w.rangeEnd, w.count());
    int32_t i = w.rangeStart;
    if (i >= end) return w.sampleCount;
    StrokeEnd ends;
    int32_t prevX = w.points[static_cast<size_t>(i)].x;
    int32_t prevY = w.points[static_cast<size_t>(i)].y;
    ends.startX = ScaledPosition(prevX, w.box.xMin, w.scaleFactor);
    ends.startY = ScaledPosition(prevY, w.box.yMin, w.scaleFactor);
    ++i;
    while (i < end) {
        const auto& p = w.points[static_cast<size_t>(i++)];
        const int dx = p.x - prevX, dy = p.y - prevY;
        const int n = std::max(std::abs(dx), std::abs(dy));
        // A repeated point has no direction, and its length of 0 would be a divisor below.
        if (n != 0) {
            const int32_t length = SegmentLength(dx, dy, segLengths);
            // The direction is scaled to a length of about 100 and counted once per unit of the
            // longer axis. A step of 3, 4 with length 500 gives the direction 60, 80 four times.
            AppendSamples(w, static_cast<int16_t>(dx * 10000 / length), static_cast<int16_t>(dy * 10000 / length), n);
            prevX = p.x;
            prevY = p.y;
        }
        if (p.code == PenUp) break;
    }
    ends.endX = ScaledPosition(prevX, w.box.xMin, w.scaleFactor);
    ends.endY = ScaledPosition(prevY, w.box.yMin, w.scaleFactor);
    // The slot number goes on counting when the array is full, but nothing is stored past its end.
    if (w.strokeEndSlot < static_cast<int>(w.strokeEnds.size())) w.strokeEnds[static_cast<size_t>(w.strokeEndSlot)] = ends;
    ++w.strokeEndSlot;
    // Leaves the cursor at the first point of the next stroke.
    w.rangeStart = i;
    return w.sampleCount;
}

// Brings `n` samples to P direction pairs, averaging when there are too many and repeating when
// there are too few. `t` keeps the fraction of each step, so rounding does not add up over the
// stroke.
void ResampleDirections(PatternWork& w, int64_t n, int P) {
    if (n <= 0 || P <= 0) return;
    w.readRun = 0;
    w.readOffset = 0;
    double t = 1.0;
    if (n > P) {
        // For 10 samples and P = 4 the step is 2.5, and `t` runs 1, 3.5, 6, 8.5: the averages
        // cover 2, 3, 2 and 3 samples, all 10 together.
        const double step = static_cast<double>(n) / P;
        while (t <= static_cast<double>(n)) {
            const int64_t c = static_cast<int64_t>(t + step) - static_cast<int64_t>(t);
            int64_t sumX = 0, sumY = 0;
            const int64_t got = ReadSamples(w, c, sumX, sumY);
            if (got == 0) break;
            AppendValue(w, sumX / c);
            AppendValue(w, sumY / c);
            t += step;
        }
    } else {
        // For 2 samples and P = 5 the step is 2.5, so the first sample is written twice and the
        // second three times.
        const double step = static_cast<double>(P) / static_cast<double>(n);
        while (t <= static_cast<double>(P)) {
            const int64_t c = static_cast<int64_t>(t + step) - static_cast<int64_t>(t);
            int64_t x = 0, y = 0;
            if (ReadSamples(w, 1, x, y) == 0) break;
            for (int64_t j = 0; j < c; ++j) {
                AppendValue(w, x);
                AppendValue(w, y);
            }
            t += step;
        }
    }
}

void ExtractFeatures(PatternWork& w, std::span<const int16_t> segLengths) {
    const int32_t k = w.strokeClass;
    const StrokeParams params = StrokeParamsOf(k);
    if (params.L == 0) return;
    const int32_t width = w.box.xMax - w.box.xMin + 1;
    const int32_t height = w.box.yMax - w.box.yMin + 1;
    // The longer side sets one scale for both axes, which keeps the proportions: a box of 50 by
    // 100 gives min(200, 100) = 100. A side above 10000 gives 0, and then every scaled position is
    // 0.
    w.scaleFactor = (width == 0 || height == 0) ? 0 : std::min(10000 / width, 10000 / height);
    w.writePos = 0;
    w.strokeEndSlot = 0;
    // Only the first 11 strokes get direction pairs and end positions of their own.
    const int s = std::min(k, 11);

    for (int stroke = 0; stroke < s; ++stroke) {
        StartSequence(w);
        const int64_t n = TraceStrokeDirections(w, segLengths);
        if (n != 0) ResampleDirections(w, n, params.P);
        if (w.rangeStart >= w.rangeEnd) break;
    }
    if (w.rangeStart < w.rangeEnd && k > 11) {
        // Called once for all remaining strokes, so they flow into a single sequence. It is
        // resampled to min(k - 10, 5) pairs: 2 for 12 strokes, 5 from 15 strokes on.
        StartSequence(w);
        while (w.rangeStart < w.rangeEnd) TraceStrokeDirections(w, segLengths);
        if (w.sampleCount != 0) ResampleDirections(w, w.sampleCount, std::min(k - 10, 5));
    }
    // Positions are taken relative to the start of the first stroke, which makes the vector
    // independent of where the character was written. The first two position values are thus
    // always 0.
    const StrokeEnd first = w.strokeEnds[0];
    for (int stroke = 0; stroke < s; ++stroke) {
        const StrokeEnd& e = w.strokeEnds[static_cast<size_t>(stroke)];
        AppendValue(w, e.startX - first.startX);
        AppendValue(w, e.startY - first.startY);
        AppendValue(w, e.endX - first.startX);
        AppendValue(w, e.endY - first.startY);
    }
}

int CheckPoints(const PenPoint* points, int n) {
    if (points == nullptr || n < 2) return SCRIVAN_E_TOO_FEW_POINTS;
    // Nothing of a pattern longer than the copy's room is read.
    if (n > kMaxPoints) return SCRIVAN_NOTHING_FOUND;
    // Reads the last record, so it has to come after the tests for NULL, for the smallest count
    // and for kMaxPoints.
    if (points[n - 1].code != PenUp) return SCRIVAN_E_NO_PENUP;
    return SCRIVAN_OK;
}

int ComputeFeatures(const PenPoint* points, int n, bool sizeNormalise, std::span<const int16_t> segLengths,
                    PatternWork& w) {
    if (int r = CheckPoints(points, n); r != SCRIVAN_OK) return r;
    CopyPattern(w, points, n);
    // The strokes are counted during the copy, so by the time a pattern is refused here the work
    // area already holds it.
    if (w.strokeClass > kMaxFeatureStrokes) return 0;
    if (sizeNormalise) NormalizeSize(w);
    ExtractFeatures(w, segLengths);
    return 1;
}

namespace {

// Sum of |a[f] - b[f]| over `count` values; a plain loop the compiler turns
// into vector instructions.
inline int32_t L1(const int16_t* __restrict a, const int16_t* __restrict b, int count) {
    int32_t sum = 0;
    for (int f = 0; f < count; ++f) sum += std::abs(static_cast<int32_t>(a[f]) - static_cast<int32_t>(b[f]));
    return sum;
}

}  // namespace

// The distances are made once for the baseline instruction set and once for
// AVX2, chosen when the library is loaded; both compute the same integers.
#if defined(__x86_64__) && ((defined(__GNUC__) && !defined(__clang__)) || (defined(__clang__) && __clang_major__ >= 14))
#define SCRIVAN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SCRIVAN_VECTOR_CLONES
#endif

SCRIVAN_VECTOR_CLONES
int16_t CentroidDistance(const int16_t* stored, const int16_t* current, int count) {
    return static_cast<int16_t>(L1(stored, current, count));
}

// Depends on the stroke class alone, so SearchClass makes it once and reuses it for all records of
// the class.
CompareLayout CompareLayoutOf(int strokeClass) {
    return {DirectionCount(strokeClass), PositionCount(strokeClass), StrokeParamsOf(strokeClass).P};
}

SCRIVAN_VECTOR_CLONES
PatternDistance ComparePattern(const int16_t* stored, const int16_t* current, const CompareLayout& layout) {
    const int dirCount = layout.dirCount;
    // Values 8 to 15 of the direction part, as far as it reaches.
    const int partialEnd = std::min(dirCount, 16);
    const int32_t partial = partialEnd > 8 ? L1(stored + 8, current + 8, partialEnd - 8) : 0;
    const int32_t dir = L1(stored, current, dirCount);
    const int32_t pos = L1(stored + dirCount, current + dirCount, layout.posCount);
    PatternDistance out;
    out.dir = static_cast<int16_t>(dir);
    out.pos = static_cast<int16_t>(pos);
    out.partial8to15 = static_cast<int16_t>(partial);
    // The position distance is weighted by P / 2 against the direction distance: P = 5, pos = 40
    // and dir = 300 give 5 * 40 / 2 + 300 = 400.
    out.total = static_cast<int16_t>(layout.P * out.pos / 2 + out.dir);
    return out;
}

PatternDistance ComparePattern(const int16_t* stored, const int16_t* current, int strokeClass) {
    return ComparePattern(stored, current, CompareLayoutOf(strokeClass));
}

// Divides each distance by a count that grows with the strokes, so that measures of different
// classes can be compared. More than 11 strokes are measured as 11, matching the strokes that have
// their own positions. The 4 * s - 2 leaves out the two position values that are always 0; for 3
// strokes it is 10.
double CandidateMeasure(int dir, int pos, int strokeClass) {
    const int s = std::clamp(strokeClass, 1, 11);
    const int Ls = StrokeParamsOf(s).L;
    return dir / static_cast<double>(Ls - 1 - 4 * s) + pos / static_cast<double>(4 * s - 2);
}

}  // namespace scrivan
