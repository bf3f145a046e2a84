// The points a flight offers dimension lines: its start and end where a line
// crosses its caps, its band's sides where a line crosses them, and on a
// curved flight the side arcs' points straight across from their centre.
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "stairs/StairFlights.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

namespace {

struct DimensionedStairs {
    // The display option numbers of automatic dimension points and end marks.
    static constexpr int kDimensionPointsBit = 13;
    static constexpr int kEndMarksBit = 14;
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    TovelView view;

    DimensionedStairs()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setPickTolerance(0.5);
        document.getGenInfo()->setDisplayOption(kDimensionPointsBit, true);
        document.getGenInfo()->setDisplayOption(kEndMarksBit, false);
    }
    stairSection& add(std::unique_ptr<stairSection> section)
    {
        stairSection* held = section.release();
        floor->getPicture().addObject(held, -1, 0);
        return *held;
    }
    std::vector<std::pair<int16_t, Location2>> offered(stairSection& section, const Location2& a, const Location2& b)
    {
        dimenLine line(&document, nullptr);
        line.setBaseSegment(pvector(a, b));
        section.addDimensionPoints(line, view);
        std::vector<std::pair<int16_t, Location2>> points;
        for (int32_t i = 0; i < line.getPointCount(); ++i) {
            EXPECT_EQ(line.getPoint(i).object, &section);
            points.emplace_back(line.getPoint(i).pointId, line.getPoint(i).point);
        }
        return points;
    }
};

TEST(StairDimensionPoints, AStraightFlightOffersItsEndsAcrossItsCapsAndItsSidesAcrossTheBand)
{
    DimensionedStairs scene;
    // From (0, 0) to (100, 0), 36 wide: side 0 (the left) along y = 18,
    // side 1 along y = -18.
    stairSection& flight = scene.add(flightThrough({{0, 0}, {100, 0}}));
    const auto across = scene.offered(flight, {50, -40}, {50, 40});
    ASSERT_EQ(across.size(), 2u);
    std::set<int16_t> ids;
    for (const auto& [id, point] : across) {
        ids.insert(id);
        EXPECT_NEAR(point.y, id == 4 ? 18.0 : -18.0, 1e-9) << id;
    }
    EXPECT_EQ(ids, (std::set<int16_t>{4, 4 | 0x80}));
    EXPECT_NEAR(flight.getDimensionPoint(4).y, 18.0, 1e-9);
    EXPECT_NEAR(flight.getDimensionPoint(4 | 0x80).y, -18.0, 1e-9);

    // Along the running line: the start (2) and the end (3).
    const auto along = scene.offered(flight, {-10, 0}, {110, 0});
    ASSERT_EQ(along.size(), 2u);
    EXPECT_EQ(along[0].first, 2);
    EXPECT_NEAR(along[0].second.x, 0.0, 1e-9);
    EXPECT_EQ(along[1].first, 3);
    EXPECT_NEAR(along[1].second.x, 100.0, 1e-9);
    // A line along the band beside the caps meets neither cap.
    EXPECT_TRUE(scene.offered(flight, {-10, 30}, {110, 30}).empty());

    // Without the view's dimension options nothing is offered.
    scene.document.getGenInfo()->setDisplayOption(DimensionedStairs::kDimensionPointsBit, false);
    EXPECT_TRUE(scene.offered(flight, {50, -40}, {50, 40}).empty());
}

TEST(StairDimensionPoints, ACurvedFlightOffersItsSideArcsStraightAcrossFromTheirCentre)
{
    DimensionedStairs scene;
    const double pi = std::acos(-1.0);
    // A quarter turn to the left about the origin, radius 50, from (0, -50)
    // to (50, 0): side 0 (inside) at radius 32, side 1 at 68.
    auto section = std::make_unique<stairSection>();
    section->deleteAllEdges();
    auto* turn = new cirArc(Location2(0, 0), 50.0, -pi / 2, 0.0, false);
    delete turn->setUtility(new lineBox());
    section->appendEdge(turn);
    section->setWidth(36.0);
    stairSection& flight = scene.add(std::move(section));
    EXPECT_NEAR(flight.getSideArcRadius(*turn, 0), 32.0, 1e-9);
    EXPECT_NEAR(flight.getSideArcRadius(*turn, 1), 68.0, 1e-9);
    // Turning right, side 1 is the inside.
    cirArc right(Location2(0, 0), 50.0, pi / 2, 0.0, true);
    EXPECT_NEAR(flight.getSideArcRadius(right, 0), 68.0, 1e-9);
    EXPECT_NEAR(flight.getSideArcRadius(right, 1), 32.0, 1e-9);
    // The sides' lengths against the running line's.
    EXPECT_NEAR(flight.getArcSideRatio(0, turn), 32.0 / 50.0, 1e-12);
    EXPECT_NEAR(flight.getArcSideRatio(1, turn), 68.0 / 50.0, 1e-12);
    EXPECT_NEAR(flight.getArcSideRatio(1, &right), 32.0 / 50.0, 1e-12);
    const Line straight(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_DOUBLE_EQ(flight.getArcSideRatio(0, &straight), 1.0);
    {
        const testing_support::ReportWatch watch;
        EXPECT_DOUBLE_EQ(flight.getArcSideRatio(0, nullptr), 1.0);
        EXPECT_EQ(watch.count("cline != NULL"), 1);
    }

    // A level line above the centre: straight across from the centre the
    // arc is met only below it, at its start.
    const auto points = scene.offered(flight, {-100, 10}, {100, 10});
    ASSERT_EQ(points.size(), 2u);
    for (const auto& [id, point] : points) {
        EXPECT_NE(id & 0x40, 0) << "the second point, below the centre";
        EXPECT_NEAR(point.x, 0.0, 1e-9);
        EXPECT_NEAR(point.y, (id & 0x80) != 0 ? -68.0 : -32.0, 1e-9) << id;
    }
    // The point follows the line: one at right angles through the centre
    // finds the side arc on its own perpendicular.
    dimenLine upright(&scene.document, nullptr);
    upright.setBaseSegment(pvector(Location2(10, -100), Location2(10, 100)));
    Location2 at;
    ASSERT_TRUE(flight.getAttachPoint(at, upright, dimenLine::makeMark(&flight, int16_t(4 | 0x80 | 0x40))));
    EXPECT_NEAR(at.x, 68.0, 1e-9);
    EXPECT_NEAR(at.y, 0.0, 1e-9);
    // The side arcs stand as far from a line as their centre, a quarter of
    // their radius nearer; one unit when the line runs that near the centre.
    dimenLine near(&scene.document, nullptr);
    near.setBaseSegment(pvector(Location2(-100, 10), Location2(100, 10)));
    EXPECT_DOUBLE_EQ(flight.distanceToDimensionPoint(near, int16_t(4 | 0x80)), 1.0);
    dimenLine far(&scene.document, nullptr);
    far.setBaseSegment(pvector(Location2(-100, 40), Location2(100, 40)));
    EXPECT_NEAR(flight.distanceToDimensionPoint(far, int16_t(4 | 0x80)), 40.0 - 17.0, 1e-9);
    EXPECT_NEAR(flight.distanceToDimensionPoint(far, 4), 40.0 - 8.0, 1e-9);
}

} // namespace
