// The sweep of a curved wall cut at whole multiples of a step.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "wall/WallArcDivision.h"

namespace {

TEST(ArcDivision, SweepsAreCutAtTheMultiplesOfTheStep)
{
    struct Case {
        double a, b, step;
        int pieces;
        double first;
    } cases[] = {
        {10.005, 10.0, 7.5, 0, 0.0},   // a sweep too small to cut
        {90.0, 0.0, 7.5, 12, -7.5},    // starts on a multiple: whole steps
        {95.0, 0.0, 7.5, 13, -5.0},    // first piece back to the multiple 90
        {92.0, 89.0, 7.5, 2, -2.0},    // across one multiple
        {91.0, 90.95, 7.5, 1, -0.05},  // shorter than the way to the multiple
    };
    for (const Case& c : cases) {
        double first = 99.0;
        EXPECT_EQ(divideAngle(c.a, c.b, c.step, false, first), c.pieces) << c.a << " " << c.b;
        EXPECT_NEAR(first, c.first, 1e-9) << c.a << " " << c.b;
    }
}

TEST(ArcDivision, TheRunningAnglesEndOnTheWholeSweep)
{
    std::vector<double> values;
    const double radians = 3.141592653589793 / 180.0;
    const int n = getArcDivisionAngles(Vector2(std::cos(95 * radians), std::sin(95 * radians)), Vector2(1, 0), 7.5,
                                       false, values);
    ASSERT_EQ(n, 14);
    EXPECT_NEAR(values[0], 0.0, 1e-12);
    EXPECT_NEAR(values[1], -5.0 * radians, 1e-9);
    EXPECT_NEAR(values[2], -12.5 * radians, 1e-9);
    EXPECT_NEAR(values.back(), -95.0 * radians, 1e-9);
}

TEST(ArcDivision, PointsBetweenCornersLieOnTheChord)
{
    const Location2 corner = pointOnDividedCircle(Location2(0, 0), 10.0, 90.0, 90.0);
    EXPECT_NEAR(corner.x, 0.0, 1e-9);
    EXPECT_NEAR(corner.y, 10.0, 1e-9);
    // Half way between the corners at 0 and 90 degrees: on the chord x + y = 10.
    const Location2 between = pointOnDividedCircle(Location2(0, 0), 10.0, 90.0, 45.0);
    EXPECT_NEAR(between.x, 5.0, 1e-9);
    EXPECT_NEAR(between.y, 5.0, 1e-9);
}

TEST(ArcDivision, AStraightWallsArcStepIsSevenAndAHalfDegrees)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_NEAR(wall.getArcStep(), 0.1308997, 1e-7);
}

} // namespace
