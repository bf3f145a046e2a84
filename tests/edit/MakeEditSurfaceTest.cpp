#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cabinets/EditCabinetSymbolInst.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditSurfaceData.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "electrical/Electrical.h"
#include "error/VixException.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "openings/opening.h"
#include "platform/frameBox.h"
#include "model/PathObjectPolyline.h"
#include "model/RegionObjectPolyline.h"
#include "rooms/room.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/CurvedTurns.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"
#include "shape/OrientedBox3.h"

namespace {

// A solid with the box O (0,0,0), A (10,0,0), B (0,20,0), C (0,0,30).
class SolidBox : public lobject {
public:
    bool isSolid() const override { return mSolid; }
    void getAxes(OrientedBox3& frame) const override
    {
        frame = OrientedBox3{Location3(0.0, 0.0, 0.0), Location3(10.0, 0.0, 0.0), Location3(0.0, 20.0, 0.0),
                             Location3(0.0, 0.0, 30.0)};
    }
    bool mSolid = true;
};

class WallFraming : public frameBox {
public:
    WallFraming() { setKind(Kind::isWallFraming, true); }
};

// An opening beside rooms whose highest floor is at 12.
class RoomOpening : public opening {
public:
    bool getRoomHeightLimits(double& floor, double& ceiling) const override
    {
        floor = 12.0;
        ceiling = 108.0;
        return true;
    }
};

Location3 xDirectionOf(const Surface& surface)
{
    const Location3 a = surface.getPoint(Location2(0.0, 0.0));
    const Location3 b = surface.getPoint(Location2(1.0, 0.0));
    return Location3(b.x - a.x, b.y - a.y, b.z - a.z);
}

void expectNearOnSurface(const Location3& actual, const Location3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

// The plane holds the point, with the normal and the x direction.
void expectPlane(const std::shared_ptr<const Surface>& surface, const Location3& point, const Location3& normal,
                 const Location3& xDirection)
{
    ASSERT_NE(surface, nullptr);
    const Location2 at = surface->toParameterPoint(point);
    expectNearOnSurface(surface->getPoint(at), point);
    expectNearOnSurface(surface->getNormal(), normal);
    expectNearOnSurface(xDirectionOf(*surface), xDirection);
}

void expectHorizontalAt(const std::shared_ptr<const Surface>& surface, double z)
{
    expectPlane(surface, Location3(3.0, -4.0, z), Location3(0.0, 0.0, 1.0), Location3(1.0, 0.0, 0.0));
}

struct MakeEditSurfaceFaceCase {
    int32_t kind;
    Location3 point;
    Location3 normal;
    Location3 xDirection;
};

TEST(MakeEditSurface, BoxFacesOfASolid)
{
    const MakeEditSurfaceFaceCase cases[] = {
        {0, {0, 20, 0}, {-1, 0, 0}, {0, -1, 0}}, {1, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {2, {10, 20, 0}, {0, 1, 0}, {-1, 0, 0}}, {3, {0, 0, 0}, {0, -1, 0}, {1, 0, 0}},
        {7, {0, 0, 30}, {0, 0, 1}, {1, 0, 0}},   {8, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    const SolidBox box;
    for (const MakeEditSurfaceFaceCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto params = getBoxEditSurfaceDataOfKind(c.kind);
        ASSERT_NE(params, FindInfoData::sharedDefault());
        expectPlane(makeEditSurface(box, params), c.point, c.normal, c.xDirection);
        // The far corner lies on the side faces' planes too.
        if (c.kind <= 3) {
            const auto surface = makeEditSurface(box, params);
            const Location3 top(c.point.x, c.point.y, 30.0);
            expectNearOnSurface(surface->getPoint(surface->toParameterPoint(top)), top);
        }
    }
    // The default parameters and any other data: the plane of the top.
    expectHorizontalAt(makeEditSurface(box, FindInfoData::sharedDefault()), 30.0);
    expectHorizontalAt(makeEditSurface(box, std::make_shared<PolylineEditSurfaceData>(2)), 30.0);
}

TEST(MakeEditSurface, ObjectsThatAreNotSolidEditOnThePlan)
{
    SolidBox flat;
    flat.mSolid = false;
    for (int face = -1; face < 6; ++face) {
        SCOPED_TRACE(face);
        const auto surface = makeEditSurface(flat, getBoxEditSurfaceData(face));
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(*surface == *Surface::sharedDefault());
    }
}

TEST(MakeEditSurface, OpeningsUseTheirRoomsFloorOrTheirWall)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    RoomOpening window;
    // Without a wall, or on the default surface: as any solid (its box is
    // the unit cube at the origin).
    expectHorizontalAt(makeEditSurface(window, getBoxEditSurfaceDataOfKind(8)), 0.0);
    window.setWall(&wall);
    expectHorizontalAt(makeEditSurface(window, FindInfoData::sharedDefault()), 1.0);
    // The bottom face: the floor of the rooms beside it.
    expectHorizontalAt(makeEditSurface(window, getBoxEditSurfaceDataOfKind(8)), 12.0);
    // A wall face: the wall's, running along the wall from its start on
    // either side.
    expectPlane(makeEditSurface(window, std::make_shared<WallEditSurfaceData>(1, 0)), Location3(40.0, 0.0, 50.0),
                Location3(0.0, -1.0, 0.0), Location3(1.0, 0.0, 0.0));
    expectPlane(makeEditSurface(window, std::make_shared<WallEditSurfaceData>(1, 1)), Location3(40.0, 0.0, 50.0),
                Location3(0.0, -1.0, 0.0), Location3(1.0, 0.0, 0.0));
}

// Off a face a wall is edited on the level of its floor: the floor plan's
// elevation, zero for a plan without its room settings, and a fixed height
// for a wall on no floor.
TEST(MakeEditSurface, AWallOffItsFacesIsEditedAtItsFloorsElevation)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    expectHorizontalAt(makeEditSurface(wall, FindInfoData::sharedDefault()), 97.125);
    wall.setPlan(floor);
    expectHorizontalAt(makeEditSurface(wall, FindInfoData::sharedDefault()), 0.0);
    floor->createRoomParams();
    // Sixteenths of an inch: the second floor at 109 1/8 inches.
    for (const int32_t sixteenths : {0, 1746, -160}) {
        SCOPED_TRACE(sixteenths);
        floor->getRoomParam()->setFloorElevation(sixteenths);
        expectHorizontalAt(makeEditSurface(wall, FindInfoData::sharedDefault()), sixteenths / 16.0);
        expectHorizontalAt(makeEditSurface(wall, std::make_shared<PolylineEditSurfaceData>(1)), sixteenths / 16.0);
    }
    wall.setPlan(nullptr);
}

TEST(MakeEditSurface, WallFacesLieHalfTheThicknessOut)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 10.0), Location2(0.0, 50.0)));
    wall.setThickness(6.0);
    // Running up the y axis, side 0 is on the wall's left, toward -x.
    expectPlane(makeEditSurface(wall, std::make_shared<WallEditSurfaceData>(1, 0)), Location3(-3.0, 20.0, 40.0),
                Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0));
    expectPlane(makeEditSurface(wall, std::make_shared<WallEditSurfaceData>(3, 1)), Location3(3.0, 20.0, 40.0),
                Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0));
}

