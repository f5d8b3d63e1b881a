/*
 * Checks NormalizeStrokes by its return value, 1 on success and negative on refusal, and by the
 * records it leaves in the output vector. The inputs are small pages of {code, x, y} triples,
 * where 1 starts a stroke, 2 continues it and 3 ends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scripted_recognizer.h"
#include "strokes.h"

namespace sorvan {
namespace {

using test::Records;

std::vector<int> Codes(const std::vector<PenPoint>& v) {
    std::vector<int> c;
    for (const PenPoint& p : v) c.push_back(p.code);
    return c;
}

TEST(NormalizeStrokes, RejectsBadPagesInOrderOfChecks) {
    struct Case {
        const char* name;
        std::vector<PenPoint> pts;
        int expected;
    };
    const std::vector<Case> cases = {
        {"three records", Records({{1, 0, 0}, {2, 5, 5}, {3, 0, 0}}), -5},
        {"no records", {}, -5},
        {"starts with a move", Records({{2, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 0, 0}}), -4},
        {"second is a pen-up", Records({{1, 0, 0}, {3, 1, 1}, {2, 2, 2}, {3, 0, 0}}), -4},
        {"last is not a pen-up", Records({{1, 0, 0}, {2, 1, 1}, {2, 2, 2}, {2, 3, 3}}), -4},
        {"last stroke a lone point", Records({{1, 0, 0}, {2, 1, 1}, {3, 0, 0}, {1, 9, 9}, {3, 0, 0}}), -3},
    };
    for (const Case& c : cases) {
        // A fresh output for each case, so the emptiness check below proves that a refused page
        // wrote nothing.
        std::vector<PenPoint> in = c.pts, out;
        EXPECT_EQ(NormalizeStrokes(static_cast<int>(in.size()), in.data(), out), c.expected) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    std::vector<PenPoint> out;
    EXPECT_EQ(NormalizeStrokes(-1, nullptr, out), -5);
    // Ten records would be enough, so here the null pointer alone causes the refusal.
    EXPECT_EQ(NormalizeStrokes(10, nullptr, out), -5);
}

TEST(NormalizeStrokes, KeepsFirstMoveDropsRepeatsAndMovesPenUpToLastPoint) {
    std::vector<PenPoint> out;
    // The first move is kept although it equals the pen-down; only the second is dropped. The
    // pen-up at (0, 0) takes over (4, 4).
    auto in = Records({{1, 4, 4}, {2, 4, 4}, {2, 4, 4}, {3, 0, 0}});
    ASSERT_EQ(NormalizeStrokes(4, in.data(), out), 1);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Codes(out), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(out[2].x, 4);
    EXPECT_EQ(out[2].y, 4);

    in = Records({{1, 0, 0}, {2, 5, 5}, {2, 5, 5}, {2, 6, 5}, {3, 0, 0}});
    // The output still holds the three records of the first call; exactly four codes afterwards
    // show that they are replaced, not added to.
    ASSERT_EQ(NormalizeStrokes(5, in.data(), out), 1);
    EXPECT_EQ(Codes(out), (std::vector<int> {1, 2, 2, 3}));
    EXPECT_EQ(out[3].x, 6);
    EXPECT_EQ(out[3].y, 5);
}

TEST(NormalizeStrokes, ClosesStrokesWithoutPenUpAndGrowsPastInput) {
    std::vector<PenPoint> out;
    // Eight records become nine. The first stroke has two points and gains a pen-up, the second
    // has three and gives up its last, and the third already ends properly.
    auto in = Records({{1, 0, 0}, {2, 1, 1}, {1, 10, 10}, {2, 11, 11}, {2, 12, 12}, {1, 20, 20}, {2, 21, 21}, {3, 0, 0}});
    ASSERT_EQ(NormalizeStrokes(8, in.data(), out), 1);
    EXPECT_EQ(Codes(out), (std::vector<int> {1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(out[2].x, 1);   // appended with the last point
    EXPECT_EQ(out[5].x, 12);  // the third point became the pen-up
}

TEST(NormalizeStrokes, DropsLonePointInsideAndSkipsUnknownCodes) {
    std::vector<PenPoint> out;
    // The lone point at (7, 7) goes together with its pen-up, and the records coded 0 and 4 are
    // skipped without breaking the stroke around them. Ten records become six.
    auto in = Records({{1, 0, 0}, {2, 1, 1}, {3, 0, 0}, {1, 7, 7}, {3, 0, 0}, {0, 99, 99}, {1, 5, 5}, {4, 8, 8}, {2, 6, 6}, {3, 0, 0}});
    ASSERT_EQ(NormalizeStrokes(static_cast<int>(in.size()), in.data(), out), 1);
    EXPECT_EQ(Codes(out), (std::vector<int> {1, 2, 3, 1, 2, 3}));
    // An x of 5 shows that the second stroke kept is the one after the lone point, which had 7.
    EXPECT_EQ(out[3].x, 5);
}

}  // namespace
}  // namespace sorvan
