// Normalisation of a pattern's pen points and its feature vector: exactly
// what recognition and learning compute. PatternWork holds the last
// normalised pattern; the library keeps one, a tool may keep its own.
//
// A stroke without movement yields no direction pairs, so the tail of the
// vector keeps what an earlier pattern left there (0 in a fresh PatternWork):
// reuse one PatternWork for patterns that must match a library's history.
#pragma once

#include <ScrivanEx.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "scrivan/format.h"

namespace scrivan {

struct PatternBox {
    int32_t xMin = 32767;
    int32_t xMax = -32767;
    int32_t yMin = 32767;
    int32_t yMax = -32767;
};

struct StrokeEnd {
    int16_t startX = 0, startY = 0, endX = 0, endY = 0;
};

// A run of equal unit-step direction samples: `count` copies of (x, y).
struct DirectionRun {
    int16_t x = 0;
    int16_t y = 0;
    int64_t count = 0;
};

struct PatternWork {
    std::vector<PenPoint> points;  // the normalised copy; its size is the point count
    int32_t strokeClass = 0;       // PenUp records of the pattern (or of what is left of it)
    int32_t rangeStart = 0;        // current range [rangeStart, rangeEnd) of points
    int32_t rangeEnd = 0;
    PatternBox box;                // box of the current range, PenUp records included
    int32_t sizeCursor = 0;        // next stroke for StrokeSize
    std::array<int16_t, kFeatureRoom> features{};  // the current feature vector
    int32_t scaleFactor = 0;

    // Tracing state: samples of the sequence being traced, its stroke ends.
    std::vector<DirectionRun> samples;
    int64_t sampleCount = 0;
    size_t readRun = 0;
    int64_t readOffset = 0;
    std::array<StrokeEnd, kMaxStrokes + 2> strokeEnds{};
    int strokeEndSlot = 0;
    int writePos = 0;

    int32_t count() const { return static_cast<int32_t>(points.size()); }
    std::span<const int16_t> vector() const {
        return {features.data(), static_cast<size_t>(FeatureCount(strokeClass))};
    }
};

// Copies the records, counts the strokes into strokeClass, measures the box
// over every record and sets the range to the whole pattern. n must be at
// most kMaxPoints.
void CopyPattern(PatternWork& w, const PenPoint* points, int n);
// Recomputes the box over the current range; returns rangeEnd.
int32_t PatternBounds(PatternWork& w);
// Size of the stroke at sizeCursor; moves sizeCursor past its PenUp record.
int32_t StrokeSize(PatternWork& w);
// Scales every record to a mean stroke size of 20 units, then PatternBounds.
void NormalizeSize(PatternWork& w);

// The feature vector of the current range for strokeClass strokes (1..33),
// measured against the box; leaves rangeStart at rangeEnd. `segLengths` is
// the segment length table (at least kSegmentLengthWords words).
void ExtractFeatures(PatternWork& w, std::span<const int16_t> segLengths);
// Tracing of the stroke at rangeStart; returns the sample count so far.
int64_t TraceStrokeDirections(PatternWork& w, std::span<const int16_t> segLengths);
// Appends P direction pairs made from the first n samples.
void ResampleDirections(PatternWork& w, int64_t n, int P);

// The checks of the caller's points, before any of them is copied: -5
// fewer than 2 points (or none); 0 more than kMaxPoints points, of which
// none is read; -4 the last record is not PenUp; 1 usable.
int CheckPoints(const PenPoint* points, int n);
// For the tools: validation, copy, optional size normalisation and features
// of a pattern, as learning computes them. Results: 1 computed; -5 fewer than
// 2 points; -4 last record not PenUp; 0 more than kMaxPoints points or more
// than 33 strokes (no class can hold the pattern).
int ComputeFeatures(const PenPoint* points, int n, bool sizeNormalise, std::span<const int16_t> segLengths,
                    PatternWork& w);

// ---- Distances ------------------------------------------------------------------

// The distances between a stored vector and the current one, as the class
// search measures them; every value is held in 16 bits.
struct PatternDistance {
    int16_t total = 0;         // P * pos / 2 + dir
    int16_t dir = 0;           // L1 over the direction part
    int16_t pos = 0;           // L1 over the positions part
    int16_t partial8to15 = 0;  // L1 over direction values 8 to 15
};
// L1 distance of `count` values, held in 16 bits (centroid distances).
int16_t CentroidDistance(const int16_t* stored, const int16_t* current, int count);
PatternDistance ComparePattern(const int16_t* stored, const int16_t* current, int strokeClass);

// The vector layout of one stroke class, worked out once for a search.
struct CompareLayout {
    int dirCount = 0;  // the direction part, first
    int posCount = 0;  // the positions part, after it
    int P = 0;         // the weight of the positions in the total
};
CompareLayout CompareLayoutOf(int strokeClass);
PatternDistance ComparePattern(const int16_t* stored, const int16_t* current, const CompareLayout& layout);
// Mean feature distance of a candidate: dir / (Ls - 1 - 4s) + pos / (4s - 2)
// with s = min(strokeClass, 11) and Ls the L of s strokes.
double CandidateMeasure(int dir, int pos, int strokeClass);

}  // namespace scrivan
