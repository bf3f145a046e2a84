// A wall settling its height segments: layers clamped when added, first and
// last stretched to the wall's ends, pending platform segments completed,
// default tops and bottoms from rooms, platforms and joined walls, and the
// roof plane over a point.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "openings/platOpen.h"
#include "platform/DocumentPlatforms.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "CurvedTurns.h"
#include "WallTypeLines.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

WallHeightSegment heightSpan(int32_t kind, double start, double end, double h0, double h1, int16_t first = 0,
                       int16_t last = 0)
{
    WallHeightSegment s(kind, h0, h1);
    s.setPosition(0, start);
    s.setPosition(1, end);
    s.setLayers(first, last);
    return s;
}

std::vector<WallHeightSegment> segmentsOfKind(const Wall& wall, int32_t kind)
{
    std::vector<WallHeightSegment> found;
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        if (s.getKind() == kind) {
            found.push_back(s);
        }
    }
    return found;
}

// The wall's platform openings in its list's order.
std::vector<platOpen*> platformOpeningsOf(const Wall& wall)
{
    std::vector<platOpen*> found;
    for (lobject* object : wall.getOpeningList()) {
        if (auto* gap = dynamic_cast<platOpen*>(object)) {
            found.push_back(gap);
        }
    }
    return found;
}

struct HeightFloor : ::testing::Test {
    HeightFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(Location2 a, Location2 b)
    {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(a, b));
        wall->createEndVertices(false);
        Wall* made = wall.release();
        made->moveToPlan(floor, nullptr);
        made->getMainPart().setOwnThickness(4.0);
        made->getHeightSegments().clear();
        return made;
    }
    // The wall's one platform-edge opening, made by a first linking: a
    // second linking takes it again (no second one) and marks its faces to
    // be made again; clearing the platforms takes it away, and linking with
    // no platforms left makes none.
    void expectEdgeOpeningTakenAgainThenCleared(const Wall& wall, const std::vector<platOpen*>& made)
    {
        ASSERT_EQ(made.size(), 1u);
        made[0]->setFacesValid(true);
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        EXPECT_EQ(platformOpeningsOf(wall), made) << "taken again, not doubled";
        EXPECT_FALSE(made[0]->areFacesValid());
        document.clearPlatforms();
        EXPECT_TRUE(platformOpeningsOf(wall).empty());
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        EXPECT_TRUE(platformOpeningsOf(wall).empty());
    }
    // A wall round the circle about centre, from angle 0 the turn's way
    // round to its end.
    Wall* addCurvedWall(const CurvedTurn& turn, const Location2& centre, double radius, double thickness)
    {
        const double end = turn.angleAt(1.0);
        Wall* wall = addWall(Location2(centre.x + radius, centre.y),
                             Location2(centre.x + radius * std::cos(end), centre.y + radius * std::sin(end)));
        wall->setReferenceLine(cirArc(centre, radius, 0.0, end, turn.clockwise));
        wall->getMainPart().setOwnThickness(thickness);
        return wall;
    }
    // Joins other's start to wall's vertex at the end.
    void join(Wall* wall, int16_t end, Wall* other)
    {
        const auto& vertices = wall->getVertices();
        const auto& vertex = end == 0 ? vertices.front() : vertices.back();
        other->getVertices().front() = vertex;
        vertex->addWall(other, false);
    }
    // A closed square outline.
    template <class T>
    T* addOutline(double x0, double y0, double x1, double y1)
    {
        auto made = std::make_unique<T>();
        const Location2 p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i) {
            made->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
        }
        made->setClosed(true);
        made->recalculate();
        T* object = made.release();
        if constexpr (std::is_same_v<T, platForm>) {
            floor->addPlatform(object, -1);
        } else {
            floor->getPicture().addObject(object);
        }
        return object;
    }

    Document document;
    plan* floor = nullptr;
};

TEST(WallHeightLookup, TheFirstOrLastSegmentOfAKindForASide)
{
    // Tops of side 0 (layers 0..0), of side 1 (3..3), of every layer (0..3),
    // and a bottom.
    const std::vector<WallHeightSegment> list{
        heightSpan(WallHeightSegment::kTop, 0, 10, 96, 96, 0, 0), heightSpan(WallHeightSegment::kTop, 0, 10, 97, 97, 3, 3),
        heightSpan(WallHeightSegment::kBase, 0, 10, 0, 0, 0, 3), heightSpan(WallHeightSegment::kTop, 10, 20, 98, 98, 0, 3)};
    struct Case {
        int32_t kind;
        bool last;
        int32_t side;
        int expected; // index into list, -1 for none
    };
    const Case cases[] = {{WallHeightSegment::kTop, false, 0, 0}, {WallHeightSegment::kTop, true, 0, 3},
                          {WallHeightSegment::kTop, false, 1, 1}, {WallHeightSegment::kTop, true, 1, 3},
                          {WallHeightSegment::kTop, true, 2, 3},  {WallHeightSegment::kBase, false, 1, 2},
                          {WallHeightSegment::kPendingTop, false, 2, -1}};
    for (const Case& c : cases) {
        const WallHeightSegment* found = findHeightSegment(list.data(), list.size(), c.kind, c.last, c.side);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : &list[size_t(c.expected)]) << c.kind << " " << c.last << " " << c.side;
    }
    EXPECT_EQ(findHeightSegment(list.data(), 0, WallHeightSegment::kTop, false, 0), nullptr);
}

} // namespace

TEST_F(HeightFloor, AddClampsLayersAboveNineAndBelowZero)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    const int16_t last = wall->getLastHeightLayer();
    wall->addHeightSegment(heightSpan(1, 0, 100, 96, 96, 0, 100));
    ASSERT_EQ(wall->getHeightSegments().size(), 1u);
    EXPECT_EQ(wall->getHeightSegments()[0].getLastLayer(), last);
    EXPECT_EQ(wall->getHeightSegments()[0].getFirstLayer(), 0);
    wall->addHeightSegment(heightSpan(2, 0, 100, 0, 0, -5, -1));
    ASSERT_EQ(wall->getHeightSegments().size(), 2u);
    for (const WallHeightSegment& s : wall->getHeightSegments()) {
        EXPECT_GE(s.getFirstLayer(), 0);
        EXPECT_LE(s.getLastLayer(), last);
    }
}

TEST_F(HeightFloor, TrimStretchesFirstAndLastToTheWallEnds)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    const double half = wall->getThickness() / 2.0;
    wall->getHeightSegments() = {heightSpan(1, 50, 95, 96, 96), heightSpan(1, 5, 50, 96, 96), heightSpan(2, -20, 100 + half, 0, 0)};
    wall->trimHeightSegmentsToWall(false);
    const auto tops = segmentsOfKind(*wall, 1);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_DOUBLE_EQ(tops[0].getPosition(0), -half) << "the first top starts 5 in: stretched back";
    EXPECT_DOUBLE_EQ(tops[1].getPosition(1), 100 + half);
    const auto bottoms = segmentsOfKind(*wall, 2);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_EQ(bottoms[0].getPosition(0), -20.0) << "without join a longer bottom stays";

    wall->trimHeightSegmentsToWall(true);
    EXPECT_DOUBLE_EQ(segmentsOfKind(*wall, 2)[0].getPosition(0), -half) << "with join it is cut back";

    // With join, a gap between a layer's pieces closes.
    wall->getHeightSegments() = {heightSpan(1, 0, 40, 96, 96), heightSpan(1, 60, 100, 90, 90)};
    wall->trimHeightSegmentsToWall(true);
    const auto joined = segmentsOfKind(*wall, 1);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].getPosition(1), joined[1].getPosition(0));
    EXPECT_EQ(joined[0].getPosition(1), 40.0) << "the lower top reaches across";

    // A first segment wholly beyond the start is emptied.
    wall->getHeightSegments() = {heightSpan(1, -30, -10, 96, 96), heightSpan(1, 0, 100, 96, 96)};
    wall->trimHeightSegmentsToWall(true);
    EXPECT_EQ(wall->getHeightSegments()[0].getKind(), 0);
}

TEST_F(HeightFloor, TrimReadsLayerNumbersSafely)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->getHeightSegments() = {heightSpan(1, 5, 95, 96, 96, -40, 3), heightSpan(2, 5, 95, 0, 0, 0, 500)};
    testing_support::ReportWatch watch(true);
    wall->trimHeightSegmentsToWall(false);
    EXPECT_EQ(watch.count("314000333"), 1);
    for (const WallHeightSegment& s : wall->getHeightSegments()) {
        EXPECT_LT(s.getPosition(0), 0.0) << "each was its layers' first and last";
        EXPECT_GT(s.getPosition(1), 100.0);
    }
}

TEST_F(HeightFloor, PendingTopFillsWhatNoTopCovers)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    WallHeightSegment pending = heightSpan(6, 0, 120, 96, 96);
    pending.setFlags(WallHeightSegment::kFromPlatformEdge);
    wall->getHeightSegments() = {heightSpan(1, 40, 80, 90, 90), pending};
    wall->fillHeightGapsFromPlatforms();
    wall->removeEmptyHeightSegments();
    const auto tops = segmentsOfKind(*wall, 1);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_EQ(tops[0].getPosition(0), 0.0);
    EXPECT_EQ(tops[0].getPosition(1), 40.0);
    EXPECT_EQ(tops[0].getHeight(0), 96.0);
    EXPECT_EQ(tops[1].getHeight(0), 90.0);
    EXPECT_EQ(tops[2].getPosition(0), 80.0);
    EXPECT_EQ(tops[2].getPosition(1), 120.0);
    EXPECT_TRUE(segmentsOfKind(*wall, 6).empty());

    // Without the platform-edge flag, or sloped, nothing is completed.
    for (const auto& [flags, rise] : {std::pair<uint8_t, double>{0, 0.0}, {WallHeightSegment::kFromPlatformEdge, 2.0}}) {
        WallHeightSegment other = heightSpan(6, 0, 120, 96, 96 + rise);
        other.setFlags(flags);
        wall->getHeightSegments() = {other};
        wall->fillHeightGapsFromPlatforms();
        EXPECT_EQ(wall->getHeightSegments().size(), 1u);
        EXPECT_EQ(wall->getHeightSegments()[0].getKind(), 6);
    }
}

TEST_F(HeightFloor, DefaultTopAndBottomFromTheRoomHeights)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->setDefaultHeights();
    const double base = floor->getFloorElevation();
    for (const int32_t kind : {1, 2}) {
        const auto found = segmentsOfKind(*wall, kind);
        ASSERT_FALSE(found.empty()) << kind;
        for (const WallHeightSegment& s : found) {
            EXPECT_DOUBLE_EQ(s.getHeight(0), kind == 1 ? base + 97.125 : base) << kind;
            EXPECT_EQ(s.getHeight(1), s.getHeight(0));
            EXPECT_EQ(s.getPosition(0), 0.0);
            EXPECT_EQ(s.getPosition(1), 100.0);
        }
    }
    bool failed = true;
    EXPECT_DOUBLE_EQ(wall->getHeightAt({50, 0}, 1, 0, failed), base + 97.125);
    EXPECT_FALSE(failed);

    // A wall that has its heights keeps them.
    wall->getHeightSegments() = {heightSpan(1, 0, 100, 50, 50), heightSpan(2, 0, 100, 3, 3)};
    wall->addDefaultTopAndBottom();
    EXPECT_EQ(wall->getHeightSegments().size(), 2u);

    // A foundation wall drawn under the plan's default foundation has its
    // tops brought down by the foundation's drop.
    auto* defaults = new foundation();
    document.getGenInfo()->setDefaultObject(26, defaults);
    const auto drawnTop = [&](int16_t drop) {
        defaults->setSillAllowance(drop);
        Wall* drawn = addWall({0, 500}, {100, 500});
        drawn->setFoundationWall(true);
        drawn->setDefaultHeights();
        const auto tops = segmentsOfKind(*drawn, 1);
        drawn->setReferenceLine(pvector(Location2(0, 9000), Location2(100, 9000)));
        return tops.empty() ? 0.0 : tops.front().getHeight(0);
    };
    const double undropped = drawnTop(0);
    EXPECT_NEAR(drawnTop(int16_t(std::lround(1.5 * gRoundUnitsPerInch / gFineIncrement))),
                undropped - 1.5 * gRoundUnitsPerInch, 1e-9);
}

