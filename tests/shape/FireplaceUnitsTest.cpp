// A free-standing fireplace taken into a plan of the other unit system (as
// a library's is): its own sizes, which its outline, its faces and its
// record use, are converted with its cabinet box, and the box follows them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "shape/firePlace.h"
#include "shape/firePlaceC.h"

namespace {

// Width, height, firebox width, depth, height and offset, back depth, hearth
// width, depth and height.
using FireplaceSizes = std::array<int16_t, 10>;

FireplaceSizes sizesOf(const firePlace& f)
{
    return {f.mWidth,        f.mHeight,   f.mFireboxWidth, f.mFireboxDepth, f.mFireboxHeight,
            f.mFireboxOffset, f.mBackDepth, f.mHearthWidth,  f.mHearthDepth,  f.mHearthHeight};
}

void expectSizes(const firePlaceC& fireplace, const FireplaceSizes& expected)
{
    const firePlace& sizes = fireplace.getFirePlace();
    EXPECT_EQ(sizesOf(sizes), expected);
    // The box is the fireplace's, in the steps of the unit system now used.
    EXPECT_EQ(fireplace.getWidth(), int32_t(sizes.mWidth) * gLengthSubdivisions);
    EXPECT_EQ(fireplace.getTopHeight() - fireplace.getBottomHeight(), int32_t(sizes.mHeight) * gLengthSubdivisions);
    EXPECT_DOUBLE_EQ(fireplace.getDepthLine().getLength(), double(sizes.getTotalDepth()));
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
        expectSizes(fireplace, {120, 120, 60, 45, 63, 10, 33, 120, 50, 3});
    }
    fireplace.convertUnits(false);
    SCOPED_TRACE("in inches again");
    expectSizes(fireplace, {48, 48, 24, 18, 25, 4, 13, 48, 20, 1});
}
