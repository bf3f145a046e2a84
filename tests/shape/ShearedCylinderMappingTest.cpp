// The unrolled extrusion of a circle along a slanted direction, and the
// affine mapping's identity and origin shift.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shape/ParametricMapping.h"

TEST(ShearedCylinderMapping, AlongItsAxisTheCircleUnrollsToItsArcInChords)
{
    const double r = 10.0;
    const ShearedCylinderMapping straight(r, Location3(0, 1, 0), Location3(0, 2, 0));
    EXPECT_DOUBLE_EQ(straight.getB(), r);
    EXPECT_DOUBLE_EQ(straight.getC(), 0.0);
    for (const double u : {0.3, 1.0, 2.5, 5.9}) {
        const Location2 st = straight.fromParameters(u, 7.0);
        EXPECT_LT(st.x, r * u) << u;
        EXPECT_GT(st.x, r * u * 0.998) << u;
        EXPECT_DOUBLE_EQ(st.y, 7.0);
    }
    // Plan points are its parameters.
    EXPECT_EQ(straight.toParameters(Location2(3, 4)), Location2(3, 4));
}

TEST(ShearedCylinderMapping, SlantedTheTurnIsTakenModuloAndTheOffsetFollowsSinU)
{
    const double r = 10.0;
    const ShearedCylinderMapping slanted(r, Location3(0, 0, 1), Location3(1, 0, 1));
    const double half = r / std::sqrt(2.0);
    EXPECT_NEAR(slanted.getB(), half, 1e-12);
    EXPECT_NEAR(slanted.getC(), half, 1e-12);
    const double turn = 2.0 * std::numbers::pi;
    EXPECT_DOUBLE_EQ(slanted.fromParameters(turn, 1.0).x, slanted.fromParameters(0.0, 1.0).x);
    EXPECT_DOUBLE_EQ(slanted.fromParameters(turn, 1.0).y, 1.0 + slanted.getC() * std::sin(turn));
    EXPECT_NEAR(slanted.fromParameters(std::numbers::pi / 2.0, 0.0).y, half, 1e-12);
    // A negative angle comes round from the other side.
    EXPECT_NEAR(slanted.fromParameters(-std::numbers::pi / 2.0, 0.0).x,
                slanted.fromParameters(3.0 * std::numbers::pi / 2.0, 0.0).x, 1e-9);
    // Half a turn of the ellipse (r, b) in 16 chords: longer than its
    // straight diameter, shorter than half the circle of radius r.
    const double s = slanted.fromParameters(std::numbers::pi, 0.0).x;
    EXPECT_GT(s, 2.0 * r);
    EXPECT_LT(s, std::numbers::pi * r);
    // Against the axis the offset turns over.
    const ShearedCylinderMapping back(r, Location3(0, 0, 1), Location3(1, 0, -1));
    EXPECT_NEAR(back.getC(), -half, 1e-12);
}

TEST(ShearedCylinderMapping, IsAKindOfItsOwnAndItsCopyIsOneToo)
{
    const ShearedCylinderMapping cylinder(5.0, Location3(0, 0, 1), Location3(0, 0, 1));
    const ParametricMapping base;
    EXPECT_FALSE(cylinder.isSame(base));
    EXPECT_FALSE(base.isSame(cylinder));
    const auto copy = cylinder.clone();
    EXPECT_TRUE(copy->isSame(cylinder));
    EXPECT_DOUBLE_EQ(copy->fromParameters(1.0, 2.0).x, cylinder.fromParameters(1.0, 2.0).x);

    // A new transform is the identity with scales 1; after an origin shift
    // by v, v maps to (0, 0) and back.
    ParametricTransform transform;
    EXPECT_EQ(transform.toParameters(Location2(7, -2)), Location2(7, -2));
    EXPECT_DOUBLE_EQ(transform.uScale(), 1.0);
    EXPECT_DOUBLE_EQ(transform.vScale(), 1.0);
    transform.shiftOrigin(Location2(5, -3));
    const Location2 origin = transform.toParameters(Location2(5, -3));
    EXPECT_NEAR(origin.x, 0.0, 1e-12);
    EXPECT_NEAR(origin.y, 0.0, 1e-12);
    const Location2 back = transform.fromParameters(0.0, 0.0);
    EXPECT_NEAR(back.x, 5.0, 1e-12);
    EXPECT_NEAR(back.y, -3.0, 1e-12);
}