// A new foundation wall goes as deep as the rebuild takes one: its bottom
// under the foundation's 4 in slab, unless a joined wall gave it its bottom
// or it is a retaining wall (its bottom is its own); and its footing, one
// footing height under the bottom along the whole wall, unless the
// foundation stands on piers.
TEST_F(HeightFloor, ANewFoundationWallGoesUnderTheSlabAndGetsItsFootingAtOnce)
{
    auto* defaults = new foundation();
    document.getGenInfo()->setDefaultObject(26, defaults);
    ASSERT_DOUBLE_EQ(defaults->getSlabThickness() * floor->getFineIncrement(), 4.0);
    const double base = floor->getFloorElevation();
    struct Case {
        const char* name;
        bool foundationWall;
        bool retaining;
        int16_t kind;
        bool joined; // joined at its start to a foundation wall with a bottom 30 below
        double bottom; // below the floor's level
        bool footing;
    } cases[] = {
        {"foundation wall", true, false, foundation::kWallsWithFootings, false, -4.0, true},
        {"retaining wall", true, true, foundation::kWallsWithFootings, false, 0.0, true},
        {"joined to a foundation wall", true, false, foundation::kWallsWithFootings, true, -30.0, true},
        {"on piers", true, false, foundation::kPiers, false, -4.0, false},
        {"not a foundation wall", false, false, foundation::kWallsWithFootings, false, 0.0, false},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        y += 500.0;
        defaults->setKind(c.kind);
        Wall* wall = addWall({0, y}, {100, y});
        wall->setFoundationWall(c.foundationWall);
        wall->setWallOption18(c.retaining);
        if (c.joined) {
            Wall* other = addWall({0, y}, {0, y + 100});
            other->setFoundationWall(true);
            other->getHeightSegments() = {heightSpan(2, 0, 100, base - 30.0, base - 30.0, 0, 0)};
            join(other, 0, wall);
        }
        wall->setDefaultHeights();
        const auto bottoms = segmentsOfKind(*wall, 2);
        const auto footings = segmentsOfKind(*wall, 16);
        ASSERT_FALSE(bottoms.empty()) << c.name;
        for (const WallHeightSegment& b : bottoms) {
            EXPECT_DOUBLE_EQ(b.getHeight(0), base + c.bottom) << c.name;
            EXPECT_DOUBLE_EQ(b.getHeight(1), base + c.bottom) << c.name;
        }
        if (!c.footing) {
            EXPECT_TRUE(footings.empty()) << c.name;
            continue;
        }
        ASSERT_DOUBLE_EQ(wall->getFootingHeight(), 8.0);
        ASSERT_EQ(footings.size(), bottoms.size()) << c.name;
        for (size_t i = 0; i < footings.size(); ++i) {
            EXPECT_DOUBLE_EQ(footings[i].getHeight(0), base + c.bottom - 8.0) << c.name;
            EXPECT_DOUBLE_EQ(footings[i].getHeight(1), base + c.bottom - 8.0) << c.name;
            EXPECT_DOUBLE_EQ(footings[i].getPosition(0), 0.0) << c.name;
            EXPECT_DOUBLE_EQ(footings[i].getPosition(1), 100.0) << c.name;
        }
    }
}

TEST_F(HeightFloor, DefaultBottomAveragesTheWallsAtBothEnds)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    Wall* atStart = addWall({0, 0}, {0, 100});
    Wall* atEnd = addWall({100, 0}, {100, 100});
    join(wall, 0, atStart);
    join(wall, 1, atEnd);
    atStart->getHeightSegments() = {heightSpan(2, 0, 100, 0, 0, 0, 0)};
    atEnd->getHeightSegments() = {heightSpan(2, 0, 100, 2, 2, 0, 0)};
    wall->addDefaultTopAndBottom();
    const auto bottoms = segmentsOfKind(*wall, 2);
    ASSERT_FALSE(bottoms.empty());
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), 1.0);

    // One answering end alone decides.
    Wall* lone = addWall({0, 200}, {100, 200});
    Wall* one = addWall({0, 200}, {0, 300});
    join(lone, 0, one);
    one->getHeightSegments() = {heightSpan(2, 0, 100, 5, 5, 0, 0)};
    lone->addDefaultTopAndBottom();
    EXPECT_DOUBLE_EQ(segmentsOfKind(*lone, 2)[0].getHeight(0), 5.0);
}

TEST_F(HeightFloor, DefaultTopUnderACeilingPlatform)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    // The ceiling of a top-storey room, kept on its own floor.
    auto* ceiling = addOutline<platForm>(-50, -50, 150, 50);
    ceiling->setPlatKind(platForm::kTopCeiling);
    ceiling->setElevation(109.125);
    ceiling->setThicknessSteps(static_cast<int16_t>(10.25 * 16));
    wall->addDefaultTopAndBottom();
    const auto tops = segmentsOfKind(*wall, 1);
    ASSERT_FALSE(tops.empty());
    EXPECT_DOUBLE_EQ(tops[0].getHeight(0), 98.875);
}

TEST_F(HeightFloor, HeightLookupFallsBackToTheRoomHeights)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    bool failed = false;
    EXPECT_DOUBLE_EQ(wall->getHeightAt({50, 0}, 2, 0, failed), floor->getFloorElevation());
    EXPECT_TRUE(failed);
    EXPECT_DOUBLE_EQ(wall->getHeightAt({50, 0}, 1, 0, failed), floor->getCeilingElevation());
    EXPECT_TRUE(failed);
    wall->getHeightSegments() = {heightSpan(1, 0, 120, 96, 120)};
    EXPECT_DOUBLE_EQ(wall->getHeightAt({60, 0}, 1, 0, failed), 108.0);
    EXPECT_FALSE(failed);
    EXPECT_DOUBLE_EQ(wall->getHeightAt({60, 0}, 4, 0, failed), floor->getCeilingElevation()) << "the room kind";
    EXPECT_TRUE(failed);
}

// A wall standing on a foundation whose tops came down by the foundation's
// drop: its bottoms measured from the foundation (flag 0x10) reach down by
// the drop in the outer layers' outlines, never in the main layer's.
TEST_F(HeightFloor, OuterLayersOfABottomMeasuredFromTheFoundationReachDownByTheDrop)
{
    auto* defaults = new foundation();
    document.getGenInfo()->setDefaultObject(26, defaults);
    Wall* wall = addWall({0, 0}, {100, 0});
    const int16_t twoInches = int16_t(std::lround(2.0 * gRoundUnitsPerInch / gFineIncrement));
    struct Case {
        const char* what;
        int32_t layer;
        uint8_t flags;
        int16_t drop;
        double expected;
    } cases[] = {
        {"an outer layer", 0, WallHeightSegment::kFoundationRelative, twoInches, 94.0},
        {"the main layer", 1, WallHeightSegment::kFoundationRelative, twoInches, 96.0},
        {"not measured from the foundation", 0, 0, twoInches, 96.0},
        {"no drop", 0, WallHeightSegment::kFoundationRelative, 0, 96.0},
    };
    for (const Case& c : cases) {
        defaults->setSillAllowance(c.drop);
        WallHeightSegment s = heightSpan(WallHeightSegment::kBase, 0, 100, 96, 96, 0, 2);
        s.setFlags(c.flags);
        snapSegmentForLayer(*wall, s, c.layer, 1, false);
        EXPECT_DOUBLE_EQ(s.getHeight(0), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(s.getHeight(1), c.expected) << c.what;
    }
}

TEST_F(HeightFloor, TopBottomOrder)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->getHeightSegments() = {heightSpan(1, 0, 100, 96, 96), heightSpan(2, 0, 100, 0, 0)};
    EXPECT_FALSE(wall->checkTopBottomOrder(0));
    wall->getHeightSegments() = {heightSpan(1, 0, 100, -10, -10), heightSpan(2, 0, 100, 0, 0)};
    EXPECT_TRUE(wall->checkTopBottomOrder(0));
    EXPECT_TRUE(wall->checkTopBottomOrder(1));
    EXPECT_TRUE(wall->checkTopBottomOrder(2));
}

TEST_F(HeightFloor, LowestRoofPlaneAboveTheLimit)
{
    auto plane = [&](double elevation) {
        auto* roof = addOutline<Roof>(0, 0, 100, 100);
        roof->setElevation(elevation);
        return roof;
    };
    Roof* at110 = plane(110.0);
    Roof* at120 = plane(120.0);
    double height = 0.0;
    EXPECT_EQ(findRoofPlaneAbove(document, {50, 0}, height, 100.0, true), at110);
    EXPECT_EQ(height, 110.0);
    EXPECT_EQ(findRoofPlaneAbove(document, {50, 0}, height, 115.0, true), at120);
    EXPECT_EQ(height, 120.0);
    EXPECT_EQ(findRoofPlaneAbove(document, {50, 0}, height, 130.0, true), nullptr);
    EXPECT_EQ(height, -1.0);
    EXPECT_EQ(findRoofPlaneAbove(document, {500, 500}, height, -10000.0, true), nullptr);
    Roof* again = plane(110.0);
    EXPECT_EQ(findRoofPlaneAbove(document, {50, 0}, height, 100.0, false), at110) << "the earlier of equals";
    at110->setRoofFlags(0x1);
    EXPECT_EQ(findRoofPlaneAbove(document, {50, 0}, height, 100.0, true), again) << "flag bit 0 never";

    // A pitched plane rises from its baseline.
    Roof* pitched = addOutline<Roof>(0, 200, 100, 300);
    pitched->setPitch(std::atan(0.5));
    pitched->setElevation(100.0);
    EXPECT_DOUBLE_EQ(pitched->getSurfaceHeightAt({50, 240}, 2, -1), 120.0);
    EXPECT_DOUBLE_EQ(pitched->getSlopeAt({50, 240}, 2), 0.5);
}

TEST_F(HeightFloor, PassCompletesPendingTopsOnlyOverUncoveredStretches)
{
    struct Case {
        double coveredTo; // the platform top covers [0, coveredTo]
        double roofAt;    // a roof plane over the wall at this height, 0 none
        size_t wantNew;   // tops over the rest
    } cases[] = {{120.0, 0.0, 0}, {115.0, 0.0, 0}, {100.0, 0.0, 1}, {100.0, 90.0, 0}, {100.0, 200.0, 1}};
    for (const Case& c : cases) {
        Document doc;
        doc.setGenInfo(std::make_unique<genPlanInfo>(&doc));
        doc.setFloorPlan(1, std::make_unique<plan>(&doc));
        plan* level = doc.getFloorPlan(1);
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(Location2(0, 0), Location2(120, 0)));
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(level, nullptr);
        WallHeightSegment platformTop = heightSpan(1, 0, c.coveredTo, 100, 100);
        platformTop.setSourceType(WallHeightSegment::kSourcePlatform);
        wall->getHeightSegments() = {platformTop, heightSpan(2, 0, 120, 0, 0), heightSpan(6, 0, 120, 96, 96)};
        if (c.roofAt > 0.0) {
            auto roof = std::make_unique<Roof>();
            const Location2 p[] = {{-50, -50}, {200, -50}, {200, 50}, {-50, 50}};
            for (int i = 0; i < 4; ++i) {
                roof->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
            }
            roof->setClosed(true);
            roof->recalculate();
            roof->setElevation(c.roofAt);
            level->getPicture().addObject(roof.release());
        }
        computeWallHeights(doc, 0, nullptr);
        size_t fresh = 0;
        for (const WallHeightSegment& s : wall->getHeightSegments()) {
            if (s.getKind() == 1 && s.getHeight(0) == 96.0) {
                ++fresh;
                EXPECT_NEAR(s.getPosition(0), c.coveredTo, 1e-9);
                EXPECT_EQ(s.getPosition(1), 120.0);
            }
        }
        EXPECT_EQ(fresh, c.wantNew) << c.coveredTo << " " << c.roofAt;
        EXPECT_EQ(segmentsOfKind(*wall, 6).size(), 1u) << "the pending segment stays";
    }
}

// On a half-round wall the pass looks for a roof over the open stretch at
// the wall's face across the radius there: a roof edge between that point
// and the point straight across the chord decides, either way round.
TEST_F(HeightFloor, PassLooksForARoofAtACurvedWallsFaceAcrossItsRadius)
{
    constexpr double kPi = 3.14159265358979323846;
    for (const bool roofOverTheFace : {true, false}) {
        Document doc;
        doc.setGenInfo(std::make_unique<genPlanInfo>(&doc));
        doc.setFloorPlan(1, std::make_unique<plan>(&doc));
        plan* level = doc.getFloorPlan(1);
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(cirArc(Location2(0, 0), 100.0, 0.0, kPi, false));
        made->setThickness(12.0);
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(level, nullptr);
        ASSERT_TRUE(wall->isCurved());
        const double length = 100.0 * kPi;
        WallHeightSegment platformTop = heightSpan(1, 0, 250.0, 100, 100);
        platformTop.setSourceType(WallHeightSegment::kSourcePlatform);
        wall->getHeightSegments() = {platformTop, heightSpan(2, 0, length, 0, 0), heightSpan(6, 0, length, 96, 96)};
        // The open stretch's middle, on side 0's face (inside the circle)
        // and, for comparison, straight across the chord from the arc.
        const double offset = wall->getSurfaceOffset(0, 1);
        ASSERT_LT(offset, -1.0);
        const double angle = (250.0 + length) / 2.0 / 100.0;
        const double onFace = (100.0 + offset) * std::cos(angle);
        const double acrossChord = 100.0 * std::cos(angle);
        ASSERT_GT(onFace - acrossChord, 2.0);
        const double edge = (onFace + acrossChord) / 2.0;
        auto roof = std::make_unique<Roof>();
        const double x0 = roofOverTheFace ? edge : -300.0;
        const double x1 = roofOverTheFace ? 300.0 : edge;
        const Location2 p[] = {{x0, -300}, {x1, -300}, {x1, 300}, {x0, 300}};
        for (int i = 0; i < 4; ++i) {
            roof->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
        }
        roof->setClosed(true);
        roof->recalculate();
        roof->setElevation(90.0);
        level->getPicture().addObject(roof.release());
        computeWallHeights(doc, 0, nullptr);
        size_t fresh = 0;
        for (const WallHeightSegment& s : wall->getHeightSegments()) {
            fresh += s.getKind() == 1 && s.getHeight(0) == 96.0 ? 1 : 0;
        }
        // A roof below the pending top over the face leaves the stretch open.
        EXPECT_EQ(fresh, roofOverTheFace ? 0u : 1u) << roofOverTheFace;
    }
}

