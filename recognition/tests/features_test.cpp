/*
 * Checks the steps from pen points to feature vector against values worked out by hand. Ink builds
 * the strokes and kSeg supplies the segment lengths. Some tests run ComputeFeatures as a whole;
 * others call copying, tracing, resampling or size normalisation alone, in the order the
 * extraction needs: CopyPattern comes before tracing or scaling.
 */
#include <gtest/gtest.h>

#include "scrivan/features.h"
#include "seed_tree.h"

using namespace scrivan;
using scrivan::testing::Ink;

namespace {

const std::vector<int16_t> kSeg = StandardSegmentLengths();

PatternWork Computed(const Ink& ink) {
    PatternWork w;
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ComputeFeatures(ink.data(), ink.count(), false, kSeg, w), 1);
    return w;
}

// Samples 0, 10, 20, ... one each, resampled to P pairs; the x values.
std::vector<int> Resampled(int n, int P) {
    PatternWork w;
    for (int i = 0; i < n; ++i) w.samples.push_back({static_cast<int16_t>(10 * i), 0, 1});
    w.sampleCount = n;
    ResampleDirections(w, n, P);
    std::vector<int> xs;
    // Features hold x and y in turn, so every second element is an x.
    for (int i = 0; i < w.writePos; i += 2) xs.push_back(w.features[static_cast<size_t>(i)]);
    return xs;
}

}  // namespace

TEST(FeaturesTest, OneSegmentGivesEightEqualPairsAndItsEnds) {
    const PatternWork w = Computed(Ink().Line(0, 0, 10, 0));
    ASSERT_EQ(w.strokeClass, 1);
    const auto v = w.vector();
    // Eight direction pairs make 16 values, and the start and end points add 4.
    ASSERT_EQ(v.size(), 20u);
    for (int i = 0; i < 16; i += 2) {
        EXPECT_EQ(v[static_cast<size_t>(i)], 100);
        EXPECT_EQ(v[static_cast<size_t>(i) + 1], 0);
    }
    // Box 11 x 1: the scale is 10000 / 11 = 909, the end lies at 10 * 909 / 100.
    EXPECT_EQ(std::vector<int16_t>(v.begin() + 16, v.end()), (std::vector<int16_t>{0, 0, 90, 0}));
}

TEST(FeaturesTest, ResamplingGroupsFollowTheAccumulatedStep) {
    // A group of two samples gives their mean: in the first case 30 and 40 become 35, and 80 and
    // 90 become 85.
    struct Case {
        int n, P;
        std::vector<int> xs;
    } cases[] = {
        {10, 8, {0, 10, 20, 35, 50, 60, 70, 85}},  // groups 1,1,1,2,1,1,1,2
        {4, 3, {0, 10, 20}},                        // the last sample stays unread
        {3, 8, {0, 0, 10, 10, 10, 20, 20, 20}},     // repeated 2, 3 and 3 times
        {3, 4, {0, 10, 20}},                        // one pair short
        {6, 8, {0, 10, 20, 30, 30, 40, 50}},        // one pair short
        {1, 5, {0, 0, 0, 0, 0}},
    };
    // Comparing whole lists also checks the number of pairs, which in some cases is smaller than
    // P.
    for (const auto& c : cases) EXPECT_EQ(Resampled(c.n, c.P), c.xs) << c.n << " samples to " << c.P;
}

TEST(FeaturesTest, SegmentLengthsComeFromTheTableOrTheSquareRoot) {
    PatternWork w;
    Ink ink;
    ink.Line(0, 0, 3, 4);
    CopyPattern(w, ink.data(), ink.count());
    // The result is the longer side of the step, 4 out of 3 and 4, though only one entry is
    // stored. Its direction is scaled to length 100: 3 / 5 gives 60 and 4 / 5 gives 80.
    EXPECT_EQ(TraceStrokeDirections(w, kSeg), 4);
    ASSERT_EQ(w.samples.size(), 1u);
    EXPECT_EQ(w.samples[0].x, 60);
    EXPECT_EQ(w.samples[0].y, 80);

    PatternWork far;
    Ink big;
    big.Line(0, 0, 40, 30);
    CopyPattern(far, big.data(), big.count());
    EXPECT_EQ(TraceStrokeDirections(far, kSeg), 40);
    EXPECT_EQ(far.samples[0].x, 80);
    EXPECT_EQ(far.samples[0].y, 60);
}

