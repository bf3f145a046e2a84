// What a wall answers about its parts, layer lines, side codes, kinds,
// vertices and line references.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "WallTypeLines.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/ObjectReference.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// A floor whose document has three wall types: 0 the default, 1 a type of
// three layers 1, 4 and 1.5 thick whose middle one is the main layer, and 2
// the layers 4, 1 and 1.5 whose first (on side 0) is the main layer.
struct TypedWalls : ::testing::Test {
    TypedWalls()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        genPlanInfo& info = *document.getGenInfo();
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1));
        info.addWallType(wallTypeWithLines({0.0, 4.0, 5.0, 6.5}, 0));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(Location2 a, Location2 b, int16_t type)
    {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(a, b));
        wall->setWallTypeIndex(type);
        wall->createEndVertices(false);
        Wall* made = wall.release();
        made->moveToPlan(floor, nullptr);
        return made;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(TypedWalls, LayerLinesRunFromTheMainLayerFacesToTheOuterSurfaces)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 1);
    // 6.5 thick about the reference line: lines at -3.25, -2.25, 1.75, 3.25.
    struct Case {
        int16_t side;
        int32_t n;
        double offset;
    } cases[] = {{0, 0, -2.25}, {1, 0, 1.75}, {0, 1, -3.25}, {1, 1, 3.25}, {0, 100, -3.25}, {1, 100, 3.25}, {7, 0, 1.75}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(c.side, c.n, 1), c.offset) << c.side << " " << c.n;
    }
    EXPECT_DOUBLE_EQ(wall->getMainLayerThickness(1), 4.0);
    EXPECT_DOUBLE_EQ(wall->getMainLayerCenterOffset(1), -0.25);
    EXPECT_EQ(wall->getLineAtLevel(0, 0, 1), 1);
    EXPECT_EQ(wall->getLineAtLevel(0, 1, 1), 0);
    EXPECT_EQ(wall->getLineAtLevel(0, 2, 1), -1);
    EXPECT_EQ(wall->getLineAtLevel(1, 0, 1), 2);
    EXPECT_EQ(wall->getLineAtLevel(1, 1, 1), 3);
    EXPECT_EQ(wall->getLineAtLevel(1, 2, 1), -1);
    EXPECT_EQ(wall->getLineSide(1, 1), 0);
    EXPECT_EQ(wall->getLineSide(2, 1), 1);
    EXPECT_EQ(wall->getLineSide(4, 1), 4);
    EXPECT_FALSE(wall->isMainLayerAtSurface(0, 1));
    EXPECT_FALSE(wall->isMainLayerAtSurface(1, 1));
}

TEST_F(TypedWalls, SideCodesNameTheReferenceLineTheFacesAndTheirMiddles)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 1);
    struct Case {
        int32_t code;
        double offset;
    } cases[] = {{-10, 0.0}, {0, -0.25}, {-11, 0.0}, {-1, -2.25}, {1, 1.75}, {-2, -3.25}, {5, 3.25}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(wall->getOffsetForSideCode(c.code), c.offset) << c.code;
    }
    // With the part's centre off the reference line, -11 is the middle of
    // the outer surfaces (-2.25 and 4.25) and no longer the reference line.
    Wall* shifted = addWall({0, 20}, {100, 20}, 1);
    shifted->getMainPart().setCentreOffset(1.0);
    const Case shiftedCases[] = {{-10, 0.0}, {-11, 1.0}, {0, 0.75}, {-1, -1.25}, {1, 2.75}, {-2, -2.25}, {5, 4.25}};
    for (const Case& c : shiftedCases) {
        EXPECT_DOUBLE_EQ(shifted->getOffsetForSideCode(c.code), c.offset) << c.code;
    }
}

TEST_F(TypedWalls, AnUntypedPartHasOnlyItsSurfaces)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 0);
    wall->getMainPart().setOwnThickness(6.0);
    wall->getMainPart().setCentreOffset(1.0);
    for (const int32_t n : {0, 1, 100}) {
        EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(0, n, 1), -2.0);
        EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(1, n, 1), wall->getSurfaceOffset(1, 1));
    }
    EXPECT_DOUBLE_EQ(wall->getSurfaceOffset(1, 1), 4.0);
    EXPECT_EQ(wall->getLineAtLevel(0, 1, 1), -1);
    EXPECT_EQ(wall->getLineAtLevel(1, 0, 1), 1);
    EXPECT_EQ(wall->getLineAtLevel(0, 0, 1), 0);
    EXPECT_EQ(wall->getLineSide(1, 1), 1);
    EXPECT_EQ(wall->getLineSide(2, 1), 4);
}

