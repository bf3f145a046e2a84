// Walls in the floor's 3D model: the faces of their layers, which walls add
// none, the rooms their side faces look into (attic walls: the rooms of the
// floor below), and how their openings are asked for faces.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include "CurvedTurns.h"
#include "cad/cirArc.h"
#include "common/StateGuards.h"
#include "common/WallHeights.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditSurfaceData.h"
#include "model/FindInfo.h"
#include "host/DebugOutput.h"
#include "openings/OpeningChains.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shell/PrefMgr.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

struct WallFacesFloor : ::testing::Test {
    WallFacesFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    plan* addFloor(int32_t number)
    {
        document.setFloorPlan(number, std::make_unique<plan>(&document));
        return document.getFloorPlan(number);
    }
    Wall* addWall(Location2 a, Location2 b, WallVertexPtr start = {}, WallVertexPtr end = {}, plan* on = nullptr)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, on != nullptr ? on : floor, 8);
        wall->setDocument(document);
        return wall;
    }
    // A closed rectangle, counter-clockwise from the origin.
    std::vector<Wall*> addRectangle(double width, double depth, plan* on = nullptr)
    {
        Wall* bottom = addWall({0, 0}, {width, 0}, {}, {}, on);
        Wall* right = addWall({width, 0}, {width, depth}, bottom->getVertices().back(), {}, on);
        Wall* top = addWall({width, depth}, {0, depth}, right->getVertices().back(), {}, on);
        Wall* left = addWall({0, depth}, {0, 0}, top->getVertices().back(), bottom->getVertices().front(), on);
        return {bottom, right, top, left};
    }
    // Two rooms 100 by 100, west and east, split by a middle wall at
    // x = 100: the walls from the origin round, the middle one last.
    std::vector<Wall*> addTwoRooms()
    {
        Wall* bottomLeft = addWall({0, 0}, {100, 0});
        Wall* bottomRight = addWall({100, 0}, {200, 0}, bottomLeft->getVertices().back());
        Wall* right = addWall({200, 0}, {200, 100}, bottomRight->getVertices().back());
        Wall* topRight = addWall({200, 100}, {100, 100}, right->getVertices().back());
        Wall* topLeft = addWall({100, 100}, {0, 100}, topRight->getVertices().back());
        Wall* left = addWall({0, 100}, {0, 0}, topLeft->getVertices().back(), bottomLeft->getVertices().front());
        Wall* middle =
            addWall({100, 0}, {100, 100}, bottomLeft->getVertices().back(), topRight->getVertices().back());
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, kVersionNewest);
        return {bottomLeft, bottomRight, right, topRight, topLeft, left, middle};
    }
    // The bottom wall of two rooms side by side and the rooms it bounds.
    struct RoomsAlongAWall {
        Wall* bottom = nullptr;
        const room* west = nullptr;
        const room* east = nullptr;
        const room* outside = nullptr;
        bool found() const { return west != nullptr && east != nullptr && outside != nullptr && west != east; }
    };
    // The same two rooms with the bottom wall running whole under both
    // (a point of its own at x = 100, where the middle wall meets it).
    RoomsAlongAWall addTwoRoomsAlongOneWall()
    {
        Wall* bottom = addWall({0, 0}, {200, 0});
        auto half = std::make_shared<WallVertex>(Location2(100, 0));
        bottom->insertVertexOrdered(half);
        Wall* right = addWall({200, 0}, {200, 100}, bottom->getVertices().back());
        Wall* top = addWall({200, 100}, {0, 100}, right->getVertices().back());
        addWall({0, 100}, {0, 0}, top->getVertices().back(), bottom->getVertices().front());
        auto topHalf = std::make_shared<WallVertex>(Location2(100, 100));
        top->insertVertexOrdered(topHalf);
        addWall({100, 0}, {100, 100}, half, topHalf);
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, kVersionNewest);
        return {bottom, room::findAt(*floor, {50, 50}), room::findAt(*floor, {150, 50}),
                room::findAt(*floor, {100, -50})};
    }
    // The faces the wall adds to a model of its own.
    static std::vector<Face*> facesOf(plan3D& model, Wall& wall)
    {
        wall.buildFaces(model);
        std::vector<Face*> faces;
        for (auto& face : model.getFaces()) {
            if (face != nullptr && face->getOwnerObject() == &wall) {
                faces.push_back(face.get());
            }
        }
        return faces;
    }
    // A level top and bottom along the whole wall, on both sides.
    static void setHeights(Wall& wall, double bottom, double top)
    {
        testing_support::setWallHeights(wall, bottom, top);
    }
    Document document;
    plan* floor = nullptr;
};

// The area of a planar face (a fan of triangles from its first vertex).
double areaOf(const Face& face)
{
    const auto& v = face.getVertices();
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        const double ax = v[i].x - v[0].x, ay = v[i].y - v[0].y, az = v[i].z - v[0].z;
        const double bx = v[i + 1].x - v[0].x, by = v[i + 1].y - v[0].y, bz = v[i + 1].z - v[0].z;
        x += ay * bz - az * by;
        y += az * bx - ax * bz;
        z += ax * by - ay * bx;
    }
    return std::sqrt(x * x + y * y + z * z) / 2.0;
}

double lowestZ(const std::vector<Face*>& faces)
{
    double z = 1e300;
    for (const Face* face : faces) {
        for (const Location3& p : face->getVertices()) {
            z = std::min(z, p.z);
        }
    }
    return z;
}

double highestZ(const std::vector<Face*>& faces)
{
    double z = -1e300;
    for (const Face* face : faces) {
        for (const Location3& p : face->getVertices()) {
            z = std::max(z, p.z);
        }
    }
    return z;
}

TEST_F(WallFacesFloor, APlainWallIsABoxFromItsBottomToItsTopWithItsSidesToldApart)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    setHeights(*wall, 0.0, 96.0);
    plan3D model(floor, document.getGenInfo());
    const std::vector<Face*> faces = facesOf(model, *wall);
    ASSERT_FALSE(faces.empty());
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double ends = 0.0;
    for (const Face* face : faces) {
        EXPECT_EQ(face->mKind, 51);
        EXPECT_EQ(face->mObjectNumber, wall->getPlanIndex()) << "faces carry the wall's number";
        // Every face looks out of the box: its centroid moved along its
        // normal leaves the wall's body.
        const Location3 c = face->getCentroid();
        const Vector3 n = face->getUnitNormal();
        const Location3 out(c.x + n.dx, c.y + n.dy, c.z + n.dz);
        const bool inside = out.x > 0 && out.x < 120 && std::fabs(out.y) < 3.0 && out.z > 0 && out.z < 96.0;
        EXPECT_FALSE(inside) << "a face looks into the wall at " << c.x << "," << c.y << "," << c.z;
        const double area = areaOf(*face);
        if (n.dy > 0.99) {
            left += area;
            EXPECT_TRUE(face->mSide) << "the left side's flag is set";
            EXPECT_DOUBLE_EQ(c.y, 3.0);
        } else if (n.dy < -0.99) {
            right += area;
            EXPECT_FALSE(face->mSide) << "the right side's flag is clear";
            EXPECT_DOUBLE_EQ(c.y, -3.0);
        } else if (n.dz > 0.99) {
            top += area;
        } else if (std::fabs(n.dx) > 0.99) {
            ends += area;
        }
    }
    // Both ends are free: the first layer wraps each, one layer thick
    // beyond it.
    const double wrap = wall->getMainPart().getLayerPiece(0).getThickness();
    ASSERT_GT(wrap, 0.0);
    const double length = 120.0 + 2.0 * wrap;
    EXPECT_NEAR(left, length * 96.0, 1e-6);
    EXPECT_NEAR(right, length * 96.0, 1e-6);
    EXPECT_NEAR(top, length * 6.0, 1e-6);
    EXPECT_NEAR(ends, 2 * 6.0 * 96.0, 1e-6);
    EXPECT_NEAR(lowestZ(faces), 0.0, 1e-9);
    EXPECT_NEAR(highestZ(faces), 96.0, 1e-9);
}

