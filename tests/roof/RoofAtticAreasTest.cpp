// The areas under the roof floor by floor: room outlines by the class of
// their ceilings or floors, holes, clipping to an area, and each floor less
// what its neighbour covers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/DCELException.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "host/DebugOutput.h"
#include "roof/RoofAreas.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

// Builds an outline from two opposite corners. The default order goes up the left side, along the
// top and down the right, which is clockwise and gives a positive getArea(); the other order gives
// the negative area that the tests below use for holes.
std::unique_ptr<polyLineS> square(double x0, double y0, double x1, double y1, bool clockwise = true)
{
    auto outline = std::make_unique<polyLineS>();
    std::vector<Location2> corners = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    if (!clockwise) {
        corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo joins the last corner back to the first, so four corners give four edges and
        // the chain is closed before setClosed says so.
        outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline->setClosed(true);
    return outline;
}

// Hole loops wind against their outline, so their areas are negative and adding them subtracts: a
// 1600 outline with a 100 hole gives 1600 + (-100) = 1500. getArea() alone covers just the one
// loop it is called on.
double areaWithHoles(const polyLineS& polygon)
{
    double area = polygon.getArea();
    for (const polyLineS* loop = polygon.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        area += loop->getArea();
    }
    return area;
}

double totalArea(const ClassedPolygons& polygons)
{
    double area = 0.0;
    for (const ClassedPolygon& polygon : polygons) {
        area += areaWithHoles(*polygon.outline);
    }
    return area;
}

// Walls 6 thick: a rectangle 240 x 120 (wall centres) on floor 1, a square
// 120 x 120 over its west end on floor 2. Inside faces: 234 x 114 = 26,676
// below, 114 x 114 = 12,996 above.
struct AtticFloors : ::testing::Test, rooms_test::WallPlan {
    static constexpr double kLower = 234.0 * 114.0;
    static constexpr double kUpper = 114.0 * 114.0;

    // loop() draws into whatever `floor` and `vertices` hold at the time, so the second storey is
    // drawn by swapping both for a while. After the swaps back, `floor` is floor 1 again and
    // `upper` is floor 2.
    void SetUp() override
    {
        loop({{0, 0}, {240, 0}, {240, 120}, {0, 120}});
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        upper = document.getFloorPlan(2);
        std::swap(floor, upper);
        // The second loop starts from an empty vertex list, so the corners the two rectangles have
        // in common, such as (0, 0), do not mix the two floors.
        decltype(vertices) lowerVertices;
        std::swap(vertices, lowerVertices);
        loop({{0, 0}, {120, 0}, {120, 120}, {0, 120}});
        std::swap(vertices, lowerVertices);
        std::swap(floor, upper);
        lower = floor;
    }
    // The hook and the unit setting live outside the fixture and would carry over into later
    // tests. Resetting them here also covers a test that stops early at a failed ASSERT.
    void TearDown() override
    {
        setPolyOpAttemptHook(nullptr);
        setMetricUnits(false);
    }
    // Every room of a floor takes the room parameter flags.
    void flagRooms(plan* on, uint32_t flags)
    {
        // The rooms must be built from the walls first, as the flags are set on the parameters of
        // the rooms found.
        on->rebuildRooms(1, Document::kCurrentFileVersion);
        SparsePtrArray<room*>& rooms = on->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            // The room list can have null slots; rooms of type 0 or without parameters are passed
            // over too.
            if (r != nullptr && r->getRoomType() != 0 && r->getRoomPar() != nullptr) {
                // The new flag is added to those already set, so the rooms' other settings stay.
                r->getRoomPar()->setFlags(r->getRoomPar()->getFlags() | flags);
            }
        }
    }
    plan* lower = nullptr;
    plan* upper = nullptr;
};

