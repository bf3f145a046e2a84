// The cabinet's box: its default depth line and its cross-section, side by
// side in order round the outline.
#include <gtest/gtest.h>

#include <vector>

#include "cabinets/cabinet.h"
#include "foundation/Units.h"

TEST(Cabinet, NewCabinetFacesDownTwentyFourStepsDeep)
{
    const cabinet box;
    EXPECT_EQ(box.getDepthLine().getVector().dy, -1.0);
    EXPECT_DOUBLE_EQ(box.getDepthLine().getLength(), 24.0 * gFineIncrement);
    EXPECT_EQ(box.getSequenceNumber(), -1);
    EXPECT_EQ(box.getFloorElevation(), 0.0);
}

TEST(Cabinet, CrossSectionGivesTheFourSidesAsPointPairs)
{
    cabinet box;
    box.setDepthLine(pvector(Location2(0, 0), Vector2(0, 1, 24)));
    box.setWidth(36 * gLengthSubdivisions);
    std::vector<Location2> points{Location2(99, 99)};
    ASSERT_EQ(box.getCrossSection(0, points, {}), 8);
    ASSERT_EQ(points.size(), 9u); // appended behind what was there
    // Right side, front, left side, back.
    const std::vector<Location2> expected{{-18, 0}, {-18, 24}, {-18, 24}, {18, 24},
                                          {18, 24}, {18, 0},   {18, 0},   {-18, 0}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(points[k + 1].x, expected[k].x, 1e-12) << k;
        EXPECT_NEAR(points[k + 1].y, expected[k].y, 1e-12) << k;
    }
}