TEST_F(WallFacesFloor, BeamsAndInvisibleWallsAddNoFacesUnlessTheyAreRailings)
{
    struct Case {
        const char* what;
        bool beam;
        bool invisible;
        bool railing;
        bool adds;
    };
    const Case cases[] = {
        {"plain", false, false, false, true},
        {"beam", true, false, false, false},
        {"invisible", false, true, false, false},
        {"invisible beam", true, true, false, false},
        {"invisible railing", false, true, true, true},
        {"beam railing", true, false, true, true},
    };
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {120, 0});
        setHeights(*wall, 0.0, 96.0);
        wall->setBeam(c.beam);
        wall->setInvisible(c.invisible);
        wall->setRailing(c.railing);
        wall->setRailingFlags(c.railing ? 0x4 : 0);
        plan3D model(floor, document.getGenInfo());
        EXPECT_EQ(!facesOf(model, *wall).empty(), c.adds) << c.what;
    }
}

TEST_F(WallFacesFloor, JoinedWallsMeetAtTheirCornersWithoutGapsAlongTheirOuterFaces)
{
    const std::vector<Wall*> walls = addRectangle(200, 100);
    for (Wall* wall : walls) {
        setHeights(*wall, 0.0, 96.0);
    }
    floor->setRoomsDirty(1);
    floor->rebuildRooms(1, kVersionNewest);
    floor->setPlan3D(std::make_shared<plan3D>(floor, document.getGenInfo()));
    plan3D& model = *floor->getPlan3D();
    model.build(nullptr);
    std::set<const lobject*> owners;
    double minX = 1e300;
    double maxX = -1e300;
    for (auto& face : model.getFaces()) {
        if (face == nullptr) {
            continue;
        }
        owners.insert(face->getOwnerObject());
        for (const Location3& p : face->getVertices()) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    }
    for (Wall* wall : walls) {
        EXPECT_TRUE(owners.count(wall) == 1) << "a wall of the rectangle has no faces in the floor's model";
    }
    // The outer surfaces reach the corners: half the thickness beyond the
    // wall lines.
    EXPECT_NEAR(minX, -3.0, 1e-9);
    EXPECT_NEAR(maxX, 203.0, 1e-9);
}

TEST_F(WallFacesFloor, SideFacesLookIntoTheRoomOnTheirSideAndOutsideFacesIntoTheOutside)
{
    const std::vector<Wall*> walls = addRectangle(200, 100);
    floor->setRoomsDirty(1);
    floor->rebuildRooms(1, kVersionNewest);
    const room* inside = room::findAt(*floor, {100, 50});
    ASSERT_NE(inside, nullptr) << "the rectangle found no room";
    // The floor's outside is a room of its own.
    const room* outside = room::findAt(*floor, {-50, -50});
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(outside, inside);
    for (Wall* wall : walls) {
        setHeights(*wall, 0.0, 96.0);
        plan3D model(floor, document.getGenInfo());
        int tagged = 0;
        int outer = 0;
        for (Face* face : facesOf(model, *wall)) {
            const Vector3& n = face->getNormal();
            const Vector2& along = wall->getReferenceLine().getVector();
            // Only the two long sides (normals across the wall).
            if (std::fabs(n.dz) > 0.5 || std::fabs(n.dx * along.dx + n.dy * along.dy) > 0.01) {
                continue;
            }
            const Location3 c = face->getCentroid();
            const Location2 ahead(c.x + n.dx * 10.0, c.y + n.dy * 10.0);
            const bool intoRoom = ahead.x > 0 && ahead.x < 200 && ahead.y > 0 && ahead.y < 100;
            const bool outward = ahead.x < -3 || ahead.x > 203 || ahead.y < -3 || ahead.y > 103;
            if (intoRoom) {
                EXPECT_EQ(face->mPartIndex, inside->getSequence());
                ++tagged;
            } else if (outward) {
                EXPECT_EQ(face->mPartIndex, outside->getSequence());
                ++outer;
            }
        }
        EXPECT_GE(tagged, 1) << "a side of each wall faces the room";
        EXPECT_GE(outer, 1) << "a side of each wall faces the outside";
    }
}

// Two rooms side by side along each side of one wall, split at a vertex in
// the middle of the wall: a face takes the room beside its own place along
// the wall (round the arc of a curved wall), whichever way the side's links
// run (side 1's from the wall's end, side 0's from its start). Quarter and
// half turns of radius 120, either way round, and a straight wall.
TEST_F(WallFacesFloor, AFaceTakesTheRoomBesideItsPlaceAlongTheWall)
{
    constexpr double kRadius = 120.0;
    // A straight wall 150 long (no turn), then the curved ones.
    std::vector<const CurvedTurn*> turns = {nullptr};
    for (const CurvedTurn& c : kCurvedTurns) {
        turns.push_back(&c);
    }
    for (const CurvedTurn* c : turns) {
        SCOPED_TRACE(c != nullptr ? c->what : "straight");
        Wall* wall = addWall({0, 0}, {150, 0});
        if (c != nullptr) {
            wall->setReferenceLine(c->line(kRadius));
            wall->getVertices().front()->setLocation(wall->getEndPoint(0));
            wall->getVertices().back()->setLocation(wall->getEndPoint(1));
            ASSERT_TRUE(wall->isCurved());
            ASSERT_NEAR(wall->getLength(), kRadius * c->turn, 1e-9);
        }
        const double length = wall->getLength();
        auto middle = std::make_shared<WallVertex>(wall->getPointAlong(length / 2.0));
        std::vector<WallVertexPtr>& points = wall->getVertices();
        ASSERT_EQ(points.size(), 2u);
        points.insert(points.begin() + 1, middle);
        // Side 1 (the right): nearStart1 from the start to the middle,
        // nearEnd1 on to the end; side 0 the same with its own two rooms.
        room nearStart1, nearEnd1, nearStart0, nearEnd0;
        int32_t sequence = 1;
        for (room* each : {&nearStart1, &nearEnd1, &nearStart0, &nearEnd0}) {
            each->setValid(true);
            each->setSequence(sequence++);
        }
        nearEnd1.addWallSide(wall, 1, points[2].get(), points[1].get());
        nearStart1.addWallSide(wall, 1, points[1].get(), points[0].get());
        nearStart0.addWallSide(wall, 0, points[0].get(), points[1].get());
        nearEnd0.addWallSide(wall, 0, points[1].get(), points[2].get());
        for (room* each : {&nearStart1, &nearEnd1, &nearStart0, &nearEnd0}) {
            ASSERT_TRUE(each->linkWallSides());
        }
        struct Probe {
            double place;
            int16_t side;
            const room* expected;
        };
        const Probe probes[] = {
            {10.0, 1, &nearStart1},           {length / 2.0 - 6.0, 1, &nearStart1},
            {length / 2.0 + 6.0, 1, &nearEnd1}, {length - 10.0, 1, &nearEnd1},
            {10.0, 0, &nearStart0},           {length / 2.0 - 6.0, 0, &nearStart0},
            {length / 2.0 + 6.0, 0, &nearEnd0}, {length - 10.0, 0, &nearEnd0},
        };
        for (const Probe& probe : probes) {
            // The face's centroid on the side's face, 3 across the wall
            // line; side flag 0 looks to the right (side 1), 1 to the left.
            const Location2 on = wall->getPointAlong(probe.place);
            const Vector2 across = probe.side == 1 ? wall->getRightNormalAt(on) : wall->getLeftNormalAt(on);
            const Location3 centroid(on.x + across.dx * 3.0, on.y + across.dy * 3.0, 48.0);
            Face face(4);
            face.mSide = probe.side == 0;
            wall->setFaceRoom(face, centroid);
            EXPECT_EQ(face.mPartIndex, probe.expected->getSequence())
                << "side " << probe.side << " at " << probe.place << " of " << length;
        }
        for (room* each : {&nearStart1, &nearEnd1, &nearStart0, &nearEnd0}) {
            for (const auto& link : each->getWallSides()) {
                wall->unlinkRoomWallSide(*link);
            }
        }
    }
}

