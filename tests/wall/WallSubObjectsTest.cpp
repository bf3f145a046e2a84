// A wall's mouldings as its sub-objects, and a pony wall's lower part lined up
// under its upper part by an alignment code.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "WallTypeLines.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

TEST(WallSubObjects, TheMouldingsAreTheSubObjectsSlotBySlot)
{
    Wall wall;
    const std::vector<lobject*>* slots = wall.getSubObjects();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->size(), 1u);
    EXPECT_EQ((*slots)[0], wall.getMouldings().getAt(0));
    // An empty slot stays a slot; collecting skips it but counts it.
    auto* second = new moldingObject(nullptr);
    wall.getMouldings().setAt(2, second);
    slots = wall.getSubObjects();
    ASSERT_EQ(slots->size(), 3u);
    EXPECT_EQ((*slots)[1], nullptr);
    EXPECT_EQ((*slots)[2], second);
    std::vector<lobject*> collected;
    EXPECT_EQ(wall.collectSubObjects(collected), 3);
    EXPECT_EQ(collected, (std::vector<lobject*>{wall.getMouldings().getAt(0), second}));
}

// A floor with two wall types: 1 of layers 1, 4 and 1.5 (main the middle one,
// 6.5 thick) and 2 of layers 0.5, 3.5, 0.5 and 0.5 (main the second, 5 thick).
struct PonyAlignment : ::testing::Test {
    PonyAlignment()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        genPlanInfo& info = *document.getGenInfo();
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1));
        info.addWallType(wallTypeWithLines({0.0, 0.5, 4.0, 4.5, 5.0}, 1));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        made->setWallTypeIndex(1);
        made->setLowerWallTypeIndex(2);
        made->createEndVertices(false);
        wall = made.release();
        wall->moveToPlan(document.getFloorPlan(1), nullptr);
        wall->getMainPart().setCentreOffset(0.5);
        wall->getLowerPart().setCentreOffset(1.0);
        wall->getFootingPart().setCentreOffset(2.0);
    }

    Document document;
    Wall* wall = nullptr;
};

TEST_F(PonyAlignment, TheNamedLineOfTheLowerPartComesUnderTheSameLineAbove)
{
    ASSERT_TRUE(wall->isPonyWall());
    struct Case {
        int32_t code;
        int16_t side;   // the side of the named line
        int32_t steps;  // 0 the main layer's face, 100 the outer surface
        double lowerCentre;
    };
    // Main part lines (centre 0.5): -2.75, -1.75, 2.25, 3.75, main middle
    // 0.25; lower part lines at centre 0: -2.5, -2.0, 1.5, 2.5, middle -0.25.
    const Case cases[] = {
        {0, 0, 100, -0.25},
        {1, 0, 0, 0.25},
        {3, 1, 0, 0.75},
        {4, 1, 100, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        wall->getLowerPart().setCentreOffset(1.0);
        wall->getFootingPart().setCentreOffset(2.0);
        wall->alignLowerParts(c.code);
        EXPECT_DOUBLE_EQ(wall->getLowerPart().getCentreOffset(), c.lowerCentre);
        EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(c.side, c.steps, 2), wall->getLayerLineOffset(c.side, c.steps, 1));
        // The footing moves with the lower part.
        EXPECT_DOUBLE_EQ(wall->getFootingPart().getCentreOffset(), 2.0 + c.lowerCentre - 1.0);
        EXPECT_EQ(wall->getLowerAlignment(), c.code);
        // Aligned once, aligning again changes nothing.
        wall->alignLowerParts(c.code);
        EXPECT_DOUBLE_EQ(wall->getLowerPart().getCentreOffset(), c.lowerCentre);
    }
}

TEST_F(PonyAlignment, TheMainLayerMiddlesMeetAndNoChangeKeepsEverything)
{
    wall->alignLowerParts(2);
    EXPECT_DOUBLE_EQ(wall->getLowerPart().getCentreOffset(), 0.5);
    EXPECT_DOUBLE_EQ(Wall::getAlignmentLineOffset(wall->getLowerPart(), 2),
                     Wall::getAlignmentLineOffset(wall->getMainPart(), 2));
    EXPECT_DOUBLE_EQ(wall->getFootingPart().getCentreOffset(), 1.5);
    // "No Change" leaves the parts and the remembered code alone.
    wall->getLowerPart().setCentreOffset(1.0);
    wall->alignLowerParts(-1);
    EXPECT_DOUBLE_EQ(wall->getLowerPart().getCentreOffset(), 1.0);
    EXPECT_EQ(wall->getLowerAlignment(), 2);
}

TEST_F(PonyAlignment, AMirroredLowerTypeIsMeasuredFromItsOtherSide)
{
    // Mirrored, the lower type's side-0 outer surface is its side-1 one
    // seen from the other side: still 2.5 from its centre.
    wall->setLowerWallTypeIndex(-2);
    wall->getLowerPart().setCentreOffset(0.0);
    wall->alignLowerParts(1);
    // The mirrored main face on side 0 lies at -(1.5) from the centre.
    EXPECT_DOUBLE_EQ(wall->getLowerPart().getCentreOffset(), -1.75 + 1.5);
}

} // namespace