TEST_F(HeightFloor, PassRemovesAShortStepAtAJoinedEnd)
{
    for (const double shortLength : {3.0, 5.0}) {
        Wall* wall = addWall({0, 0}, {100, 0});
        Wall* joined = addWall({0, 0}, {0, 100});
        joined->getMainPart().setOwnThickness(6.0);
        join(wall, 0, joined);
        // The joined wall's top at the joint agrees on both sides with the
        // next top.
        joined->getHeightSegments() = {heightSpan(1, 0, 100, 96, 96, 0, 0)};
        wall->getHeightSegments() = {heightSpan(1, 0, shortLength, 106, 106), heightSpan(1, shortLength, 100, 96, 96),
                                     heightSpan(2, 0, 100, 0, 0)};
        computeWallHeights(document, 0, wall);
        const auto tops = segmentsOfKind(*wall, 1);
        if (shortLength == 3.0) {
            ASSERT_EQ(tops.size(), 1u) << "3 in lies within 6 / 2 / 0.708 of the joint";
            EXPECT_EQ(tops[0].getHeight(0), 96.0);
        } else {
            ASSERT_EQ(tops.size(), 2u) << "5 in reaches beyond the joined wall";
            EXPECT_EQ(tops[0].getHeight(0), 106.0);
        }
    }
}

TEST_F(HeightFloor, PassReinsertsOnlyRealOverlaps)
{
    for (const double overlap : {0.005, 1.0}) {
        Wall* wall = addWall({0, 0}, {100, 0});
        wall->getHeightSegments() = {heightSpan(2, 0, 50, 0, 0), heightSpan(2, 50 - overlap, 100, 4, 4)};
        computeWallHeights(document, 0, wall);
        const auto bottoms = segmentsOfKind(*wall, 2);
        ASSERT_EQ(bottoms.size(), 2u);
        if (overlap < 0.01) {
            EXPECT_EQ(bottoms[1].getPosition(0), 50 - overlap) << "stays as it was";
            EXPECT_EQ(bottoms[0].getPosition(1), 50.0);
        } else {
            // Re-inserted: the higher bottom governs the overlap.
            EXPECT_EQ(bottoms[0].getPosition(1), 49.0);
            EXPECT_EQ(bottoms[1].getPosition(0), 49.0);
        }
    }
}

TEST_F(HeightFloor, AtticOptionChangesOnlyAtticFloors)
{
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* attic = document.getFloorPlan(2);
    attic->setAtticFloor(true);
    Wall* below = addWall({0, 0}, {100, 0});
    auto made = std::make_unique<Wall>();
    made->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    made->createEndVertices(false);
    Wall* above = made.release();
    above->moveToPlan(attic, nullptr);
    const std::vector<WallHeightSegment> overlapping = {heightSpan(2, 0, 50, 0, 0), heightSpan(2, 40, 100, 4, 4)};
    below->getHeightSegments() = overlapping;
    above->getHeightSegments() = overlapping;
    computeWallHeights(document, kWallHeightsAtticOnly, nullptr);
    EXPECT_EQ(below->getHeightSegments(), overlapping);
    EXPECT_NE(above->getHeightSegments(), overlapping);
}

TEST_F(HeightFloor, PlatformRebuildSettlesAtticFloorsThenAll)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    // Bases fixed by hand, so that the rebuild's clearing keeps them.
    wall->setBottomHeightAuto(false);
    wall->getHeightSegments() = {heightSpan(2, 0, 50, 0, 0), heightSpan(2, 40, 100, 4, 4)};
    testing::internal::CaptureStderr();
    document.makeAllPlats();
    const std::string report = testing::internal::GetCapturedStderr();
    const size_t attic = report.find("makeAttic");
    const size_t all = report.find("computeWallHeights");
    ASSERT_NE(attic, std::string::npos) << report;
    ASSERT_NE(all, std::string::npos) << report;
    EXPECT_LT(attic, all);
    EXPECT_LT(all, report.find("raiseTopsToParallelRoofs")) << report;
    EXPECT_NE(report.find("raiseTopsToParallelRoofs"), std::string::npos) << report;
    EXPECT_EQ(segmentsOfKind(*wall, 2)[0].getPosition(1), 40.0) << "the pass ran";
}

TEST_F(HeightFloor, SideOneTopRisesToAParallelRoofLessThanTwoFeetAbove)
{
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    struct Case {
        double roofAt;
        bool wallAbove;
        double want;
    } cases[] = {{106.0, false, 106.0}, {126.0, false, 96.0}, {106.0, true, 96.0}, {90.0, false, 96.0}};
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {100, 0});
        WallHeightSegment top = heightSpan(1, 0, 100, 96, 96, 1, 1);
        top.setSourceType(WallHeightSegment::kSourcePlatform);
        top.setFlags(WallHeightSegment::kCarriesFloorAbove);
        wall->getHeightSegments() = {top, heightSpan(1, 0, 100, 96, 96, 0, 0)};
        Roof* roof = addOutline<Roof>(-50, -50, 150, 50);
        roof->setElevation(c.roofAt);
        Wall* above = nullptr;
        if (c.wallAbove) {
            auto made = std::make_unique<Wall>();
            made->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
            made->createEndVertices(false);
            above = made.release();
            above->moveToPlan(document.getFloorPlan(2), nullptr);
        }
        raiseTopsToParallelRoofs(document, wall);
        const WallHeightSegment& side1 = wall->getHeightSegments()[0];
        EXPECT_EQ(side1.getHeight(0), c.want) << c.roofAt << " " << c.wallAbove;
        EXPECT_EQ(side1.getHeight(1), c.want);
        EXPECT_EQ((side1.getFlags() & WallHeightSegment::kRaisedToRoof) != 0, c.want != 96.0);
        EXPECT_EQ(wall->getHeightSegments()[1].getHeight(0), 96.0) << "side 0 stays";
        // Out of the way of the next case.
        roof->setRoofFlags(0x1);
        if (above != nullptr) {
            above->setReferenceLine(pvector(Location2(0, 5000), Location2(100, 5000)));
        }
        wall->setReferenceLine(pvector(Location2(0, 9000), Location2(100, 9000)));
    }
}

TEST_F(HeightFloor, ShortPlatformSpikeBetweenRoofAndPlatformTopsGoes)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    auto from = [](WallHeightSegment s, int16_t source) {
        s.setSourceType(source);
        return s;
    };
    const int16_t roof = WallHeightSegment::kSourceRoof;
    const int16_t platform = WallHeightSegment::kSourcePlatform;
    // A 3 in platform top 2 in above the roof top before it and the
    // platform top after it.
    wall->getHeightSegments() = {from(heightSpan(1, 0, 40, 96, 96), roof), from(heightSpan(1, 40, 43, 98, 98), platform),
                                 from(heightSpan(1, 43, 100, 96, 96), platform)};
    wall->removeTopSpikes();
    wall->removeEmptyHeightSegments();
    ASSERT_EQ(wall->getHeightSegments().size(), 2u);
    EXPECT_EQ(wall->getHeightSegments()[1].getPosition(0), 40.0) << "the platform top after it stretches back";
    EXPECT_EQ(wall->getHeightSegments()[0].getPosition(1), 40.0);

    // Only 1 in above: it stays.
    wall->getHeightSegments() = {from(heightSpan(1, 0, 40, 96, 96), roof), from(heightSpan(1, 40, 43, 96.5, 96.5), platform),
                                 from(heightSpan(1, 43, 100, 96, 96), platform)};
    wall->removeTopSpikes();
    EXPECT_EQ(wall->getHeightSegments()[1].getKind(), 1);
    // 5 in long: it stays.
    wall->getHeightSegments() = {from(heightSpan(1, 0, 40, 96, 96), roof), from(heightSpan(1, 40, 45, 98, 98), platform),
                                 from(heightSpan(1, 45, 100, 96, 96), platform)};
    wall->removeTopSpikes();
    EXPECT_EQ(wall->getHeightSegments()[1].getKind(), 1);
}

TEST_F(HeightFloor, CurvedWallTopsLevelWithinTheRoofTolerance)
{
    struct Case {
        double second;  // the second top's height where they meet
        bool roof;      // under a roof of slope 0.5 (tolerance 2.8, else 1.4)
        bool levelled;
    } cases[] = {{97.0, true, true}, {98.0, true, true}, {98.0, false, false}, {97.0, false, true}};
    for (const Case& c : cases) {
        Document doc;
        doc.setGenInfo(std::make_unique<genPlanInfo>(&doc));
        doc.setFloorPlan(1, std::make_unique<plan>(&doc));
        plan* level = doc.getFloorPlan(1);
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(cirArc(Location2(0, 0), 100.0, 0.0, 1.2, false));
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(level, nullptr);
        ASSERT_TRUE(wall->isCurved());
        const double length = wall->getLength();
        wall->getHeightSegments() = {heightSpan(1, -2, 50, 96, 96), heightSpan(1, 50.05, length + 2, c.second, c.second)};
        if (c.roof) {
            auto* roof = new Roof();
            const Location2 p[] = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
            for (int i = 0; i < 4; ++i) {
                roof->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
            }
            roof->setClosed(true);
            roof->recalculate();
            roof->setPitch(std::atan(0.5));
            roof->setElevation(200.0);
            level->getPicture().addObject(roof);
        }
        wall->flattenCurvedWallTops(doc, 0);
        for (const WallHeightSegment& s : wall->getHeightSegments()) {
            for (int end = 0; end < 2; ++end) {
                if (c.levelled) {
                    EXPECT_EQ(s.getHeight(end), 96.0) << c.second << " " << c.roof;
                }
            }
        }
        if (!c.levelled) {
            EXPECT_EQ(wall->getHeightSegments()[1].getHeight(1), c.second);
        }
    }
}

TEST_F(HeightFloor, TopsWellUnderTheFloorAreDropped)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->getHeightSegments() = {heightSpan(1, 0, 50, -10, -10), heightSpan(1, 50, 100, -3, -3), heightSpan(2, 0, 100, 0, 0)};
    EXPECT_EQ(wall->dropTopsBelowFloor(document, 0.0, 32767.0), 0);
    EXPECT_EQ(wall->getHeightSegments()[0].getKind(), 0) << "10 in under the lowest bottom";
    EXPECT_EQ(wall->getHeightSegments()[1].getKind(), 1) << "3 in under it stays";
    wall->getHeightSegments() = {heightSpan(1, 0, 100, 96, 96), heightSpan(2, 0, 100, 0, 0)};
    EXPECT_EQ(wall->dropTopsBelowFloor(document, 0.0, 32767.0), 1);
    EXPECT_EQ(wall->dropTopsBelowFloor(document, 32767.0, 32767.0), 0) << "no bottom: nothing counts";
}

TEST_F(HeightFloor, IndexedRoofPlanesAnswerAsTheFullScan)
{
    // Overlapping planes of a few heights (equal heights among them), some
    // pitched, one flagged out.
    std::vector<Roof*> planes;
    for (int i = 0; i < 40; ++i) {
        const double x = (i % 8) * 37.0;
        const double y = (i / 8) * 41.0;
        Roof* roof = addOutline<Roof>(x, y, x + 90.0, y + 70.0);
        roof->setElevation(100.0 + (i % 3) * 5.0);
        roof->setPitch(i % 4 == 0 ? std::atan(0.25) : 0.0);
        planes.push_back(roof);
    }
    planes[7]->setRoofFlags(0x1);
    planes[13]->setRoofFlags(1u << 14);
    struct Answer {
        Roof* plane;
        double height;
    };
    std::vector<Answer> full;
    std::vector<Location2> points;
    for (double x = -20.0; x < 400.0; x += 13.7) {
        for (double y = -20.0; y < 300.0; y += 11.3) {
            points.emplace_back(x, y);
        }
    }
    for (const Location2& p : points) {
        for (const double limit : {-10000.0, 104.0}) {
            double h = 0.0;
            Roof* r = findRoofPlaneAbove(document, p, h, limit, true);
            full.push_back({r, h});
        }
    }
    // The planes near boxes: every plane with edges, whatever its flags.
    std::vector<BoundingBox> boxes;
    for (double x = -60.0; x < 400.0; x += 47.3) {
        BoundingBox box(0);
        box.extendXY(Location2(x, x * 0.5 - 30.0));
        box.extendXY(Location2(x + 25.0, x * 0.5 + 10.0));
        boxes.push_back(box);
    }
    std::vector<std::vector<Roof*>> scanned;
    for (const BoundingBox& box : boxes) {
        scanned.emplace_back();
        collectRoofPlanesNear(document, box, scanned.back());
    }
    const RoofPlaneIndexScope index(document);
    size_t near = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
        std::vector<Roof*> indexed;
        collectRoofPlanesNear(document, boxes[b], indexed);
        EXPECT_EQ(indexed, scanned[b]) << b;
        near += indexed.size();
        EXPECT_FALSE(std::any_of(indexed.begin(), indexed.end(), [&](Roof* r) {
            return std::find(planes.begin(), planes.end(), r) == planes.end();
        }));
    }
    EXPECT_GT(near, boxes.size());
    EXPECT_TRUE(std::any_of(scanned.begin(), scanned.end(), [&](const std::vector<Roof*>& list) {
        return std::find(list.begin(), list.end(), planes[13]) != list.end();
    }));
    size_t k = 0;
    size_t found = 0;
    for (const Location2& p : points) {
        for (const double limit : {-10000.0, 104.0}) {
            double h = 0.0;
            Roof* r = findRoofPlaneAbove(document, p, h, limit, true);
            EXPECT_EQ(r, full[k].plane) << p.x << " " << p.y << " " << limit;
            EXPECT_EQ(h, full[k].height);
            found += r != nullptr ? 1 : 0;
            ++k;
        }
    }
    EXPECT_GT(found, points.size());
}