TEST_F(WallFacesFloor, AnAtticWallTakesTheRoomsOfTheFloorBelowSideBySideUntilTheWallBelowMovesAway)
{
    // Two rooms below, split by a middle wall at x = 100.
    Wall* middle = addTwoRooms()[6];
    const room* west = room::findAt(*floor, {50, 50});
    const room* east = room::findAt(*floor, {150, 50});
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, east);

    plan* upper = addFloor(2);
    // Up the y axis: its left is the west room, its right the east room.
    Wall* attic = addWall({100, 0}, {100, 100}, {}, {}, upper);
    attic->setAtticWall(true);
    setHeights(*attic, 0.0, 96.0);
    plan3D model(upper, document.getGenInfo());
    attic->findRoomsBelow();
    EXPECT_EQ(attic->getRoomBelow(0), west->getSequence());
    EXPECT_EQ(attic->getRoomBelow(1), east->getSequence());
    int sides = 0;
    for (Face* face : facesOf(model, *attic)) {
        if (std::fabs(face->getNormal().dx) > 0.99) {
            // Side flag 0 takes the right room, side flag 1 the left one.
            EXPECT_EQ(face->mPartIndex, face->mSide ? west->getSequence() : east->getSequence());
            ++sides;
        }
    }
    EXPECT_GE(sides, 2);

    // The wall below moved by less than half the attic wall's thickness (3)
    // still stands under it.
    middle->offsetSideways(2.5);
    attic->findRoomsBelow();
    EXPECT_EQ(attic->getRoomBelow(0), west->getSequence());
    EXPECT_EQ(attic->getRoomBelow(1), east->getSequence());
    // Moved by more than half of it (3.5 in all): nothing stands under the
    // attic wall and both numbers clear.
    middle->offsetSideways(1.0);
    attic->findRoomsBelow();
    EXPECT_EQ(attic->getRoomBelow(0), -1);
    EXPECT_EQ(attic->getRoomBelow(1), -1);
}

// The same with the rooms the plan finds: one wall along the bottom of two
// rooms side by side, a middle wall meeting it at a vertex halfway. Its
// faces looking into the rooms take the west room west of the middle wall
// and the east room east of it.
TEST_F(WallFacesFloor, AFaceOfAWallAlongTwoFoundRoomsTakesTheRoomItLooksInto)
{
    const RoomsAlongAWall rooms = addTwoRoomsAlongOneWall();
    ASSERT_TRUE(rooms.found());
    Wall* bottom = rooms.bottom;
    const room* west = rooms.west;
    const room* east = rooms.east;
    const room* outside = rooms.outside;
    struct Probe {
        double x;
        bool lookingIn; // side flag 1: the left of the wall, toward the rooms
        const room* expected;
    };
    for (const Probe& probe : {Probe{30, true, west}, Probe{90, true, west}, Probe{110, true, east},
                               Probe{170, true, east}, Probe{30, false, outside}, Probe{170, false, outside}}) {
        Face face(4);
        face.mSide = probe.lookingIn;
        bottom->setFaceRoom(face, Location3(probe.x, probe.lookingIn ? 3.0 : -3.0, 48.0));
        EXPECT_EQ(face.mPartIndex, probe.expected->getSequence()) << probe.x << " " << probe.lookingIn;
    }
}

// With rooms picked before walls, a click on a face of a wall answers the
// room that face looks into, the one its 3D face is tagged with: side 0, the
// wall's left, looks into the rooms on its left. Rooms found by the plan.
TEST_F(WallFacesFloor, AClickOnAWallsFaceAnswersTheRoomThatFaceLooksInto)
{
    const RoomsAlongAWall rooms = addTwoRoomsAlongOneWall();
    ASSERT_TRUE(rooms.found());
    Wall* bottom = rooms.bottom;
    testing_support::IntPreferenceGuard roomsFirst(197, 1);
    struct Probe {
        double x;
        int16_t side;
        const room* expected;
    };
    for (const Probe& probe : {Probe{30, 0, rooms.west}, Probe{170, 0, rooms.east}, Probe{30, 1, rooms.outside},
                               Probe{170, 1, rooms.outside}}) {
        SCOPED_TRACE(testing::Message() << "at " << probe.x << " on side " << probe.side);
        const double across = probe.side == 0 ? 3.0 : -3.0;
        FindInfo info(3.0);
        info.mPoint = Location2(probe.x, across);
        info.mMode = 2;
        FindInfoResult result(bottom);
        result.mData = std::make_shared<WallEditSurfaceData>(1, probe.side);
        bottom->findHit(info, result);
        EXPECT_EQ(result.mObject, probe.expected);
        // The 3D face on that side looks into the same room.
        Face face(4);
        face.mSide = probe.side == 0;
        bottom->setFaceRoom(face, Location3(probe.x, across, 48.0));
        EXPECT_EQ(face.mPartIndex, probe.expected->getSequence());
    }
}