// The offsets away from the common case: a type without lines, a line the
// type does not have (a main layer stepped past either end), an index beyond
// the table, and a document whose defaults are replaced or taken away.
TEST_F(TypedWalls, OffsetsOfMissingLinesAndTypesFollowTheFullRules)
{
    auto empty = std::make_shared<WallType>();
    empty->clearLines();
    document.getGenInfo()->addWallType(empty);
    const double fallback = 4.0 * gRoundUnitsPerInch;
    struct Case {
        int16_t type;
        int16_t side;
        int32_t n;
        double layer;
        double surface;
    } cases[] = {
        {3, 0, 0, 0.5, 0.5},
        {3, 1, 100, 0.5, 0.5},
        // Type 2 (0, 4, 5, 6.5, main 0): n = -3 on side 0 reaches the last
        // line, n = -4 a line beyond it, the shared default line at 0.
        {2, 0, -3, 3.75, -2.75},
        {2, 0, -4, -2.75, -2.75},
        // Type 1 (main 1): n = -5 on side 1 is line -3, the default line.
        {1, 1, -5, -2.75, 3.75},
        {9, 0, 0, 0.5 - fallback / 2.0, 0.5 - fallback / 2.0},
        {9, 1, 100, 0.5 + fallback / 2.0, 0.5 + fallback / 2.0},
        {-9, 1, 100, 0.5 + fallback / 2.0, 0.5 + fallback / 2.0},
    };
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {100, 0}, c.type);
        wall->getMainPart().setCentreOffset(0.5);
        EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(c.side, c.n, 1), c.layer) << c.type << " " << c.side << " " << c.n;
        EXPECT_DOUBLE_EQ(wall->getSurfaceOffset(c.side, 1), c.surface) << c.type << " " << c.side;
    }
}

TEST_F(TypedWalls, OffsetsFollowTheDocumentsDefaultsWhenTheyAreReplaced)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 1);
    wall->getMainPart().setCentreOffset(0.5);
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(0, 0, 1), -1.75);
    EXPECT_DOUBLE_EQ(wall->getSurfaceOffset(1, 1), 3.75);

    auto info = std::make_unique<genPlanInfo>(&document);
    info->clearWallTypes();
    info->addWallType(std::make_shared<WallType>());
    info->addWallType(wallTypeWithLines({0.0, 2.0, 8.0, 10.0}, 1));
    document.setGenInfo(std::move(info));
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(0, 0, 1), -2.5);
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(1, 100, 1), 5.5);
    EXPECT_DOUBLE_EQ(wall->getSurfaceOffset(0, 1), -4.5);

    // Without defaults the wall takes the shared default type.
    document.setGenInfo(nullptr);
    const double fallback = 4.0 * gRoundUnitsPerInch;
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(0, 0, 1), 0.5 - fallback / 2.0);
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(1, 100, 1), 0.5 + fallback / 2.0);
    EXPECT_DOUBLE_EQ(wall->getSurfaceOffset(1, 1), 0.5 + fallback / 2.0);
}