TEST_F(HeightFloor, NominalInchTolerancesFollowTheCurrentUnits)
{
    // A pending platform top is completed only when it reaches 4 nominal
    // inches into the wall: 4 in an imperial document, then 10 in a metric
    // one, read when asked, never kept from an earlier use.
    auto completes = [&]() {
        Wall* wall = addWall({0, 0}, {120, 0});
        WallHeightSegment pending = heightSpan(6, -10, 5, 96, 96);
        pending.setFlags(WallHeightSegment::kFromPlatformEdge);
        wall->getHeightSegments() = {pending};
        wall->fillHeightGapsFromPlatforms();
        return !segmentsOfKind(*wall, 1).empty();
    };
    EXPECT_TRUE(completes()) << "imperial: 5 reaches beyond 4";
    {
        UnitSystemGuard metric(true);
        EXPECT_FALSE(completes()) << "metric: 5 stays short of 10";
    }
    EXPECT_TRUE(completes()) << "imperial again";
}

// A filler stub at the corner of a closed run: the stub, the wall carrying
// its line on, a wall turning across and one running back as long as the
// wall in line.
TEST_F(HeightFloor, PassDeletesAFillerStubBesideAClosedRun)
{
    struct Case {
        const char* name;
        bool filler, locked, option, roofBottom;
        double backShort;
        bool deleted, topsAdded;
    };
    const Case cases[] = {
        {"filler stub", true, false, true, false, 0.0, true, true},
        {"not a filler", false, false, true, false, 0.0, false, true},
        {"bottom from a roof", true, false, true, true, 0.0, false, true},
        {"height locked", true, true, true, false, 0.0, false, false},
        {"without the option", true, false, false, false, 0.0, false, false},
        {"run back an inch short", true, false, true, false, 1.0, false, false},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* stub = addWall({0, y}, {4, y});
        Wall* inLine = addWall({4, y}, {104, y});
        Wall* across = addWall({104, y}, {104, y + 100});
        Wall* back = addWall({104, y + 100}, {4 + c.backShort, y + 100});
        join(stub, 1, inLine);
        join(inLine, 1, across);
        join(across, 1, back);
        stub->setWallOption12(c.option ? 1 : 0);
        stub->setFillerWall(c.filler);
        stub->setHeightLocked(c.locked);
        stub->getHeightSegments() = {heightSpan(1, 0, 4, 100, 100)};
        if (c.roofBottom) {
            WallHeightSegment bottom = heightSpan(2, 0, 4, 0, 0);
            bottom.setSourceType(WallHeightSegment::kSourceRoof);
            stub->getHeightSegments().push_back(bottom);
        }
        // The wall in line rises from 88 at the stub, so the lowest top at
        // the shared end is its 88.6 six inches along.
        inLine->getHeightSegments() = {heightSpan(1, 0, 100, 88, 98), heightSpan(2, 0, 100, 0, 0)};
        computeWallHeights(document, 0, stub);

        bool found = false;
        for (int32_t w = 0; w < floor->getWalls().size(); ++w) {
            found = found || floor->getWalls().getAt(w) == stub;
        }
        EXPECT_EQ(!found, c.deleted);
        EXPECT_EQ(inLine->getEndVertex(0)->hasWall(stub), !c.deleted);
        bool flat = false;
        for (const WallHeightSegment& s : segmentsOfKind(*inLine, 1)) {
            flat = flat || (std::fabs(s.getHeight(0) - 88.6) < 1e-9 && std::fabs(s.getHeight(1) - 88.6) < 1e-9 &&
                            s.getPosition(0) <= 0.0 && s.getPosition(1) >= 8.0 * gRoundUnitsPerInch - 1e-9);
        }
        EXPECT_EQ(flat, c.topsAdded);
        if (found && c.topsAdded) {
            bool covered = false;
            for (const WallHeightSegment& s : segmentsOfKind(*stub, 1)) {
                covered = covered || (std::fabs(s.getHeight(0) - 88.6) < 1e-9 && s.getPosition(0) <= 0.0 &&
                                      s.getPosition(1) >= 4.0);
            }
            EXPECT_TRUE(covered) << "the stub's own top covers it whole";
        }
        y += 300.0;
    }
}

// A wall slanting away from the shared end of a wall a floor platform edge
// runs along: a short bottom within the wall thickness along the edge, well
// under the floor, goes into the next bottom or rises to the floor.
TEST_F(HeightFloor, EndBottomUnderAFloorEdgeMergesOrRises)
{
    const double inch = gRoundUnitsPerInch;
    struct Case {
        const char* name;
        int32_t platformKind;
        std::vector<WallHeightSegment> bottoms;
        std::vector<std::vector<double>> expected; // start, end, height
    };
    const double level = 10.0 * inch;
    // The edge's line crosses the slanting wall 4.24 in along it; 6 in on
    // along the edge it stands 8.49 in along.
    const Case cases[] = {
        {"merged into the next bottom", platForm::kFloor,
         {heightSpan(2, 3 * inch, 9 * inch, 0, 0), heightSpan(2, 9 * inch, 100 * inch, level, level)},
         {{3 * inch, 100 * inch, level}}},
        {"raised without a next bottom", platForm::kFloor, {heightSpan(2, 3 * inch, 9 * inch, 0, 0)},
         {{3 * inch, 9 * inch, level}}},
        {"half an inch under the floor stays", platForm::kFloor,
         {heightSpan(2, 3 * inch, 9 * inch, level - 0.5 * inch, level - 0.5 * inch)},
         {{3 * inch, 9 * inch, level - 0.5 * inch}}},
        {"longer than the thickness and an inch stays", platForm::kFloor,
         {heightSpan(2, 2 * inch, 10 * inch, 0, 0)}, {{2 * inch, 10 * inch, 0}}},
        {"beyond the thickness along the edge stays", platForm::kFloor,
         {heightSpan(2, 8.6 * inch, 12 * inch, 0, 0)}, {{8.6 * inch, 12 * inch, 0}}},
        {"a ceiling edge leaves it", platForm::kCeilingBelow, {heightSpan(2, 3 * inch, 9 * inch, 0, 0)},
         {{3 * inch, 9 * inch, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double side = 100.0 * inch / std::sqrt(2.0);
        Wall* slanting = addWall({0, 0}, {-side, side});
        slanting->getHeightSegments() = c.bottoms;
        platForm* platform = addOutline<platForm>(-50 * inch, 3 * inch, 100 * inch, 60 * inch);
        platform->setPlatKind(c.platformKind);
        platform->setElevation(level);
        const Line edge(pvector(Location2(100 * inch, 3 * inch), Location2(-20 * inch, 3 * inch)));
        fitEndSegmentToPlatform(*slanting, 0, 6.0 * inch, edge, *platform);
        const auto bottoms = segmentsOfKind(*slanting, 2);
        ASSERT_EQ(bottoms.size(), c.expected.size());
        for (size_t i = 0; i < bottoms.size(); ++i) {
            EXPECT_NEAR(bottoms[i].getPosition(0), c.expected[i][0], 1e-9);
            EXPECT_NEAR(bottoms[i].getPosition(1), c.expected[i][1], 1e-9);
            EXPECT_NEAR(bottoms[i].getHeight(0), c.expected[i][2], 1e-9);
            EXPECT_NEAR(bottoms[i].getHeight(1), c.expected[i][2], 1e-9);
        }
    }
}

// A floor platform drawn to a wall's face links its edge there to the wall;
// the wall slanting from the wall's start then fits its end bottom to the
// floor. An edge off the face or along too little of the wall is left.
TEST_F(HeightFloor, FloorEdgeOnAWallFaceLinksAndFitsTheJoinedWallsEnds)
{
    const double inch = gRoundUnitsPerInch;
    struct Case {
        const char* name;
        double edgeY, x0, x1;
        bool linked;
    };
    const Case cases[] = {
        {"on the face", 3.0, -20.0, 110.0, true},
        {"3 in inside the face", 0.0, -20.0, 110.0, false},
        // A curved wall would take this one (see the next test).
        {"0.15 in inside the face", 2.85, -20.0, 110.0, false},
        {"along a third of the wall and a fifth of the edge", 3.0, 70.0, 220.0, false},
        // The same platform with its outline drawn the other way round: the
        // edge runs with the wall, the platform on the edge's left.
        {"on the face, drawn the other way round", 3.0, 110.0, -20.0, true},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({x, 0}, {x + 100 * inch, 0});
        wall->getMainPart().setOwnThickness(6.0 * inch);
        const double side = 100.0 * inch / std::sqrt(2.0);
        Wall* slanting = addWall({x, 0}, {x - side, side});
        join(wall, 0, slanting);
        slanting->getHeightSegments() = {heightSpan(2, 3 * inch, 9 * inch, 0, 0)};
        // Drawn clockwise (x0 < x1): the edge along the wall runs against it.
        platForm* platform =
            addOutline<platForm>(x + c.x0 * inch, 60 * inch, x + c.x1 * inch, c.edgeY * inch);
        platform->setPlatKind(platForm::kFloor);
        platform->setElevation(10.0 * inch);
        for (Line* edge : platform->getEdges()) {
            platEd::attachNew(*edge);
        }
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        int linked = 0;
        for (Line* edge : platform->getEdges()) {
            const platEd* record = platEd::of(*edge);
            if (record != nullptr && (record->wallLinkByte & 0x01) != 0) {
                ++linked;
                EXPECT_EQ(record->wallFaceSide, 0);
                // Side 0 lies to the wall's left, where the platform is.
                EXPECT_NEAR(record->wallFaces[0].y, 3.0 * inch, 1e-9);
                EXPECT_NEAR(record->wallFaces[1].y, -3.0 * inch, 1e-9);
                // Turned the edge's way: the stretch starts at the wall's end
                // for an edge running against the wall, else at its start.
                EXPECT_NEAR(record->wallFaces[0].x, x + (c.x0 < c.x1 ? 100.0 : 0.0) * inch, 1e-9);
            }
        }
        EXPECT_EQ(linked, c.linked ? 1 : 0);
        const auto bottoms = segmentsOfKind(*slanting, 2);
        ASSERT_EQ(bottoms.size(), 1u);
        EXPECT_NEAR(bottoms[0].getHeight(0), c.linked ? 10.0 * inch : 0.0, 1e-9);
        x += 1000.0 * inch;
    }
}

// A floor platform drawn to a wall's face leaves one opening on the wall
// where its edge runs along it, over the stretch the wall takes (a retaining
// floor's ends are drawn onto the wall's ends within 6.1 in); linking again
// takes that opening again with its faces to be made anew, and the rebuild's
// clearing takes it away with the platform.
TEST_F(HeightFloor, AFloorEdgeOnAWallFaceLeavesOneOpeningOverItsStretch)
{
    const double inch = gRoundUnitsPerInch;
    struct Case {
        const char* name;
        uint32_t platformFlags;
        double left, right;
    };
    const Case cases[] = {
        {"a floor passing the wall: the stretch itself", 0, 4.0, 100.0},
        {"a retaining floor: the ends drawn onto the wall's", platForm::kRetaining, 0.0, 100.0},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({x, 0}, {x + 100 * inch, 0});
        wall->getMainPart().setOwnThickness(6.0 * inch);
        platForm* platform = addOutline<platForm>(x + 4 * inch, 60 * inch, x + 110 * inch, 3 * inch);
        platform->setPlatKind(platForm::kFloor);
        platform->setElevation(10.0 * inch);
        platform->setPlatFlags(c.platformFlags);
        for (Line* edge : platform->getEdges()) {
            platEd::attachNew(*edge);
        }
        const auto edgeOpenings = [wall]() { return platformOpeningsOf(*wall); };
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        const std::vector<platOpen*> made = edgeOpenings();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getFlagByte(platOpen::kFlagFromFloorEdge), 1);
        EXPECT_EQ(made[0]->getFlagByte(platOpen::kFlagFromRoofEdge), 0);
        EXPECT_NEAR(made[0]->getLeftEnd(), c.left * inch, 1e-9);
        EXPECT_NEAR(made[0]->getRightEnd(), c.right * inch, 1e-9);
        // It opens nothing of the wall by itself.
        EXPECT_EQ(made[0]->getTopHeight(), 0);
        EXPECT_EQ(made[0]->getBottomHeight(), 0);

        expectEdgeOpeningTakenAgainThenCleared(*wall, made);
        x += 1000.0 * inch;
    }
}

// A floor platform inside a curved wall, its arc edge drawn round the wall's
// inner face, links that edge to the wall as a straight wall's edge links:
// the face points lie round the wall's arc, and the wall leaving the curved
// wall's start toward the centre fits its end bottom to the floor. A curved
// wall allows the edge 0.2 in off its face, not 0.3 in.
TEST_F(HeightFloor, AnArcFloorEdgeRoundACurvedWallsFaceLinksAsAStraightOneDoes)
{
    constexpr double kPi = 3.14159265358979323846;
    const double inch = gRoundUnitsPerInch;
    const double radius = 200.0 * inch;
    const double level = 10.0 * inch;
    struct Case {
        const char* name;
        double off; // in from the face, toward the centre
        bool linked;
        // The outline drawn the other way round: the arc edge runs against
        // the wall, the platform on the edge's right.
        bool reversed = false;
        bool mostOfTheCircle = false;
    };
    const Case cases[] = {
        {"on the face", 0.0, true},
        {"0.15 in in from the face", 0.15, true},
        {"0.3 in in from the face", 0.3, false},
        {"on the face, drawn the other way round", 0.0, true, true},
        // Round most of the circle, from 0.6 rad past the wall's end: the
        // edge's ends and middle all lie beyond the wall's ends.
        {"round most of the circle", 0.0, true, false, true},
        {"round most of the circle, drawn the other way round", 0.0, true, true, true},
    };
    double x = 0.0;
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(turn.what) + ", " + c.name);
            const Location2 centre(x, 0.0);
            const double end = turn.angleAt(1.0);
            Wall* wall = addCurvedWall(turn, centre, radius, 6.0 * inch);
            ASSERT_TRUE(wall->isCurved());
            // Turning counter-clockwise the inner face is side 0's.
            const int16_t inner = turn.clockwise ? 1 : 0;
            ASSERT_NEAR(wall->getLayerLineOffset(inner, 0, 1), inner == 0 ? -3.0 * inch : 3.0 * inch, 1e-9);
            Wall* leaving = addWall(Location2(x + radius, 0), Location2(x + radius - 100.0 * inch, 0));
            join(wall, 0, leaving);
            leaving->getHeightSegments() = {heightSpan(2, 3 * inch, 8 * inch, 0, 0)};
            // A slice of floor round the wall's inside: from a little before
            // the wall's start round to its end, then in to the centre.
            const double edgeRadius = radius - (3.0 + c.off) * inch;
            const double from = c.mostOfTheCircle ? end + turn.sense() * (0.6 - 2.0 * kPi) : -turn.sense() * 0.5;
            auto made = std::make_unique<platForm>();
            auto* arcEdge = c.reversed ? new cirArc(centre, edgeRadius, end, from, !turn.clockwise)
                                       : new cirArc(centre, edgeRadius, from, end, turn.clockwise);
            const Location2 arcStart = arcEdge->getEndPoint(STARTV);
            const Location2 arcEnd = arcEdge->getEndPoint(ENDV);
            const double startAngle = c.reversed ? end : from;
            ASSERT_NEAR(arcStart.distanceTo(Location2(x + edgeRadius * std::cos(startAngle),
                                                      edgeRadius * std::sin(startAngle))),
                        0.0, 1e-6);
            made->appendEdge(arcEdge);
            made->appendEdge(new Line(pvector(arcEnd, centre)));
            made->appendEdge(new Line(pvector(centre, arcStart)));
            made->setClosed(true);
            made->recalculate();
            platForm* platform = made.release();
            floor->addPlatform(platform, -1);
            platform->setPlatKind(platForm::kFloor);
            platform->setElevation(level);
            for (Line* edge : platform->getEdges()) {
                platEd::attachNew(*edge);
            }
            ASSERT_TRUE(platformHoldsPoint(*platform, Location2(x + radius - 50.0 * inch, 0.0)));
            linkPlatformEdgesToWalls(document, *floor, *floor, 2);
            int linked = 0;
            for (Line* edge : platform->getEdges()) {
                const platEd* record = platEd::of(*edge);
                if (record == nullptr || (record->wallLinkByte & 0x01) == 0) {
                    continue;
                }
                ++linked;
                EXPECT_TRUE(edge->isArc());
                EXPECT_EQ(record->wallFaceSide, inner);
                // Turned the edge's way, the stretch starts at the wall's
                // start for an edge running the wall's way, else at its end:
                // side 0's face point there, then side 1's, each on its
                // layer line round the arc.
                const double toSide0 = (turn.clockwise ? 3.0 : -3.0) * inch;
                const auto onFace = [&](double angle, double offset) {
                    return Location2(x + (radius + offset) * std::cos(angle), (radius + offset) * std::sin(angle));
                };
                const double first = c.reversed ? end : 0.0;
                const double last = c.reversed ? 0.0 : end;
                EXPECT_NEAR(record->wallFaces[0].distanceTo(onFace(first, toSide0)), 0.0, 1e-6);
                EXPECT_NEAR(record->wallFaces[1].distanceTo(onFace(first, -toSide0)), 0.0, 1e-6);
                EXPECT_NEAR(record->wallFaces[2].distanceTo(onFace(last, toSide0)), 0.0, 1e-6);
                EXPECT_NEAR(record->wallFaces[3].distanceTo(onFace(last, -toSide0)), 0.0, 1e-6);
            }
            EXPECT_EQ(linked, c.linked ? 1 : 0);
            const auto bottoms = segmentsOfKind(*leaving, 2);
            ASSERT_EQ(bottoms.size(), 1u);
            EXPECT_NEAR(bottoms[0].getHeight(0), c.linked ? level : 0.0, 1e-9);
            EXPECT_NEAR(bottoms[0].getHeight(1), c.linked ? level : 0.0, 1e-9);
            x += 1000.0 * inch;
        }
    }
}