// An attic wall over a curved wall that closes a room below: the rooms below
// are looked for beside its arc, across its radius, and not beside its
// chord (which lies inside the room on a quarter turn and along the room's
// far wall on a half turn). Quarter and half turns of radius 120, either way
// round.
TEST_F(WallFacesFloor, ACurvedAtticWallFindsTheRoomsBelowBesideItsArc)
{
    constexpr double kRadius = 120.0;
    for (const CurvedTurn& c : kCurvedTurns) {
        SCOPED_TRACE(c.what);
        Document local;
        local.setGenInfo(std::make_unique<genPlanInfo>(&local));
        local.setFloorPlan(1, std::make_unique<plan>(&local));
        local.setFloorPlan(2, std::make_unique<plan>(&local));
        plan* below = local.getFloorPlan(1);
        plan* upper = local.getFloorPlan(2);
        // The straight walls close the arc through the origin (a quarter
        // turn) or along its diameter (a half turn).
        const auto curved = [&](plan* on, WallVertexPtr a, WallVertexPtr b) {
            const cirArc line = c.line(kRadius);
            auto* wall = new Wall();
            wall->initFromLine(pvector(line.getStart(), line.getEndPoint(ENDV)), a, b, 6.0, on, 8);
            wall->setDocument(local);
            wall->setReferenceLine(line);
            setHeights(*wall, 0.0, 96.0);
            return wall;
        };
        const auto straight = [&](Location2 a, Location2 b, WallVertexPtr va, WallVertexPtr vb) {
            auto* wall = new Wall();
            wall->initFromLine(pvector(a, b), va, vb, 6.0, below, 8);
            wall->setDocument(local);
            setHeights(*wall, 0.0, 96.0);
            return wall;
        };
        Wall* arc = curved(below, {}, {});
        const Location2 arcEnd = arc->getEndPoint(1);
        const Location2 arcStart = arc->getEndPoint(0);
        if (c.turn < 2.0 * kQuarterTurn) {
            Wall* first = straight(arcEnd, Location2(0, 0), arc->getVertices().back(), {});
            straight(Location2(0, 0), arcStart, first->getVertices().back(), arc->getVertices().front());
        } else {
            straight(arcEnd, arcStart, arc->getVertices().back(), arc->getVertices().front());
        }
        below->setRoomsDirty(1);
        below->rebuildRooms(1, kVersionNewest);
        const Location2 middle = arc->getPointAlong(arc->getLength() / 2.0);
        const room* inside = room::findAt(*below, Location2(middle.x * 0.8, middle.y * 0.8));
        const room* outside = room::findAt(*below, Location2(middle.x * 1.2, middle.y * 1.2));
        ASSERT_NE(inside, nullptr);
        ASSERT_NE(outside, nullptr);
        ASSERT_NE(inside, outside);

        Wall* attic = curved(upper, {}, {});
        attic->setAtticWall(true);
        attic->findRoomsBelow();
        // Turning counter-clockwise the centre lies on the left (side 0).
        const int32_t left = c.clockwise ? outside->getSequence() : inside->getSequence();
        const int32_t right = c.clockwise ? inside->getSequence() : outside->getSequence();
        EXPECT_EQ(attic->getRoomBelow(0), left);
        EXPECT_EQ(attic->getRoomBelow(1), right);
    }
}

// An opening kind that records what its wall asks of it.
class LoggingOpening : public opening {
public:
    explicit LoggingOpening(std::vector<std::string>& log, int16_t kind = 10) : mLog(log), mKind(kind) {}
    int16_t which() const override { return mKind; }
    void buildSideFaces(plan3D& model, int16_t side) override
    {
        mLog.push_back("side " + std::to_string(side));
        const Location3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        model.addPolygonFace(square, nullptr, 4, false, getWall()->getPlanIndex(), 51, 0, this, false);
    }
    void buildKindFaces(plan3D&) override { mLog.push_back("kind"); }

private:
    std::vector<std::string>& mLog;
    int16_t mKind;
};

TEST_F(WallFacesFloor, OpeningsBuildTheirSidesThenTheirKindInTheWallsOrder)
{
    struct Case {
        const char* what;
        int16_t kind;
        uint8_t buildMark;
        bool openRailing;
        bool beam;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"window", 10, 0, false, false, {"side 0", "side 1", "kind"}},
        {"fireplace: no side faces", 13, 0, false, false, {"kind"}},
        {"skipped", 10, 1, false, false, {}},
        {"window in an open railing", 10, 0, true, false, {}},
        {"door in an open railing", 9, 0, true, false, {"kind"}},
        {"window in a beam", 10, 0, false, true, {}},
    };
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {120, 0});
        setHeights(*wall, 0.0, 96.0);
        if (c.openRailing) {
            wall->setRailing(true);
            wall->setRailingFlags(0);
        }
        wall->setBeam(c.beam);
        std::vector<std::string> log;
        auto* hole = new LoggingOpening(log, c.kind);
        hole->setPositionAlong(60.0);
        hole->setWidth(30.0);
        wall->addOpening(hole, Wall::kAddQuiet, false);
        hole->setBuildMark(c.buildMark);
        EXPECT_TRUE(hole->facesBuiltElsewhere()) << "the wall builds its openings";
        plan3D model(floor, document.getGenInfo());
        wall->buildFaces(model);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(WallFacesFloor, AnOpeningWithoutABuilderOfItsOwnAddsNoFacesAndFacesOfOpeningsLearnTheirRooms)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    setHeights(*wall, 0.0, 96.0);
    plan3D bare(floor, document.getGenInfo());
    const size_t without = facesOf(bare, *wall).size();
    auto* plain = new opening();
    plain->setPositionAlong(60.0);
    plain->setWidth(30.0);
    wall->addOpening(plain, Wall::kAddQuiet, false);
    plan3D model(floor, document.getGenInfo());
    wall->buildFaces(model);
    size_t all = 0;
    for (auto& face : model.getFaces()) {
        all += face != nullptr ? 1 : 0;
    }
    EXPECT_EQ(all, without);

    // An opening's wall-side faces carry the wall's number and are given
    // their rooms with the wall's own (none here: -1, not room 0).
    std::vector<std::string> log;
    auto* logging = new LoggingOpening(log);
    logging->setPositionAlong(20.0);
    logging->setWidth(10.0);
    wall->addOpening(logging, Wall::kAddQuiet, false);
    plan3D second(floor, document.getGenInfo());
    wall->buildFaces(second);
    int fromOpening = 0;
    for (auto& face : second.getFaces()) {
        if (face != nullptr && face->getOwnerObject() == logging) {
            EXPECT_EQ(face->mPartIndex, -1);
            ++fromOpening;
        }
    }
    EXPECT_EQ(fromOpening, 2);
}