TEST(FeaturesTest, TwelveStrokesShareTheirTailPairs) {
    Ink ink;
    ink.Bars(12);
    PatternWork w = Computed(ink);
    EXPECT_EQ(w.strokeClass, 12);
    EXPECT_EQ(w.writePos, 92);  // 11 x 2 pairs, 2 pairs for the rest, 44 positions
    // The direction values take 44 + 4 = 48 elements, so the positions begin at 48. Each stroke
    // has four, which puts the start of stroke 2 at 52.
    EXPECT_EQ(w.features[48], 0);  // positions of stroke 1 start with 0, 0
    EXPECT_EQ(w.features[49], 0);
    EXPECT_GT(w.features[52], 0);  // stroke 2 starts to the right
}

TEST(FeaturesTest, PositionsAreMeasuredInThePatternBox) {
    Ink small, large;
    small.Line(0, 0, 40, 0).Line(0, 20, 40, 40);
    // The same drawing at twice the size, moved by 1000 and 500.
    large.Line(1000, 500, 1080, 500).Line(1000, 540, 1080, 580);
    const PatternWork wa = Computed(small), wb = Computed(large);
    const auto a = wa.vector();
    const auto b = wb.vector();
    ASSERT_EQ(a.size(), b.size());
    // The first 28 values are directions. Positions may differ a little by truncation: the boxes
    // are 41 and 81 wide, the scales 243 and 123, and the right ends 97 and 98.
    for (size_t i = 28; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 2) << i;
}

TEST(FeaturesTest, AStrokeWithoutMovementLeavesTheTailAsItWas) {
    PatternWork w;
    // The value 7 marks elements that the extraction does not write. Writing ends at 22, so
    // element 35 must still hold it.
    w.features.fill(7);
    Ink ink;
    ink.Line(0, 0, 30, 0).Line(10, 10, 10, 10);
    ASSERT_EQ(ComputeFeatures(ink.data(), ink.count(), false, kSeg, w), 1);
    // 2 strokes: 28 direction values, 8 positions; stroke 2 gave no pairs.
    EXPECT_EQ(w.writePos, 36 - 14);
    EXPECT_EQ(w.features[14], 0);  // positions follow the first stroke's pairs
    EXPECT_EQ(w.features[35], 7);
}

TEST(FeaturesTest, SizeNormalisationScalesEveryRecord) {
    Ink ink;
    ink.Line(0, 0, 39, 0).Line(0, 100, 0, 139);
    PatternWork w;
    CopyPattern(w, ink.data(), ink.count());
    NormalizeSize(w);
    EXPECT_EQ(w.points[1].x, 19);  // 39 * 0.5, truncated
    EXPECT_EQ(w.points[3].y, 69);  // PenUp records too
    // The box has to follow the scaled points: 139 * 0.5 is 69.5, truncated to 69.
    EXPECT_EQ(w.box.yMax, 69);
}

TEST(FeaturesTest, RefusesWhatNoClassCanHold) {
    PatternWork w;
    Ink ink;
    // One stroke more than the largest class.
    ink.Bars(34);
    EXPECT_EQ(ComputeFeatures(ink.data(), ink.count(), false, kSeg, w), 0);
    // The same ink with a shorter count: one point is too few, and after three the last record is
    // not a PenUp.
    EXPECT_EQ(ComputeFeatures(ink.data(), 1, false, kSeg, w), -5);
    EXPECT_EQ(ComputeFeatures(ink.data(), 3, false, kSeg, w), -4);
}

TEST(FeaturesTest, HugeCoordinatesAndLongStrokesStayInBounds) {
    Ink ink;
    std::vector<std::pair<int, int>> zigzag;
    // Each step spans 65535 on both axes, more than an int16_t difference can hold.
    for (int i = 0; i < 400; ++i) zigzag.push_back({i % 2 ? 32767 : -32768, i % 2 ? -32768 : 32767});
    ink.Stroke(zigzag);
    PatternWork w = Computed(ink);
    // The vector of a single stroke has 20 values however long the stroke is.
    EXPECT_EQ(w.writePos, 20);
    EXPECT_GT(w.sampleCount, 8500);
}