TEST_F(TypedWalls, AMirroredTypeKeepsItsLinesInsideThePartsSurfaces)
{
    Wall* wall = addWall({0, 0}, {100, 0}, -1);
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(0, 100, 1), -3.25);
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(1, 100, 1), 3.25);
    // The main layer seen from the other side.
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(0, 0, 1), -1.75);
    EXPECT_DOUBLE_EQ(wall->getLayerLineOffset(1, 0, 1), 2.25);
    // Line sides mirror the main layer index (4 - 1 - 2 = 1) and keep the side.
    EXPECT_EQ(wall->getLineAtLevel(1, 0, 1), 2);
    EXPECT_EQ(wall->getLineSide(2, 1), 1);

    // A main layer on side 0 of its type lies on side 1 of the mirrored
    // part: its faces are -0.75 and 3.25 (-3.25 and 0.75 unmirrored), and
    // line levels count from the mirrored main index 4 - 0 - 2 = 2.
    struct Case {
        int16_t type;
        double face0, face1;
        int32_t side0Level0, side0Level2, side1Level0, side1Level1;
        int16_t sideOfLine1, sideOfLine3;
    } cases[] = {
        {2, -3.25, 0.75, 0, -1, 1, 2, 1, 1},
        {-2, -0.75, 3.25, 2, 0, 3, -1, 0, 1},
    };
    for (const Case& c : cases) {
        Wall* typed = addWall({0, 10}, {100, 10}, c.type);
        EXPECT_DOUBLE_EQ(typed->getLayerLineOffset(0, 0, 1), c.face0) << c.type;
        EXPECT_DOUBLE_EQ(typed->getLayerLineOffset(1, 0, 1), c.face1) << c.type;
        EXPECT_DOUBLE_EQ(typed->getLayerLineOffset(0, 100, 1), -3.25) << c.type;
        EXPECT_DOUBLE_EQ(typed->getLayerLineOffset(1, 100, 1), 3.25) << c.type;
        EXPECT_EQ(typed->getLineAtLevel(0, 0, 1), c.side0Level0) << c.type;
        EXPECT_EQ(typed->getLineAtLevel(0, 2, 1), c.side0Level2) << c.type;
        EXPECT_EQ(typed->getLineAtLevel(1, 0, 1), c.side1Level0) << c.type;
        EXPECT_EQ(typed->getLineAtLevel(1, 1, 1), c.side1Level1) << c.type;
        EXPECT_EQ(typed->getLineSide(1, 1), c.sideOfLine1) << c.type;
        EXPECT_EQ(typed->getLineSide(3, 1), c.sideOfLine3) << c.type;
        EXPECT_FALSE(typed->isPonyWall());
    }
}

TEST_F(TypedWalls, ANegativeLowerTypeMakesNoPonyWall)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 1);
    wall->setLowerWallTypeIndex(-2);
    EXPECT_FALSE(wall->isPonyWall());
    EXPECT_EQ(&wall->getPart(2), &wall->getMainPart());
    wall->setLowerWallTypeIndex(1);
    EXPECT_TRUE(wall->isPonyWall());
    EXPECT_EQ(&wall->getPart(2), &wall->getLowerPart());
    EXPECT_EQ(&wall->getPart(3), &wall->getFootingPart());
    EXPECT_EQ(&wall->getPart(9), &wall->getMainPart());
}

TEST(WallQueries, LayerLinesOfAWallOutsideAPlanFailTheirCheck)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    wall.getMainPart().setOwnThickness(4.0);
    testing_support::ReportWatch watch;
    EXPECT_DOUBLE_EQ(wall.getLayerLineOffset(1, 0, 1), 2.0);
    EXPECT_EQ(watch.count("pln != NULL"), 1);
}

TEST_F(TypedWalls, AReferenceNamesTheNearestLineAndResolvesBackToIt)
{
    Wall* wall = addWall({10, 20}, {10, 120}, 1);
    // The point moved along the right normal by a side-1 line's offset lies
    // on that line.
    const Location2 along = wall->getPointAlong(30.0);
    const Vector2 normal = wall->getRightNormalAt(along);
    const double offset = wall->getLayerBoundaryOffset(2, 1);
    const Location2 onLine(along.x + normal.dx * offset, along.y + normal.dy * offset);
    EXPECT_NEAR(wall->getSignedDistance(onLine), offset, 1e-12);

    ObjectReference record;
    record.point = Location2(onLine.x + normal.dx * 0.1, onLine.y + normal.dy * 0.1);
    wall->makeReference(record);
    EXPECT_EQ(record.subIndex, 2);
    EXPECT_EQ(record.index, wall->getPlanIndex());
    EXPECT_EQ(record.floor, floor->getFloorNumber());
    const pvector line = wall->resolveReference(record);
    EXPECT_NEAR(wall->getSignedDistance(line.getStart()), offset, 1e-12);
    EXPECT_NEAR(wall->getSignedDistance(line.getEndPoint(ENDV)), offset, 1e-12);
    EXPECT_DOUBLE_EQ(line.getVector().length, 100.0);

    // Outside a plan nothing is filled.
    Wall loose;
    ObjectReference untouched;
    loose.makeReference(untouched);
    EXPECT_EQ(untouched.index, -1);
    EXPECT_EQ(untouched.subIndex, -1);
}