TEST_F(WallFacesFloor, ASolidStraightRailingCapsItsStairOpeningsWithASlopedQuad)
{
    struct Case {
        const char* what;
        bool solid;
        bool levelGapBefore;
        int16_t rise;
        // The cap's ends along the wall and their heights; no cap when the
        // heights are both 0.
        double x1, x2, h1, h2;
        // The stair opening's middle; the railings 6 thick that end where
        // this one starts, one going on from the other: none, as tall as
        // this one, or taller (this railing's start then stops at their
        // faces).
        double at = 60.0;
        enum { kNone, kAsTall, kTaller } atStart = kNone;
    };
    const Case cases[] = {
        {"rising toward the start", true, false, 96, 42, 78, 7.5, 1.5},
        {"rising toward the end", true, false, -96, 42, 78, 1.5, 7.5},
        {"a level gap on the raised side", true, true, 96, 51, 78, 6.0, 1.5},
        {"no rise", true, false, 0, 0, 0, 0, 0},
        {"an open railing", false, false, 96, 0, 0, 0, 0},
        // From the taller railings' face (3 along) on, 3 x 6 / 36 lower.
        {"at the start, against taller railings", true, false, 96, 3, 36, 7.0, 1.5, 18.0, Case::kTaller},
        {"at the start, against railings as tall", true, false, 96, 0, 36, 7.5, 1.5, 18.0, Case::kAsTall},
        {"at the free start", true, false, 96, 0, 36, 7.5, 1.5, 18.0, Case::kNone},
        {"at the free end, against taller railings at the start", true, false, -96, 84, 120, 1.5, 7.5, 102.0,
         Case::kTaller},
    };
    for (const Case& c : cases) {
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->setThickness(4.0);
        setHeights(*wall, 0.0, 36.0);
        wall->setRailing(true);
        wall->setRailingFlags(c.solid ? 0x4 : 0);
        if (c.atStart != Case::kNone) {
            Wall* below = addWall({0, -60}, {0, 0}, {}, wall->getVertices().front());
            Wall* above = addWall({0, 0}, {0, 60}, wall->getVertices().front());
            for (Wall* taller : {below, above}) {
                setHeights(*taller, 0.0, 48.0);
                taller->setRailing(true);
                taller->setRailingFlags(0x4);
                taller->setRailingHeight(wall->getRailingHeight() + (c.atStart == Case::kTaller ? 16 * 6 : 0));
            }
        }
        if (c.levelGapBefore) {
            auto* level = new platOpen(&document);
            level->setPositionAlong(20.0);
            level->setWidth(10.0);
            wall->addOpening(level, Wall::kAddQuiet, false);
        }
        auto* stair = new platOpen(&document);
        stair->setPositionAlong(c.at);
        stair->setWidth(36.0);
        stair->setBottomHeight(0);
        stair->setTopHeight(36 * 16);
        stair->setRise(c.rise);
        wall->addOpening(stair, Wall::kAddQuiet, false);
        plan3D model(floor, document.getGenInfo());
        std::vector<Face*> caps;
        for (Face* face : facesOf(model, *wall)) {
            // The rails of an open railing (kind 46 too) are swept along it.
            if (face->mKind == 46 && face->mSweepAttribute != 255) {
                caps.push_back(face);
            }
        }
        if (c.h1 == 0.0 && c.h2 == 0.0) {
            EXPECT_TRUE(caps.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(caps.size(), 1u) << c.what;
        const Face& cap = *caps[0];
        ASSERT_EQ(cap.getVertexCount(), 4);
        EXPECT_EQ(cap.mObjectNumber, wall->getPlanIndex());
        for (const Location3& p : cap.getVertices()) {
            EXPECT_DOUBLE_EQ(std::fabs(p.y), 2.0) << c.what << ": across the railing's thickness";
            const bool atFirst = std::fabs(p.x - c.x1) < 1e-9;
            EXPECT_TRUE(atFirst || std::fabs(p.x - c.x2) < 1e-9) << c.what << ": " << p.x;
            EXPECT_NEAR(p.z, atFirst ? c.h1 : c.h2, 1e-9) << c.what;
        }
    }
}

TEST(WallFacesChain, AWindowsCornerValueFollowsItsStyleBits)
{
    struct Case {
        uint16_t style;
        int16_t value;
    };
    const Case cases[] = {{0, 4}, {0x40, 0}, {0x80, 1}, {0xC0, 0}, {0x3F, 4}};
    for (const Case& c : cases) {
        nwindow window(nullptr);
        window.setStyleFlags(c.style);
        EXPECT_EQ(window.getChainValue(), c.value) << c.style;
    }
    EXPECT_EQ(opening().getChainValue(), 4) << "other kinds reach no corner";
}

} // namespace

namespace {

TEST_F(WallFacesFloor, AViewLimitedToChosenWallsAndRoomsShowsTheirOpeningsAndTheEndsMeetingThem)
{
    // Two rooms, west and east, split by a middle wall at x = 100.
    const std::vector<Wall*> walls = addTwoRooms();
    Wall* bottomLeft = walls[0];
    Wall* right = walls[2];
    Wall* middle = walls[6];
    const room* west = room::findAt(*floor, {50, 50});
    const room* east = room::findAt(*floor, {150, 50});
    const room* outside = room::findAt(*floor, {-50, -50});
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(outside, nullptr);
    auto* door = new opening();
    door->setPositionAlong(50.0);
    door->setWidth(30.0);
    middle->addOpening(door, 0, false);
    const Face any(4);

    viewScene scene(&document, floor);
    EXPECT_TRUE(door->isFaceShownIn(any, scene)) << "a view that is not limited shows everything";
    struct Case {
        std::vector<int32_t> walls;
        std::vector<int32_t> rooms;
        bool shown;
    };
    const int32_t all = middle->getPlanIndex();
    const Case cases[] = {
        // A door between the listed room and another one.
        {{all}, {west->getSequence()}, true},
        {{all}, {east->getSequence()}, true},
        // Between two rooms the view leaves out.
        {{all}, {outside->getSequence()}, false},
        // In a wall the view leaves out.
        {{bottomLeft->getPlanIndex()}, {west->getSequence(), east->getSequence()}, false},
    };
    for (const Case& c : cases) {
        scene.setLimitedTo(c.walls, c.rooms);
        EXPECT_EQ(door->isFaceShownIn(any, scene), c.shown) << c.walls.front() << " " << c.rooms.front();
    }

    // Limited to the middle wall: its faces show; of a wall it meets only
    // the faces at or beyond that end, and of the other walls none.
    scene.setLimitedTo({middle->getPlanIndex()}, {});
    auto faceAt = [](double x, double y) {
        Face face(4);
        for (int i = 0; i < 4; ++i) {
            face.getVertices()[size_t(i)] = Location3(x, y, 24.0 * i);
        }
        return face;
    };
    // The first wall ends at x = 100, where the middle wall starts.
    EXPECT_TRUE(bottomLeft->isFaceShownIn(faceAt(100.0, 3.0), scene));
    EXPECT_TRUE(bottomLeft->isFaceShownIn(faceAt(101.0, -3.0), scene));
    EXPECT_FALSE(bottomLeft->isFaceShownIn(faceAt(60.0, 3.0), scene));
    EXPECT_FALSE(bottomLeft->isFaceShownIn(faceAt(-1.0, 3.0), scene)) << "its start meets no listed wall";
    EXPECT_FALSE(right->isFaceShownIn(faceAt(200.0, 100.0), scene));
    setHeights(*bottomLeft, 0.0, 96.0);
    plan3D model(floor, document.getGenInfo());
    int hidden = 0;
    for (Face* face : facesOf(model, *bottomLeft)) {
        const Location3 c = face->getCentroid();
        const bool atEnd = bottomLeft->getDistanceAlong(Location2(c.x, c.y)) >= bottomLeft->getLength() - 1e-6;
        EXPECT_EQ(bottomLeft->isFaceShownIn(*face, scene), atEnd) << c.x << "," << c.y << "," << c.z;
        hidden += atEnd ? 0 : 1;
    }
    EXPECT_GE(hidden, 1);
    EXPECT_TRUE(middle->isFaceShownIn(any, scene));
}

} // namespace

TEST_F(WallFacesFloor, AWallsSurfaceIsItsFacesInItsFloorsModelOfTheFacesKindAndSurfaceIndex)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    Wall* other = addWall({0, 60}, {120, 60});
    setHeights(*wall, 0.0, 96.0);
    setHeights(*other, 0.0, 96.0);
    auto shared = std::make_shared<plan3D>(floor, document.getGenInfo());
    floor->setPlan3D(shared);
    plan3D& model = *shared;
    const std::vector<Face*> faces = facesOf(model, *wall);
    ASSERT_GE(faces.size(), 3u);
    ASSERT_FALSE(facesOf(model, *other).empty());
    // One face of the wall made another surface; a copy the view made of a
    // face keeps the wall as owner but is no face of the model.
    faces[1]->mSurfaceIndex = 7;
    Face copy(*faces[0]);
    ASSERT_EQ(copy.getOwner(), faces[0]->getOwner());
    std::set<Face*> surface;
    wall->collectRelatedFaces(*faces[0], surface);
    std::set<Face*> expected(faces.begin(), faces.end());
    expected.erase(faces[1]);
    EXPECT_EQ(surface, expected) << "every face of the wall alike in kind and surface index, and no other";
    surface.clear();
    wall->collectRelatedFaces(*faces[1], surface);
    EXPECT_EQ(surface, std::set<Face*>{faces[1]});
    // Without a model of its floor the view's marks tell its pieces apart.
    floor->setPlan3D(nullptr);
    copy.setFlag(Face::kViewPiece, 1);
    surface.clear();
    wall->collectRelatedFaces(*faces[0], surface);
    EXPECT_EQ(surface, expected);
    floor->setPlan3D(shared);
}

