// The carpet runner across a landing between two flights: a level face just
// over the landing's top in its floor's 3D model, from the flight coming up
// to the flight going on, kept 3 in from the edges they open onto, and its
// row in the materials list.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "rooms/roomParam.h"
#include "stairs/StairFlights.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr int32_t kRunnerPart = 55;

// Floors 1 and 2 and two 36-wide flights on floor 1 joined by a landing
// made where they meet, with a 36 in runner.
struct RunnerLanding : TwoFloors {
    landing* platform = nullptr;
    stairSection* lower = nullptr;
    stairSection* upper = nullptr;

    RunnerLanding(const std::vector<Location2>& lowerPoints, const std::vector<Location2>& upperPoints,
                  const Location2& click)
        : TwoFloors(109.125)
    {
        for (const auto* points : {&lowerPoints, &upperPoints}) {
            auto flight = flightThrough(*points);
            flight->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
            flight->fields().runnerWidth = int16_t(36 * 16);
            first->getPicture().addObject(flight.release(), -1, 0);
        }
        platform = makeJunctionAt(kDrawStairsMode, click, first->getPicture(), &document);
        lower = dynamic_cast<stairSection*>(first->getPicture().getObjectList().getAt(0));
        upper = dynamic_cast<stairSection*>(first->getPicture().getObjectList().getAt(1));
        if (lower != nullptr) {
            lower->updateStaircase(&document);
        }
    }
};

// The runner faces the landing owns in its floor's model: level, looking up.
std::vector<std::vector<Location3>> landingRunnerTops(RunnerLanding& run)
{
    plan3D model(run.first, run.document.getGenInfo());
    model.build(nullptr);
    std::vector<std::vector<Location3>> tops;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && int32_t(face->mKind) == kRunnerPart && face->getOwnerObject() == run.platform &&
            face->getUnitNormal().dz > 0.5) {
            tops.push_back(face->getVertices());
        }
    }
    return tops;
}

