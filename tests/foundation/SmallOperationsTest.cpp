// Small operations that other classes carry for the foundation's users: the
// number of line styles the line panel offers, and the picture's switch for
// picking arcs by their centres.
#include <gtest/gtest.h>

#include <memory>

#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "draw/LineStyleTable.h"
#include "draw/lineStyle.h"

TEST(OfferedLineStyles, AtMostFiveOfTheTablesStylesAreOffered)
{
    for (const auto& [styles, offered] : {std::pair{3, 3}, {5, 5}, {6, 5}, {12, 5}}) {
        genPlanInfo info(nullptr);
        LineStyleTable& table = info.getLineStyles();
        ASSERT_LE(table.size(), styles);
        while (table.size() < styles) {
            table.addStyle(std::make_unique<lineStyle>());
        }
        EXPECT_EQ(info.getOfferedLineStyleCount(), uint16_t(offered)) << styles;
    }
}

TEST(PickArcsByCentre, OnlyTheLowByteSwitchesTheBitAndOtherFlagsStay)
{
    picture holder;
    holder.setFlags(0x8001);
    EXPECT_EQ(holder.getPickArcsByCentre(), 0);
    holder.setPickArcsByCentre(1);
    EXPECT_EQ(holder.getPickArcsByCentre(), 1);
    EXPECT_EQ(holder.getFlags(), 0x8011);
    holder.setPickArcsByCentre(256); // low byte 0
    EXPECT_EQ(holder.getPickArcsByCentre(), 0);
    EXPECT_EQ(holder.getFlags(), 0x8001);
    holder.setPickArcsByCentre(0x1FF);
    EXPECT_EQ(holder.getPickArcsByCentre(), 1);
}