// A point of the wall's elevation outline (x along the wall from its start,
// y its height) lies on either face over the place of the wall it names:
// the end edge of the outline is over the wall's end on both sides.
TEST(MakeEditSurface, EitherFaceOfAWallTakesTheOutlinesPointsAlongTheWallFromItsStart)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(10.0, 20.0), Location2(130.0, 20.0)));
    wall.setThickness(6.0);
    struct Case {
        int16_t side;
        double across;
    };
    // Side 0 on the wall's left (+y), side 1 on its right.
    for (const Case c : {Case{0, 3.0}, Case{1, -3.0}}) {
        SCOPED_TRACE(c.side);
        const auto surface = makeEditSurface(wall, std::make_shared<WallEditSurfaceData>(1, c.side));
        ASSERT_NE(surface, nullptr);
        for (const Location2& outline : {Location2(0.0, 0.0), Location2(0.0, 96.0), Location2(120.0, 96.0),
                                         Location2(120.0, 0.0), Location2(30.0, 50.0)}) {
            SCOPED_TRACE(testing::Message() << outline.x << ", " << outline.y);
            expectNearOnSurface(surface->getPoint(outline), Location3(10.0 + outline.x, 20.0 + c.across, outline.y));
            const Location2 back = surface->toParameterPoint(Location3(10.0 + outline.x, 20.0 + c.across, outline.y));
            EXPECT_NEAR(back.x, outline.x, 1e-12);
            EXPECT_NEAR(back.y, outline.y, 1e-12);
        }
    }
}

