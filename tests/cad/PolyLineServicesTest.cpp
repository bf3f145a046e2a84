// Services on closed polylines: shadows cut by room outlines, the nearest
// outline edge, marked edges collapsed.
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/PolyLineServices.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/room.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::square;

TEST(PolyLineServices, ShadowsUnderThirtySixSquareUnitsAreNeverCut)
{
    const auto room = square<polyLineS>(0, 0, 20);
    struct Case {
        double size;
        size_t pieces;
        double area;
    } cases[] = {
        {5.9, 1, 5.9 * 5.9},   // smaller than 36: left alone
        {6.0, 1, 36.0},        // exactly 36: left alone
        {6.5, 1, 0.5 * 6.5},       // cut where the room covers it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The shadow reaches over the room's right side by half a unit.
        std::list<std::unique_ptr<polyLineS>> shadows;
        shadows.push_back(square<polyLineS>(20.5 - c.size, 5, c.size));
        subtractOutlinesFromShadows(shadows, {room.get()}, 1.0);
        ASSERT_EQ(shadows.size(), c.pieces);
        EXPECT_NEAR(std::fabs(shadows.front()->getArea()), c.area, 1e-9);
    }
    // A shadow crossing a room is split into the parts on either side.
    std::list<std::unique_ptr<polyLineS>> shadows;
    shadows.push_back(chain<polyLineS>({{-5, 8}, {-5, 12}, {25, 12}, {25, 8}}, true));
    shadows.push_back(square<polyLineS>(30, 0, 3));
    subtractOutlinesFromShadows(shadows, {room.get()}, 1.0);
    ASSERT_EQ(shadows.size(), 3u);
    double total = 0.0;
    for (const auto& shadow : shadows) {
        total += std::fabs(shadow->getArea());
    }
    EXPECT_NEAR(total, 2 * 20.0 + 9.0, 1e-9);
    EXPECT_NEAR(std::fabs(shadows.back()->getArea()), 9.0, 1e-12) << "the small one stays last, uncut";
}

TEST(PolyLineServices, NearestOutlineEdge)
{
    const auto outline = square<polyLineS>(0, 0, 100);
    struct Case {
        Location2 point;
        double distance;
        int nearEdge;  // slot, -1 none
        int edgeAtEnd; // slot, -1 none
    } cases[] = {
        {{3, 50}, 3.0, 0, -1},   // beside the left side, far from its ends
        {{50, 98}, 2.0, 1, -1},  // below the top
        {{2, 97}, 2.0, -1, 1},   // near the top left corner: the top starts there
        {{50, 50}, 50.0, 0, -1}, // in the middle: no edge in reach, the first of the nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        Line* nearEdge = nullptr;
        Line* atEnd = nullptr;
        EXPECT_NEAR(nearestOutlineEdge(*outline, c.point, nearEdge, atEnd, 6.0), c.distance, 1e-12);
        EXPECT_EQ(nearEdge, c.nearEdge < 0 ? nullptr : &outline->getLine(c.nearEdge));
        EXPECT_EQ(atEnd, c.edgeAtEnd < 0 ? nullptr : &outline->getLine(c.edgeAtEnd));
    }
}

