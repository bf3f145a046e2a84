// An open side's rail where a wall beside the flight starts partway up: the
// rail stops short of the wall (by room for a hand when the side carries a
// handrail on the wall), keeping the stair's slope; in 3D it ends there.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

constexpr int kOpenSide = 1;

// A flight 147 long along y = 0 (side 1 at y = -18) between floors 109.125
// apart, and a wall whose face runs along side 1 from a point of the tread
// given, a share of the way from its front to its back, on past the top.
struct WallPartwayUp {
    TwoFloors floors{109.125};
    stairSection* flight = nullptr;
    double wallStart = 0.0;

    WallPartwayUp(int32_t tread, double share, bool wallHandrail)
    {
        flight = &floors.add(walkedFlight({{0, 0}, {147, 0}}));
        flight->setOptionBit(stairSection::kFlagRailing0 + kOpenSide, true);
        flight->setOptionBit(stairSection::kFlagHandrail0 + kOpenSide, wallHandrail);
        flight->updateStaircase(&floors.document);
        const double front = treadFront(tread);
        wallStart = front + share * (treadFront(tread + 1) - front);
        Wall* wall = wallWithFaceThrough({wallStart, -30}, {200, -30}, {100, 0}, {100, -18});
        wall->setPlan(floors.first);
        floors.first->getWalls().setAt(0, wall);
        flight->updateStaircase(&floors.document);
    }
    double treadFront(int32_t tread) const { return flight->getStep(tread)->getLine().getStart().x; }
    // The least room for a hand kept from the wall.
    double handRoom() const
    {
        const double hb = flight->fields().balusterWidth / 16.0 / 2.0;
        return std::max(0.8 * (hb + 4.0 - flight->getHandrailWidth() / 2.0), flight->getHandrailWidth() / 2.0 + 0.5);
    }
};

// Whether a handrail face of side 1 (y below -5) reaches over x.
bool side1RailOver(plan3D& model, const stairSection& flight, double x)
{
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->mKind != 58u || face->getOwnerObject() != &flight) {
            continue;
        }
        double low = 1e9, high = -1e9, y = 0.0;
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
            y += p.y / double(face->getVertices().size());
        }
        if (y < -5.0 && low <= x && high >= x) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(StairRailSetback, AnOpenSidesRailStopsShortOfAWallStartingPartwayAlongATread)
{
    const UnitSystemGuard imperial(false);
    constexpr int32_t kTread = 4;
    struct Case {
        const char* name;
        double share;
        bool wallHandrail;
        int16_t kind;
        bool stops; // the rail ends before the tread's back
    };
    const Case cases[] = {
        {"no wall handrail: up to the wall", 0.6, false, 2, true},
        {"a wall handrail: room for a hand", 0.8, true, 2, true},
        {"the wall within room for a hand of the tread's front", 0.2, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallPartwayUp run(kTread, c.share, c.wallHandrail);
        stairSection& flight = *run.flight;
        ASSERT_GT(flight.fields().numTreads, kTread + 2);
        ASSERT_LT(flight.getStep(kTread)->getSideLink(kOpenSide), 0);
        ASSERT_GE(flight.getStep(kTread + 1)->getSideLink(kOpenSide), 0) << "the wall is not found beside the next tread";
        const stairSection::TreadRailLine rail = flight.getTreadRailLine(kTread, kOpenSide);
        ASSERT_TRUE(rail.valid);
        EXPECT_EQ(rail.endKind, c.kind);
        if (!c.stops) {
            continue;
        }
        const double gap = c.wallHandrail ? run.handRoom() : 0.0;
        EXPECT_NEAR(rail.end.x, run.wallStart - gap, 1e-6);
        // On the stair's slope: the rise over the run so far.
        const double run0 = run.treadFront(kTread + 1) - run.treadFront(kTread);
        EXPECT_NEAR((rail.end.z - rail.start.z) / (rail.end.x - rail.start.x), flight.fields().riserHeight / run0, 1e-6);

        if (c.wallHandrail) {
            // (The wall's handrail takes the rail on from the next tread.)
            continue;
        }
        // In 3D the open side's rail ends there: nothing over the gap up to
        // the next tread's front.
        flight.setFacesValid(false);
        plan3D model(run.floors.first, run.floors.document.getGenInfo());
        model.build(nullptr);
        EXPECT_TRUE(side1RailOver(model, flight, run.treadFront(kTread) + 0.5));
        EXPECT_FALSE(side1RailOver(model, flight, run.wallStart - gap + 0.3));
        EXPECT_FALSE(side1RailOver(model, flight, run.treadFront(kTread + 1) - 0.3));
    }
}