// A foundation wall's footing is in its floor's model: faces of the footing
// kind, as wide as the footing and reaching from the wall's bottom down to
// the footing's; on piers there is none.
TEST_F(WallFacesFloor, AFoundationWallsFootingIsInTheModelUnlessTheFoundationStandsOnPiers)
{
    auto* settings = dynamic_cast<foundation*>(document.getGenInfo()->getDefault(26));
    ASSERT_NE(settings, nullptr);
    for (const int16_t kind : {foundation::kWallsWithFootings, foundation::kPiers}) {
        settings->setKind(kind);
        const double y = kind == foundation::kPiers ? 500.0 : 0.0;
        Wall* wall = addWall({0, y}, {120, y});
        wall->setFoundationWall(true);
        wall->setFootingThickness(16.0);
        wall->setFootingHeight(8.0);
        setHeights(*wall, -20.0, 24.0);
        wall->refreshFooting();
        plan3D model(floor, document.getGenInfo());
        std::vector<Face*> footing;
        double lowestMain = 1e300;
        for (Face* face : facesOf(model, *wall)) {
            if (face->mKind == 64) {
                footing.push_back(face);
            } else {
                lowestMain = std::min(lowestMain, lowestZ({face}));
            }
        }
        EXPECT_DOUBLE_EQ(lowestMain, -20.0) << kind;
        if (kind == foundation::kPiers) {
            EXPECT_TRUE(footing.empty());
            continue;
        }
        ASSERT_FALSE(footing.empty());
        double low = 1e300, high = -1e300, near = 1e300, far = -1e300;
        for (const Face* face : footing) {
            for (const Location3& p : face->getVertices()) {
                low = std::min(low, p.z);
                high = std::max(high, p.z);
                near = std::min(near, p.y - y);
                far = std::max(far, p.y - y);
            }
        }
        EXPECT_NEAR(low, -28.0, 1e-9);
        EXPECT_NEAR(high, -20.0, 1e-9);
        EXPECT_NEAR(far - near, 16.0, 1e-9);
    }
}

namespace {

// Two foundation corners built into one model: at each a wall whose bottom
// lies higher than the bottom of the wall it meets takes that lower bottom
// next to the corner while its faces are made, when the two differ by 2
// inches or more; the walls' own heights are as before once the model is
// built.
TEST_F(WallFacesFloor, AFoundationCornerStepsTheHigherBottomOnlyWhileTheModelIsBuilt)
{
    struct Case {
        double x;
        double otherBottom;
        bool endsAtCorner; // the corner is the wall's end, not its start
        double lowest;
    } cases[] = {{0.0, -1.9, false, 0.0}, {400.0, -2.0, false, -2.0}, {800.0, -2.0, true, -2.0}};
    std::vector<std::pair<Wall*, Wall*>> corners;
    for (const Case& c : cases) {
        Wall* along = c.endsAtCorner ? addWall({c.x + 100, 0}, {c.x, 0}) : addWall({c.x, 0}, {c.x + 100, 0});
        Wall* up = addWall({c.x, 0}, {c.x, 100},
                           c.endsAtCorner ? along->getVertices().back() : along->getVertices().front());
        for (Wall* w : {along, up}) {
            w->setFoundationWall(true);
        }
        setHeights(*along, 0.0, 24.0);
        setHeights(*up, c.otherBottom, 24.0);
        corners.emplace_back(along, up);
    }
    std::vector<std::vector<WallHeightSegment>> before;
    for (const auto& [along, up] : corners) {
        before.push_back(along->getHeightSegments());
        before.push_back(up->getHeightSegments());
    }
    plan3D model(floor, document.getGenInfo());
    model.build(nullptr);
    for (size_t i = 0; i < corners.size(); ++i) {
        std::vector<Face*> faces;
        for (auto& face : model.getFaces()) {
            if (face != nullptr && face->getOwnerObject() == corners[i].first) {
                faces.push_back(face.get());
            }
        }
        ASSERT_FALSE(faces.empty()) << cases[i].otherBottom;
        EXPECT_NEAR(lowestZ(faces), cases[i].lowest, 1e-9) << cases[i].otherBottom;
        // Only next to the corner (0.501 of the 16 inch footing, 8.016).
        for (const Face* face : faces) {
            for (const Location3& p : face->getVertices()) {
                if (p.z < -1.0) {
                    EXPECT_LT(std::fabs(p.x - cases[i].x), 10.0) << i << ": " << p.x << "," << p.y << "," << p.z;
                }
            }
        }
        EXPECT_EQ(corners[i].first->getHeightSegments(), before[2 * i]) << cases[i].otherBottom;
        EXPECT_EQ(corners[i].second->getHeightSegments(), before[2 * i + 1]) << cases[i].otherBottom;
    }
}

// The layer solids a build makes, told by the trace the preference turns
// on: one line for every solid built.
struct SolidTrace {
    SolidTrace() : wasOn(getPrefMgr().getFlag(190))
    {
        getPrefMgr().setFlag(190, true);
        before = host::setDebugOutputSink([this](const std::string& text) {
            if (text.rfind("Making Wall solid", 0) == 0) {
                lines.push_back(text);
            }
        });
    }
    ~SolidTrace()
    {
        host::setDebugOutputSink(before);
        getPrefMgr().setFlag(190, wasOn);
    }
    SolidTrace(const SolidTrace&) = delete;
    SolidTrace& operator=(const SolidTrace&) = delete;
    size_t countFor(const Wall& wall) const
    {
        const std::string mark = " w=" + std::to_string(wall.getPlanIndex()) + " ";
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&mark](const std::string& line) { return line.find(mark) != std::string::npos; }));
    }
    bool wasOn;
    host::DebugOutputSink before;
    std::vector<std::string> lines;
};