// A floor inside a curved wall, its arc edge round the wall's inner face,
// leaves the wall one floor opening round the stretch the edge meets it
// along, its ends measured round the arc: a passing floor's over the stretch
// itself, a retaining floor's with an end within 6.1 in of the wall's end
// drawn onto it. Linking again takes the same opening back, its faces to be
// made again; clearing the platforms takes it away.
TEST_F(HeightFloor, AnArcFloorEdgeRoundACurvedWallLeavesOneOpeningRoundItsStretch)
{
    const double inch = gRoundUnitsPerInch;
    const double radius = 200.0 * inch;
    struct Case {
        const char* name;
        uint32_t platformFlags;
        // The arc's ends, as parts of the wall's turn, and how far short of
        // the wall's end it stops.
        double fromPart, toPart;
        double shortOfEnd;
        // The opening's ends, as parts of the wall's length, and inches in
        // from its end.
        double left, right, rightShort;
    };
    const Case cases[] = {
        {"a passing floor, the arc within the wall", 0, 0.2, 0.8, 0.0, 0.2, 0.8, 0.0},
        {"a passing floor round past both ends", 0, -0.2, 1.2, 0.0, 0.0, 1.0, 0.0},
        {"a passing floor stopping 5 in short of the end", 0, 0.2, 1.0, 5.0, 0.2, 1.0, 5.0},
        {"a retaining floor stopping 5 in short of the end", platForm::kRetaining, 0.2, 1.0, 5.0, 0.2, 1.0, 0.0},
    };
    double x = 0.0;
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(turn.what) + ", " + c.name);
            const Location2 centre(x, 0.0);
            const double end = turn.angleAt(1.0);
            Wall* wall = addCurvedWall(turn, centre, radius, 6.0 * inch);
            ASSERT_TRUE(wall->isCurved());
            const double length = wall->getLength();
            // A slice of floor round the wall's inside, its arc on the inner
            // face, then in to the centre.
            const double edgeRadius = radius - 3.0 * inch;
            const double from = turn.angleAt(c.fromPart);
            const double to = turn.angleAt(c.toPart) - turn.sense() * c.shortOfEnd * inch / radius;
            auto made = std::make_unique<platForm>();
            auto* arcEdge = new cirArc(centre, edgeRadius, from, to, turn.clockwise);
            made->appendEdge(arcEdge);
            made->appendEdge(new Line(pvector(arcEdge->getEndPoint(ENDV), centre)));
            made->appendEdge(new Line(pvector(centre, arcEdge->getEndPoint(STARTV))));
            made->setClosed(true);
            made->recalculate();
            platForm* platform = made.release();
            floor->addPlatform(platform, -1);
            platform->setPlatKind(platForm::kFloor);
            platform->setPlatFlags(c.platformFlags);
            platform->setElevation(10.0 * inch);
            for (Line* edge : platform->getEdges()) {
                platEd::attachNew(*edge);
            }
            const auto edgeOpenings = [wall]() { return platformOpeningsOf(*wall); };
            linkPlatformEdgesToWalls(document, *floor, *floor, 2);
            const std::vector<platOpen*> opened = edgeOpenings();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0]->getFlagByte(platOpen::kFlagFromFloorEdge), 1);
            EXPECT_NEAR(opened[0]->getLeftEnd(), c.left * length, 1e-6);
            EXPECT_NEAR(opened[0]->getRightEnd(), c.right * length - c.rightShort * inch, 1e-6);
            EXPECT_EQ(opened[0]->getTopHeight(), 0);

            expectEdgeOpeningTakenAgainThenCleared(*wall, opened);
            x += 1000.0 * inch;
        }
    }
}

// A wall joined square to the wall along whose face a floor edge runs: its
// low end bottom within the core thickness past the edge, on the floor, is
// taken into the next bottom, whichever way round the outline is drawn.
TEST_F(HeightFloor, EndBottomOfAWallJoinedSquareToAFloorEdgeMerges)
{
    const double inch = gRoundUnitsPerInch;
    const double level = 10.0 * inch;
    for (const bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "drawn the other way round");
        Wall* square = addWall({0, 0}, {0, 100 * inch});
        square->getHeightSegments() = {heightSpan(2, 3 * inch, 8 * inch, 0, 0),
                                       heightSpan(2, 8 * inch, 100 * inch, level, level)};
        platForm* platform = clockwise ? addOutline<platForm>(-50 * inch, 60 * inch, 100 * inch, 3 * inch)
                                       : addOutline<platForm>(100 * inch, 60 * inch, -50 * inch, 3 * inch);
        platform->setPlatKind(platForm::kFloor);
        platform->setElevation(level);
        const Line edge = clockwise ? Line(pvector(Location2(100 * inch, 3 * inch), Location2(-20 * inch, 3 * inch)))
                                    : Line(pvector(Location2(-20 * inch, 3 * inch), Location2(100 * inch, 3 * inch)));
        fitEndSegmentToPlatform(*square, 0, 6.0 * inch, edge, *platform);
        const auto bottoms = segmentsOfKind(*square, 2);
        ASSERT_EQ(bottoms.size(), 1u);
        EXPECT_NEAR(bottoms[0].getPosition(0), 3 * inch, 1e-9);
        EXPECT_NEAR(bottoms[0].getPosition(1), 100 * inch, 1e-9);
        EXPECT_NEAR(bottoms[0].getHeight(0), level, 1e-9);
        floor->removePlatform(platform);
        delete platform;
    }
}

// What lies beyond a floor edge on a wall's face decides whether it links:
// another floor at its level there, a ceiling of the room below over a
// built floor or over a wall of the floor below, a retaining platform
// against one that is not.
TEST_F(HeightFloor, WhatLiesBeyondTheEdgeDecidesTheLink)
{
    const double inch = gRoundUnitsPerInch;
    struct Case {
        const char* name;
        int32_t kind;
        uint32_t flags;
        // The floor beyond the wall: none (no elevation), else its elevation and flags.
        bool beyond;
        double beyondElevation;
        uint32_t beyondFlags;
        bool wallBelow;
        bool linked;
        // The types of the rooms of the platform and of the floor beyond; -1 none.
        int16_t roomType = -1;
        int16_t beyondRoomType = -1;
        // A flat roof over the edge this far above the platform's underside;
        // negative for none.
        double roofOver = -1.0;
    };
    const Case cases[] = {
        {"a deck against a room's floor, unsupported", platForm::kFloor, 0, true, -26.0, 0, false, false,
         RoomType::kDeck, 1},
        {"a deck against another deck", platForm::kFloor, 0, true, -26.0, 0, false, true, RoomType::kDeck,
         RoomType::kDeck},
        {"a room's floor against a deck", platForm::kFloor, 0, true, -26.0, 0, false, true, 1, RoomType::kDeck},
        {"nothing beyond", platForm::kFloor, 0, false, 0, 0, false, true},
        {"a floor at its level beyond", platForm::kFloor, 0, true, 10.0, 0, false, false},
        {"a floor three feet lower beyond", platForm::kFloor, 0, true, -26.0, 0, false, true},
        {"a ceiling below with nothing beyond", platForm::kCeilingBelow, 0, false, 0, 0, false, false},
        {"a ceiling below over a built floor", platForm::kCeilingBelow, 0, true, -26.0, 0, false, false},
        {"a ceiling below over an unbuilt floor", platForm::kCeilingBelow, 0, true, -26.0, platForm::kNoFaces,
         false, true},
        {"a ceiling below over an unbuilt floor and a wall below", platForm::kCeilingBelow, 0, true, -26.0,
         platForm::kNoFaces, true, false},
        {"a ceiling below over an unbuilt floor, a roof 1 in over its underside", platForm::kCeilingBelow, 0, true,
         -26.0, platForm::kNoFaces, false, false, -1, -1, 1.0},
        {"a ceiling below over an unbuilt floor, a roof 3 in over its underside", platForm::kCeilingBelow, 0, true,
         -26.0, platForm::kNoFaces, false, true, -1, -1, 3.0},
        {"a slab against a floor that is no slab", platForm::kFloor, platForm::kMonolithicSlab, true, -26.0, 0,
         false, false},
        {"a slab against a slab", platForm::kFloor, platForm::kMonolithicSlab, true, -26.0,
         platForm::kMonolithicSlab, false, true},
        {"a slab against a retaining floor", platForm::kFloor, platForm::kMonolithicSlab, true, -26.0,
         platForm::kRetaining, false, false},
        // A retaining wall along a floor says nothing of the floor beyond.
        {"retaining against a floor that is not", platForm::kFloor, platForm::kRetaining, true, -26.0, 0, false,
         true},
        {"retaining against a retaining floor", platForm::kFloor, platForm::kRetaining, true, -26.0,
         platForm::kRetaining, false, true},
    };
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* under = document.getFloorPlan(0);
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({x, 0}, {x + 100 * inch, 0});
        wall->getMainPart().setOwnThickness(6.0 * inch);
        platForm* platform = addOutline<platForm>(x - 20 * inch, 60 * inch, x + 110 * inch, 3 * inch);
        platform->setPlatKind(c.kind);
        platform->setPlatFlags(c.flags);
        platform->setElevation(10.0 * inch);
        platform->setThicknessSteps(int16_t(10 * 16));
        for (Line* edge : platform->getEdges()) {
            platEd::attachNew(*edge);
        }
        if (c.beyond) {
            platForm* other = addOutline<platForm>(x - 20 * inch, -3 * inch, x + 110 * inch, -60 * inch);
            other->setPlatKind(platForm::kFloor);
            other->setPlatFlags(c.beyondFlags);
            other->setElevation(c.beyondElevation * inch);
            other->setThicknessSteps(int16_t(10 * 16));
            if (c.beyondRoomType >= 0) {
                auto beyondRoom = std::make_unique<room>();
                beyondRoom->setRoomType(c.beyondRoomType);
                other->setRoomNo(floor->addRoom(beyondRoom.release()));
            }
        }
        if (c.roomType >= 0) {
            auto ownRoom = std::make_unique<room>();
            ownRoom->setRoomType(c.roomType);
            platform->setRoomNo(floor->addRoom(ownRoom.release()));
        }
        if (c.roofOver >= 0.0) {
            Roof* roof = addOutline<Roof>(x - 40 * inch, -80 * inch, x + 140 * inch, 80 * inch);
            roof->setElevation(platform->getUnderside() + c.roofOver * inch);
        }
        Wall* lower = nullptr;
        if (c.wallBelow) {
            auto made = std::make_unique<Wall>();
            made->setReferenceLine(pvector(Location2(x, 0), Location2(x + 100 * inch, 0)));
            made->createEndVertices(false);
            lower = made.release();
            lower->moveToPlan(under, nullptr);
            lower->getMainPart().setOwnThickness(6.0 * inch);
        }
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        int linked = 0;
        for (Line* edge : platform->getEdges()) {
            const platEd* record = platEd::of(*edge);
            linked += record != nullptr && (record->wallLinkByte & 0x01) != 0 ? 1 : 0;
        }
        EXPECT_EQ(linked, c.linked ? 1 : 0);
        x += 1000.0 * inch;
    }
}

