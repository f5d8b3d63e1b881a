/*
 * Checks the path from pen points to a net's answer. DrawNetInput draws a pattern, or the part its
 * group looks at, into several shifted copies of a small grid, or returns nothing when the needed
 * strokes are missing. TrainNet and EvaluateNet are then tried on two simple shapes, and NetTarget
 * on real characters.
 */
#include <gtest/gtest.h>

#include "databuild/nets.h"
#include "variants/variants.h"

using namespace databuild;

namespace {

const NetGroup& Group(int g) {
    for (const auto& n : NetGroups())
        if (n.group == g) return n;
    throw std::runtime_error("no group");
}

// Cells are stored row by row: in a grid 12 wide, (1, 1) is cell 1 × 12 + 1 = 13.
int Cell(const NetPlanes& p, int plane, const NetGroup& g, int x, int y) { return p[plane][y * g.width + x]; }

}  // namespace

TEST(NetInput, PointsAreClampedIntoEveryShiftedPlane) {
    const auto& g = Group(216);  // 12 x 12, whole pattern
    // A dot at the top-left corner and a dot far away fix the box.
    std::vector<PenPoint> pts = {{PenDown, 0, 0}, {PenUp, 0, 0}, {PenDown, 110, 110}, {PenUp, 110, 110}};
    auto planes = DrawNetInput(pts, g);
    ASSERT_TRUE(planes);
    // A shift of -1 would push the corner dot off the grid; clamping brings it back to cell (0,
    // 0).
    for (int t : {0, 1, 3, 4}) EXPECT_EQ(Cell(*planes, t, g, 0, 0), 1) << t;  // offsets (0,0) (-1,0) (0,-1) (-1,-1)
    EXPECT_EQ(Cell(*planes, 8, g, 1, 1), 1);                                  // offset (+1,+1)
    // Shifted by +1 both ways, the dot has left the corner, so this plane must not mark it.
    EXPECT_EQ(Cell(*planes, 8, g, 0, 0), 0);
}

TEST(NetInput, SteepSegmentsAreDrawnRowByRow) {
    const auto& g = Group(216);
    // A vertical line: one cell per row in the same column.
    auto planes = DrawNetInput({{PenDown, 0, 0}, {PenMove, 0, 119}, {PenUp, 0, 119}, {PenDown, 119, 0}, {PenUp, 119, 0}}, g);
    ASSERT_TRUE(planes);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(Cell(*planes, 0, g, 0, y), 1) << y;
    EXPECT_EQ(Cell(*planes, 0, g, 5, 5), 0);
}

TEST(NetInput, PartsOfThePattern) {
    // 221 reads the last stroke: a pattern without strokes of its own there fails.
    const auto& voiced = Group(221);
    EXPECT_FALSE(DrawNetInput({}, voiced));
    EXPECT_TRUE(DrawNetInput({{PenDown, 0, 0}, {PenUp, 5, 5}}, voiced));
    // 220 reads strokes 2 and 3: two strokes are not enough.
    const auto& hand = Group(220);
    EXPECT_FALSE(DrawNetInput({{PenDown, 0, 0}, {PenUp, 5, 5}, {PenDown, 0, 0}, {PenUp, 5, 5}}, hand));
    // 218 draws into 12 x 24: a tall bar fills the height.
    const auto& bang = Group(218);
    auto planes = DrawNetInput({{PenDown, 10, 0}, {PenMove, 10, 200}, {PenUp, 10, 200}}, bang);
    ASSERT_TRUE(planes);
    // Row 23 is the last of 24 and would not exist in a 12 x 12 grid.
    EXPECT_EQ(Cell(*planes, 0, bang, 0, 23), 1);
}

TEST(NetTraining, LearnsToTellTwoShapesApartDeterministically) {
    const auto& g = Group(217);  // ○ Ｏ, two classes
    std::vector<NetExample> examples;
    const kanjivg::StrokeSet bar = {{{10, 50}, {90, 50}}}, slash = {{{90, 10}, {10, 90}}};
    for (int i = 0; i < 30; ++i) {
        examples.push_back({variants::ToPenPoints(variants::MakeVariant(bar, variants::Strength::Mild, i), 160), 0});
        examples.push_back({variants::ToPenPoints(variants::MakeVariant(slash, variants::Strength::Mild, i), 160), 1});
    }
    // Two runs with identical arguments must give exactly equal weights, not merely similar ones.
    const auto a = TrainNet(g, examples, 8, 5, 1), b = TrainNet(g, examples, 8, 5, 1);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.inputs, 256);
    EXPECT_EQ(a.outputs, 2);
    EXPECT_EQ(static_cast<int64_t>(a.weights.size()), scrivan::NetWeightCount(256, 8, 2));
    int right = 0;
    // Seeds 100 to 119 were not used in training, which took 0 to 29, so this measures unseen
    // variants.
    for (int i = 100; i < 120; ++i) {
        right += EvaluateNet(a, g, variants::ToPenPoints(variants::MakeVariant(bar, variants::Strength::Mild, i), 160)) == 0;
        right += EvaluateNet(a, g, variants::ToPenPoints(variants::MakeVariant(slash, variants::Strength::Mild, i), 160)) == 1;
    }
    // 20 seeds with two shapes make 40 answers, of which two may be wrong.
    EXPECT_GE(right, 38);
}

TEST(NetTraining, TwoFormGroupsTeachTheFormOnly) {
    const auto& voiced = Group(221);
    EXPECT_EQ(NetOutputs(voiced), 2);
    EXPECT_EQ(NetTarget(voiced, kanjivg::SjisCodeOf("ぶ")), 0);
    EXPECT_EQ(NetTarget(voiced, kanjivg::SjisCodeOf("ぷ")), 1);
    const auto& hand = Group(220);
    EXPECT_EQ(NetTarget(hand, kanjivg::SjisCodeOf("提")), 0);
    EXPECT_EQ(NetTarget(hand, kanjivg::SjisCodeOf("堤")), 1);
    EXPECT_EQ(NetTarget(Group(213), kanjivg::SjisCodeOf("乙")), 3);
    // A character outside the group has no target, which is reported as -1.
    EXPECT_EQ(NetTarget(Group(213), kanjivg::SjisCodeOf("あ")), -1);
}
