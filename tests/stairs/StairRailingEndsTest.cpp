// Where a railing wall's end stands at the end of a stair's handrail, the
// stair answers that rail end: its point, its direction along the wall and
// its height above the wall's floor.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/StairRailingEnds.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"

namespace {

// Floor 2's floor 109.125 in up; a straight flight 147 long along y = 0
// on floor 1 with both railings, fitted between the floors.
struct RailedFlight {
    TwoFloors floors{109.125};
    stairSection* flight = nullptr;

    RailedFlight()
    {
        flight = &floors.add(walkedFlight({{0, 0}, {147, 0}}));
        flight->setOptionBit(stairSection::kFlagRailing0, true);
        flight->setOptionBit(stairSection::kFlagRailing0 + 1, true);
        flight->updateStaircase(&floors.document);
    }
    // The end of side 1's rail at the top (or bottom) tread, as the steps
    // give it.
    Location3 railEnd(bool top) const
    {
        const int32_t tread = top ? flight->fields().numTreads - 1 : 0;
        const std::vector<Location3> run = flight->getStep(tread)->getRailPoints(nullptr, tread, 1);
        return top ? run.back() : run.front();
    }
    // A railing wall of the thickness on the floor, from a point beyond the
    // flight's side to `end`.
    Wall& railingTo(plan& on, const Location2& end, double thickness)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(Location2(end.x, end.y - 60), end));
        wall->setThickness(thickness);
        wall->setPlan(&on);
        on.getWalls().setAt(on.getWalls().size(), wall);
        return *wall;
    }
};

} // namespace

TEST(StairRailingEnds, ARailingEndingAtAStairRailsEndGetsItsPointDirectionAndHeight)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* name;
        bool top;
        int floor;
        double off; // how far the wall's end stands from the rail's end, along y
        double thickness;
        bool meets;
    };
    const Case cases[] = {
        {"top, 3 in off", true, 1, 3.0, 4.0, true},
        {"bottom, 4.9 in off", false, 1, 4.9, 4.0, true},
        {"top, 5.2 in off", true, 1, 5.2, 4.0, false},
        {"top, 6.5 in off a 10 in wall", true, 1, 6.5, 10.0, true},
        {"top, 7.2 in off a 10 in wall", true, 1, 7.2, 10.0, false},
        {"top, from the floor above", true, 2, 2.0, 4.0, true},
        {"bottom, from the floor above", false, 2, 2.0, 4.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RailedFlight run;
        const Location3 tip = run.railEnd(c.top);
        plan& on = c.floor == 1 ? *run.floors.first : *run.floors.second;
        Wall& wall = run.railingTo(on, Location2(tip.x, tip.y - c.off), c.thickness);
        Location2 point;
        Location2 direction;
        double height = -1.0;
        ASSERT_EQ(stairRailingEnd(wall, 1, point, direction, height), c.meets);
        if (!c.meets) {
            continue;
        }
        EXPECT_NEAR(point.x, tip.x, 1e-9);
        EXPECT_NEAR(point.y, tip.y, 1e-9);
        EXPECT_NEAR(height, tip.z - on.getRoomPar().getFloorElevation() / 16.0, 1e-9);
        // The rail runs along x, the wall along +y: the direction is the
        // rail's, turned to run with the wall's line (never against it).
        EXPECT_NEAR(std::fabs(direction.x), 1.0, 1e-9);
        EXPECT_NEAR(direction.y, 0.0, 1e-9);
        // Its start is no stair rail's end.
        EXPECT_FALSE(stairRailingEnd(wall, 0, point, direction, height));
    }
}

TEST(StairRailingEnds, NoRailEndWhereTheStairHasNoRailingOnThatSide)
{
    const UnitSystemGuard imperial(false);
    RailedFlight run;
    const Location3 tip = run.railEnd(true);
    Wall& wall = run.railingTo(*run.floors.first, Location2(tip.x, tip.y - 1.0), 4.0);
    run.flight->setOptionBit(stairSection::kFlagRailing0 + 1, false);
    Location2 point;
    Location2 direction;
    double height = 0.0;
    // Side 0's rail ends 36 in less its setbacks away, out of reach.
    EXPECT_FALSE(stairRailingEnd(wall, 1, point, direction, height));
    run.flight->setOptionBit(stairSection::kFlagRailing0 + 1, true);
    EXPECT_TRUE(stairRailingEnd(wall, 1, point, direction, height));
}
