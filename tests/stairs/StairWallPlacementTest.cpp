// Placing a stair against a wall: whether a stair already stands near a
// spot, and the band a wall leaves free between its openings around a place
// along it.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

TEST(StairWallPlacement, AStairIsNearWithinTwentyInchesBeyondItsBandAndAFootOfItsLines)
{
    UnitSystemGuard units(false);
    TwoFloors floors(108.0);
    // 36 wide along x from 0 to 100: its sides at y = 18 and -18.
    floors.add(walkedFlight({{0, 0}, {100, 0}}));
    struct Case {
        Location2 point;
        bool near;
    };
    const Case cases[] = {
        {{50, 0}, true},     // on the band
        {{50, 29}, true},    // 11 beyond its side
        {{50, 31}, false},   // 13 beyond its side: no band line within a foot
        {{111, 0}, true},    // 11 beyond its top cap
        {{113, 0}, false},   // 13 beyond it
        {{-11, 17}, true},   // by its starting corner
        {{300, 300}, false}, // far off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(stairSection::isStairNear(*floors.first, c.point), c.near);
    }
    // A floor without stairs has none near.
    EXPECT_FALSE(stairSection::isStairNear(*floors.second, Location2(50, 0)));
}

// A wall 200 long with doors 30 wide centred at 40 and 150: free between
// 55 and 135.
TEST(StairWallPlacement, ABandIsFittedIntoTheWallsFreeSpanBetweenItsOpenings)
{
    UnitSystemGuard units(false);
    Document document;
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(200, 0)));
    for (const double at : {40.0, 150.0}) {
        auto* doorway = new door(&document, at, 30.0, 0, &wall, 335, nullptr, true);
        doorway->setWidth(30.0);
        doorway->moveAlongWall(at);
        wall.addOpening(doorway, Wall::kAddQuiet, true);
    }
    struct Case {
        const char* what;
        double position;
        double width;
        bool fits;
        double fittedPosition;
        double fittedWidth;
    };
    const Case cases[] = {
        // 36 wide at 95: 4 left at each end, taken up: the whole span.
        {"gaps taken up", 95.0, 36.0 + 36.0, true, 95.0, 80.0},
        // 36 wide at 78: the 5 left by 55 taken up, the 39 at the far end
        // left.
        {"one gap taken up", 78.0, 36.0, true, 75.5, 41.0},
        // Wider than the span: narrowed to it.
        {"narrowed", 95.0, 120.0, true, 95.0, 80.0},
        // 36 wide at 60 reaches over the door: moved inside, the gap at 55
        // taken up.
        {"moved inside", 60.0, 36.0, true, 73.0, 36.0},
        // In a door: no span.
        {"in a door", 40.0, 36.0, false, 40.0, 36.0},
        // Between the wall's end and the door at 150: 35 free from 165.
        {"by the wall's end", 185.0, 36.0, true, 182.5, 35.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double position = c.position;
        double width = c.width;
        EXPECT_EQ(stairSection::fitToWallSpan(wall, position, width), c.fits);
        EXPECT_NEAR(position, c.fittedPosition, 1e-9);
        EXPECT_NEAR(width, c.fittedWidth, 1e-9);
    }
    // A third door from 80 to 110 leaves 25 free from 55: the band is
    // refused, nothing changed.
    auto* third = new door(&document, 95.0, 30.0, 0, &wall, 335, nullptr, true);
    third->setWidth(30.0);
    third->moveAlongWall(95.0);
    wall.addOpening(third, Wall::kAddQuiet, true);
    double position = 65.0;
    double width = 36.0;
    EXPECT_FALSE(stairSection::fitToWallSpan(wall, position, width));
    EXPECT_EQ(position, 65.0);
    EXPECT_EQ(width, 36.0);
    // From 110 to 135, the other side of it, as short.
    position = 120.0;
    EXPECT_FALSE(stairSection::fitToWallSpan(wall, position, width));
}

// A wall along x with a door 36 wide centred at 100: a single straight
// flight square to the wall, ending at its face by the door and running off
// to the side asked, is a stair by the door.
TEST(StairWallPlacement, AStairByTheDoorIsOneStraightFlightSquareToTheWallOnTheSideAsked)
{
    UnitSystemGuard units(false);
    TwoFloors floors(108.0);
    auto* built = new Wall();
    built->initFromLine(pvector(Location2(0, 0), Location2(200, 0)), {}, {}, 6.0, floors.first, 8);
    Wall& wall = *built;
    auto* doorway = new door(&floors.document, 100.0, 36.0, 0, &wall, 335, nullptr, true);
    doorway->setWidth(36.0);
    doorway->moveAlongWall(100.0);
    wall.addOpening(doorway, Wall::kAddQuiet, true);
    const double face = wall.getThickness() / 2.0;
    ASSERT_NEAR(face, 3.0, 1e-9);
    const Location2 atDoor(100, 0);
    const Vector2 below(0, -1, 1.0);
    const Vector2 above(0, 1, 1.0);
    struct Case {
        const char* what;
        std::vector<Location2> points;
        int32_t landingAt;
        Vector2 side;
        bool near;
    };
    const Case cases[] = {
        {"from the face down", {{100, -face}, {100, -120}}, -1, below, true},
        {"its top at the face", {{110, -120}, {110, -face - 0.5}}, -1, below, true},
        {"on the other side", {{100, -face}, {100, -120}}, -1, above, false},
        {"more than an inch off the face", {{100, -face - 1.5}, {100, -120}}, -1, below, false},
        {"past the door's width", {{125, -face}, {125, -120}}, -1, below, false},
        {"along the wall", {{60, -face}, {140, -face}}, -1, below, false},
        {"bent", {{100, -face}, {100, -60}, {140, -100}}, -1, below, false},
        {"with a landing", {{100, -face}, {100, -120}}, 1, below, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stairSection& flight = floors.add(walkedFlight(c.points));
        if (c.landingAt >= 0) {
            flight.setJunctionIndex(c.landingAt, 0);
        }
        EXPECT_EQ(stairSection::hasNearbyStair(*floors.first, *doorway, wall, atDoor, c.side), c.near);
        floors.first->getPicture().getObjectList().deleteAll();
    }
}

} // namespace