TEST_F(AtticFloors, ARoomsOutlineRunsAlongTheInsideFacesOfItsWalls)
{
    lower->rebuildRooms(1, Document::kCurrentFileVersion);
    // (120, 60) is the middle of the 240 x 120 rectangle, well clear of the walls. The outline
    // found from there lies 3, half a wall, inside the wall centres on each side: 240 - 6 = 234 by
    // 120 - 6 = 114.
    const room* inside = lower->findRoomAt({120, 60}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    std::unique_ptr<polyLineS> outline(inside->makeOutlinePolygon());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    EXPECT_EQ(outline->numEdges(), 4);
    EXPECT_NEAR(outline->getArea(), kLower, 1e-6) << "positive round the room";
}

// Bottom up each floor loses what the floor above covers; top down what the
// floor below covers. Flat ceilings count on their floor; a ceiling under
// the roof counts its area over the slope (the defaults' pitch, 6 in 12,
// without a roof plane over it) in the sloped total and covers nothing.
TEST_F(AtticFloors, EachFloorCountsWhatItsNeighbourDoesNotCover)
{
    std::vector<double> areas;
    // Starts at a value no area can have, so the zero checked below must have been written by the
    // call.
    double sloped = -1.0;
    ASSERT_TRUE(atticAreasBottomUp(document, areas, sloped, nullptr));
    // The list is indexed by floor number, so two storeys give three entries and entry 0 stays at
    // zero.
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[0], 0.0, 1e-9);
    // 26,676 - 12,996 = 13,680 is what remains of the lower floor beside the upper one.
    EXPECT_NEAR(areas[1], kLower - kUpper, 1e-6);
    EXPECT_NEAR(areas[2], kUpper, 1e-6);
    EXPECT_NEAR(sloped, 0.0, 1e-9);

    // The same list is passed again and must still have three entries: the call replaces the old
    // contents and does not append to them.
    ASSERT_TRUE(atticAreasTopDown(document, areas, nullptr));
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_NEAR(areas[1], kLower, 1e-6);
    EXPECT_NEAR(areas[2], 0.0, 1e-6) << "the upper floor stands wholly over the lower one";

    // From here the upper rooms have their ceiling under the roof, so their area moves from the
    // flat list to the sloped total and the lower floor gets its full area back.
    flagRooms(upper, roomParam::kCeilingPresent);
    ASSERT_TRUE(atticAreasBottomUp(document, areas, sloped, nullptr));
    EXPECT_NEAR(areas[1], kLower, 1e-6) << "a ceiling under the roof covers nothing below";
    EXPECT_NEAR(areas[2], 0.0, 1e-6);
    // A rise of 6 in 12 is 0.5 per unit of run, so the slope is sqrt(1 + 0.25) = 1.118 times the
    // flat area: 12,996 becomes about 14,530.
    EXPECT_NEAR(sloped, kUpper * std::sqrt(1.25), 1e-6);
}

// The upper rooms add to neither the flat nor the sloped figures, and the lower floor keeps its
// whole 26,676 because a room that is not counted is not subtracted either.
TEST_F(AtticFloors, RoomsWithoutARoofCountNothingAndCoverNothing)
{
    flagRooms(upper, roomParam::kSuppressRoof);
    std::vector<double> areas;
    double sloped = 0.0;
    ASSERT_TRUE(atticAreasBottomUp(document, areas, sloped, nullptr));
    EXPECT_NEAR(areas[1], kLower, 1e-6);
    EXPECT_NEAR(areas[2], 0.0, 1e-9);
    EXPECT_NEAR(sloped, 0.0, 1e-9);
}

// In metric plans the rooms' pass keys classes in steps of 2 (2.5 rounded);
// a ceiling under the roof counts all the same.
TEST_F(AtticFloors, MetricPlansCountCeilingsUnderTheRoof)
{
    flagRooms(upper, roomParam::kCeilingPresent);
    // The walls and rooms are already made when the units change, so the expected areas are the
    // same numbers as in the test without metric units.
    setMetricUnits(true);
    std::vector<double> areas;
    double sloped = 0.0;
    ASSERT_TRUE(atticAreasBottomUp(document, areas, sloped, nullptr));
    EXPECT_NEAR(sloped, kUpper * std::sqrt(1.25), 1e-6);
    EXPECT_NEAR(areas[1], kLower, 1e-6);
}

// The region reaches past the walls in y (-10 to 130 against 0 to 120), so x alone does the
// cutting. Bottom up the 6,840 inside it counts for the upper floor, top down for the lower one.
TEST_F(AtticFloors, AnAreaCountsWhatLiesInsideIt)
{
    // x from -10 to 63: the lower floor from 3 to 63 (60 x 114), all of it
    // under the upper floor.
    const std::unique_ptr<polyLineS> region = square(-10, -10, 63, 130);
    std::vector<double> areas;
    double sloped = 0.0;
    ASSERT_TRUE(atticAreasBottomUp(document, areas, sloped, region.get()));
    EXPECT_NEAR(areas[1], 0.0, 1e-6);
    EXPECT_NEAR(areas[2], 60.0 * 114.0, 1e-6);
    ASSERT_TRUE(atticAreasTopDown(document, areas, region.get()));
    EXPECT_NEAR(areas[1], 60.0 * 114.0, 1e-6);
    EXPECT_NEAR(areas[2], 0.0, 1e-6);
}

TEST_F(AtticFloors, TheMaterialsListTablesAreWorkedOut)
{
    // The two table readers below hand out what this call has worked out, so it has to come first.
    // The first table holds the bottom up areas, the second the top down ones.
    ASSERT_TRUE(updateFloorAreaTables(document, nullptr));
    std::vector<double> first;
    std::vector<double> second;
    double total = -1.0;
    floorAreaTable(document, first, total);
    secondFloorAreaTable(document, second);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_NEAR(first[1], kLower - kUpper, 1e-6);
    EXPECT_NEAR(second[1], kLower, 1e-6);
    EXPECT_NEAR(total, 0.0, 1e-9);
}