namespace {

// A closed polyline through the points, in order.
std::unique_ptr<polyLineS> outlineThroughPoints(const std::vector<Location2>& points)
{
    auto poly = std::make_unique<polyLineS>();
    for (size_t i = 0; i < points.size(); ++i) {
        poly->appendEdge(poly_test::segment(points[i], points[(i + 1) % points.size()]));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

} // namespace

TEST(PolyLineServices, MarkedAndZeroLengthEdgesCollapseIntoTheirNeighboursCrossing)
{
    struct Case {
        std::string name;
        std::vector<Location2> points;
        int marked;      // the edge given line flag 1, -1 none
        bool collapses;  // into the crossing
        Location2 crossing;
    } cases[] = {
        {"zero-length edge at a corner", {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}}, -1, true, {10, 10}},
        {"marked short diagonal across a corner", {{0, 0}, {0, 10}, {9.9, 10}, {10, 9.9}, {10, 0}}, 2, true, {10, 10}},
        {"marked step between parallel edges", {{0, 0}, {0, 10}, {5, 10}, {5, 11}, {10, 11}, {10, 0}}, 2, false, {}},
        {"marked long edge, crossing far away", {{0, 0}, {0, 10}, {4, 10.4}, {6, 10.4}, {10, 10.9}, {10, 0}}, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<polyLineS> poly = outlineThroughPoints(c.points);
        if (c.marked >= 0) {
            poly->getLine(c.marked).setLineFlags(Line::kLineFlag1);
        }
        const int edge = c.marked >= 0 ? c.marked : 2;
        const Location2 before = poly->getLine(edge).getStart();
        EXPECT_EQ(collapseMarkedEdges(*poly), 0);
        const Line& collapsed = poly->getLine(edge);
        if (c.collapses) {
            EXPECT_LT(collapsed.getStart().distanceTo(c.crossing), 1e-9);
            EXPECT_NEAR(collapsed.getLength(), 0.0, 1e-12);
            EXPECT_LT(poly->getLine(edge - 1).getEndPoint(ENDV).distanceTo(c.crossing), 1e-9);
            EXPECT_LT(poly->getLine(edge + 1).getStart().distanceTo(c.crossing), 1e-9);
        } else {
            EXPECT_LT(collapsed.getStart().distanceTo(before), 1e-12) << "left as it was";
        }
    }
    // Every edge marked: nothing to collapse into.
    auto all = square<polyLineS>(0, 0, 1);
    for (Line* edge : all->getEdges()) {
        edge->setLineFlags(Line::kLineFlag2);
    }
    EXPECT_EQ(collapseMarkedEdges(*all), 1);
}

// A short edge between two longer ones goes where the two meet near it
// (a clipped corner); a longer one, a step between parallel edges, and one
// whose neighbours meet far away stay.
TEST(PolyLineServices, ShortJogsGoWhereTheirNeighboursMeetNearThem)
{
    struct Case {
        std::string name;
        std::vector<Location2> points;
        int32_t removed;
        Location2 corner; // the corner the jog gives way to
    } cases[] = {
        {"clipped corner", {{0, 0}, {0, 10}, {9.8, 10}, {10, 9.8}, {10, 0}}, 1, {10, 10}},
        {"clipped wider than the distance", {{0, 0}, {0, 10}, {9.5, 10}, {10, 9.5}, {10, 0}}, 0, {}},
        {"step between parallel edges", {{0, 0}, {0, 10}, {5, 10}, {5, 10.3}, {10, 10.3}, {10, 0}}, 0, {}},
        {"neighbours meeting far away", {{0, 0}, {0, 10}, {5, 10}, {5.3, 10.02}, {10, 10.05}, {10, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<polyLineS> poly = outlineThroughPoints(c.points);
        const double area = poly->getArea();
        EXPECT_EQ(removeShortJogs(*poly, 0.49), c.removed);
        EXPECT_EQ(poly->numEdges(), int32_t(c.points.size()) - c.removed);
        if (c.removed > 0) {
            bool found = false;
            for (int32_t i = 0; i < poly->numEdges(); ++i) {
                const Line& edge = poly->getLine(i);
                found = found || edge.getStart().distanceTo(c.corner) < 1e-9;
                EXPECT_LT(edge.getEndPoint(ENDV).distanceTo(poly->getLine((i + 1) % poly->numEdges()).getStart()), 1e-9);
            }
            EXPECT_TRUE(found) << "the corner is not back";
        } else {
            poly->recalculate();
            EXPECT_DOUBLE_EQ(poly->getArea(), area);
        }
    }
}

namespace {

// A document whose foundation (floor 0, unless left out) has a room over
// [0, 20] × [0, 20] and whose first floor has one over [20, 40] × [0, 20].
struct RoomFloors {
    explicit RoomFloors(bool withFoundation, bool skipFoundationRoom = false)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        if (withFoundation) {
            document.setFloorPlan(0, std::make_unique<plan>(&document));
            addRoom(*document.getFloorPlan(0), 0, skipFoundationRoom);
        }
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        addRoom(*document.getFloorPlan(1), 20, false);
    }
    static void addRoom(plan& floor, double x, bool skipped)
    {
        auto* r = new room;
        r->setOutline({{x, 0}, {x + 20, 0}, {x + 20, 20}, {x, 20}});
        r->setFloorAndCeiling(0.0, 96.0);
        r->setSkipped(skipped);
        floor.getRooms().setAt(floor.getRooms().getFirstFree(), r);
    }
    Document document;
};

} // namespace

// A shadow joins the front of the list and the rooms of one floor are cut
// out of every shadow of the list: the foundation's, or the first floor's
// when asked by bit 15 or when there is no foundation; a skipped room and a
// small shadow are left alone; without floors nothing happens.
TEST(PolyLineServices, RoomsOfOneFloorAreCutOutOfTheShadows)
{
    struct Case {
        const char* name;
        bool foundation;
        bool skip;
        int16_t mode;
        double shadowSize; // the shadow spans x from 10 to 10 + size, y from 5 to 15
        double area;       // of the front of the list
        bool leftHalfKept; // (15, 10) still in shadow
        bool rightHalfKept; // (25, 10) still in shadow
    };
    for (const Case c : {Case{"foundation", true, false, 1, 20, 100, false, true},
                         Case{"first floor by bit 15", true, false, int16_t(0x8001), 20, 100, true, false},
                         Case{"no foundation", false, false, 1, 20, 100, true, false},
                         Case{"floor height", true, false, 2, 20, 100, false, true},
                         Case{"skipped room", true, true, 1, 20, 200, true, true},
                         Case{"small shadow", true, false, 1, 0.5, 5, false, false}}) {
        SCOPED_TRACE(c.name);
        RoomFloors floors(c.foundation, c.skip);
        std::list<std::unique_ptr<polyLineS>> shadows;
        shadows.push_back(square<polyLineS2>(0, 30, 10));
        auto shadow = chain<polyLineS2>({{10, 5}, {10, 15}, {10 + c.shadowSize, 15}, {10 + c.shadowSize, 5}}, true);
        subtractRoomsFromShadow(std::move(shadow), floors.document, shadows, c.mode);
        ASSERT_EQ(shadows.size(), 2u);
        const polyLineS& front = *shadows.front();
        EXPECT_NEAR(std::fabs(front.getArea()), c.area, 1e-9);
        EXPECT_EQ(front.isInside({15, 10}), c.leftHalfKept);
        EXPECT_EQ(front.isInside({25, 10}), c.rightHalfKept);
        EXPECT_NE(dynamic_cast<const polyLineS2*>(&front), nullptr) << "a shadow's piece keeps its heights";
        EXPECT_NEAR(std::fabs(shadows.back()->getArea()), 100.0, 1e-9) << "the shadow outside every room stays";
    }
    Document empty;
    std::list<std::unique_ptr<polyLineS>> shadows;
    subtractRoomsFromShadow(square<polyLineS2>(0, 0, 10), empty, shadows, 1);
    EXPECT_TRUE(shadows.empty()) << "without floors the shadow is not taken in";
}

// An outline clipped to the room under a point: the part inside the room
// when that part holds the point, else the outline itself untouched.
TEST(PolyLineServices, AnOutlineIsClippedToTheRoomRegionUnderThePoint)
{
    room r;
    r.setOutline({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    struct Case {
        const char* name;
        bool withRoom;
        Location2 point;
        bool clipped;
    };
    for (const Case c : {Case{"inside both", true, {15, 10}, true}, Case{"outside the room", true, {25, 10}, false},
                         Case{"in the room, not in the outline", true, {5, 5}, false},
                         Case{"no room", false, {15, 10}, false}}) {
        SCOPED_TRACE(c.name);
        auto* stair = chain<polyLineS2>({{10, 5}, {10, 15}, {30, 15}, {30, 5}}, true).release();
        stair->setElevation(12.0);
        polyLineS* answer = clipToRoomAt(stair, c.withRoom ? &r : nullptr, c.point, false);
        ASSERT_NE(answer, nullptr);
        if (c.clipped) {
            EXPECT_NE(answer, stair);
            EXPECT_NEAR(answer->getArea(), 100.0, 1e-9);
            EXPECT_TRUE(answer->isInside({15, 10}));
            EXPECT_FALSE(answer->isInside({25, 10}));
            EXPECT_EQ(answer->getElevation(), 12.0) << "the clipped part keeps the outline's heights";
        } else {
            EXPECT_EQ(answer, stair);
            EXPECT_NEAR(answer->getArea(), 200.0, 1e-9);
        }
        delete answer;
    }
}
