// Stairs made with one click: the quarter-circle stairs that curve to the
// left or to the right, sized by the room they stand in.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/JoinedWalls.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "stairs/stairSection.h"

namespace {

// A 20 x 16 ft room on floor 1, its ceiling 96 in above its floor.
struct RoomNinetySixHigh {
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    JoinedVertices vertices;

    RoomNinetySixHigh()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->setFloorNumber(1);
        floor->getRoomPar().setCeilingHeight(96 * 16);
        const std::vector<Location2> corners = {{0, 0}, {240, 0}, {240, 192}, {0, 192}};
        for (size_t i = 0; i < corners.size(); ++i) {
            drawJoinedWall(*floor, vertices, corners[i], corners[(i + 1) % corners.size()], i + 1 == corners.size());
        }
    }
};

} // namespace

TEST(CurvedStair, ARoomNinetySixHighGivesAQuarterCircleOfRadius116_35)
{
    RoomNinetySixHigh scene;
    const room* inside = room::findAt(*scene.floor, Location2{120, 96});
    ASSERT_NE(inside, nullptr);
    ASSERT_NEAR(inside->getCeilingHeight() - inside->getFloorHeight(), 96.0, 1e-9);
    EXPECT_NEAR(stairSection::curvedStairRadius(96.0), 116.35, 0.005);

    struct Case {
        int32_t command;
        double centreSide; // +1: the centre above the chord
    };
    for (const Case& c : {Case{544, 1.0}, Case{545, -1.0}}) {
        SCOPED_TRACE(c.command);
        const Location2 click{120, 96};
        stairSection* stair = stairSection::createCurvedStair(*scene.floor, click, c.command);
        ASSERT_NE(stair, nullptr);
        EXPECT_GE(scene.floor->getPicture().getObjectList().indexOf(stair), 0) << "the stair is in the plan";
        ASSERT_EQ(stair->numEdges(), 1);
        const auto* arc = dynamic_cast<const cirArc*>(&stair->getLine(0));
        ASSERT_NE(arc, nullptr) << "a single arc edge";
        EXPECT_NEAR(arc->getRadius(), 116.35, 0.005);
        EXPECT_NEAR(std::fabs(arc->getSweep()), 3.14159265358979 / 2.0, 1e-9);
        EXPECT_NEAR(stair->getLength(), 182.77, 0.005) << "the walk along the arc";
        const Location2 a = stair->getEndPoint(0);
        const Location2 b = stair->getEndPoint(1);
        EXPECT_NEAR(a.distanceTo(b), 164.55, 0.005);
        // The chord is centred on the click; the arc turns to its side.
        EXPECT_NEAR(0.5 * (a.x + b.x), click.x, 1e-9);
        EXPECT_NEAR(0.5 * (a.y + b.y), click.y, 1e-9);
        EXPECT_NEAR((arc->getCenter().y - click.y) * c.centreSide, 164.55 / 2.0, 0.005);
        EXPECT_GT(stair->fields().numTreads, 1);
    }
}