// A railing runs along the edge of the ceiling kept on the floor above (the
// opening of a stair well, say): the edge links to it, unless that floor is
// the document's highest entry.
TEST_F(HeightFloor, TheHighestFloorEntrysPlatformsNeverLinkToTheWallsUnderThem)
{
    const double inch = gRoundUnitsPerInch;
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    document.setFloorPlan(3, std::make_unique<plan>(&document));
    ASSERT_EQ(document.getFloorCount(), 4);
    const auto linkedOver = [&](int n) {
        plan* walls = document.getFloorPlan(n);
        plan* above = document.getFloorPlan(n + 1);
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(Location2(0, 0), Location2(100 * inch, 0)));
        made->createEndVertices(false);
        Wall* railing = made.release();
        railing->moveToPlan(walls, nullptr);
        railing->getMainPart().setOwnThickness(6.0 * inch);
        railing->setRailing(true);
        auto outline = std::make_unique<platForm>();
        const Location2 p[] = {{-20 * inch, 60 * inch}, {110 * inch, 60 * inch}, {110 * inch, 3 * inch}, {-20 * inch, 3 * inch}};
        for (int i = 0; i < 4; ++i) {
            outline->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
        }
        outline->setClosed(true);
        outline->recalculate();
        platForm* ceiling = outline.release();
        above->addPlatform(ceiling, -1);
        ceiling->setPlatKind(platForm::kCeilingBelow);
        ceiling->setElevation(110.0 * inch);
        ceiling->setThicknessSteps(int16_t(10 * 16));
        for (Line* edge : ceiling->getEdges()) {
            platEd::attachNew(*edge);
        }
        linkAllPlatformEdgesToWalls(document);
        int linked = 0;
        for (Line* edge : ceiling->getEdges()) {
            const platEd* record = platEd::of(*edge);
            linked += record != nullptr && (record->wallLinkByte & 0x01) != 0 ? 1 : 0;
        }
        return linked;
    };
    EXPECT_EQ(linkedOver(1), 1) << "floor 2 is not the highest entry";
    EXPECT_EQ(linkedOver(2), 0) << "floor 3 is";
}

// A height-locked wall standing just beside the wall, along the floor edge
// on the wall's face, takes the edge: the floor stops at it, so its flat
// bottoms at the floor's top go down to the floor's underside, and the
// wall's own too. A wall beside that is not locked leaves the edge to the
// wall.
TEST_F(HeightFloor, AHeightLockedWallBesideTakesTheFloorEdge)
{
    const double inch = gRoundUnitsPerInch;
    const double top = 10.0 * inch;
    const double under = top - 10.0 * inch;
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "height-locked" : "not locked");
        const double x = locked ? 0.0 : 1000.0 * inch;
        Wall* wall = addWall({x, 0}, {x + 100 * inch, 0});
        wall->getMainPart().setOwnThickness(6.0 * inch);
        wall->getHeightSegments() = {heightSpan(2, 0, 100 * inch, top, top)};
        Wall* beside = addWall({x, 4.0 * inch}, {x + 100 * inch, 4.0 * inch});
        beside->setHeightLocked(locked);
        beside->getHeightSegments() = {heightSpan(2, 0, 100 * inch, top, top)};
        platForm* platform = addOutline<platForm>(x - 20 * inch, 60 * inch, x + 110 * inch, 3 * inch);
        platform->setPlatKind(platForm::kFloor);
        platform->setElevation(top);
        platform->setThicknessSteps(int16_t(10 * 16));
        for (Line* edge : platform->getEdges()) {
            platEd::attachNew(*edge);
        }
        ASSERT_EQ(findParallelWall(*wall, 0, 4.5 * inch, 50 * inch), beside);
        EXPECT_EQ(findParallelWall(*wall, 1, 4.5 * inch, 50 * inch), nullptr);
        EXPECT_EQ(findParallelWall(*wall, 0, 3.5 * inch, 50 * inch), nullptr);
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        const platEd* linked = nullptr;
        for (Line* edge : platform->getEdges()) {
            const platEd* record = platEd::of(*edge);
            if (record != nullptr && (record->wallLinkByte & 0x01) != 0) {
                linked = record;
            }
        }
        ASSERT_NE(linked, nullptr);
        // The edge lies on the locked wall's right, on the wall's left.
        EXPECT_EQ(linked->wallFaceSide, locked ? 1 : 0);
        EXPECT_NEAR(segmentsOfKind(*beside, 2)[0].getHeight(0), locked ? under : top, 1e-9);
        EXPECT_NEAR(segmentsOfKind(*wall, 2)[0].getHeight(0), locked ? under : top, 1e-9);
    }
}

// Once linked, a loop loses the collinear edges the linking left; every loop
// of the platforms loses its edges of next to no length and bit 6 of its
// edges' flags, linked or not.
TEST_F(HeightFloor, LinkedLoopsAreTidiedAfterTheLinking)
{
    const double inch = gRoundUnitsPerInch;
    Wall* wall = addWall({0, 0}, {100 * inch, 0});
    wall->getMainPart().setOwnThickness(6.0 * inch);
    // Clockwise, the edge along the wall split in two at x = 50.
    // A closed platform through the points, each edge with its record and
    // bit 6 set.
    const auto platformThrough = [this](const std::vector<Location2>& points) {
        auto made = std::make_unique<platForm>();
        for (size_t i = 0; i < points.size(); ++i) {
            made->appendEdge(new Line(pvector(points[i], points[(i + 1) % points.size()])));
        }
        made->setClosed(true);
        made->recalculate();
        platForm* platform = made.release();
        floor->addPlatform(platform, -1);
        for (Line* edge : platform->getEdges()) {
            platEd::attachNew(*edge);
            edge->setLineFlags(uint8_t(edge->getLineFlags() | 0x40));
        }
        return platform;
    };
    platForm* platform = platformThrough({{-20 * inch, 60 * inch},
                                          {110 * inch, 60 * inch},
                                          {110 * inch, 3 * inch},
                                          {50 * inch, 3 * inch},
                                          {-20 * inch, 3 * inch}});
    platform->setPlatKind(platForm::kFloor);
    platform->setElevation(10.0 * inch);
    // A second platform away from every wall keeps its split edge and loses
    // its stub of 0.05 in.
    platForm* apart = platformThrough({{500 * inch, 60 * inch},
                                       {600 * inch, 60 * inch},
                                       {600 * inch, 3 * inch},
                                       {550 * inch, 3 * inch},
                                       {500 * inch, 3 * inch},
                                       {500 * inch, 59.95 * inch}});
    linkPlatformEdgesToWalls(document, *floor, *floor, 2);
    EXPECT_EQ(platform->getEdges().size(), 4u);
    EXPECT_EQ(apart->getEdges().size(), 5u);
    for (const platForm* each : {platform, apart}) {
        for (Line* edge : each->getEdges()) {
            EXPECT_EQ(edge->getLineFlags() & 0x40, 0);
        }
    }
}

// The tops and bottoms of one side of one part of a layered wall: the face
// layer's own, the other side's where one kind is missing, the pony split as
// a part's bottom or top, the layers' own tops over the platform's, the
// stretch of the side line, and no short piece beside a longer one.
TEST_F(HeightFloor, CollectSideSegmentsGivesTheFaceLayersTopsAndBottoms)
{
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    // Layers 0, 1 (the main one) and 2.
    info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1));
    const auto platformTop = [](double from, double to, double h, int16_t first, int16_t last) {
        WallHeightSegment s = heightSpan(WallHeightSegment::kTop, from, to, h, h, first, last);
        s.setSourceType(WallHeightSegment::kSourcePlatform);
        return s;
    };
    struct Case {
        const char* name;
        std::vector<WallHeightSegment> segments;
        int16_t side;
        int part;
        double lineLength, startOffset;
        std::vector<std::array<double, 4>> expected; // kind, start, end, start height
    };
    const std::vector<WallHeightSegment> twoSides = {heightSpan(1, 0, 100, 96, 96, 0, 0),
                                                     heightSpan(1, 0, 100, 97, 97, 2, 2),
                                                     heightSpan(2, 0, 100, 0, 0, 0, 0)};
    const std::vector<WallHeightSegment> pony = {heightSpan(1, 0, 100, 96, 96, 0, 2),
                                                 heightSpan(5, 0, 100, 40, 40, 0, 2),
                                                 heightSpan(2, 0, 100, 0, 0, 0, 2)};
    const Case cases[] = {
        {"side 0 has its own", twoSides, 0, 0, 100, 0, {{1, 0, 100, 96}, {2, 0, 100, 0}}},
        {"side 1 takes side 0's bottom", twoSides, 1, 0, 100, 0, {{1, 0, 100, 97}, {2, 0, 100, 0}}},
        {"the upper part stands on the split", pony, 0, 1, 100, 0, {{1, 0, 100, 96}, {2, 0, 100, 40}}},
        {"the lower part ends at the split", pony, 0, 2, 100, 0, {{1, 0, 100, 40}, {2, 0, 100, 0}}},
        {"the whole wall leaves the split out", pony, 0, 0, 100, 0, {{1, 0, 100, 96}, {2, 0, 100, 0}}},
        {"a layer's own top over the platform's",
         {platformTop(0, 100, 96, 0, 0), heightSpan(14, 40, 60, 90, 90, 0, 0), heightSpan(2, 0, 100, 0, 0, 0, 2)},
         0,
         0,
         100,
         0,
         {{1, 0, 40, 96}, {1, 40, 60, 90}, {1, 60, 100, 96}, {2, 0, 100, 0}}},
        {"along a side line 50 long from 10 on",
         {heightSpan(1, 0, 100, 96, 96, 0, 2), heightSpan(2, 0, 100, 0, 20, 0, 2)},
         0,
         0,
         50,
         10,
         {{1, 0, 50, 96}, {2, 0, 50, 2}}},
        {"a short piece beside a longer one goes",
         {heightSpan(1, 0, 99, 96, 96, 0, 2), heightSpan(1, 99, 100, 97, 97, 0, 2), heightSpan(2, 0, 1, 0, 0, 0, 2)},
         0,
         0,
         100,
         0,
         {{1, 0, 99, 96}, {2, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({0, 0}, {100, 0});
        wall->setWallTypeIndex(1);
        wall->getHeightSegments() = c.segments;
        std::vector<WallHeightSegment> out;
        collectSideSegments(*wall, c.lineLength, c.startOffset, c.side, out, c.part, false);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].getKind(), int32_t(c.expected[i][0]));
            EXPECT_NEAR(out[i].getPosition(0), c.expected[i][1], 1e-9);
            EXPECT_NEAR(out[i].getPosition(1), c.expected[i][2], 1e-9);
            EXPECT_NEAR(out[i].getHeight(0), c.expected[i][3], 1e-9);
        }
    }

    // A top measured from the default foundation comes down by the
    // foundation's height of 16 in; one that is not stays.
    auto* defaults = new foundation();
    defaults->setWallHeight(int16_t(16 * 16));
    info.setDefaultObject(26, defaults);
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->setWallTypeIndex(1);
    WallHeightSegment measured = heightSpan(1, 0, 50, 96, 96, 0, 2);
    measured.setFlags(WallHeightSegment::kFoundationRelative);
    wall->getHeightSegments() = {measured, heightSpan(1, 50, 100, 96, 96, 0, 2), heightSpan(2, 0, 100, 0, 0, 0, 2)};
    std::vector<WallHeightSegment> out;
    collectSideSegments(*wall, 100, 0, 0, out, 0, false);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[0].getHeight(0), 96.0 - 16.0 * gRoundUnitsPerInch, 1e-9);
    EXPECT_NEAR(out[1].getHeight(0), 96.0, 1e-9);
}