size_t wallFaceCount(plan3D& model)
{
    return size_t(std::count_if(model.getFaces().begin(), model.getFaces().end(), [](const auto& face) {
        return face != nullptr && dynamic_cast<const Wall*>(face->getOwnerObject()) != nullptr;
    }));
}

TEST_F(WallFacesFloor, ASecondViewOfAnUnchangedFloorBuildsNoSolidsAndAnEditedWallBuildsItsOwnAgain)
{
    std::vector<Wall*> walls = addRectangle(120.0, 80.0);
    for (Wall* wall : walls) {
        setHeights(*wall, 0.0, 96.0);
    }
    const size_t layers = walls[0]->getMainPart().getLayerPieces().size();
    ASSERT_GE(layers, 2u);
    floor->setPlan3D(std::make_shared<plan3D>(floor, document.getGenInfo()));
    plan3D& model = *floor->getPlan3D();
    SolidTrace trace;
    model.build(nullptr);
    const size_t built = wallFaceCount(model);
    ASSERT_GT(built, 0u);
    for (Wall* wall : walls) {
        EXPECT_EQ(trace.countFor(*wall), layers) << "every layer of every wall is built once";
    }
    // A second view of the floor has its model build again.
    trace.lines.clear();
    model.invalidateBuild();
    model.build(nullptr);
    EXPECT_EQ(wallFaceCount(model), built);
    EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
    // Faces made again from outlines that did not change come from the
    // solids the layers kept.
    {
        plan3D scratch(floor, document.getGenInfo());
        walls[0]->buildFaces(scratch);
        EXPECT_EQ(wallFaceCount(scratch), built / walls.size());
    }
    EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
    // One wall made lower: its solids are built again.
    setHeights(*walls[2], 0.0, 80.0);
    walls[2]->update(Wall::kUpdateInPlan);
    model.build(nullptr);
    EXPECT_EQ(trace.countFor(*walls[2]), layers);
    EXPECT_EQ(wallFaceCount(model), built);
}

} // namespace

// A solid railing stands to its railing height whatever its wall's top: the
// opening its layout lays along it, from just under the railing height up,
// cuts the wall's solid there, and the top rail closes it.
TEST_F(WallFacesFloor, ASolidRailingStandsToItsRailingHeightOnceItsOpeningsAreLaidOut)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    wall->setThickness(4.0);
    setHeights(*wall, 0.0, 96.0);
    wall->setRailing(true);
    wall->setRailingFlags(0x4);
    const auto highestOf = [&](Wall& railing) {
        plan3D model(floor, document.getGenInfo());
        double highest = -1e9;
        for (Face* face : facesOf(model, railing)) {
            highest = std::max(highest, face->getBounds().maxZ);
        }
        return highest;
    };
    ASSERT_NEAR(highestOf(*wall), 96.0, 1e-6) << "without its openings the solid takes the wall's top";
    wall->update();
    EXPECT_NEAR(highestOf(*wall), wall->getRailingHeightLength(), 1e-6);
}

// An opening that builds its side faces as a straight builder does, one
// flat face from the point of its wall's line at one edge to the other on the side's surface, from 36 to
// 72 high, and a kind face across its middle; it may ask for its own faces
// to be bent with its sides.
class StraightBuiltOpening : public opening {
public:
    explicit StraightBuiltOpening(bool late = false) : mLate(late) {}
    int16_t which() const override { return 10; }
    bool needsLateCurveMapping() const override { return mLate; }
    // Face kinds of the side faces (kSideKind + side) and of the own face.
    static constexpr int32_t kSideKind = 60;
    static constexpr int32_t kOwnKind = 70;
    void buildSideFaces(plan3D& model, int16_t side) override
    {
        addAcross(model, getWall()->getSurfaceOffset(side, 1), kSideKind + side);
    }
    void buildKindFaces(plan3D& model) override { addAcross(model, 0.0, kOwnKind); }

private:
    void addAcross(plan3D& model, double offset, int32_t kind)
    {
        const Wall* wall = getWall();
        std::vector<Location3> corners;
        for (const double along : {getPositionAlong() - getWidth() / 2.0, getPositionAlong() + getWidth() / 2.0}) {
            const Location2 p = wall->isCurved() ? wall->getArc().pointAtDistance2(along, STARTV) : wall->getPointAlong(along);
            const Vector2 n = wall->getRightNormalAt(p);
            corners.emplace_back(p.x + n.dx * offset, p.y + n.dy * offset, 0.0);
        }
        const Location3 quad[] = {{corners[0].x, corners[0].y, 36.0},
                                  {corners[1].x, corners[1].y, 36.0},
                                  {corners[1].x, corners[1].y, 72.0},
                                  {corners[0].x, corners[0].y, 72.0}};
        model.addPolygonFace(quad, nullptr, 4, false, wall->getPlanIndex(), kind, 0, this, false);
    }
    bool mLate;
};

// The pieces an opening's faces of a kind are in, and how far the points of
// their bottom edges (sampled every tenth of an edge) lie from the circle
// about the origin of the radius (120 less the face's offset: the wall
// turns counter-clockwise, side 0 looks to the centre).
// How far a chord of the 7.5 degree grid lies inside the arc of radius 120
// at its middle; the chords of the faces either side of the arc keep it.
const double kChordSag = 120.0 * (1.0 - std::cos(3.75 * std::numbers::pi / 180.0));

struct ArcFit {
    int pieces = 0;
    double worstOff = 0.0;
};
ArcFit fitOnCircle(plan3D& model, const opening& owner, int32_t kind, double radius)
{
    ArcFit fit;
    for (auto& face : model.getFaces()) {
        if (face == nullptr || face->getOwnerObject() != &owner || face->mKind != kind) {
            continue;
        }
        const auto& v = face->getVertices();
        ++fit.pieces;
        for (size_t i = 0; i < v.size(); ++i) {
            const Location3& a = v[i];
            const Location3& b = v[(i + 1) % v.size()];
            if (std::fabs(a.z - 36.0) > 1e-9 || std::fabs(b.z - 36.0) > 1e-9) {
                continue;
            }
            for (int k = 0; k <= 10; ++k) {
                const double x = a.x + (b.x - a.x) * k / 10.0;
                const double y = a.y + (b.y - a.y) * k / 10.0;
                fit.worstOff = std::max(fit.worstOff, std::fabs(std::hypot(x, y) - radius));
            }
        }
    }
    return fit;
}