double planArea(const std::vector<Location3>& points)
{
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location3& a = points[i];
        const Location3& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

struct PlanBox {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

PlanBox boxOf(const std::vector<Location3>& points)
{
    PlanBox box;
    for (const Location3& p : points) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

int32_t runnerRows(const matList& list, int32_t category)
{
    int32_t count = 0;
    for (const matRecord& row : list.rows(category)) {
        count += row.getItemNumber() == 217 ? row.getCount() : 0;
    }
    return count;
}

} // namespace

TEST(LandingRunner, TheRunnerCrossesTheLandingFromTheArrivingFlightToTheLeavingOneInsideItsFlightEdges)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* name;
        std::vector<Location2> lower;
        std::vector<Location2> upper;
        Location2 click;
        // The runner's plan box and area.
        PlanBox box;
        double area;
    };
    // Straight on: the landing x 105 to 141, y -18 to 18; the runner 35
    // wide (17.5 either side of the middle), 3 in off both flight edges.
    // Turning left: the landing x 105 to 141, y -18 to 18, the second
    // flight leaving up from y = 18 about x = 123; the runner turns the
    // corner: from the arriving flight's line out to the far side and up to
    // the leaving flight, 3 in off both flight edges.
    const Case cases[] = {
        {"straight on", {{0, 0}, {105, 0}}, {{141, 0}, {246, 0}}, {123, 0}, {108, -17.5, 138, 17.5}, 30.0 * 35.0},
        {"turning left", {{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0}, {108, -17.5, 140.5, 15},
         32.5 * 32.5},
        {"turning back", {{0, 0}, {105, 0}}, {{105, -50}, {0, -50}}, {123, -25}, {108, -67.5, 141, 17.5},
         33.0 * 85.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerLanding run(c.lower, c.upper, c.click);
        ASSERT_TRUE(run.platform != nullptr && run.lower != nullptr && run.upper != nullptr);
        const auto tops = landingRunnerTops(run);
        ASSERT_EQ(tops.size(), 1u);
        const double height = run.platform->getTopElevation() / 16.0 + 0.65;
        for (const Location3& p : tops[0]) {
            EXPECT_NEAR(p.z, height, 1e-9);
        }
        const PlanBox box = boxOf(tops[0]);
        EXPECT_NEAR(box.x0, c.box.x0, 1e-6);
        EXPECT_NEAR(box.y0, c.box.y0, 1e-6);
        EXPECT_NEAR(box.x1, c.box.x1, 1e-6);
        EXPECT_NEAR(box.y1, c.box.y1, 1e-6);
        EXPECT_NEAR(planArea(tops[0]), c.area, 1e-6);

        // Listed by its length: the area over the runner's width.
        matList list;
        run.platform->addMaterialListItems(list);
        EXPECT_EQ(runnerRows(list, 16), std::lround(c.area / 36.0));
    }
}

TEST(LandingRunner, NoRunnerCrossesALandingWithoutOneOnTheFirstFlightOverOpenRisersOrWithOneFlight)
{
    const UnitSystemGuard imperial(false);
    const std::vector<Location2> lower = {{0, 0}, {105, 0}};
    const std::vector<Location2> upper = {{141, 0}, {246, 0}};
    {
        RunnerLanding run(lower, upper, {123, 0});
        ASSERT_TRUE(run.platform != nullptr && run.lower != nullptr);
        ASSERT_EQ(landingRunnerTops(run).size(), 1u);
        run.lower->fields().runnerWidth = 0;
        EXPECT_TRUE(landingRunnerTops(run).empty()) << "the first flight has no runner";
        matList list;
        run.platform->addMaterialListItems(list);
        EXPECT_EQ(runnerRows(list, 16), 0);
    }
    {
        RunnerLanding run(lower, upper, {123, 0});
        ASSERT_TRUE(run.platform != nullptr && run.lower != nullptr);
        run.lower->setOptionBit(stairSection::kFlagOpenRisers, true);
        EXPECT_TRUE(landingRunnerTops(run).empty()) << "open risers";
    }
    {
        RunnerLanding run(lower, upper, {123, 0});
        ASSERT_TRUE(run.platform != nullptr && run.upper != nullptr);
        ASSERT_TRUE(run.platform->unlinkEdge(run.platform->findEdgeLinkedTo(run.upper->getPictureIndex())));
        run.upper->setJunctionIndex(0, -1);
        EXPECT_TRUE(landingRunnerTops(run).empty()) << "one flight";
    }
}

TEST(LandingRunner, OfThreeFlightsTheRunnerJoinsTheTwoThatBothArriveOrBothLeave)
{
    const UnitSystemGuard imperial(false);
    // One flight comes up to the landing x 105 to 141, y -18 to 18 from
    // the left; two leave it, one up from y = 18 and one down from y = -18,
    // both about x = 123.
    TwoFloors floors(109.125);
    stairSection& arriving = floors.add(walkedFlight({{0, 0}, {105, 0}}));
    stairSection& up = floors.add(walkedFlight({{123, 18}, {123, 123}}));
    stairSection& down = floors.add(walkedFlight({{123, -18}, {123, -123}}));
    for (stairSection* flight : {&arriving, &up, &down}) {
        flight->fields().runnerWidth = int16_t(36 * 16);
    }
    auto* platform = new landing();
    const pvector sides[] = {
        pvector(Location2(105, -18), Location2(105, 18)),
        pvector(Location2(105, 18), Location2(141, 18)),
        pvector(Location2(141, 18), Location2(141, -18)),
        pvector(Location2(141, -18), Location2(105, -18)),
    };
    platform->setOutlineFromSegments(sides, 4);
    floors.first->getPicture().addObject(platform, -1, 0);
    arriving.connectEnd(1, platform, 0);
    up.connectEnd(0, platform, 1);
    down.connectEnd(0, platform, 3);
    // The staircase walk follows one way on: the other leaving flight is
    // brought up to date of its own.
    arriving.updateStaircase(&floors.document);
    down.updateStaircase(&floors.document);
    ASSERT_EQ(up.getJunctionIndex(0), platform->getPictureIndex());
    ASSERT_EQ(down.getJunctionIndex(0), platform->getPictureIndex());
    ASSERT_NE(up.getStep(0), nullptr);
    ASSERT_NE(down.getStep(0), nullptr);

    plan3D model(floors.first, floors.document.getGenInfo());
    model.build(nullptr);
    std::vector<std::vector<Location3>> tops;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && int32_t(face->mKind) == kRunnerPart && face->getOwnerObject() == platform &&
            face->getUnitNormal().dz > 0.5) {
            tops.push_back(face->getVertices());
        }
    }
    ASSERT_EQ(tops.size(), 1u);
    // Straight across between the two leaving flights' first tread lines,
    // 3 in off both their edges, 35 wide about x = 123.
    const PlanBox box = boxOf(tops[0]);
    EXPECT_NEAR(box.x0, 105.5, 1e-6);
    EXPECT_NEAR(box.x1, 140.5, 1e-6);
    EXPECT_NEAR(box.y0, -15.0, 1e-6);
    EXPECT_NEAR(box.y1, 15.0, 1e-6);
    EXPECT_NEAR(planArea(tops[0]), 35.0 * 30.0, 1e-6);
}