// A curved wall is edited on the cylinder of the face itself: a point of
// its elevation outline (x round the wall's arc from its start, y its
// height) lies on the face's circle on the radius through the wall line's
// point at x, and a point of the face maps back to that x and its height,
// so that the outline's end edge stands over the wall's end on either
// face. A line of sight meets the face where the viewer sees it: from
// outside the convex face, from inside the concave one; a line along the
// axis meets it nowhere.
TEST(MakeEditSurface, EitherFaceOfACurvedWallTakesTheOutlinesPointsRoundItsArc)
{
    constexpr double radius = 120.0;
    for (const CurvedTurn& turn : kCurvedTurns) {
        SCOPED_TRACE(turn.what);
        Wall wall;
        wall.setReferenceLine(turn.line(radius));
        wall.setThickness(6.0);
        const double length = radius * turn.turn;
        ASSERT_NEAR(wall.getLength(), length, 1e-9);
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(testing::Message() << "side " << side);
            // Side 0 is on the wall's left: toward the centre when it turns
            // to the left.
            const bool inner = (side == 0) != turn.clockwise;
            const double faceRadius = inner ? radius - 3.0 : radius + 3.0;
            const auto surface = makeEditSurface(wall, std::make_shared<WallEditSurfaceData>(1, side));
            ASSERT_NE(surface, nullptr);
            for (const Location2& outline : {Location2(0.0, 0.0), Location2(0.0, 96.0), Location2(length, 96.0),
                                             Location2(length, 0.0), Location2(0.3 * length, 50.0)}) {
                SCOPED_TRACE(testing::Message() << outline.x << ", " << outline.y);
                const double angle = turn.angleAt(outline.x / length);
                const Location3 onFace(faceRadius * std::cos(angle), faceRadius * std::sin(angle), outline.y);
                EXPECT_LT(surface->getPoint(outline).distanceTo(onFace), 1e-9);
                const Location2 back = surface->toParameterPoint(onFace);
                EXPECT_NEAR(back.x, outline.x, 1e-9);
                EXPECT_NEAR(back.y, outline.y, 1e-9);
                // The normal looks out of side 1, as on a straight wall.
                const Location3 radial(std::cos(angle), std::sin(angle), 0.0);
                const Location3 rightNormal = turn.clockwise ? radial.scaled(-1.0) : radial;
                EXPECT_LT(surface->getNormalAt(outline).distanceTo(rightNormal), 1e-9);
                // Seen along the radius from the side the face looks to,
                // from near (inside the circle for the concave face) and
                // from far (beyond the far side of the circle).
                const Location3 outOfWall = inner ? radial.scaled(-1.0) : radial;
                for (const double eyeDistance : {100.0, 400.0}) {
                    const std::optional<Location2> seen =
                        surface->intersectRay(onFace + outOfWall.scaled(eyeDistance), outOfWall.scaled(-1.0));
                    ASSERT_TRUE(seen.has_value());
                    EXPECT_NEAR(seen->x, outline.x, 1e-9) << "from " << eyeDistance;
                    EXPECT_NEAR(seen->y, outline.y, 1e-9) << "from " << eyeDistance;
                }
            }
            EXPECT_FALSE(surface->intersectRay(Location3(10.0, 20.0, 0.0), Location3(0.0, 0.0, 1.0)).has_value());
        }
    }
}

TEST(MakeEditSurface, WallsOffFloorPlansEditAtTheirDefaultHeight)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(0.0, 50.0)));
    expectHorizontalAt(makeEditSurface(wall, FindInfoData::sharedDefault()), 97.125);
    expectHorizontalAt(makeEditSurface(wall, getBoxEditSurfaceDataOfKind(1)), 97.125);
    {
        UnitSystemGuard metric(true);
        expectHorizontalAt(makeEditSurface(wall, FindInfoData::sharedDefault()), 242.8125);
    }
}

TEST(MakeEditSurface, WallFramingOnTheDefaultSurfaceHasNone)
{
    WallFraming framing;
    EXPECT_EQ(makeEditSurface(framing, FindInfoData::sharedDefault()), nullptr);
    const auto onFace = makeEditSurface(framing, getBoxEditSurfaceDataOfKind(7));
    ASSERT_NE(onFace, nullptr);
    EXPECT_TRUE(*onFace == *Surface::sharedDefault());
    frameBox member;
    EXPECT_NE(makeEditSurface(member, FindInfoData::sharedDefault()), nullptr);
}