TEST_F(TypedWalls, TheNearestVertexMustLieCloserThanTheLimit)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 0);
    const Location2 point(97, 4);
    const double nearest = wall->getEndVertex(1)->getLocation().distanceTo(point);
    EXPECT_EQ(wall->findNearestVertexIndex(point, nearest), -1);
    EXPECT_EQ(wall->findNearestVertex(point, nearest), nullptr);
    EXPECT_EQ(wall->findNearestVertexIndex(point, nearest + 1e-9), 1);
    EXPECT_EQ(wall->findNearestVertex(point, 1000.0), wall->getEndVertex(1));
    EXPECT_EQ(wall->getVertex(7), wall->getEndVertex(1));
    EXPECT_EQ(wall->getVertex(static_cast<size_t>(-1)), wall->getEndVertex(1));
    EXPECT_TRUE(wall->isEndVertex(wall->getVertex(0)));
    EXPECT_TRUE(wall->usesVertex(wall->getVertex(0)));
}

TEST_F(TypedWalls, AnEndMayGrowOnlyWhereNoOtherWallRunsOn)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 0);
    Wall* through = addWall({100, -50}, {100, 50}, 0);
    through->insertVertexOrdered(wall->getVertices().back());
    // Not beyond the end: always allowed.
    EXPECT_TRUE(wall->canExtendEndTo(1, Location2(60, 3)));
    // Beyond it, the other wall runs through the vertex.
    EXPECT_FALSE(wall->canExtendEndTo(1, Location2(120, 0)));
    EXPECT_TRUE(wall->canExtendEndTo(0, Location2(-20, 0)));
    wall->setEndOffset(0, 0.5);
    EXPECT_FALSE(wall->canExtendEndTo(0, Location2(-20, 0)));
    EXPECT_FALSE(wall->canMoveEndTo(0, Location2(100, 0)));
}

TEST(WallQueries, DirectionsAndEnds)
{
    Wall a;
    a.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    Wall b;
    b.setReferenceLine(pvector(Location2(0, 5), Location2(-10, 5)));
    bool same = true;
    EXPECT_TRUE(a.isCoaxialWith(b, same));
    EXPECT_FALSE(same);
    EXPECT_TRUE(a.isParallelToWall(b, 0.0001));
    EXPECT_FALSE(a.isSameDirectionAsWall(b, 0.0001));
    EXPECT_TRUE(a.isPerpendicularTo(Vector2(0.0, 1.0, 1.0), 0.0001));
    EXPECT_TRUE(a.isPerpendicularTo(Vector2(0.0, -1.0, 1.0), 0.0001));
    EXPECT_FALSE(a.isPerpendicularTo(Vector2(1.0, 0.0, 1.0), 0.0001));
    EXPECT_TRUE(a.isNearerEnd(Location2(5, 3)));
    EXPECT_FALSE(a.isNearerEnd(Location2(4.9, 3)));
    EXPECT_EQ(a.getEndPoint(2).x, 10.0);
    EXPECT_DOUBLE_EQ(a.getClearanceTo(b), 5.0 - a.getThickness() / 2.0 - b.getThickness() / 2.0);
    EXPECT_EQ(mirrorWallLineMode(1), 4);
    EXPECT_EQ(mirrorWallLineMode(3), 2);
    EXPECT_EQ(mirrorWallLineMode(7), 0);
}

TEST(WallQueries, JoinPrecedenceTakesTheFirstTraitThatTellsTheWallsApart)
{
    Wall plain;
    Wall other;
    EXPECT_EQ(plain.getJoinPrecedence(other), 0);
    other.setRailing(true);
    EXPECT_EQ(plain.getJoinPrecedence(other), 2);
    EXPECT_EQ(other.getJoinPrecedence(plain), 1);
    // An earlier trait outranks a later one.
    plain.setInvisible(true);
    EXPECT_EQ(plain.getJoinPrecedence(other), 1);
    plain.setInvisible(false);
    plain.setOnDisplayedLayer(false);
    other.setOnDisplayedLayer(true);
    EXPECT_EQ(plain.getJoinPrecedence(other), 1);
    plain.setOnDisplayedLayer(true);
    plain.setAtticWall(true);
    EXPECT_EQ(plain.getJoinPrecedence(other), 2);
    EXPECT_TRUE(plain.isOrdinaryWall());
    EXPECT_FALSE(other.isOrdinaryWall());
    other.setRailingFlags(other.getRailingFlags() | 0x4);
    EXPECT_TRUE(other.isOrdinaryWall());
}

