// Small operations that other classes carry for the foundation's users: the
// number of line styles the line panel offers, the picture's switch for
// picking arcs by their centres, the texts among a line style's figure
// elements and a line's segment set as it stands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "draw/figureData.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include <string>

TEST(OfferedLineStyles, AtMostFiveOfTheTablesStylesAreOffered)
{
    for (const auto& [styles, offered] : {std::pair{3, 3}, {5, 5}, {6, 5}, {12, 5}}) {
        genPlanInfo info(nullptr);
        lineStyleList& table = info.getLineStyles();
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

TEST(LineStyleFigureElements, OnlyAnElementWithTextCountsAndTheFirstDecides)
{
    lineStyleElement dash;
    dash.length = 0.5;
    lineStyleElement gap;
    gap.length = -0.25;
    lineStyleElement unnamed = dash;
    unnamed.font = "ROMANS"; // a font and a height, but no text
    unnamed.height = 0.3;
    lineStyleElement label = gap;
    label.text = "GAS";
    EXPECT_FALSE(lineStyle::figureElementHasText(unnamed));
    EXPECT_TRUE(lineStyle::figureElementHasText(label));

    struct Case {
        std::vector<lineStyleElement> elements;
        bool hasText;
        const char* what;
    };
    const Case cases[] = {
        {{}, false, "no figure elements"},
        {{dash, gap, unnamed}, false, "every text empty"},
        {{label}, true, "one text"},
        {{dash, gap, label, gap}, true, "a text after dashes and gaps"},
    };
    for (const Case& c : cases) {
        lineStyle style;
        for (const lineStyleElement& element : c.elements) {
            style.addElement(element);
        }
        EXPECT_EQ(style.hasTextFigureElements(), c.hasText) << c.what;
    }
}

TEST(LineSegment, ASetSegmentIsKeptAsGivenEvenWithADirectionNotOfUnitLength)
{
    Line line;
    const pvector given(Location2(1.5, -2.0), Vector2(3.0, 4.0, 2.5));
    line.setPvector(given);
    const pvector& kept = line.getPvector();
    EXPECT_EQ(kept.getStart().x, 1.5);
    EXPECT_EQ(kept.getStart().y, -2.0);
    EXPECT_EQ(kept.getVector().dx, 3.0) << "the direction is not normalised";
    EXPECT_EQ(kept.getVector().dy, 4.0);
    EXPECT_EQ(kept.getVector().length, 2.5);
}

TEST(DefaultLineStyle, ARecordWithoutAStyleOfItsOwnPointsAtTheUnusedSolidStyle)
{
    const dashSegment record;
    ASSERT_NE(record.style, nullptr);
    EXPECT_EQ(record.style, &lineStyle::getDefaultStyle());
    EXPECT_EQ(record.style->getElementCount(), 0u);
    EXPECT_EQ(record.style->getName(), "unused");
    EXPECT_EQ(record.style->getDescription(), "unused");
    EXPECT_TRUE(record.style->isSolid());
    EXPECT_FALSE(record.style->hasTextFigureElements());
}