TEST_F(WallFacesFloor, AnOpeningInACurvedWallIsBentOntoTheArcWhenItAsksAndComesBackToItsWall)
{
    struct Case {
        const char* what;
        uint32_t flags;
        bool late;
        bool sidesBent;
        bool ownBent;
    };
    const Case cases[] = {
        {"no curve-mapping bit: built straight", 0x2000, false, false, false},
        {"bent sides; its own faces as they are", 0x6000, false, true, false},
        {"placed without units: bent too", 0xA000, false, true, false},
        {"its own faces bent with its sides", 0x6000, true, true, true},
    };
    for (const Case& c : cases) {
        // A quarter circle of radius 120 about the origin, counter-clockwise.
        Wall* wall = addWall({120, 0}, {0, 120});
        wall->setReferenceLine(cirArc({0, 0}, 120.0, 0.0, std::numbers::pi / 2.0, false));
        setHeights(*wall, 0.0, 96.0);
        auto* before = new opening();
        before->setPositionAlong(20.0);
        before->setWidth(10.0);
        wall->addOpening(before, Wall::kAddQuiet, false);
        auto* hole = new StraightBuiltOpening(c.late);
        hole->setPositionAlong(90.0);
        hole->setWidth(40.0);
        wall->addOpening(hole, Wall::kAddQuiet, false);
        auto* after = new opening();
        after->setPositionAlong(150.0);
        after->setWidth(10.0);
        wall->addOpening(after, Wall::kAddQuiet, false);
        hole->setStateFlags(0xFFFFFFFFu, false);
        hole->setStateFlags(c.flags, true);
        const std::vector<lobject*> listed = wall->getOpeningList();

        plan3D model(floor, document.getGenInfo());
        wall->buildFaces(model);
        const double half = wall->getThickness() / 2.0;
        using Kinds = StraightBuiltOpening;
        for (const auto& [kind, radius, bent, what] :
             {std::tuple{Kinds::kSideKind, 120.0 - half, c.sidesBent, "side 0"},
              std::tuple{Kinds::kSideKind + 1, 120.0 + half, c.sidesBent, "side 1"},
              std::tuple{Kinds::kOwnKind, 120.0, c.ownBent, "own face"}}) {
            const ArcFit fit = fitOnCircle(model, *hole, kind, radius);
            if (bent) {
                // 40 along the arc spans 19 degrees: cut at the 7.5 degree
                // grid into three chords or more (more where the range is
                // grown to project it), each within its sagitta.
                EXPECT_GE(fit.pieces, 3) << c.what << ": " << what;
                EXPECT_LT(fit.worstOff, kChordSag + 1e-6)
                    << c.what << ": " << what;
            } else {
                EXPECT_EQ(fit.pieces, 1) << c.what << ": " << what;
                EXPECT_GT(fit.worstOff, 1.0) << c.what << ": " << what;
            }
        }
        // The openings are back in their wall, in their order, their state
        // flags as they were.
        EXPECT_EQ(wall->getOpeningList(), listed) << c.what;
        EXPECT_EQ(hole->getWall(), wall) << c.what;
        EXPECT_EQ(hole->getStateFlags(), c.flags) << c.what;
    }
}

TEST_F(WallFacesFloor, AChainInACurvedWallIsBentAsOneWhenItsFirstOpeningAsks)
{
    for (const uint32_t flags : {0x2000u, 0x2001u, 0x6000u}) {
        Wall* wall = addWall({120, 0}, {0, 120});
        wall->setReferenceLine(cirArc({0, 0}, 120.0, 0.0, std::numbers::pi / 2.0, false));
        setHeights(*wall, 0.0, 96.0);
        // Two windows side by side, joined; unequal, so that the chain is
        // bent rather than laid a unit a chord.
        auto* first = new StraightBuiltOpening();
        auto* second = new StraightBuiltOpening();
        for (const auto& [window, along, width] : {std::tuple{first, 70.0, 40.0}, std::tuple{second, 105.0, 30.0}}) {
            window->setPositionAlong(along);
            window->setWidth(width);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(72 * 16);
            wall->addOpening(window, Wall::kAddQuiet, false);
        }
        first->setChainFlags(opening::kJoinedToNext);
        first->setStateFlags(flags, true);
        ASSERT_EQ(OpeningChains::collectChain(*first).size(), 2u);

        plan3D model(floor, document.getGenInfo());
        wall->buildFaces(model);
        const bool bent = flags != 0x2000u;
        for (const opening* member : {first, second}) {
            const ArcFit fit = fitOnCircle(model, *member, StraightBuiltOpening::kSideKind + 1,
                                           120.0 + wall->getThickness() / 2.0);
            if (bent) {
                EXPECT_GE(fit.pieces, 2) << flags;
                EXPECT_LT(fit.worstOff, kChordSag + 1e-6) << flags;
            } else {
                EXPECT_EQ(fit.pieces, 1) << flags;
                EXPECT_GT(fit.worstOff, 2.0 * kChordSag) << flags;
            }
            EXPECT_EQ(member->getWall(), wall);
        }
        EXPECT_EQ(wall->getOpeningList().size(), 2u);
    }
}

TEST_F(WallFacesFloor, ACurvedWallsFacesFollowItsArcAndEncloseItsBodyLessItsWindow)
{
    for (const bool withWindow : {false, true}) {
        // 1.5 radians of the circle of radius 120 about the origin: 180 long.
        Wall* wall = addWall({120, 0}, {120 * std::cos(1.5), 120 * std::sin(1.5)});
        wall->setReferenceLine(cirArc({0, 0}, 120.0, 0.0, 1.5, false));
        setHeights(*wall, 0.0, 96.0);
        if (withWindow) {
            auto* window = new opening();
            window->setPositionAlong(90.0);
            window->setWidth(30.0);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(72 * 16);
            wall->addOpening(window, Wall::kAddQuiet, false);
        }
        plan3D model(floor, document.getGenInfo());
        const std::vector<Face*> faces = facesOf(model, *wall);
        ASSERT_FALSE(faces.empty());
        // The enclosed volume (the faces look outwards) and the radii the
        // faces' corners reach.
        double volume = 0.0;
        double nearest = DBL_MAX;
        double farthest = 0.0;
        for (const Face* face : faces) {
            const Location3 c = face->getCentroid();
            const Vector3 n = face->getUnitNormal();
            volume += areaOf(*face) * (c.x * n.dx + c.y * n.dy + c.z * n.dz) / 3.0;
            for (const Location3& v : face->getVertices()) {
                nearest = std::min(nearest, std::hypot(v.x, v.y));
                farthest = std::max(farthest, std::hypot(v.x, v.y));
            }
        }
        const double half = wall->getThickness() / 2.0;
        EXPECT_NEAR(nearest, 120.0 - half, 1e-5) << withWindow;
        EXPECT_NEAR(farthest, 120.0 + half, 1e-5) << withWindow;
        // The faces enclose the layers' solids: thickness x height x arc
        // length with the first layer's wraps of the free ends, less the
        // window's hole.
        double body = 0.0;
        for (const WallLayerPiece& piece : wall->getMainPart().getLayerPieces()) {
            if (piece.hasSolid()) {
                GProp_GProps props;
                BRepGProp::VolumeProperties(piece.getSolid(), props);
                body += props.Mass();
            }
        }
        const double hole = withWindow ? 2.0 * half * 30.0 * 36.0 : 0.0;
        EXPECT_GT(body, 2.0 * half * 96.0 * 180.0 - hole) << withWindow;
        EXPECT_LT(body, 2.0 * half * 96.0 * 183.0 - hole) << withWindow;
        EXPECT_NEAR(volume, body, body * 1e-3) << withWindow;
    }
}
