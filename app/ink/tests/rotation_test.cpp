// View rotation and scaling: the table of turned and scaled points.
#include <gtest/gtest.h>

#include "ink/ink.h"

namespace inkmoor::ink {
namespace {

// A quarter turn maps (x, y) to (h - y, x), a half turn to (w - x, h - y) and 270 degrees to (y, w
// - x), where w and h are the extents before turning. So (100, 200) on 9700 x 8100 turned by 90
// gives (8100 - 200, 100) = (7900, 100).
TEST(Rotation, TurnsWithinTheKindsExtents) {
    struct Case {
        float angle, w, h;
        int x, y, nx, ny;
    };
    const Case cases[] = {
        {90, 9700, 8100, 0, 0, 8100, 0},      {180, 9700, 8100, 0, 0, 9700, 8100},
        {270, 9700, 8100, 0, 0, 0, 9700},     {90, 9700, 8100, 100, 200, 7900, 100},
        {180, 9700, 8100, 100, 200, 9600, 7900}, {270, 9700, 8100, 100, 200, 200, 9600},
        {0, 9700, 8100, 123, -45, 123, -45},  {45, 9700, 8100, 123, 456, 123, 456},  // only 90, 180, 270 turn
        {90, 11800, 16500, 0, 0, 16500, 0},   {90, 1024, 768, 10, 20, 748, 10},     // tablet: the screen size
    };
    for (const Case& c : cases) {
        const auto r = RotatedPoint(c.angle, c.w, c.h, c.x, c.y);
        // ASSERT rather than EXPECT, since the lines below dereference r and a refused point holds
        // no value.
        ASSERT_TRUE(r) << c.angle << " " << c.x << "," << c.y;
        EXPECT_EQ(r->x, c.nx) << c.angle << " " << c.x << "," << c.y;
        EXPECT_EQ(r->y, c.ny) << c.angle << " " << c.x << "," << c.y;
    }
}

TEST(Rotation, ResultOutsideInt16IsRefusedNotWrapped) {
    EXPECT_FALSE(RotatedPoint(90, 11800, 16500, 0, -20000));  // 16500 + 20000
    // 9700 + 30000 = 39700, above the int16 maximum of 32767.
    EXPECT_FALSE(RotatedPoint(180, 9700, 8100, -30000, 0));
    EXPECT_TRUE(RotatedPoint(180, 9700, 8100, -23067, 0));   // 32767 exactly
    InkState ink;
    InitKindTables(ink, 1024, 768);
    EXPECT_TRUE(FitsEveryRotation(ink, kKindTechnotePage, 11800, 16500));
    // Fits as it stands, but the quarter turn would put x at 16500 + 20000 = 36500.
    EXPECT_FALSE(FitsEveryRotation(ink, kKindTechnotePage, 0, -20000));
    // The half turn gives 1024 + 32000 = 33024, just too large; the width comes from
    // InitKindTables above.
    EXPECT_FALSE(FitsEveryRotation(ink, kKindTabletPage, -32000, 0));
}

TEST(Scaling, FactorsPerKind) {
    struct Case {
        std::int16_t kind;
        float technoteAngle;
        int x, y, sx, sy;
    };
    // Results round to nearest: 0.12 x 25 falls just short of 3 and truncation would give 2. The
    // technote factors swap axes at 90 degrees, so the long side still ends at 1007; tablet kinds
    // stay 1:1 whatever the angle.
    const Case cases[] = {
        {kKindAirpenPage, 0, 9700, 8100, 1164, 972},
        {kKindLiveAirpen, 0, 25, 0, 3, 0},             // 0.12 x 25 = 2.99999993
        {kKindTechnotePage, 0, 11800, 16500, 956, 1007},
        {kKindTechnotePage, 90, 16500, 0, 1007, 0},    // 0.061 x 16500 = 1006.50001
        {kKindTabletPage, 0, -5, 700, -5, 700},
        {kKindLiveTablet, 90, 1000, 2000, 1000, 2000},
    };
    for (const Case& c : cases) {
        const auto s = ScaledPoint(c.kind, c.technoteAngle, c.x, c.y);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->x, c.sx) << c.kind << " " << c.x;
        EXPECT_EQ(s->y, c.sy) << c.kind << " " << c.y;
    }
    InkState ink;
    ink.dataKind = kKindNothing;
    ink.scaledX = 11;
    ink.scaledY = 22;
    ink.curX = 500;
    ScalePoint(ink);  // kind 0: the registers keep their values
    EXPECT_EQ(ink.scaledX, 11);
    EXPECT_EQ(ink.scaledY, 22);
}

TEST(Rotation, RotatePointWritesTheNextFreeRecord) {
    InkState ink;
    InitKindTables(ink, 1024, 768);
    ink.dataKind = kKindAirpenPage;
    ink.viewAngle[kKindAirpenPage] = 90;
    ink.penPointCount = 7;
    ink.penPoints[7].code = 2;
    ink.curX = 100;
    ink.curY = 200;
    RotatePoint(ink);
    EXPECT_EQ(ink.curX, 7900);
    // The new y is the old x, so both results must be worked out before curX is overwritten.
    EXPECT_EQ(ink.curY, 100);
    EXPECT_EQ(ink.penPoints[7].x, 7900);
    // Only the coordinates are written: the record's code and the count stay as the caller set
    // them.
    EXPECT_EQ(ink.penPoints[7].code, 2);
    EXPECT_EQ(ink.penPointCount, 7);
}

}  // namespace
}  // namespace inkmoor::ink
