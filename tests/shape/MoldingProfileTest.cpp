// Molding cross-sections made from drawn outlines, and the material rule
// of profiles.
#include <gtest/gtest.h>

#include "cad/polyLine.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"

TEST(MoldingProfile, ADrawnOutlineLosesItsHolesAndIsTurnedToTheProfilesSense)
{
    polyLineS outline;
    // Against the sense profiles keep: a negative signed area.
    outline.setFromPoints({{0.0, 0.0}, {1.0, 0.0}, {1.0, 2.0}, {0.0, 2.0}}, false, true);
    ASSERT_LT(outline.getSignedArea(), 0.0);
    auto* hole = new polyLineS;
    hole->setFromPoints({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.5}, {0.25, 0.5}}, false, true);
    ASSERT_TRUE(outline.addContained(hole, true));
    ASSERT_EQ(outline.countHoles(), 1);
    MoldingProfile profile(outline);
    EXPECT_EQ(profile.countHoles(), 0);
    EXPECT_GT(profile.getSignedArea(), 0.0);
    EXPECT_DOUBLE_EQ(profile.getWidth(), 1.0);
    EXPECT_DOUBLE_EQ(profile.getHeight(), 2.0);
    EXPECT_EQ(profile.getMaterialNumber(0), -3);

    MoldingProfile numbered;
    numbered.setMaterialNumber(0, 12);
    EXPECT_EQ(numbered.getMaterialNumber(0), 12);
    numbered.setMaterialNumber(0, static_cast<int16_t>(0x8000));
    EXPECT_EQ(numbered.getMaterialNumber(0), -3);

    // A symbol cross-section without a symbol is a unit square without a name.
    const MoldingSymbol empty;
    EXPECT_EQ(empty.getWidth(), 1.0);
    EXPECT_EQ(empty.getHeight(), 1.0);
    EXPECT_EQ(empty.getName(), "");
}