TEST(WallQueries, NearerEndsExtentsAndSideCodes)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    int16_t end = -1;
    EXPECT_DOUBLE_EQ(wall.getNearerEndDistance(Location2(3, 2), end), 3.0);
    EXPECT_EQ(end, 0);
    EXPECT_DOUBLE_EQ(wall.getNearerEndDistance(Location2(5, 2), end), 5.0);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(wall.isWithinExtent(Location2(10.000005, 1)));
    EXPECT_FALSE(wall.isWithinExtent(Location2(10.0001, 1)));
    // A line object along the left normal (0, 1), against it, and across.
    struct Case {
        Location2 to;
        int16_t code;
    } cases[] = {{{0, 5}, 0}, {{0, -5}, 2}, {{5, 0}, 3}, {{-5, 0}, 1}};
    for (const Case& c : cases) {
        Wall line;
        line.setReferenceLine(pvector(Location2(0, 0), c.to));
        EXPECT_EQ(wall.getSideCodeRelativeTo(&line), c.code) << c.to.x << "," << c.to.y;
    }
    EXPECT_EQ(wall.getSideCodeRelativeTo(nullptr), 0);
    wall.shiftLowerParts(1.5);
    EXPECT_DOUBLE_EQ(wall.getLowerPart().getCentreOffset(), 1.5);
    EXPECT_DOUBLE_EQ(wall.getFootingPart().getCentreOffset(), 1.5);
    EXPECT_DOUBLE_EQ(wall.getMainPart().getCentreOffset(), 0.0);
}

TEST(WallQueries, TheRoomSideLooksForOutdoorRoomsFirst)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    wall.createEndVertices(false);
    EXPECT_EQ(wall.getRoomSideAt(50.0), 0);
    WallVertex* a = wall.getVertices().front().get();
    WallVertex* b = wall.getVertices().back().get();
    room inside;
    inside.setRoomType(3);
    inside.setRoomTypeGroup(2);
    inside.addWallSide(&wall, 0, a, b);
    ASSERT_TRUE(inside.linkWallSides());
    room outside;
    outside.setRoomType(4);
    outside.setRoomTypeGroup(0);
    outside.addWallSide(&wall, 1, b, a);
    ASSERT_TRUE(outside.linkWallSides());
    EXPECT_EQ(wall.getRoomSideAt(50.0), 1);
    outside.setRoomTypeGroup(9);
    EXPECT_EQ(wall.getRoomSideAt(50.0), 1);
    outside.setRoomTypeGroup(3);
    EXPECT_EQ(wall.getRoomSideAt(50.0), 4);
    // A room of type 0 ends the look on its side.
    inside.setRoomType(0);
    outside.setRoomTypeGroup(0);
    EXPECT_EQ(wall.getRoomSideAt(50.0), 4);
}

TEST_F(TypedWalls, ACoincidentVertexHandsOverItsWalls)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 0);
    Wall* other = addWall({100, 0}, {100, 80}, 0);
    const WallVertexPtr kept = other->getVertices().front();
    ASSERT_NE(kept, wall->getVertices().back());
    EXPECT_TRUE(wall->mergeCoincidentVertex(kept));
    EXPECT_EQ(wall->getVertices().back(), kept);
    EXPECT_TRUE(kept->hasWall(wall));
    EXPECT_TRUE(kept->hasWall(other));
    EXPECT_FALSE(wall->mergeCoincidentVertex(kept));
    // Joined now, the end is no longer the wall's alone.
    EXPECT_FALSE(wall->isInEndSegment(1, Location2(90, 0)));
    EXPECT_TRUE(wall->isInEndSegment(0, Location2(10, 0)));
}

} // namespace

