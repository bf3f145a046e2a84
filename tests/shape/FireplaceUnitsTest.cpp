// A free-standing fireplace taken into a plan of the other unit system (as
// a library's is): its own sizes, which its outline, its faces and its
// record use, are converted with its cabinet box, and the box follows them.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "shape/firePlace.h"
#include "shape/firePlaceC.h"

namespace {

struct FireplaceSizes {
    int16_t width;
    int16_t height;
    int16_t fireboxWidth;
    int16_t fireboxDepth;
    int16_t backDepth;
    int16_t hearthWidth;
    int16_t hearthDepth;
    int16_t hearthHeight;
    int16_t fireboxHeight;
    int16_t fireboxOffset;
};

void expectSizes(const firePlaceC& fireplace, const FireplaceSizes& expected)
{
    const firePlace& sizes = fireplace.getFirePlace();
    EXPECT_EQ(sizes.mWidth, expected.width);
    EXPECT_EQ(sizes.mHeight, expected.height);
    EXPECT_EQ(sizes.mFireboxWidth, expected.fireboxWidth);
    EXPECT_EQ(sizes.mFireboxDepth, expected.fireboxDepth);
    EXPECT_EQ(sizes.mBackDepth, expected.backDepth);
    EXPECT_EQ(sizes.mHearthWidth, expected.hearthWidth);
    EXPECT_EQ(sizes.mHearthDepth, expected.hearthDepth);
    EXPECT_EQ(sizes.mHearthHeight, expected.hearthHeight);
    EXPECT_EQ(sizes.mFireboxHeight, expected.fireboxHeight);
    EXPECT_EQ(sizes.mFireboxOffset, expected.fireboxOffset);
    // The box is the fireplace's, in the steps of the unit system now used.
    EXPECT_EQ(fireplace.getWidth(), int32_t(expected.width) * gLengthSubdivisions);
    EXPECT_EQ(fireplace.getTopHeight() - fireplace.getBottomHeight(), int32_t(expected.height) * gLengthSubdivisions);
    EXPECT_DOUBLE_EQ(fireplace.getDepthLine().getLength(), double(expected.fireboxDepth + expected.backDepth));
}

} // namespace

TEST(FireplaceUnits, ConvertedToTheOtherUnitSystemItsOwnSizesAndItsBoxKeepTheRealSize)
{
    const UnitSystemGuard imperial(false);
    firePlaceC fireplace(Location2(0, 0), nullptr);
    fireplace.getFirePlace().mFireboxOffset = 4;
    fireplace.syncCabinet();
    // Inches to centimetres by the factor the program's cabinets take
    // (halves away from zero), and back.
    {
        const UnitSystemGuard metric(true);
        fireplace.convertUnits(true);
        SCOPED_TRACE("in centimetres");
        expectSizes(fireplace, {120, 120, 60, 45, 33, 120, 50, 3, 63, 10});
    }
    fireplace.convertUnits(false);
    SCOPED_TRACE("in inches again");
    expectSizes(fireplace, {48, 48, 24, 18, 13, 48, 20, 1, 25, 4});
}
