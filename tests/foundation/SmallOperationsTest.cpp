// Small operations that other classes carry for the foundation's users: the
// number of line styles the line panel offers, and the picture's switch for
// picking arcs by their centres.
#include <gtest/gtest.h>

#include <memory>

#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include <string>

TEST(OfferedLineStyles, AtMostFiveOfTheTablesStylesAreOffered)
{
    for (const auto& [styles, offered] : {std::pair{3, 3}, {5, 5}, {6, 5}, {12, 5}}) {
        genPlanInfo info(nullptr);
        LineStyleTable& table = info.getLineStyles();
        ASSERT_LE(table.size(), static_cast<size_t>(styles));
        while (table.size() < static_cast<size_t>(styles)) {
            // Equal styles are found rather than added: each gets its own dash.
            lineStyle style;
            lineStyleElement dash;
            dash.length = 1.0 + static_cast<double>(table.size());
            style.addElement(dash);
            const size_t before = table.size();
            table.addLineStyle(style);
            ASSERT_GT(table.size(), before);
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