namespace {

TEST(WallQueries, ArcsOfStraightAndCurvedWalls)
{
    Wall straight;
    straight.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_DOUBLE_EQ(straight.getArcRadius(), 0.0);
    EXPECT_EQ(straight.getArcCenter().x, 0.0);
    EXPECT_EQ(straight.getArcDirection(), 0);
    EXPECT_DOUBLE_EQ(straight.getDistanceFromEnd(1, Location2(3, 1)), 7.0);
    EXPECT_DOUBLE_EQ(straight.dotScaled(Vector2(1.0, 0.0, 2.0)), 20.0);
    Wall curved;
    curved.setReferenceLine(cirArc(Location2(5, 5), 10.0, 0.0, 1.0, false));
    EXPECT_DOUBLE_EQ(curved.getArcRadius(), 10.0);
    EXPECT_EQ(curved.getArcCenter().x, 5.0);
    EXPECT_NE(curved.getArcDirection(), 0);
    bool same = true;
    EXPECT_FALSE(curved.isCoaxialWith(straight, same));
    EXPECT_TRUE(same);
}

TEST(WallQueries, TheVertexIteratorWalksBothWays)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    wall.createEndVertices(false);
    wall.insertVertexOrdered(std::make_shared<WallVertex>(Location2(40, 0)));
    const auto& v = wall.getVertices();
    WallVertexIterator forward(wall, false, -1);
    EXPECT_EQ(forward.next(), v[0].get());
    EXPECT_EQ(forward.next(), v[1].get());
    EXPECT_EQ(forward.next(), v[2].get());
    EXPECT_EQ(forward.next(), nullptr);
    WallVertexIterator back(wall, true, -1);
    EXPECT_EQ(back.next(), v[2].get());
    WallVertexIterator from(wall, true, 1);
    EXPECT_EQ(from.next(), v[1].get());
    EXPECT_EQ(from.next(), v[0].get());
    EXPECT_EQ(from.next(), nullptr);
    WallVertexIterator outside(wall, false, 5);
    EXPECT_EQ(outside.next(), nullptr);
}

TEST(WallQueries, RailingsAtDifferentHeights)
{
    Wall a;
    Wall b;
    for (Wall* w : {&a, &b}) {
        w->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        w->makeRailing();
    }
    a.getHeightSegments().emplace_back(WallHeightSegment::kBase, 0.0, 0.0);
    b.getHeightSegments().emplace_back(WallHeightSegment::kBase, 36.5, 36.5);
    EXPECT_TRUE(Wall::railingsAtDifferentHeights(a, b, Location2(50, 0)));
    b.getHeightSegments().front() = WallHeightSegment(WallHeightSegment::kBase, 36.0, 36.0);
    EXPECT_FALSE(Wall::railingsAtDifferentHeights(a, b, Location2(50, 0)));
    b.getHeightSegments().front() = WallHeightSegment(WallHeightSegment::kBase, 40.0, 40.0);
    b.setRailingFlags(b.getRailingFlags() | 0x4);
    EXPECT_FALSE(Wall::railingsAtDifferentHeights(a, b, Location2(50, 0)));
}

} // namespace