TEST(MakeEditSurface, PolylinesEditOnTheirTopBottomAndSides)
{
    polyLineS2 slab;
    const Location2 corners[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    for (int i = 0; i < 4; ++i) {
        slab.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    slab.setElevation(10.0);
    slab.setThickness(4.0);
    expectHorizontalAt(makeEditSurface(slab, FindInfoData::sharedDefault()), 10.0);
    expectHorizontalAt(makeEditSurface(slab, getBoxEditSurfaceDataOfKind(7)), 10.0);
    expectHorizontalAt(makeEditSurface(slab, getBoxEditSurfaceDataOfKind(8)), 6.0);
    // The side over edge 1, from (40,0) to (40,30), starting at the bottom.
    const auto side = makeEditSurface(slab, std::make_shared<PolylineEditSurfaceData>(1));
    expectPlane(side, Location3(40.0, 0.0, 6.0), Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0));
    expectNearOnSurface(side->getPoint(Location2(0.0, 0.0)), Location3(40.0, 0.0, 6.0));
    // An edge line answers with its polyline's surface.
    expectHorizontalAt(makeEditSurface(slab.getLine(2), getBoxEditSurfaceDataOfKind(8)), 6.0);
}

TEST(MakeEditSurface, WallOutlinesFollowTheWallTheyStandFor)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    WallPolyLine outline;
    outline.appendEdge(new Line(wall.getReferenceLine()));
    const auto face = std::make_shared<WallEditSurfaceData>(1, 0);
    // Without a wall it is a polyline: its top.
    expectHorizontalAt(makeEditSurface(outline, face), 0.0);
    outline.setReferredObject(&wall);
    expectPlane(makeEditSurface(outline, face), Location3(10.0, 0.0, 0.0), Location3(0.0, -1.0, 0.0),
                Location3(1.0, 0.0, 0.0));
    outline.setUsesPlanSurface(true);
    const auto onPlan = makeEditSurface(outline, face);
    ASSERT_NE(onPlan, nullptr);
    EXPECT_TRUE(*onPlan == *Surface::sharedDefault());
}

TEST(MakeEditSurface, StairsEditOnTheirWalkingSurface)
{
    landing platform;
    platform.setHeight(48);
    stairSection flight;
    flight.setHeight(160);
    expectHorizontalAt(makeEditSurface(platform, FindInfoData::sharedDefault()), 48 * gFineIncrement);
    expectHorizontalAt(makeEditSurface(flight, getBoxEditSurfaceDataOfKind(0)), 160 * gFineIncrement);
}

TEST(MakeEditSurface, MountedElectricalObjectsEditOnTheirWall)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    Electrical outlet(nullptr);
    const auto face = std::make_shared<WallEditSurfaceData>(1, 1);
    // Not mounted: as any object that is no solid.
    const auto loose = makeEditSurface(outlet, face);
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(*loose == *Surface::sharedDefault());
    outlet.setAttachedWall(&wall);
    expectPlane(makeEditSurface(outlet, face), Location3(30.0, 0.0, 12.0), Location3(0.0, -1.0, 0.0),
                Location3(1.0, 0.0, 0.0));
    // On the plan's surface the wall is not asked.
    const auto onPlan = makeEditSurface(outlet, FindInfoData::sharedDefault());
    ASSERT_NE(onPlan, nullptr);
    EXPECT_TRUE(*onPlan == *Surface::sharedDefault());
}

TEST(MakeEditSurface, RoomsEditOnTheirFloor)
{
    room kitchen;
    kitchen.setFloorAndCeiling(-8.0, 96.0);
    expectHorizontalAt(makeEditSurface(kitchen, FindInfoData::sharedDefault()), -8.0);
    expectHorizontalAt(makeEditSurface(kitchen, std::make_shared<PolylineEditSurfaceData>(0)), -8.0);
    expectHorizontalAt(makeEditSurface(kitchen, getBoxEditSurfaceDataOfKind(7)), -8.0);
}