// A failing polygon engine is answered: the floor keeps its area uncut.
TEST_F(AtticFloors, AFailingPolygonEngineIsAnswered)
{
    // Silences the debug output while failures are forced. TearDown does not restore the sink, so
    // the test does it at the end; its checks are EXPECT, which carry on after a failure and so
    // reach that line.
    const auto previous = host::setDebugOutputSink([](const std::string&) {});
    // Throws at each attempt of the polygon engine. The exception must not reach the test: the
    // calls answer false instead.
    setPolyOpAttemptHook([](int32_t, const PolyLineSPtrList&) { throw DCELException("made to fail"); });
    std::vector<double> areas;
    double sloped = 0.0;
    EXPECT_FALSE(atticAreasBottomUp(document, areas, sloped, nullptr));
    // The upper floor would take 12,996 away, but with the subtraction failing the full 26,676
    // stays.
    EXPECT_NEAR(areas[1], kLower, 1e-6);
    const std::unique_ptr<polyLineS> region = square(-10, -10, 63, 130);
    EXPECT_FALSE(atticAreasTopDown(document, areas, region.get()));
    EXPECT_FALSE(updateFloorAreaTables(document, nullptr));
    host::setDebugOutputSink(previous);
}

// The hole from 20 to 30 lies inside both the 100 square and the 40 square, and goes to the
// smaller: 1600 - 100 = 1500. The one from 200 to 210 has nothing around it and is dropped. The
// two outlines keep their order.
TEST(AtticPolygons, NegativePolygonsBecomeHolesOfTheSmallestPolygonAroundThemOrGo)
{
    ClassedPolygons polygons;
    polygons.push_back({square(0, 0, 100, 100), 0});
    polygons.push_back({square(10, 10, 50, 50), 0});
    polygons.push_back({square(20, 20, 30, 30, false), 0});
    polygons.push_back({square(200, 200, 210, 210, false), 0});
    normalisePolygonArray(polygons);
    ASSERT_EQ(polygons.size(), 2u) << "the hole outside everything goes";
    EXPECT_EQ(polygons[0].outline->countHoles(), 0);
    EXPECT_EQ(polygons[1].outline->countHoles(), 1);
    EXPECT_NEAR(areaWithHoles(*polygons[1].outline), 1600.0 - 100.0, 1e-9);
}

// The cover overlaps the 100 square from 50 to 100 both ways, 2500 in all. That is taken off just
// for class 0 wound clockwise; classes 1 and -1, or a negative outline, leave the full 10,000.
TEST(AtticPolygons, OnlyFlatCeilingsOfPositiveAreaAreSubtracted)
{
    struct Case {
        int32_t coverClass;
        bool coverClockwise;
        double left;
    };
    const Case cases[] = {{0, true, 10000.0 - 2500.0}, {1, true, 10000.0}, {-1, true, 10000.0}, {0, false, 10000.0}};
    for (const Case& c : cases) {
        ClassedPolygons subtract;
        subtract.push_back({square(50, 50, 150, 150, c.coverClockwise), c.coverClass});
        ClassedPolygons pieces;
        // A far-off 10 x 10 square is in the list beforehand, to show that new pieces are added
        // behind it. It is erased before the total is taken.
        pieces.push_back({square(500, 500, 510, 510), 0});
        ASSERT_TRUE(subtractPolygonsInto({square(0, 0, 100, 100), 1}, pieces, subtract));
        // What is left may come as more than one piece, so only a minimum is asked for; the total
        // area and the class are checked over them all.
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_NEAR(areaWithHoles(*pieces[0].outline), 100.0, 1e-9) << "what the list held stays";
        pieces.erase(pieces.begin());
        EXPECT_NEAR(totalArea(pieces), c.left, 1e-6) << c.coverClass;
        for (const ClassedPolygon& piece : pieces) {
            // Pieces take the class of the polygon that was cut, not that of the cover.
            EXPECT_EQ(piece.polygonClass, 1);
        }
    }
}

// The region shares x 50 to 100 and y 0 to 40 with the first square, which leaves 2000. The
// negative square ends at x = 10, outside the region, and leaves no entry behind.
TEST(AtticPolygons, ClippingKeepsThePiecesInsideWithTheirClass)
{
    ClassedPolygons polygons;
    polygons.push_back({square(0, 0, 100, 100), 1});
    polygons.push_back({square(0, 0, 10, 10, false), 0});
    const std::unique_ptr<polyLineS> region = square(50, -10, 200, 40);
    ASSERT_TRUE(clipPolygonArray(polygons, *region));
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].polygonClass, 1);
    EXPECT_NEAR(totalArea(polygons), 50.0 * 40.0, 1e-6);
}

} // namespace
