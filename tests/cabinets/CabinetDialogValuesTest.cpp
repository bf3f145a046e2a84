// The size fields of the symbol object dialog and what OK does with them.
#include <gtest/gtest.h>

#include <memory>

#include "cabinets/CabinetWallFloor.h"
#include "dialogs/CabinetDialogValues.h"
#include "foundation/Units.h"

namespace {

constexpr double kDialogClose = 1e-9;

// A cabinet facing +y with the middle of its back at the origin: its right
// side (0) at x = -12, its left side (1) at x = 12.
std::unique_ptr<cabinet> dialogObjectAt(CabinetWallFloor& doc)
{
    auto box = std::make_unique<cabinet>(Location2(0, 0), 24 * 16, 24 * 16, 36 * 16, 0, doc.floor);
    box->setDepthLine(pvector(Location2(0, 0), Vector2(0, 1, 24)));
    return box;
}

} // namespace

TEST(CabinetDialogValues, HeightAndFloorToBottomAreLimited)
{
    CabinetWallFloor doc;
    auto object = dialogObjectAt(doc);
    CabinetDialogValues values(*object);
    EXPECT_EQ(values.editHeight(0), 1);
    EXPECT_EQ(values.getWorkingCopy().getTopHeight(), 1);
    EXPECT_EQ(values.editHeight(40000), 30912);
    // Negative or unreadable: the field shows the working height again.
    EXPECT_EQ(values.editHeight(-5), 30912);
    EXPECT_EQ(values.editHeight(100, false), 30912);
    EXPECT_EQ(values.editFloorToBottom(-9000), -8000);
    EXPECT_EQ(values.getWorkingCopy().getBottomHeight(), -8000);
    EXPECT_EQ(values.getWorkingCopy().getTopHeight(), 30912 - 8000);
    EXPECT_EQ(values.editFloorToBottom(40000), 30880);
    // The object is left alone until OK.
    EXPECT_EQ(object->getTopHeight(), 36 * 16);
    {
        const UnitSystemGuard metric(true);
        EXPECT_EQ(values.editHeight(40000), 30050);
        EXPECT_EQ(values.editFloorToBottom(40000), 30000);
    }
}

TEST(CabinetDialogValues, TheWidthIsLimitedToTheRoomBetweenTwoWalls)
{
    CabinetWallFloor doc;
    // Surfaces at x = -14 and x = 16: two inches of room on the right, four
    // on the left.
    doc.wall({-17, -50}, {-17, 50});
    doc.wall({19, -50}, {19, 50});
    auto object = dialogObjectAt(doc);
    CabinetDialogValues values(*object);
    EXPECT_EQ(values.getRightGap(), 2 * 16);
    EXPECT_EQ(values.getLeftGap(), 4 * 16);
    EXPECT_EQ(values.getFreeSpan(), 30 * 16);
    EXPECT_EQ(values.editWidth(40 * 16), 30 * 16);
    EXPECT_EQ(values.editWidth(20 * 16), 20 * 16);
}

TEST(CabinetDialogValues, OKKeepsTheSideThatTouchesAWallWhereItWas)
{
    struct Case {
        double rightWallX;
        double leftWallX;
        int32_t widen;
        double shift;
    };
    const Case cases[] = {
        // Right side at the wall, room on the left: 20 units wider moves 10
        // units towards the left.
        {-15, 100, 20, 10.0 / 16},
        // Left side at the wall, 4 units of room on the right: 4 wider
        // moves 2 towards the right.
        {-15.25, 15, 4, -2.0 / 16},
        // Half of one unit rounds to 0: nothing moves.
        {-15, 100, 1, 0.0},
        // Room on both sides: it grows about its middle.
        {-40, 100, 20, 0.0},
    };
    for (const Case& c : cases) {
        CabinetWallFloor doc;
        doc.wall({c.rightWallX, -50}, {c.rightWallX, 50});
        doc.wall({c.leftWallX, -50}, {c.leftWallX, 50});
        auto object = dialogObjectAt(doc);
        CabinetDialogValues values(*object);
        values.editWidth(24 * 16 + c.widen);
        values.apply(*object);
        EXPECT_EQ(object->getWidth(), 24 * 16 + c.widen) << c.widen;
        EXPECT_NEAR(object->getDepthLine().getStart().x, c.shift, kDialogClose) << c.rightWallX << " " << c.widen;
    }
}

TEST(CabinetDialogValues, ABlockMemberCannotBeResized)
{
    CabinetWallFloor doc;
    auto object = dialogObjectAt(doc);
    EXPECT_TRUE(CabinetDialogValues(*object).sizeFieldsEnabled());
    object->setInBlock(true);
    EXPECT_FALSE(CabinetDialogValues(*object).sizeFieldsEnabled());
}