TEST_F(HeightFloor, PartHasHeightWhereTopsStandAboveBottoms)
{
    struct Case {
        const char* name;
        std::vector<WallHeightSegment> segments;
        int part;
        bool expected;
    };
    const double inch = gRoundUnitsPerInch;
    const Case cases[] = {
        {"top above bottom", {heightSpan(1, 0, 100, 96, 96), heightSpan(2, 0, 100, 0, 0)}, 0, true},
        {"top on the bottom", {heightSpan(1, 0, 100, 0, 0), heightSpan(2, 0, 100, 0, 0)}, 0, false},
        {"top half an inch up", {heightSpan(1, 0, 100, 0.5 * inch, 0.5 * inch), heightSpan(2, 0, 100, 0, 0)}, 0,
         false},
        {"sloped bottom under a low top",
         {heightSpan(1, 0, 100, -20, -20), heightSpan(2, 0, 100, 0, 2 * inch)}, 0, true},
        {"top above its bottom only near the end",
         {heightSpan(1, 0, 80, 0, 0), heightSpan(1, 80, 100, 50, 50), heightSpan(2, 0, 100, 0, 0)}, 0, true},
        {"upper part on the pony split",
         {heightSpan(1, 0, 100, 96, 96), heightSpan(5, 0, 100, 96, 96), heightSpan(2, 0, 100, 0, 0)}, 1, false},
        {"no segments: the room heights", {}, 0, true},
        {"lower part under the pony split",
         {heightSpan(1, 0, 100, 96, 96), heightSpan(5, 0, 100, 40, 40), heightSpan(2, 0, 100, 0, 0)}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({0, 0}, {100, 0});
        wall->getHeightSegments() = c.segments;
        EXPECT_EQ(partHasHeight(*wall, c.part), c.expected);
    }
}

TEST_F(HeightFloor, ARoofBottomFollowsTheRoofOverTheRoomSidesOuterFace)
{
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    // 1: four layers, not symmetric; 2: three layers, symmetric; 3: two
    // layers. Each 5.5 thick.
    info.addWallType(wallTypeWithLines({0.0, 0.5, 4.0, 4.5, 5.5}, 1));
    info.addWallType(wallTypeWithLines({0.0, 0.75, 4.75, 5.5}, 1));
    info.addWallType(wallTypeWithLines({0.0, 1.0, 5.5}, 1));
    // Rising 1 in 2 from its baseline along y = -50, from 100.
    Roof* roof = addOutline<Roof>(-50, -50, 150, 50);
    roof->setDocument(document);
    roof->setPitch(std::atan(0.5));
    roof->setElevation(100.0);
    room rooms[3];
    for (room& r : rooms) {
        r.setValid(true);
    }
    rooms[0].setRoomTypeGroup(0);
    rooms[1].setRoomTypeGroup(9);
    rooms[2].setRoomTypeGroup(6);
    const double side0Face = 100.0 + 0.5 * (50.0 + 2.75);
    const double side1Face = 100.0 + 0.5 * (50.0 - 2.75);
    struct Case {
        const char* name;
        int16_t type;
        uint8_t option12;
        int32_t kind;
        bool fromRoof;
        room* side0Room;
        uint32_t side0Flags;
        room* side1Room;
        int16_t side;
        double expected;
    };
    const Case cases[] = {
        {"room on side 1, side 1 asked", 1, 1, 2, true, nullptr, 0, &rooms[0], 1, side1Face},
        {"room on side 0, side 0 asked", 1, 1, 2, true, &rooms[0], 0, nullptr, 0, side0Face},
        {"room on side 1, side 0 asked", 1, 1, 2, true, nullptr, 0, &rooms[0], 0, 40.0},
        {"the wall does not follow the roof", 1, 0, 2, true, nullptr, 0, &rooms[0], 1, 40.0},
        {"a symmetric wall type", 2, 1, 2, true, nullptr, 0, &rooms[0], 1, 40.0},
        {"two layers", 3, 1, 2, true, nullptr, 0, &rooms[0], 1, 40.0},
        {"a bottom from no roof", 1, 1, 2, false, nullptr, 0, &rooms[0], 1, 40.0},
        {"a top from the roof", 1, 1, 1, true, nullptr, 0, &rooms[0], 1, 40.0},
        {"group 9 gives way to group 0", 1, 1, 2, true, &rooms[1], 4, &rooms[0], 1, side1Face},
        {"group 9 without group 0", 1, 1, 2, true, &rooms[1], 4, &rooms[2], 0, side0Face},
        {"the asking stops at a room with no flags", 1, 1, 2, true, &rooms[2], 0, &rooms[0], 1, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = addWall({0, 0}, {100, 0});
        wall->setWallTypeIndex(c.type);
        wall->setWallOption12(c.option12);
        WallHeightSegment bottom = heightSpan(c.kind, 0, 100, 40, 40, 0, 3);
        if (c.fromRoof) {
            bottom.setSourceObject(roof);
        } else {
            bottom.setSourceType(WallHeightSegment::kSourcePlatform);
        }
        wall->getHeightSegments() = {bottom, heightSpan(c.kind == 1 ? 2 : 1, 0, 100, 120, 120, 0, 3)};
        RoomWallSide links[2];
        room* beside[2] = {c.side0Room, c.side1Room};
        for (int16_t s = 0; s < 2; ++s) {
            if (beside[s] == nullptr) {
                continue;
            }
            links[s].set(wall, s, wall->getVertices().front().get(), wall->getVertices().back().get());
            links[s].roomPtr = beside[s];
            *wall->getRoomSideHead(s) = &links[s];
        }
        if (c.side0Room != nullptr) {
            c.side0Room->setRoomFlags(c.side0Flags);
        }
        std::vector<WallHeightSegment> out;
        collectSideSegments(*wall, 100, 0, c.side, out, 0, false);
        // The outline of the side's outermost layer (layer 0 before the main
        // layer 1, layer 3 past it) fits the same bottom the same way, also
        // when it was raised to the roof; the main layer's is never fitted.
        const int32_t outerLayer = c.side == 0 ? 0 : 3;
        WallHeightSegment forLayer = wall->getHeightSegments()[0];
        snapSegmentForLayer(*wall, forLayer, outerLayer, 1, false);
        WallHeightSegment raised = wall->getHeightSegments()[0];
        raised.setFlags(WallHeightSegment::kRaisedToRoof);
        raised.setLayers(1, 3);
        snapSegmentForLayer(*wall, raised, outerLayer, 1, false);
        WallHeightSegment forMain = wall->getHeightSegments()[0];
        snapSegmentForLayer(*wall, forMain, 1, 1, false);
        *wall->getRoomSideHead(0) = nullptr;
        *wall->getRoomSideHead(1) = nullptr;
        const auto found = std::find_if(out.begin(), out.end(), [&](const WallHeightSegment& s) {
            return s.getKind() == c.kind;
        });
        ASSERT_NE(found, out.end());
        EXPECT_NEAR(found->getHeight(0), c.expected, 1e-9);
        EXPECT_NEAR(found->getHeight(1), c.expected, 1e-9);
        for (const WallHeightSegment* layered : {&forLayer, &raised}) {
            EXPECT_NEAR(layered->getHeight(0), c.expected, 1e-9) << "layer " << outerLayer;
            EXPECT_NEAR(layered->getHeight(1), c.expected, 1e-9) << "layer " << outerLayer;
        }
        EXPECT_NEAR(forMain.getHeight(0), 40.0, 1e-9) << "the main layer";
        wall->setReferenceLine(pvector(Location2(0, 9000), Location2(100, 9000)));
    }
}

TEST_F(HeightFloor, FoundationTopsComeDownByTheDropUnderAFramedWall)
{
    genPlanInfo& info = *document.getGenInfo();
    const auto material = [&](uint8_t type) {
        auto made = std::make_shared<matDesc>();
        made->setName(type != 0 ? "Concrete" : "Lumber");
        made->setMaterialType(type);
        return info.addMatDesc(made);
    };
    const int16_t flagged = material(matDesc::kTypeArea);
    const int16_t clear = material(matDesc::kTypeFraming);
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    const auto typeOf = [&](int16_t number) {
        std::shared_ptr<WallType> type = wallTypeWithLines({0.0, 1.0, 5.0, 6.0}, 1);
        type->getLine(1).wloMaterialID = uint16_t(number);
        info.addWallType(type);
        return int16_t(info.getWallTypeCount() - 1);
    };
    const int16_t flaggedType = typeOf(flagged);
    const int16_t clearType = typeOf(clear);
    auto* defaults = new foundation();
    info.setDefaultObject(26, defaults);
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* upper = document.getFloorPlan(2);
    const double inch = gRoundUnitsPerInch;
    const int16_t steps = int16_t(std::lround(inch / gFineIncrement));

    struct Case {
        const char* name;
        int16_t drop, second;
        bool foundationWall;
        int16_t ownType, aboveType; // -1: no wall above
        bool rebuiltOnly;
        uint8_t topSource;
        bool lowered;
        bool topFixed = false;
    };
    const Case cases[] = {
        {"a concrete wall under a framed one", 2, 5, true, flaggedType, clearType, false, 52, true},
        {"no drop", 0, 5, true, flaggedType, clearType, false, 52, false},
        {"no second value", 2, 0, true, flaggedType, clearType, false, 52, false},
        {"not a foundation wall", 2, 5, false, flaggedType, clearType, false, 52, false},
        {"its core is framed", 2, 5, true, clearType, clearType, false, 52, false},
        {"the wall above is concrete", 2, 5, true, flaggedType, flaggedType, false, 52, false},
        {"nothing above", 2, 5, true, flaggedType, -1, false, 52, true},
        {"the pass leaves a drawn top", 2, 5, true, flaggedType, clearType, true, 0, false},
        {"the pass lowers a platform's top", 2, 5, true, flaggedType, clearType, true, 52, true},
        {"the user fixed its top", 2, 5, true, flaggedType, clearType, false, 52, false, true},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 1000.0;
        defaults->setSillAllowance(int16_t(c.drop * steps));
        defaults->setReservedLength(int16_t(c.second * steps));
        Wall* wall = addWall({0, y}, {100, y});
        wall->setFoundationWall(c.foundationWall);
        wall->setWallTypeIndex(c.ownType);
        if (c.topFixed) {
            wall->setTopHeightAuto(false);
        }
        WallHeightSegment top = heightSpan(1, 0, 50, 96, 96, 0, 2);
        top.setSourceType(c.topSource);
        WallHeightSegment edgeTop = heightSpan(1, 50, 100, 96, 96, 0, 2);
        edgeTop.setSourceType(52);
        edgeTop.setFlags(WallHeightSegment::kFromPlatformEdge);
        wall->getHeightSegments() = {top, edgeTop, heightSpan(2, 0, 100, 0, 0, 0, 2)};
        // The wall standing on it runs on 100 beyond its start: this
        // wall's ends fall at 100 and 200 along it.
        Wall* above = nullptr;
        if (c.aboveType >= 0) {
            auto made = std::make_unique<Wall>();
            made->setReferenceLine(pvector(Location2(-100, y), Location2(100, y)));
            made->createEndVertices(false);
            above = made.release();
            above->moveToPlan(upper, nullptr);
            above->setWallTypeIndex(c.aboveType);
            above->getHeightSegments() = {
                heightSpan(2, 100, 200, 96, 96, 1, 1),    // on the old top: marked
                heightSpan(2, 90, 200, 96.5, 96.5, 1, 1), // 10/110 outside: marked
                heightSpan(2, 0, 150, 96, 96, 1, 1),      // a third over the wall under it
                heightSpan(2, 100, 200, 98, 98, 1, 1),    // 2 in above the old top
                heightSpan(2, 100, 200, 96, 96, 0, 0),    // layer 0 of four lines
                heightSpan(2, 100, 100.5, 96, 96, 1, 1),  // under an inch long
                heightSpan(1, 100, 200, 96, 96, 1, 1)};   // a top
        }
        wall->applyFoundationTopOffset(c.rebuiltOnly);
        const std::vector<WallHeightSegment>& after = wall->getHeightSegments();
        ASSERT_EQ(after.size(), 3u);
        const double want = c.lowered ? 96.0 - c.drop * inch : 96.0;
        EXPECT_NEAR(after[0].getHeight(0), want, 1e-9);
        EXPECT_NEAR(after[0].getHeight(1), want, 1e-9);
        EXPECT_EQ(after[1].getHeight(0), 96.0) << "a top from a platform edge stays";
        EXPECT_EQ(after[2].getHeight(0), 0.0) << "bottoms stay";
        if (above != nullptr) {
            std::vector<bool> marked;
            for (const WallHeightSegment& s : above->getHeightSegments()) {
                marked.push_back((s.getFlags() & WallHeightSegment::kFoundationRelative) != 0);
            }
            const std::vector<bool> none(7, false);
            const std::vector<bool> expected = {true, true, false, false, false, false, false};
            EXPECT_EQ(marked, c.lowered ? expected : none);
        }
    }
    // The wall-height pass brings a foundation wall's platform tops down
    // and leaves its drawn ones.
    defaults->setSillAllowance(int16_t(2 * steps));
    defaults->setReservedLength(int16_t(5 * steps));
    Wall* wall = addWall({0, y + 1000.0}, {100, y + 1000.0});
    wall->setFoundationWall(true);
    wall->setWallTypeIndex(flaggedType);
    WallHeightSegment platformTop = heightSpan(1, 0, 100, 96, 96, 0, 0);
    platformTop.setSourceType(WallHeightSegment::kSourcePlatform);
    wall->getHeightSegments() = {platformTop, heightSpan(1, 0, 100, 90, 90, 1, 2), heightSpan(2, 0, 100, 0, 0, 0, 2)};
    computeWallHeights(document, 0, wall);
    // Run again, as after the roofs are built, it leaves them.
    computeWallHeights(document, 0, wall);
    const std::vector<WallHeightSegment> tops = segmentsOfKind(*wall, 1);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR(tops[0].getHeight(0), 96.0 - 2.0 * inch, 1e-9);
    EXPECT_EQ(tops[1].getHeight(0), 90.0);
}

TEST_F(HeightFloor, EndCornersWhereTheFacesMeetTheJoinedWall)
{
    // A runs along x, 4 thick; side 0 lies toward +y. The joined wall
    // leaves A's end at the angle, its thickness given.
    struct Case {
        const char* name;
        Location2 to;
        double thickness;
        bool crossed;
        double side0, side1;
    };
    const double mitre45 = (2.0 + 2.0 * std::cos(M_PI / 4)) / std::sin(M_PI / 4);
    const Case cases[] = {
        {"running on in line", {200, 0}, 4.0, false, -4.0, -4.0},
        {"square corner", {100, 100}, 4.0, true, 2.0, -2.0},
        {"square corner with a thicker wall", {100, 100}, 8.0, true, 4.0, -4.0},
        {"square corner the other way", {100, -100}, 4.0, true, -2.0, 2.0},
        {"a sharp corner, the outside held at the thickness", {0, 100}, 4.0, true, mitre45, -4.0},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* a = addWall({0, y}, {100, y});
        Wall* b = addWall({100, y}, {c.to.x, c.to.y + y});
        b->getMainPart().setOwnThickness(c.thickness);
        join(a, 1, b);
        const Wall::EndCorners corners = a->getEndCorners(1);
        EXPECT_EQ(corners.crossed, c.crossed);
        EXPECT_NEAR(corners.offsets[0], c.side0, 1e-9);
        EXPECT_NEAR(corners.offsets[1], c.side1, 1e-9);
        EXPECT_EQ(corners.joined[0], b);
        EXPECT_EQ(corners.joined[1], b);
        const Wall::EndCorners open = a->getEndCorners(0);
        EXPECT_FALSE(open.crossed);
        EXPECT_EQ(open.joined[0], nullptr);
        EXPECT_EQ(open.offsets[0], -4.0);
        y += 1000.0;
    }
    // Of two walls at the end, each side takes the one it turns to first.
    Wall* a = addWall({0, y}, {100, y});
    Wall* up = addWall({100, y}, {100, y + 100});
    Wall* down = addWall({100, y}, {100, y - 100});
    down->getMainPart().setOwnThickness(8.0);
    join(a, 1, up);
    join(a, 1, down);
    const Wall::EndCorners corners = a->getEndCorners(1);
    EXPECT_EQ(corners.joined[0], up);
    EXPECT_EQ(corners.joined[1], down);
    EXPECT_NEAR(corners.offsets[0], 2.0, 1e-9);
    EXPECT_NEAR(corners.offsets[1], 4.0, 1e-9);
}

// A curved wall 4 thick (radius 120) whose end meets a straight wall
// leaving along the radius toward the centre: each side's corner lies where
// its face arc meets the other wall's face, 2 off that wall's line, and its
// offset from the end is measured round the wall's arc, in from the end on
// the inner side and beyond it on the outer.
TEST_F(HeightFloor, ACurvedWallsEndCornersLieRoundItsArcFromTheEnd)
{
    constexpr double kRadius = 120.0;
    const double inner = kRadius * std::asin(2.0 / (kRadius - 2.0));
    const double outer = -kRadius * std::asin(2.0 / (kRadius + 2.0));
    double x = 0.0;
    for (const CurvedTurn& c : kCurvedTurns) {
        SCOPED_TRACE(c.what);
        const Location2 centre(x, 0.0);
        const double end = c.angleAt(1.0);
        Wall* a = addWall(Location2(x + kRadius, 0), Location2(x + kRadius * std::cos(end), kRadius * std::sin(end)));
        a->setReferenceLine(cirArc(centre, kRadius, 0.0, end, c.clockwise));
        ASSERT_TRUE(a->isCurved());
        const Location2 joint = a->getEndPoint(1);
        ASSERT_NEAR(joint.distanceTo(a->getVertices().back()->getLocation()), 0.0, 1e-9);
        Wall* b = addWall(joint, Location2(joint.x + (centre.x - joint.x) / 2.0, joint.y + (centre.y - joint.y) / 2.0));
        join(a, 1, b);
        const Wall::EndCorners corners = a->getEndCorners(1);
        EXPECT_TRUE(corners.crossed);
        // Turning counter-clockwise the inner side is side 0 (the left).
        EXPECT_NEAR(corners.offsets[0], c.clockwise ? outer : inner, 1e-9);
        EXPECT_NEAR(corners.offsets[1], c.clockwise ? inner : outer, 1e-9);
        EXPECT_EQ(corners.joined[0], b);
        EXPECT_EQ(corners.joined[1], b);
        x += 1000.0;
    }
}

TEST_F(HeightFloor, TopsHiddenInAJoinedCornerGoAtTheEnd)
{
    const double inch = gRoundUnitsPerInch;
    struct Case {
        const char* name;
        int16_t end;         // the end of A the other wall joins (-1 none)
        Location2 from, to;  // the other wall, from the joint
        double otherTop;     // the other wall's top
        int16_t first, last; // the layers of A's tops under test
        double stubFrom, stubTo;
        bool stubStays;
    };
    const Case cases[] = {
        {"inside a square corner, within 2 in past it", 1, {100, 0}, {100, 100}, 96, 0, 0, 97, 100, false},
        {"inside a square corner, reaching farther", 1, {100, 0}, {100, 100}, 96, 0, 0, 95, 100, true},
        {"outside a square corner", 1, {100, 0}, {100, 100}, 96, 1, 1, 97, 100, true},
        {"at an end joined to nothing", -1, {100, 0}, {100, 100}, 96, 0, 0, 97, 100, true},
        {"at the start, inside the corner", 0, {0, 0}, {0, 100}, 96, 0, 0, 0, 3, false},
        {"on in line at the same top, within half the thickness", 1, {100, 0}, {200, 0}, 96, 0, 0, 98.5, 100,
         false},
        {"on in line at the same top, farther", 1, {100, 0}, {200, 0}, 96, 0, 0, 97.5, 100, true},
        {"on in line at another top", 1, {100, 0}, {200, 0}, 100, 0, 0, 98.5, 100, true},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* a = addWall({0, y}, {100, y});
        Wall* b = addWall({c.from.x, c.from.y + y}, {c.to.x, c.to.y + y});
        if (c.end >= 0) {
            join(a, c.end, b);
        }
        b->getHeightSegments() = {heightSpan(1, 0, 100, c.otherTop, c.otherTop, 0, 1)};
        // The main top, the stub at the end and the other side's top.
        const double mainFrom = c.stubFrom > 50 ? 0.0 : c.stubTo;
        const double mainTo = c.stubFrom > 50 ? c.stubFrom : 100.0;
        const int16_t other = c.first == 0 ? 1 : 0;
        a->getHeightSegments() = {heightSpan(1, mainFrom, mainTo, 96, 96, c.first, c.last),
                                  heightSpan(1, c.stubFrom, c.stubTo, 110, 110, c.first, c.last),
                                  heightSpan(1, 0, 100, 96, 96, other, other), heightSpan(2, 0, 100, 0, 0, 0, 1)};
        trimWallEndTops(document, a);
        const std::vector<WallHeightSegment> tops = segmentsOfKind(*a, 1);
        const bool stub = std::any_of(tops.begin(), tops.end(), [](const WallHeightSegment& s) {
            return s.getHeight(0) == 110.0;
        });
        EXPECT_EQ(stub, c.stubStays);
        EXPECT_EQ(tops.size(), c.stubStays ? 3u : 2u);
        EXPECT_EQ(segmentsOfKind(*b, 1).size(), 1u) << "the other wall's top stays";
        y += 1000.0;
    }
    // Where another top runs over two inches past the corner, the corner
    // hides nothing: the tops stay even where one ends within it.
    Wall* a = addWall({0, y}, {100, y});
    Wall* b = addWall({100, y}, {100, y + 100});
    join(a, 1, b);
    a->getHeightSegments() = {heightSpan(1, 0, 95, 96, 96, 0, 0), heightSpan(1, 95, 97, 100, 100, 0, 0),
                              heightSpan(1, 97, 100, 110, 110, 0, 0), heightSpan(1, 0, 100, 96, 96, 1, 1)};
    trimWallEndTops(document, a);
    EXPECT_EQ(segmentsOfKind(*a, 1).size(), 4u);
    // Every floor when no object is given; another floor's object leaves
    // this floor alone.
    a->getHeightSegments() = {heightSpan(1, 0, 97, 96, 96, 0, 0), heightSpan(1, 97, 100, 110, 110, 0, 0),
                              heightSpan(1, 0, 100, 96, 96, 1, 1)};
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    auto made = std::make_unique<Wall>();
    made->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    made->createEndVertices(false);
    Wall* elsewhere = made.release();
    elsewhere->moveToPlan(document.getFloorPlan(2), nullptr);
    trimWallEndTops(document, elsewhere);
    EXPECT_EQ(segmentsOfKind(*a, 1).size(), 3u);
    trimWallEndTops(document, nullptr);
    EXPECT_EQ(segmentsOfKind(*a, 1).size(), 2u);
    // The wall-height pass ends with it.
    a->getHeightSegments() = {heightSpan(1, 0, 97, 96, 96, 0, 0), heightSpan(1, 97, 100, 110, 110, 0, 0),
                              heightSpan(1, 0, 100, 96, 96, 1, 1), heightSpan(2, 0, 100, 0, 0, 0, 1)};
    computeWallHeights(document, 0, nullptr);
    EXPECT_EQ(segmentsOfKind(*a, 1).size(), 2u);
    (void)inch;
}

// A wall's own change settles its heights at once, with no document
// rebuild: a short top at an end that a wall now joined there hides goes.
// The other walls keep their heights until the rebuild, and a filler stub
// that the pass would remove stays in its floor through its own change (the
// change goes on with it).
TEST_F(HeightFloor, AWallsChangeSettlesItsOwnHeightsAndNoOtherWalls)
{
    auto hiddenStep = [&](double y, Wall*& wall) {
        wall = addWall({0, y}, {100, y});
        Wall* joined = addWall({0, y}, {0, y + 100});
        joined->getMainPart().setOwnThickness(6.0);
        join(wall, 0, joined);
        joined->getHeightSegments() = {heightSpan(1, 0, 100, 96, 96, 0, 0), heightSpan(2, 0, 100, 0, 0)};
        wall->getHeightSegments() = {heightSpan(1, 0, 3, 106, 106), heightSpan(1, 3, 100, 96, 96),
                                     heightSpan(2, 0, 100, 0, 0)};
    };
    Wall* changed = nullptr;
    Wall* untouched = nullptr;
    hiddenStep(0.0, changed);
    hiddenStep(1000.0, untouched);
    changed->update(Wall::kUpdateInPlan);
    const auto tops = segmentsOfKind(*changed, 1);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0].getHeight(0), 96.0);
    EXPECT_EQ(segmentsOfKind(*untouched, 1).size(), 2u) << "only the changed wall's heights settle";

    // The filler stub of PassDeletesAFillerStubBesideAClosedRun.
    const double y = 3000.0;
    Wall* stub = addWall({0, y}, {4, y});
    Wall* inLine = addWall({4, y}, {104, y});
    Wall* across = addWall({104, y}, {104, y + 100});
    Wall* back = addWall({104, y + 100}, {4, y + 100});
    join(stub, 1, inLine);
    join(inLine, 1, across);
    join(across, 1, back);
    stub->setWallOption12(1);
    stub->setFillerWall(true);
    stub->getHeightSegments() = {heightSpan(1, 0, 4, 100, 100)};
    inLine->getHeightSegments() = {heightSpan(1, 0, 100, 88, 98), heightSpan(2, 0, 100, 0, 0)};
    stub->setSkipNextUpdate(true);
    stub->update(Wall::kUpdateInPlan);
    EXPECT_EQ(floor->getWalls().getAt(stub->getPlanIndex()), stub);
    computeWallHeights(document, 0, stub);
    EXPECT_FALSE(floor->getWalls().contains(stub)) << "the pass of the rebuild removes it";
}