TEST(MakeEditSurface, ARoomSideEditsOnTheFaceItsWallTurnsToTheRoom)
{
    // Walls up the y axis: the room lies on the left of the first (side 0),
    // on the right of the second (side 1).
    Wall west;
    west.setReferenceLine(pvector(Location2(0.0, 10.0), Location2(0.0, 50.0)));
    west.setThickness(6.0);
    Wall east;
    east.setReferenceLine(pvector(Location2(-100.0, 10.0), Location2(-100.0, 50.0)));
    east.setThickness(8.0);
    room hall;
    hall.setFloorAndCeiling(-8.0, 96.0);
    hall.addWallSide(&west, 0, nullptr, nullptr);
    hall.addWallSide(&east, 1, nullptr, nullptr);
    hall.addWallSide(nullptr, 0, nullptr, nullptr);
    expectPlane(makeEditSurface(hall, std::make_shared<PolylineEditSurfaceData>(0)), Location3(-3.0, 20.0, 40.0),
                Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0));
    expectPlane(makeEditSurface(hall, std::make_shared<PolylineEditSurfaceData>(1)), Location3(-96.0, 20.0, 40.0),
                Location3(1.0, 0.0, 0.0), Location3(0.0, 1.0, 0.0));
    // A side without a wall, an index past the sides and the other surfaces:
    // the floor.
    for (const auto& params : std::vector<std::shared_ptr<FindInfoData>>{
             std::make_shared<PolylineEditSurfaceData>(2), std::make_shared<PolylineEditSurfaceData>(3),
             std::make_shared<PolylineEditSurfaceData>(-1), FindInfoData::sharedDefault(),
             getBoxEditSurfaceDataOfKind(1)}) {
        expectHorizontalAt(makeEditSurface(hall, params), -8.0);
    }
}

TEST(MakeEditSurface, DistributionRegionsAndPathsEditOnTheirBaseWhateverIsAsked)
{
    RegionObjectPolyline region;
    PathObjectPolyline path;
    for (polyLineS2* outline : std::initializer_list<polyLineS2*>{&region, &path}) {
        const Location2 corners[] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
        for (int i = 0; i < 4; ++i) {
            outline->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        outline->setElevation(10.0);
        outline->setThickness(4.0);
        for (const auto& params : std::vector<std::shared_ptr<FindInfoData>>{
                 FindInfoData::sharedDefault(), getBoxEditSurfaceDataOfKind(7), getBoxEditSurfaceDataOfKind(8),
                 std::make_shared<PolylineEditSurfaceData>(1)}) {
            expectHorizontalAt(makeEditSurface(*outline, params), 6.0);
        }
    }
}

TEST(MakeEditSurface, CabinetSymbolsNeedTheirCabinet)
{
    EditCabinetSymbolInst symbol;
    try {
        makeEditSurface(symbol, FindInfoData::sharedDefault());
        FAIL() << "no exception";
    } catch (const VixException& exception) {
        EXPECT_EQ(exception.getCode(), kVixNullPointer);
        EXPECT_NE(std::string(exception.what()).find("ownerCabinet"), std::string::npos);
    }
    cabinet owner;
    symbol.setOwnerCabinet(&owner);
    const auto params = getBoxEditSurfaceDataOfKind(7);
    const auto throughSymbol = makeEditSurface(symbol, params);
    const auto ofCabinet = makeEditSurface(owner, params);
    ASSERT_NE(throughSymbol, nullptr);
    ASSERT_NE(ofCabinet, nullptr);
    EXPECT_TRUE(*throughSymbol == *ofCabinet);
}

TEST(MakeEditSurface, CabinetHandlesChooseTheirFaces)
{
    const TovelView view;
    const cabinet box;
    const std::pair<int32_t, int32_t> handles[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {21, 3}};
    for (const auto& [handle, kind] : handles) {
        SCOPED_TRACE(handle);
        const auto params = box.getHandleSurfaceParams(handle, view);
        EXPECT_EQ(params, getBoxEditSurfaceDataOfKind(kind));
        EXPECT_EQ(boxFaceKind(params), kind);
    }
    for (const int32_t handle : {-1, 4, 7, 20, 22}) {
        EXPECT_EQ(box.getHandleSurfaceParams(handle, view), FindInfoData::sharedDefault()) << handle;
    }
    // Other objects keep the plan's surface.
    EXPECT_EQ(SolidBox().getHandleSurfaceParams(0, view), FindInfoData::sharedDefault());
}

} // namespace