namespace {

// The tangent follows an arc as it turns, always in the start-to-end sense;
// a point off the line takes the tangent at its projection.
TEST(WallQueries, TheTangentOfACurvedWallTurnsAlongItsArc)
{
    const double h = std::sqrt(0.5);
    struct Case {
        const char* name;
        bool clockwise;
        double a0, a1;
        Location2 at;
        Vector2 tangent;
    };
    const double quarter = std::acos(-1.0) / 2.0;
    const Case cases[] = {
        {"ccw start", false, 0.0, quarter, {10, 0}, {0, 1, 1}},
        {"ccw middle", false, 0.0, quarter, {10 * h, 10 * h}, {-h, h, 1}},
        {"ccw end", false, 0.0, quarter, {0, 10}, {-1, 0, 1}},
        {"ccw beyond the start, outside", false, 0.0, quarter, {20, 0}, {0, 1, 1}},
        {"ccw middle, inside", false, 0.0, quarter, {3 * h, 3 * h}, {-h, h, 1}},
        {"cw start", true, quarter, 0.0, {0, 10}, {1, 0, 1}},
        {"cw middle", true, quarter, 0.0, {10 * h, 10 * h}, {h, -h, 1}},
        {"cw end", true, quarter, 0.0, {10, 0}, {0, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall curved;
        curved.setReferenceLine(cirArc(Location2(0, 0), 10.0, c.a0, c.a1, c.clockwise));
        const Vector2 t = curved.getTangentAt(c.at);
        EXPECT_NEAR(t.dx, c.tangent.dx, 1e-12);
        EXPECT_NEAR(t.dy, c.tangent.dy, 1e-12);
    }
    // At the end point the tangent is the end's own (out of the wall), not
    // the start direction.
    Wall curved;
    curved.setReferenceLine(cirArc(Location2(0, 0), 10.0, 0.0, quarter, false));
    const Vector2 atEnd = curved.getTangentAt(curved.getEndPoint(1));
    const Vector2 intoEnd = curved.getEndTangent(1);
    EXPECT_NEAR(atEnd.dx, -intoEnd.dx, 1e-12);
    EXPECT_NEAR(atEnd.dy, -intoEnd.dy, 1e-12);
    // A straight wall has one direction everywhere.
    Wall straight;
    straight.setReferenceLine(pvector(Location2(0, 0), Location2(0, 10)));
    for (const Location2& at : {Location2(0, 0), Location2(5, 5), Location2(-3, 20)}) {
        const Vector2 t = straight.getTangentAt(at);
        EXPECT_DOUBLE_EQ(t.dx, 0.0);
        EXPECT_DOUBLE_EQ(t.dy, 1.0);
    }
}

} // namespace

// The four walls of a square drawn anticlockwise, so that the outside lies
// on side 1 of each: the compass direction of each face under north angles
// that turn the square, with the ties at 45 degrees falling clockwise.
TEST_F(TypedWalls, EachFaceLooksToTheCompassDirectionTheNorthGivesIt)
{
    Wall* south = addWall({0, 0}, {100, 0}, 0);
    Wall* east = addWall({100, 0}, {100, 100}, 0);
    Wall* north = addWall({100, 100}, {0, 100}, 0);
    Wall* west = addWall({0, 100}, {0, 0}, 0);
    Wall* diagonal = addWall({0, 0}, {100, 100}, 0);
    constexpr int32_t kDegree = 3600;
    struct Case {
        int32_t northAngle;
        // The outer faces of south, east, north and west, then side 1 of the
        // diagonal (its face looks to 315 degrees on the plan).
        int16_t expected[5];
    };
    const Case cases[] = {
        {90 * kDegree, {2, 1, 0, 3, 2}},     // north up: the diagonal's bearing is 135, a tie
        {0, {1, 0, 3, 2, 1}},                // north to the right: everything turns back a quarter
        {45 * kDegree + 1, {2, 1, 0, 3, 1}}, // just past the tie: the square faces as with north up
        {45 * kDegree, {2, 1, 0, 3, 1}},     // on it: bearings 135, 45, 315, 225 fall clockwise
        {45 * kDegree - 1, {1, 0, 3, 2, 1}}, // just short of it: as with north to the right
        {-90 * kDegree, {0, 3, 2, 1, 0}},    // north down the plan
    };
    for (const Case& c : cases) {
        floor->getPicture().setNorthAngle(c.northAngle);
        const int16_t seen[5] = {south->getCompassDirection(1), east->getCompassDirection(1),
                                 north->getCompassDirection(1), west->getCompassDirection(1),
                                 diagonal->getCompassDirection(1)};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(seen[i], c.expected[i]) << "north " << c.northAngle << " wall " << i;
        }
        // The inner faces look the opposite way.
        EXPECT_EQ(south->getCompassDirection(0), (c.expected[0] + 2) % 4) << c.northAngle;
        EXPECT_EQ(east->getCompassDirection(0), (c.expected[1] + 2) % 4) << c.northAngle;
    }
    // A wall outside a plan takes north up the plan.
    Wall loose;
    loose.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    EXPECT_EQ(loose.getCompassDirection(1), 2);
    EXPECT_EQ(loose.getCompassDirection(0), 0);
}

// The bulge of a curved wall is the sagitta of its arc, signed by the way
// the arc turns: 60 for a third of a circle of radius 120, 180 for the two
// thirds on the other side of the same chord.
TEST(WallQueries, AnArcsBulgeIsItsSagittaSignedByItsTurnAndReachesPastTheCentreBeyondAHalfCircle)
{
    constexpr double kThird = 3.141592653589793 / 3.0;
    struct Case {
        double from, to;
        bool clockwise;
        double bulge;
    };
    const Case cases[] = {
        {-kThird, kThird, false, 60.0},        // counter-clockwise, a third of the circle
        {kThird, -kThird, true, -60.0},        // clockwise over the same stretch
        {kThird, 5.0 * kThird, false, 180.0},  // counter-clockwise, two thirds
        {-kThird, kThird, true, -180.0},       // clockwise, two thirds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.to << " " << c.clockwise);
        Wall wall;
        wall.setReferenceLine(cirArc(Location2(10, -20), 120.0, c.from, c.to, c.clockwise));
        ASSERT_TRUE(wall.isCurved());
        EXPECT_NEAR(wall.getArcBulge(), c.bulge, 1e-9);
    }
    Wall straight;
    straight.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    EXPECT_EQ(straight.getArcBulge(), 0.0);
}
