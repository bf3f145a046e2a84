// A room's floor and ceiling in 3D: the probes that find the platforms
// beside its outline, which platforms count, and the level faces the
// platforms cut from its outline.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "WallPlanFixture.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "rooms/RoomMoldingObject.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "rooms/RoomWallSide.h"
#include "rooms/RoomSurfaceFaces.h"
#include "rooms/roomLine.h"
#include "rooms/roomParam.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "openings/door.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPart.h"
#include "wall/WallTypeLines.h"

namespace {

TEST(RoomSurfaceProbes, ProbesStandTwoModulesInAndEveryThreeModulesOrAtTheMiddle)
{
    UnitSystemGuard units(false);
    EXPECT_EQ(surfaceProbeDistances(24.0), std::vector<double>{});
    EXPECT_EQ(surfaceProbeDistances(24.5), std::vector<double>{12.25});
    EXPECT_EQ(surfaceProbeDistances(71.0), std::vector<double>{35.5});
    EXPECT_EQ(surfaceProbeDistances(72.0), std::vector<double>{24.0});
    EXPECT_EQ(surfaceProbeDistances(84.0), (std::vector<double>{24.0, 42.0}));
    const std::vector<double> long120 = surfaceProbeDistances(120.0);
    ASSERT_EQ(long120.size(), 3u);
    EXPECT_DOUBLE_EQ(long120[2], 24.0 + 2 * 72.0 / 3.0);
}

TEST(RoomSurfaceProbes, InAMetricDocumentTheProbesStartSixtyIn)
{
    UnitSystemGuard units(true);
    EXPECT_EQ(surfaceProbeDistances(180.0), std::vector<double>{60.0});
    EXPECT_EQ(surfaceProbeDistances(179.0), std::vector<double>{89.5});
}

struct SurfaceFloor : ::testing::Test, rooms_test::WallPlan {
    SurfaceFloor()
    {
        loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
        theRoom = floor->findRoomAt({96, 72}, 1, nullptr);
    }
    // A square platform of the kind, clockwise, at the elevation.
    platForm* platformAt(double x0, double y0, double x1, double y1, double elevation, int32_t kind = 2)
    {
        auto* p = new platForm();
        p->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
        if (p->getArea() < 0.0) {
            p->reverse();
        }
        p->setPlatKind(kind);
        p->setElevation(elevation);
        p->setInteriorPoint({(x0 + x1) / 2, (y0 + y1) / 2});
        floor->addPlatform(p, -1);
        return p;
    }
    std::vector<Face*> surfaceFaces(plan3D& model, int32_t kind)
    {
        std::vector<Face*> faces;
        for (auto& face : model.getFaces()) {
            if (face != nullptr && face->mKind == static_cast<uint32_t>(kind)) {
                faces.push_back(face.get());
            }
        }
        return faces;
    }
    // The signed area of a level face.
    static double faceArea(const Face& face)
    {
        double area = 0.0;
        for (int32_t i = 0; i < face.getVertexCount(); ++i) {
            const Location3& p = face.getVertex(i);
            const Location3& q = face.getVertex((i + 1) % face.getVertexCount());
            area += (p.x * q.y - q.x * p.y) / 2.0;
        }
        return area;
    }
    UnitSystemGuard units{false};
    room* theRoom = nullptr;
};

TEST_F(SurfaceFloor, APlatformUnderTheRoomGivesOneLevelFloorFaceOverTheRoomsOutline)
{
    ASSERT_NE(theRoom, nullptr);
    const double floorLevel = theRoom->getFloorElevation();
    platForm* under = platformAt(-3, -3, 195, 147, floorLevel);
    EXPECT_TRUE(theRoom->acceptsPlatform(*under, kSurfaceFloor));
    std::vector<platForm*> found;
    std::vector<std::unique_ptr<polyLineS>> loops;
    theRoom->buildOutline(0, loops, 263, nullptr, 0);
    ASSERT_FALSE(loops.empty());
    collectSurfacePlatforms(*theRoom, kSurfaceFloor, *loops.front(), found);
    EXPECT_EQ(found, std::vector<platForm*>{under});

    plan3D model(floor, document.getGenInfo());
    theRoom->addSurfaceFaces(model, false);
    const std::vector<Face*> faces = surfaceFaces(model, kFloorSurfaceFaceKind);
    ASSERT_EQ(faces.size(), 1u);
    double minX = 1e9, maxX = -1e9;
    for (int32_t i = 0; i < faces[0]->getVertexCount(); ++i) {
        EXPECT_NEAR(faces[0]->getVertex(i).z, getRoomFloorHeight(theRoom, floor, true), 1e-9);
        minX = std::min(minX, faces[0]->getVertex(i).x);
        maxX = std::max(maxX, faces[0]->getVertex(i).x);
    }
    // Inside the walls' faces, 3 in from the centre lines.
    EXPECT_NEAR(minX, 3.0, 1e-6);
    EXPECT_NEAR(maxX, 189.0, 1e-6);
    // The area alone, without faces.
    EXPECT_NEAR(theRoom->buildSurfacePieces(*theRoom, nullptr, kSurfaceFloor, 0.0, kFloorSurfaceFaceKind, nullptr, nullptr),
                186.0 * 138.0, 1e-6);
}

// A closed outline to clip with, turned to run as the polygon operations
// take it.
std::unique_ptr<polyLineS> clipOutline(std::unique_ptr<polyLineS> outline)
{
    outline->setClosed(true);
    if (outline->getArea() < 0.0) {
        outline->reverse();
    }
    return outline;
}

std::unique_ptr<polyLineS> clipRectangle(double x0, double y0, double x1, double y1)
{
    auto outline = std::make_unique<polyLineS>();
    outline->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
    return clipOutline(std::move(outline));
}

// The half disc of radius 60 round (96, 72) right of x = 96: a round edge
// from (96, 12) to (96, 132) and the straight one back.
std::unique_ptr<polyLineS> clipHalfDisc()
{
    auto outline = std::make_unique<polyLineS>();
    outline->appendEdge(new cirArc({96, 72}, 60.0, -M_PI / 2.0, M_PI / 2.0, false));
    outline->appendEdge(new Line(pvector(Location2(96, 132), Location2(96, 12))));
    return clipOutline(std::move(outline));
}

// The floor's area alone, measured inside an outline the caller gives: the
// room's floor runs 3 to 189 across and 3 to 141 up, inside the walls.
TEST_F(SurfaceFloor, TheFloorsAreaAloneCountsOnlyWhatLiesInsideTheCallersOutline)
{
    ASSERT_NE(theRoom, nullptr);
    platformAt(-3, -3, 195, 147, theRoom->getFloorElevation());
    const double whole = 186.0 * 138.0;
    struct Case {
        const char* name;
        std::unique_ptr<polyLineS> clip;
        double area;
    };
    Case cases[] = {
        {"no outline", nullptr, whole},
        {"the left half", clipRectangle(-50, -50, 96, 200), 93.0 * 138.0},
        {"none of it", clipRectangle(300, 300, 400, 400), 0.0},
        {"all of it", clipRectangle(-50, -50, 300, 300), whole},
        {"a half disc inside", clipHalfDisc(), M_PI * 60.0 * 60.0 / 2.0},
        // A band 30 high under a half disc of radius 60 round (96, 111):
        // the floor's top at 141 cuts through the round edge, 30 up it.
        {"through a round edge", nullptr,
         120.0 * 30.0 + 30.0 * std::sqrt(60.0 * 60.0 - 30.0 * 30.0) + 60.0 * 60.0 * std::asin(0.5)},
    };
    {
        auto through = std::make_unique<polyLineS>();
        through->appendEdge(new cirArc({96, 111}, 60.0, 0.0, M_PI, false));
        through->appendEdge(new Line(pvector(Location2(36, 111), Location2(36, 81))));
        through->appendEdge(new Line(pvector(Location2(36, 81), Location2(156, 81))));
        through->appendEdge(new Line(pvector(Location2(156, 81), Location2(156, 111))));
        cases[5].clip = clipOutline(std::move(through));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(theRoom->buildSurfacePieces(*theRoom, nullptr, kSurfaceFloor, 0.0, kFloorSurfaceFaceKind,
                                                c.clip.get(), nullptr),
                    c.area, 1e-6);
        // The outline's own area, as the materials list measures it.
        EXPECT_NEAR(theRoom->getSurfaceOutlineArea(kSurfaceFloor, c.clip.get()), c.area, 1e-6);
    }
    // Pieces handed back stay whole: the outline bounds only an area asked
    // for.
    std::vector<SurfacePiece> pieces;
    const std::unique_ptr<polyLineS> half = clipRectangle(-50, -50, 96, 200);
    theRoom->buildSurfacePieces(*theRoom, nullptr, kSurfaceFloor, 0.0, kFloorSurfaceFaceKind, half.get(), &pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(std::fabs(pieces.front().outline->getArea()), whole, 1e-6);
}

// A wall that stops inside the room, from the middle of its bottom wall 48
// in: the room's outline runs round its end, the floor runs on under it as
// one face over the whole room. A room without such a wall is its own.
TEST_F(SurfaceFloor, AFloorRunsOnUnderTheEndOfAWallThatStopsInsideTheRoom)
{
    ASSERT_NE(theRoom, nullptr);
    EXPECT_EQ(withoutWallWraps(*theRoom), nullptr);
    Wall* bottom = nullptr;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        Wall* w = floor->getWalls().getAt(i);
        if (w != nullptr && std::fabs(w->getEndPoint(0).y) < 1e-9 && std::fabs(w->getEndPoint(1).y) < 1e-9) {
            bottom = w;
        }
    }
    ASSERT_NE(bottom, nullptr);
    branch(bottom, {96, 0}, {96, 48});
    room* around = floor->findRoomAt({40, 72}, 1, nullptr);
    ASSERT_NE(around, nullptr);
    // The room's own outline leaves the wall's end out.
    std::vector<std::unique_ptr<polyLineS>> loops;
    around->buildOutline(0, loops, 263, nullptr, 0);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_LT(std::fabs(loops.front()->getSignedArea()), 186.0 * 138.0 - 200.0);
    const std::unique_ptr<room> unwrapped = withoutWallWraps(*around);
    ASSERT_NE(unwrapped, nullptr);
    EXPECT_LT(unwrapped->getWallSides().size(), around->getWallSides().size());

    platformAt(-3, -3, 195, 147, around->getFloorElevation());
    plan3D model(floor, document.getGenInfo());
    around->addSurfaceFaces(model, false);
    const std::vector<Face*> faces = surfaceFaces(model, kFloorSurfaceFaceKind);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_NEAR(std::fabs(faceArea(*faces[0])), 186.0 * 138.0, 1e-6);
}

// The outside of the building (the loop of type 0 round the walls' outer
// faces) gets no floor on a platform under the whole floor, nor does a
// deck whose floor mark is set; a deck without it does.
TEST_F(SurfaceFloor, TheOutsideOfTheBuildingAndADeckWithItsFloorMarkGetNoFloor)
{
    ASSERT_NE(theRoom, nullptr);
    platformAt(-300, -300, 500, 500, theRoom->getFloorElevation());
    room* outside = nullptr;
    for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
        room* r = floor->getRooms().getAt(i);
        if (r != nullptr && r->getRoomType() == RoomType::kExterior) {
            outside = r;
        }
    }
    ASSERT_NE(outside, nullptr);
    ASSERT_FALSE(outside->getWallSides().empty());
    const auto floorFaces = [&](const room& r) {
        plan3D model(floor, document.getGenInfo());
        r.addSurfaceFaces(model, false);
        return surfaceFaces(model, kFloorSurfaceFaceKind).size();
    };
    EXPECT_EQ(floorFaces(*outside), 0u);
    struct Case {
        const char* what;
        int16_t type;
        uint8_t mark;
        size_t faces;
    };
    const Case cases[] = {
        {"a room", 1, 1, 1},
        {"a deck", RoomType::kDeck, 0, 1},
        {"a deck with its floor mark", RoomType::kDeck, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theRoom->setRoomType(c.type);
        theRoom->setDeckLevelFlag(c.mark);
        EXPECT_EQ(floorFaces(*theRoom), c.faces);
    }
}

// A platform flagged as a deck's (0x40) is refused by a room when the room
// its room index names is a deck with its floor mark set; for a ceiling
// only when the taking room's type group is 0.
TEST_F(SurfaceFloor, ADeckPlatformIsRefusedOnlyWhereItsDeckHasItsFloorMark)
{
    ASSERT_NE(theRoom, nullptr);
    platForm* deck = platformAt(-3, -3, 195, 147, theRoom->getFloorElevation());
    deck->setRoomNo(floor->getRooms().indexOf(theRoom));
    ASSERT_GE(deck->getRoomNo(), 0);
    struct Case {
        const char* what;
        uint32_t flags;
        int16_t deckType;
        uint8_t mark;
        int16_t group;
        bool floorTaken;
        bool ceilingTaken;
    };
    const Case cases[] = {
        {"no deck flag", 0, RoomType::kDeck, 1, 0, true, true},
        {"a deck without its floor mark", 0x40, RoomType::kDeck, 0, 0, true, true},
        {"a deck with its floor mark", 0x40, RoomType::kDeck, 1, 0, false, false},
        {"a deck with its floor mark over a room of a group", 0x40, RoomType::kDeck, 1, 6, false, true},
        {"another room with the mark", 0x40, 1, 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deck->setPlatFlags(c.flags);
        theRoom->setRoomType(c.deckType);
        theRoom->setDeckLevelFlag(c.mark);
        theRoom->setRoomTypeGroup(c.group);
        EXPECT_EQ(theRoom->acceptsPlatform(*deck, kSurfaceFloor), c.floorTaken);
        EXPECT_EQ(theRoom->acceptsPlatform(*deck, kSurfaceCeiling), c.ceilingTaken);
    }
}

TEST_F(SurfaceFloor, APlatformAtAnotherHeightCountsOnlyWithFlag0x80AndARoomWithoutFloorBuildsNone)
{
    ASSERT_NE(theRoom, nullptr);
    platForm* higher = platformAt(-3, -3, 195, 147, theRoom->getFloorElevation() + 8.0);
    EXPECT_FALSE(theRoom->acceptsPlatform(*higher, kSurfaceFloor));
    EXPECT_TRUE(theRoom->acceptsPlatform(*higher, kSurfaceCeiling));
    {
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, false);
        EXPECT_TRUE(surfaceFaces(model, kFloorSurfaceFaceKind).empty());
    }
    higher->setPlatFlags(0x80);
    {
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, false);
        EXPECT_EQ(surfaceFaces(model, kFloorSurfaceFaceKind).size(), 1u);
    }
    // A room whose parameters leave out its floor.
    theRoom->setRoomFlags(0x1);
    {
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, false);
        EXPECT_TRUE(surfaceFaces(model, kFloorSurfaceFaceKind).empty());
    }
    // A platform that builds no faces is no floor.
    higher->setPlatFlags(0x1);
    EXPECT_FALSE(theRoom->acceptsPlatform(*higher, kSurfaceFloor));
}

TEST_F(SurfaceFloor, ARaisedFloorLiesAtItsHeightInModelUnits)
{
    ASSERT_NE(theRoom, nullptr);
    theRoom->setFloorHeightRaw(8 * 16);
    ASSERT_DOUBLE_EQ(theRoom->getFloorElevation(), 8.0);
    platformAt(-3, -3, 195, 147, 8.0);
    plan3D model(floor, document.getGenInfo());
    theRoom->addSurfaceFaces(model, false);
    const std::vector<Face*> floors = surfaceFaces(model, kFloorSurfaceFaceKind);
    ASSERT_EQ(floors.size(), 1u);
    for (int32_t i = 0; i < floors[0]->getVertexCount(); ++i) {
        EXPECT_NEAR(floors[0]->getVertex(i).z, 8.0, 1e-9);
    }
    EXPECT_NEAR(theRoom->getSurfaceOutlineArea(kSurfaceFloor), 186.0 * 138.0, 1e-6);
}

TEST_F(SurfaceFloor, AFloorBuiltOnTheRoomAboveStepsDownAQuarterInchOrItsMetricScale)
{
    ASSERT_NE(theRoom, nullptr);
    // The same rectangle upstairs, whose room's floor is built on the room
    // under it.
    plan* ground = floor;
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    floor = document.getFloorPlan(2);
    auto groundVertices = std::move(vertices);
    vertices.clear();
    loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    room* over = floor->findRoomAt({96, 72}, 1, nullptr);
    floor = ground;
    ASSERT_NE(over, nullptr);
    over->setRoomFlags(0x1 | 0x20 | 0x100);
    // Counted at any height, so that the floor stands in either unit system.
    platformAt(-3, -3, 195, 147, theRoom->getFloorElevation())->setPlatFlags(0x80);
    const auto lowestFloorZ = [&]() {
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, false);
        const std::vector<Face*> floors = surfaceFaces(model, kFloorSurfaceFaceKind);
        EXPECT_EQ(floors.size(), 1u);
        double z = 1e9;
        for (Face* face : floors) {
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                z = std::min(z, face->getVertex(i).z);
            }
        }
        return z;
    };
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        UnitSystemGuard system(metric);
        theRoom->setRoomType(1);
        bool lowered = false;
        ASSERT_EQ(theRoom->getSurfaceBuildMode(lowered), 1);
        const double level = lowestFloorZ();
        // Type 7 lies under the room above, whose floor is built on it.
        theRoom->setRoomType(7);
        ASSERT_LT(theRoom->getSurfaceBuildMode(lowered), 0);
        EXPECT_NEAR(level - lowestFloorZ(), 0.2501 * (metric ? 2.5 : 1.0), 1e-9);
    }
}

TEST(RoomSurfaceLoops, AnOutlineOfFourSquareInchesOrLessGetsNoFloor)
{
    // Walls 6 thick round a square: the room inside is 2 across at a side
    // of 8 (an area of 4), a little more at 8.1.
    for (const double side : {8.0, 8.1}) {
        SCOPED_TRACE(side);
        UnitSystemGuard units(false);
        rooms_test::WallPlan tiny;
        tiny.loop({{0, 0}, {side, 0}, {side, side}, {0, side}});
        room* inside = tiny.floor->findRoomAt({side / 2, side / 2}, 1, nullptr);
        ASSERT_NE(inside, nullptr);
        // Too small for probes along the edges: a platform inside the room,
        // found by its edges' midpoints.
        auto* under = new platForm();
        under->setFromPoints({{3.5, 3.5}, {side - 3.5, 3.5}, {side - 3.5, side - 3.5}, {3.5, side - 3.5}}, false,
                             true);
        if (under->getArea() < 0.0) {
            under->reverse();
        }
        under->setPlatKind(1);
        under->setElevation(inside->getFloorElevation());
        under->setInteriorPoint({side / 2, side / 2});
        tiny.floor->addPlatform(under, -1);
        plan3D model(tiny.floor, tiny.document.getGenInfo());
        inside->addSurfaceFaces(model, false);
        size_t floors = 0;
        for (auto& face : model.getFaces()) {
            floors += face != nullptr && face->mKind == static_cast<uint32_t>(kFloorSurfaceFaceKind) ? 1 : 0;
        }
        EXPECT_EQ(floors, side > 8.0 ? 1u : 0u);
    }
}

// Three marked edges of a notch out of the room's outline get a piece that
// covers the notch and reaches a nominal inch into the room; a notch whose
// sides differ by more than that, or whose edges are not all marked, none.
TEST(RoomSurfaceLoops, ANotchOfThreeMarkedEdgesGetsAPieceReachingAnInchIntoTheRoom)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* what;
        double backSide;  // length of the notch's closing side
        bool middleMarked;
        bool piece;
    };
    const Case cases[] = {
        {"a square notch", 10.0, true, true},
        {"sides half an inch apart", 10.5, true, true},
        {"sides an inch and a half apart", 11.5, true, false},
        {"the bottom not marked", 10.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double top = c.backSide - 10.0;
        polyLineS loop;
        loop.setFromPoints({{0, 0}, {40, 0}, {40, -10}, {60, -10}, {60, top}, {100, top}, {100, 60}, {0, 60}},
                           false, true);
        for (int32_t i = 0; i < loop.numEdges(); ++i) {
            const Line& edge = loop.getLine(i);
            const Location2 a = edge.getStart();
            const Location2 b = edge.getEndPoint(ENDV);
            const bool notch = (a.x == 40 && b.x == 40) || (a.x == 60 && b.x == 60) || (a.y == -10 && b.y == -10);
            if (notch && (c.middleMarked || a.y != b.y)) {
                loop.getLine(i).getOrCreateRoomLine().setFlags(0x04);
            }
        }
        std::vector<SurfacePiece> pieces;
        addNotchPieces(loop, pieces, 7.0);
        ASSERT_EQ(pieces.size(), c.piece ? 1u : 0u);
        if (!c.piece) {
            continue;
        }
        EXPECT_EQ(pieces[0].elevation, 7.0);
        std::vector<Location2> corners;
        pieces[0].outline->getVertices(corners);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Location2& p : corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(minX, 40.0, 1e-9);
        EXPECT_NEAR(maxX, 60.0, 1e-9);
        EXPECT_NEAR(minY, -10.0, 1e-9);
        EXPECT_NEAR(maxY, 1.0, 1e-9);
        EXPECT_NEAR(std::fabs(pieces[0].outline->getArea()), 20.0 * 11.0, 1e-9);
        // It runs the loop's way round.
        EXPECT_EQ(pieces[0].outline->getSignedArea() < 0.0, loop.getSignedArea() < 0.0);
    }
}

// A notch whose bottom runs round an arc (a room edge along a curved wall
// between two radial sides): its piece is closed by the bottom's arc moved
// back across the notch's mouth and a nominal inch on, round the same
// centre. The bottom's arc runs a sixth of a turn round (0, 0) with the
// notch's mouth 10 from it; the notch leaves the room either away from the
// arc's centre or toward it.
TEST(RoomSurfaceLoops, ANotchRoundAnArcGetsAPieceClosedByTheArcMovedAnInchIntoTheRoom)
{
    UnitSystemGuard units(false);
    const double pi = 3.14159265358979;
    struct Case {
        const char* what;
        double bottomRadius;  // of the notch's bottom
        double mouthRadius;   // where its first side starts
        double lastSide;      // length of its last side
        double skew;          // of the first side's start along the mouth, off the radius
        double closingRadius; // of the piece's closing arc; 0 for no piece
    };
    const Case cases[] = {
        {"away from the arc's centre", 60.0, 50.0, 10.0, 0.0, 49.0},
        {"sides half an inch apart", 60.0, 50.0, 10.5, 0.0, 49.0},
        {"toward the arc's centre", 100.0, 110.0, 10.0, 0.0, 111.0},
        {"sides an inch and a half apart", 60.0, 50.0, 11.5, 0.0, 0.0},
        {"the first side off the arc's radius", 60.0, 50.0, 10.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arc's ends, round from the left one to the right one, with the
        // room on the side of the mouth.
        const bool away = c.mouthRadius < c.bottomRadius;
        const double from = away ? 4.0 * pi / 3.0 : 2.0 * pi / 3.0;
        const double to = away ? 5.0 * pi / 3.0 : pi / 3.0;
        const auto at = [](double radius, double angle) {
            return Location2(radius * std::cos(angle), radius * std::sin(angle));
        };
        const Location2 firstMouth = at(c.mouthRadius, from);
        const Location2 lastMouth = at(c.bottomRadius + (away ? -c.lastSide : c.lastSide), to);
        const double y = firstMouth.y;
        // The room lies above the mouth; the notch goes down out of it.
        const double room = 80.0;
        polyLineS loop;
        loop.setFromPoints({{firstMouth.x - 30.0, y},
                            {firstMouth.x + c.skew, y},
                            at(c.bottomRadius, from),
                            at(c.bottomRadius, to),
                            lastMouth,
                            {lastMouth.x + 30.0, y},
                            {lastMouth.x + 30.0, y + room},
                            {firstMouth.x - 30.0, y + room}},
                           false, true);
        loop.curveEdge(2, cirArc(Location2(0, 0), c.bottomRadius, from, to, !away).getArcGeometry());
        ASSERT_TRUE(loop.getLine(2).isArc());
        for (const int32_t i : {1, 2, 3}) {
            loop.getLine(i).getOrCreateRoomLine().setFlags(0x04);
        }
        std::vector<SurfacePiece> pieces;
        addNotchPieces(loop, pieces, 7.0);
        ASSERT_EQ(pieces.size(), c.closingRadius > 0.0 ? 1u : 0u);
        if (pieces.empty()) {
            continue;
        }
        EXPECT_EQ(pieces[0].elevation, 7.0);
        polyLine& piece = *pieces[0].outline;
        // Two sides along the radii and two arcs round the one centre: the
        // notch's bottom and the closing arc.
        std::vector<double> radii;
        for (int32_t i = 0; i < piece.numEdges(); ++i) {
            if (piece.isEdgeSlotEmpty(i)) {
                continue;
            }
            const Line& edge = piece.getLine(i);
            if (edge.isArc()) {
                const auto& arc = static_cast<const cirArc&>(edge);
                EXPECT_NEAR(arc.getCenter().x, 0.0, 1e-9);
                EXPECT_NEAR(arc.getCenter().y, 0.0, 1e-9);
                EXPECT_NEAR(arc.getSweep(), pi / 3.0, 1e-9);
                radii.push_back(arc.getRadius());
            } else {
                const Location2 a = edge.getStart();
                const Location2 b = edge.getEndPoint(ENDV);
                EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0, 1e-6);
            }
        }
        std::sort(radii.begin(), radii.end());
        ASSERT_EQ(radii.size(), 2u);
        EXPECT_NEAR(radii[0], std::min(c.bottomRadius, c.closingRadius), 1e-9);
        EXPECT_NEAR(radii[1], std::max(c.bottomRadius, c.closingRadius), 1e-9);
        // The ring between them, a sixth of a turn round.
        const double ring = std::fabs(c.closingRadius * c.closingRadius - c.bottomRadius * c.bottomRadius) / 2.0;
        EXPECT_NEAR(std::fabs(piece.getArea()), ring * pi / 3.0, 1e-6);
        // It runs the loop's way round.
        EXPECT_EQ(piece.getSignedArea() < 0.0, loop.getSignedArea() < 0.0);
    }
}

struct EdgeFitCase {
    const char* what;
    double edgeY;      // the piece's edge along the wall
    double farY;       // its opposite edge
    double doorAlong;  // centre of the wall's door; none below 0
    double doorWidth;
    bool invisible;
    double fittedY;
};

// A wall up y = 0 from x = 0 to 120, 6 thick: half an inch of drywall on
// side 0 (main face at y = 2.5, surface at 3), an inch of siding on side 1
// (main face at y = -2, surface at -3). A rectangular floor piece from
// x = 10 to 110 has one edge along it.
TEST(RoomSurfaceEdges, AnEdgeOnAMainLayerFaceMovesToTheSurfaceWhereADoorCoversThreeInchesOfIt)
{
    const EdgeFitCase cases[] = {
        {"a door on side 0's main face", 2.5, 50.0, 60.0, 36.0, false, 3.0},
        {"a door on side 1's main face", -2.0, -50.0, 60.0, 36.0, false, -3.0},
        {"no door", 2.5, 50.0, -1.0, 0.0, false, 2.5},
        {"a door covering 2.9 of the edge", 2.5, 50.0, 9.9, 6.0, false, 2.5},
        {"a door covering 3 of the edge", 2.5, 50.0, 10.0, 6.0, false, 3.0},
        {"an edge already on the surface", 3.0, 50.0, 60.0, 36.0, false, 3.0},
        {"an edge off both faces", 2.8, 50.0, 60.0, 36.0, false, 2.8},
        {"an invisible wall without a door", 2.5, 50.0, -1.0, 0.0, true, 3.0},
    };
    for (const EdgeFitCase& c : cases) {
        SCOPED_TRACE(c.what);
        UnitSystemGuard units(false);
        rooms_test::WallPlan floorPlan;
        genPlanInfo& info = *floorPlan.document.getGenInfo();
        // Index 0 stands for no type of its own.
        if (info.getWallTypeCount() == 0) {
            info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
        }
        const auto typeIndex = static_cast<int16_t>(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
        Wall* wall = floorPlan.wall({0, 0}, {120, 0});
        wall->getMainPart().setWallTypeIndex(typeIndex);
        wall->setInvisible(c.invisible);
        ASSERT_NEAR(wall->getLayerLineOffset(0, 0, 1), -2.5, 1e-9);
        ASSERT_NEAR(wall->getLayerLineOffset(1, 100, 1), 3.0, 1e-9);
        if (c.doorAlong >= 0.0) {
            auto* placed = new door(&floorPlan.document);
            placed->setPositionAlong(c.doorAlong);
            placed->setWidth(c.doorWidth);
            wall->addOpening(placed, 0, false);
        }
        polyLine piece;
        piece.setFromPoints({{10, c.edgeY}, {110, c.edgeY}, {110, c.farY}, {10, c.farY}}, false, true);
        fitSurfaceEdgesToWalls(piece, *floorPlan.floor, kSurfaceFloor);
        // The edge along the wall moved as a whole; the far edge stayed.
        double nearY = 1e9;
        double farY = 1e9;
        for (int32_t j = 0; j < piece.numEdges(); ++j) {
            const pvector edge = piece.getLine(j).getPvector();
            if (std::fabs(edge.getStart().y - edge.getEndPoint(ENDV).y) > 1e-9) {
                continue;
            }
            (std::fabs(edge.getStart().y - c.farY) < 1e-9 ? farY : nearY) = edge.getStart().y;
            EXPECT_NEAR(std::fabs(edge.getStart().x - edge.getEndPoint(ENDV).x), 100.0, 1e-9);
        }
        EXPECT_NEAR(nearY, c.fittedY, 1e-9);
        EXPECT_NEAR(farY, c.farY, 1e-9);
    }
}

// Two rooms either side of a wall up x = 96; a bifold door in it makes a
// recess in the left room's outline as deep as half the wall.
TEST(RoomSurfaceEdges, ARoomsFloorLeavesADoorsRecessThatEndsOnTheMainLayerFace)
{
    UnitSystemGuard units(false);
    rooms_test::WallPlan floorPlan;
    floorPlan.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    Wall* between = floorPlan.splitAt(96, 144);
    room* left = floorPlan.floor->findRoomAt({48, 72}, -1, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(floorPlan.floor->findRoomAt({144, 72}, -1, nullptr), nullptr);
    auto* under = new platForm();
    under->setFromPoints({{-3, -3}, {195, -3}, {195, 147}, {-3, 147}}, false, true);
    if (under->getArea() < 0.0) {
        under->reverse();
    }
    under->setPlatKind(2);
    under->setElevation(left->getFloorElevation());
    under->setPlatFlags(0x80);
    under->setInteriorPoint({48, 72});
    floorPlan.floor->addPlatform(under, -1);
    auto* bifold = new door(&floorPlan.document);
    bifold->setDoorKind(door::kKindBifold);
    bifold->setPositionAlong(72.0);
    bifold->setWidth(36.0);
    between->addOpening(bifold, 0, false);
    const auto furthestFloorX = [&]() {
        plan3D model(floorPlan.floor, floorPlan.document.getGenInfo());
        left->addSurfaceFaces(model, false);
        double x = -1e9;
        size_t floors = 0;
        for (auto& face : model.getFaces()) {
            if (face == nullptr || face->mKind != static_cast<uint32_t>(kFloorSurfaceFaceKind)) {
                continue;
            }
            ++floors;
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                x = std::max(x, face->getVertex(i).x);
            }
        }
        EXPECT_EQ(floors, 1u);
        return x;
    };
    // A wall without a type of its own: the recess's back, at the wall's
    // line, lies on no main-layer face and stays.
    EXPECT_NEAR(furthestFloorX(), 96.0, 1e-6);
    // A type whose main layer's face on the left room's side runs along
    // the wall's line: the recess's back is tied to the finished surface.
    genPlanInfo& info = *floorPlan.document.getGenInfo();
    if (info.getWallTypeCount() == 0) {
        info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
    }
    const bool leftOnSide0 = between->getSignedDistance({48, 72}) < 0.0;
    const auto typeIndex = static_cast<int16_t>(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines(leftOnSide0 ? std::vector<double>{0.0, 3.0, 5.0, 6.0}
                                                   : std::vector<double>{0.0, 1.0, 3.0, 6.0},
                                       1));
    between->getMainPart().setWallTypeIndex(typeIndex);
    ASSERT_NEAR(between->getLayerLineOffset(leftOnSide0 ? 0 : 1, 0, 1), 0.0, 1e-9);
    EXPECT_NEAR(furthestFloorX(), 93.0, 1e-6);
}

// A floor platform with the flags under the whole of the half-round room
// (a straight wall from (-120, 0) to (120, 0) and an arc round (0, 0)).
void platformUnderHalfRound(rooms_test::WallPlan& floorPlan, const room& inside, uint32_t flags)
{
    auto* under = new platForm();
    under->setFromPoints({{-130, -10}, {130, -10}, {130, 130}, {-130, 130}}, false, true);
    if (under->getArea() < 0.0) {
        under->reverse();
    }
    under->setPlatKind(2);
    under->setElevation(inside.getFloorElevation());
    under->setPlatFlags(flags);
    under->setInteriorPoint({0, 60});
    floorPlan.floor->addPlatform(under, -1);
}

// A half-round room: a wall across the diameter and a curved wall of radius
// 120 round (0, 0), both 6 thick, with a platform under the room; a
// bifold door in the middle of the curved wall leaves a recess in the
// room's outline as deep as half the wall.
TEST(RoomSurfaceEdges, AFloorAlongACurvedWallFollowsItsArcAndIsTiedToItsSurfaceAtADoor)
{
    UnitSystemGuard units(false);
    rooms_test::WallPlan floorPlan;
    floorPlan.wall({-120, 0}, {120, 0});
    Wall* curved = floorPlan.arcWall({120, 0}, {-120, 0}, {0, 0});
    room* inside = floorPlan.floor->findRoomAt({0, 60}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    platformUnderHalfRound(floorPlan, *inside, 0x80);
    // The radii of the floor face's corners off the straight wall's face,
    // in order round the face, with the widest turn between two of them.
    struct Round {
        std::vector<double> radii;
        double widestTurn = 0.0;
    };
    const auto floorRound = [&]() {
        plan3D model(floorPlan.floor, floorPlan.document.getGenInfo());
        inside->addSurfaceFaces(model, false);
        Round round;
        size_t floors = 0;
        for (auto& face : model.getFaces()) {
            if (face == nullptr || face->mKind != static_cast<uint32_t>(kFloorSurfaceFaceKind)) {
                continue;
            }
            ++floors;
            std::vector<double> angles;
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                const Location3 v = face->getVertex(i);
                if (std::fabs(v.y - 3.0) > 1e-6) {
                    round.radii.push_back(std::hypot(v.x, v.y));
                    angles.push_back(std::atan2(v.y, v.x));
                }
            }
            std::sort(angles.begin(), angles.end());
            for (size_t i = 1; i < angles.size(); ++i) {
                round.widestTurn = std::max(round.widestTurn, angles[i] - angles[i - 1]);
            }
        }
        EXPECT_EQ(floors, 1u);
        return round;
    };
    const double degree = 3.14159265358979 / 180.0;
    // Without a door the face's round side lies on the curved wall's face,
    // no corner more than 7.5 degrees from the next: no chord strays more
    // than a quarter inch inside the arc.
    {
        const Round plain = floorRound();
        ASSERT_GE(plain.radii.size(), 20u);
        for (const double r : plain.radii) {
            EXPECT_NEAR(r, 117.0, 1e-6);
        }
        EXPECT_LE(plain.widestTurn, 7.5 * degree + 1e-9);
        EXPECT_LE(117.0 * (1.0 - std::cos(plain.widestTurn / 2.0)), 0.251);
    }
    // A type with half an inch of finish on the room's side: main face at
    // radius 117.5, surface at 117. A piece whose round edge lies on the
    // main face is tied round the arc to the surface where a door covers it.
    genPlanInfo& info = *floorPlan.document.getGenInfo();
    if (info.getWallTypeCount() == 0) {
        info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
    }
    const bool roomOnSide0 = curved->getArc().sideOf({0, 60}) < 0.0;
    const auto typeIndex = static_cast<int16_t>(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    curved->getMainPart().setWallTypeIndex(typeIndex);
    ASSERT_NEAR(std::fabs(curved->getLayerLineOffset(roomOnSide0 ? 0 : 1, 0, 1)), 2.5, 1e-9);
    const auto roundEdgeRadius = [](const polyLine& piece) {
        for (int32_t j = 0; j < piece.numEdges(); ++j) {
            if (!piece.isEdgeSlotEmpty(j) && piece.getLine(j).isArc()) {
                return piece.getLine(j).getRadius();
            }
        }
        return 0.0;
    };
    const auto fittedRadius = [&](bool withDoor, bool invisible) {
        std::vector<std::unique_ptr<polyLineS>> loops;
        inside->buildOutline(0, loops, 263, nullptr, 0);
        EXPECT_EQ(loops.size(), 1u);
        if (loops.empty()) {
            return 0.0;
        }
        polyLine& piece = *loops.front();
        int32_t round = -1;
        for (int32_t j = 0; j < piece.numEdges(); ++j) {
            if (!piece.isEdgeSlotEmpty(j) && piece.getLine(j).isArc()) {
                round = j;
            }
        }
        EXPECT_GE(round, 0);
        if (round < 0) {
            return 0.0;
        }
        // Onto the main face, half an inch out.
        const double r0 = piece.getLine(round).getRadius();
        piece.offsetEdge(round, 0.5);
        if (piece.getLine(round).getRadius() < r0) {
            piece.offsetEdge(round, -1.0);
        }
        EXPECT_NEAR(roundEdgeRadius(piece), 117.5, 1e-6);
        std::unique_ptr<door> made;
        if (withDoor) {
            made = std::make_unique<door>(&floorPlan.document);
            made->setWidth(36.0);
            made->setPositionAlong(curved->getLength() / 2.0);
            curved->getOpeningList().push_back(made.get());
        }
        curved->setInvisible(invisible);
        fitSurfaceEdgesToWalls(piece, *floorPlan.floor, kSurfaceFloor);
        curved->setInvisible(false);
        curved->getOpeningList().clear();
        return roundEdgeRadius(piece);
    };
    EXPECT_NEAR(fittedRadius(false, false), 117.5, 1e-6);
    EXPECT_NEAR(fittedRadius(true, false), 117.0, 1e-6);
    // Along an invisible curved wall the whole arc counts, without a door.
    EXPECT_NEAR(fittedRadius(false, true), 117.0, 1e-6);
}

// The half-round room's floor (inside the walls: radius 117, above 3)
// measured inside an outline that crosses its round edge: the part right of
// x = 60 follows the arc, not a chord of it.
TEST(RoomSurfaceEdges, ARoundFloorsAreaInsideAnOutlineAcrossItsArcFollowsTheArc)
{
    UnitSystemGuard units(false);
    rooms_test::WallPlan floorPlan;
    floorPlan.wall({-120, 0}, {120, 0});
    floorPlan.arcWall({120, 0}, {-120, 0}, {0, 0});
    room* inside = floorPlan.floor->findRoomAt({0, 60}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    platformUnderHalfRound(floorPlan, *inside, 0);
    const std::unique_ptr<polyLineS> clip = clipRectangle(60, -50, 200, 200);
    // The disc's area right of x and above 3, up to where the arc meets 3.
    const double r = 117.0;
    const auto underArc = [r](double x) { return (x * std::sqrt(r * r - x * x) + r * r * std::asin(x / r)) / 2.0; };
    const double end = std::sqrt(r * r - 9.0);
    const double expected = underArc(end) - underArc(60.0) - 3.0 * (end - 60.0);
    EXPECT_NEAR(inside->buildSurfacePieces(*inside, nullptr, kSurfaceFloor, 0.0, kFloorSurfaceFaceKind, clip.get(),
                                           nullptr),
                expected, 1e-6);
    EXPECT_NEAR(inside->getSurfaceOutlineArea(kSurfaceFloor, clip.get()), expected, 1e-6);
}

// A curved wall of radius 120 round (0, 0), half an inch of finish on its
// inner side (main face at radius 117.5, surface at 117). A floor piece
// whose round edge runs along the main face from the top of the arc a
// sixth of a turn round; a 6 wide door is centred on the point of the
// wall's arc at the top moved round by a shift toward the edge, so that it
// overlaps the edge round the arc by 3 plus the shift. The door is placed by that point, not by a number along the
// wall, so the case does not depend on how positions along a curved wall
// are counted.
TEST(RoomSurfaceEdges, ACurvedWallsDoorTiesTheRoundEdgeOnlyWhereItCoversThreeInchesOfItRoundTheArc)
{
    struct Case {
        const char* what;
        double shift;  // of the door's centre from the top, round the arc toward the edge
        double fittedRadius;
    };
    const Case cases[] = {
        {"3.1 of the edge covered", 0.1, 117.0},
        {"2.9 of the edge covered", -0.1, 117.5},
        {"the door wholly on the edge", 10.0, 117.0},
        {"the door wholly beyond the edge's start", -10.0, 117.5},
    };
    const double quarter = 3.14159265358979 / 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitSystemGuard units(false);
        rooms_test::WallPlan floorPlan;
        Wall* curved = floorPlan.arcWall({120, 0}, {-120, 0}, {0, 0});
        genPlanInfo& info = *floorPlan.document.getGenInfo();
        if (info.getWallTypeCount() == 0) {
            info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
        }
        const bool insideOnSide0 = curved->getArc().sideOf({0, 60}) < 0.0;
        const auto typeIndex = static_cast<int16_t>(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
        curved->getMainPart().setWallTypeIndex(typeIndex);
        ASSERT_NEAR(std::fabs(curved->getLayerLineOffset(insideOnSide0 ? 0 : 1, 0, 1)), 2.5, 1e-9);
        ASSERT_NEAR(std::fabs(curved->getLayerLineOffset(insideOnSide0 ? 0 : 1, 100, 1)), 3.0, 1e-9);

        // The piece: the round edge from the top (90 degrees) to 150
        // degrees, closed through a point well inside.
        const double end = quarter * 5.0 / 3.0;
        polyLine piece;
        piece.setFromPoints({{0, 117.5}, {117.5 * std::cos(end), 117.5 * std::sin(end)}, {-20, 60}}, false, true);
        piece.curveEdge(0, cirArc(Location2(0, 0), 117.5, quarter, end, false).getArcGeometry());
        ASSERT_TRUE(piece.getLine(0).isArc());
        ASSERT_NEAR(piece.getLine(0).getRadius(), 117.5, 1e-9);

        // The door's centre on the wall's arc.
        const double angle = quarter + c.shift / 120.0;
        const Location2 centre(120.0 * std::cos(angle), 120.0 * std::sin(angle));
        auto made = std::make_unique<door>(&floorPlan.document);
        made->setWidth(6.0);
        made->setPositionAlong(curved->getDistanceAlong(centre));
        curved->getOpeningList().push_back(made.get());
        fitSurfaceEdgesToWalls(piece, *floorPlan.floor, kSurfaceFloor);
        curved->getOpeningList().clear();
        ASSERT_TRUE(piece.getLine(0).isArc());
        EXPECT_NEAR(piece.getLine(0).getRadius(), c.fittedRadius, 1e-6);
    }
}

struct FloorAboveCase {
    const char* what;
    bool baseSegment;
    uint8_t flags;
    double fittedY;
};

// A floor piece on the first floor whose edge at y = 2.5 runs under a wall of
// the second floor up y = 0 (main face at y = 2.5, surface at 3 on side 0)
// and beside no wall of its own floor.
TEST(RoomSurfaceEdges, AnEdgeUnderAWallOfTheFloorAboveIsTiedToItWhereAPlatformEdgeMadeItsBottom)
{
    const FloorAboveCase cases[] = {
        {"a bottom from a platform's edge", true, WallHeightSegment::kFromPlatformEdge, 3.0},
        {"a bottom of another source", true, WallHeightSegment::kCarriesFloorAbove, 2.5},
        {"no bottom", false, 0, 2.5},
    };
    for (const FloorAboveCase& c : cases) {
        SCOPED_TRACE(c.what);
        UnitSystemGuard units(false);
        rooms_test::WallPlan floorPlan;
        floorPlan.document.setFloorPlan(2, std::make_unique<plan>(&floorPlan.document));
        plan* upper = floorPlan.document.getFloorPlan(2);
        ASSERT_NE(upper, nullptr);
        ASSERT_EQ(upper->getFloorNumber(), floorPlan.floor->getFloorNumber() + 1);
        genPlanInfo& info = *floorPlan.document.getGenInfo();
        if (info.getWallTypeCount() == 0) {
            info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
        }
        const auto typeIndex = static_cast<int16_t>(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
        plan* first = floorPlan.floor;
        floorPlan.floor = upper;
        Wall* above = floorPlan.wall({0, 0}, {120, 0});
        floorPlan.floor = first;
        above->getMainPart().setWallTypeIndex(typeIndex);
        ASSERT_NEAR(above->getLayerLineOffset(0, 0, 1), -2.5, 1e-9);
        above->getHeightSegments().clear();
        if (c.baseSegment) {
            WallHeightSegment bottom(WallHeightSegment::kBase, 0.0, 0.0);
            bottom.setPosition(0, 0.0);
            bottom.setPosition(1, 120.0);
            bottom.setLayers(0, 0);
            bottom.setFlags(c.flags);
            above->getHeightSegments().push_back(bottom);
        }
        polyLine piece;
        piece.setFromPoints({{10, 2.5}, {110, 2.5}, {110, 50}, {10, 50}}, false, true);
        fitSurfaceEdgesToWalls(piece, *floorPlan.floor, kSurfaceCeiling);
        double nearY = 1e9;
        for (int32_t j = 0; j < piece.numEdges(); ++j) {
            const pvector edge = piece.getLine(j).getPvector();
            if (std::fabs(edge.getStart().y - edge.getEndPoint(ENDV).y) < 1e-9 && edge.getStart().y < 25.0) {
                nearY = edge.getStart().y;
                EXPECT_NEAR(std::fabs(edge.getStart().x - edge.getEndPoint(ENDV).x), 100.0, 1e-9);
            }
        }
        EXPECT_NEAR(nearY, c.fittedY, 1e-9);
    }
}

// A ceiling over the left part of the room ends under a wall of the floor
// above up x = 96 (main faces at 96 -/+ 2.5, surfaces at 96 -/+ 3), on its
// main face: the ceiling's edge there is tied to that wall's surface where
// the wall's bottom was set by a platform's edge, and stays otherwise.
TEST_F(SurfaceFloor, ACeilingEdgeUnderAWallOfTheFloorAboveEndsAtThatWallsSurface)
{
    ASSERT_NE(theRoom, nullptr);
    platformAt(-3, -3, 93.5, 147, 96.0, platForm::kTopCeiling);
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* upper = document.getFloorPlan(2);
    ASSERT_NE(upper, nullptr);
    genPlanInfo& info = *document.getGenInfo();
    if (info.getWallTypeCount() == 0) {
        info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
    }
    const auto typeIndex = static_cast<int16_t>(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.5, 6.0}, 1));
    plan* first = floor;
    floor = upper;
    Wall* above = wall({96, 0}, {96, 144});
    floor = first;
    above->getMainPart().setWallTypeIndex(typeIndex);
    ASSERT_NEAR(above->getSignedDistance({93.5, 72}), above->getLayerLineOffset(0, 0, 1), 1e-9);
    const auto ceilingReach = [&](uint8_t bottomFlags) {
        above->getHeightSegments().clear();
        WallHeightSegment bottom(WallHeightSegment::kBase, 0.0, 0.0);
        bottom.setPosition(0, 0.0);
        bottom.setPosition(1, 144.0);
        bottom.setLayers(0, 0);
        bottom.setFlags(bottomFlags);
        above->getHeightSegments().push_back(bottom);
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, true);
        const std::vector<Face*> ceilings = surfaceFaces(model, kCeilingSurfaceFaceKind);
        EXPECT_EQ(ceilings.size(), 1u);
        double maxX = -1e9;
        for (Face* face : ceilings) {
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                maxX = std::max(maxX, face->getVertex(i).x);
            }
        }
        return maxX;
    };
    EXPECT_NEAR(ceilingReach(WallHeightSegment::kFromPlatformEdge), 93.0, 1e-6);
    EXPECT_NEAR(ceilingReach(0), 93.5, 1e-6);
}

// A ceiling platform over the whole room with a well cut through it from
// (60, 40) to (100, 80), its underside well above the room's ceiling; the
// room's ceiling height is 1600 sixteenths. A lower ceiling height of the
// room's own puts the ceiling there, and when it lies more than one
// sixteenth below the ceiling height the well gets a band of upright faces
// from the lower ceiling up to the ceiling height.
TEST_F(SurfaceFloor, ACeilingBelowTheRoomsCeilingHeightGetsBandsRoundTheWellsOfItsPieces)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    platForm* over = platformAt(-3, -3, 195, 147, 400.0, platForm::kTopCeiling);
    auto* well = new platForm();
    well->setFromPoints({{60, 40}, {60, 80}, {100, 80}, {100, 40}}, false, true);
    ASSERT_TRUE(over->addContained(well, true));
    struct Case {
        const char* what;
        int32_t below;  // sixteenths of the lower ceiling under the ceiling height; -1 for none
        size_t bands;
    };
    const Case cases[] = {
        {"no lower ceiling", -1, 0},
        {"a lower ceiling a sixteenth down", 1, 0},
        {"a lower ceiling two sixteenths down", 2, 4},
        {"a lower ceiling a foot down", 192, 4},
    };
    const int32_t full = 1600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        par->setCeilingHeight(full);
        par->setAltCeilingHeight(c.below < 0 ? roomParam::kUnset : full - c.below);
        const double top = getRoomCeilingHeight(theRoom, floor, 1) / double(gLengthSubdivisions);
        const double lower = getRoomCeilingHeight(theRoom, floor, 2) / double(gLengthSubdivisions);
        ASSERT_NEAR(top - lower, c.below < 0 ? 0.0 : c.below / double(gLengthSubdivisions), 1e-9);
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, true);
        size_t flat = 0;
        std::vector<Face*> bands;
        for (Face* face : surfaceFaces(model, kCeilingSurfaceFaceKind)) {
            double lowest = 1e9;
            double highest = -1e9;
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                lowest = std::min(lowest, face->getVertex(i).z);
                highest = std::max(highest, face->getVertex(i).z);
            }
            if (highest - lowest < 1e-9) {
                ++flat;
                EXPECT_NEAR(lowest, lower, 1e-9);
            } else {
                bands.push_back(face);
                EXPECT_NEAR(lowest, lower, 1e-9);
                EXPECT_NEAR(highest, top, 1e-9);
            }
        }
        EXPECT_EQ(flat, 1u);
        EXPECT_EQ(bands.size(), c.bands);
        // The bands stand on the well's four sides.
        std::set<std::pair<long, long>> sides;
        for (Face* band : bands) {
            double x = 0.0;
            double y = 0.0;
            for (int32_t i = 0; i < band->getVertexCount(); ++i) {
                x += band->getVertex(i).x / band->getVertexCount();
                y += band->getVertex(i).y / band->getVertexCount();
            }
            sides.insert({std::lround(x), std::lround(y)});
        }
        if (c.bands > 0 && bands.size() == c.bands) {
            EXPECT_EQ(sides, (std::set<std::pair<long, long>>{{60, 60}, {100, 60}, {80, 40}, {80, 80}}));
        }
    }
}

// Pieces cut by neighbouring platforms at one level join into one face,
// without the seam between them; a ceiling's pieces join only when their
// platforms' undersides lie within a nominal inch of each other.
TEST_F(SurfaceFloor, PiecesOfPlatformsAtOneLevelJoinIntoOneFaceWithoutTheirSeam)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    struct Case {
        const char* what;
        bool ceiling;
        double rise;  // of the second platform over the first
        size_t faces;
    };
    const Case cases[] = {
        {"two floor platforms", false, 0.0, 1},
        {"two ceiling platforms half an inch apart", true, 0.5, 1},
        {"two ceiling platforms two inches apart", true, 2.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double level = c.ceiling ? 400.0 : theRoom->getFloorElevation();
        const int32_t kind = c.ceiling ? platForm::kTopCeiling : 2;
        // The case's platforms leave the floor when it ends.
        struct Remove {
            plan* from;
            void operator()(platForm* platform) const
            {
                from->removePlatform(platform);
                delete platform;
            }
        };
        const std::unique_ptr<platForm, Remove> first(platformAt(-3, -3, 100, 147, level, kind), Remove{floor});
        const std::unique_ptr<platForm, Remove> second(platformAt(90, -3, 195, 147, level + c.rise, kind),
                                                       Remove{floor});
        par->setCeilingHeight(1600);
        par->setAltCeilingHeight(roomParam::kUnset);
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, c.ceiling);
        const std::vector<Face*> faces =
            surfaceFaces(model, c.ceiling ? kCeilingSurfaceFaceKind : kFloorSurfaceFaceKind);
        ASSERT_EQ(faces.size(), c.faces);
        double area = 0.0;
        for (Face* face : faces) {
            if (c.faces == 1) {
                // The room's four corners and no corner along the seam.
                EXPECT_EQ(face->getVertexCount(), 4);
            }
            area += faceArea(*face);
        }
        // Side by side or joined, the faces cover the room once.
        if (c.faces == 1) {
            EXPECT_NEAR(std::fabs(area), 186.0 * 138.0, 1e-6);
        }
    }
}

// A ceiling platform at another level that reaches into the room by less
// than a fifth of an inch leaves a sliver, dropped by the tidy (a strip, or
// a wedge that narrows to nothing along the room's side); one that reaches
// further in gives a face of its own.
TEST_F(SurfaceFloor, ASliverOfAPlatformBesideTheRoomGetsNoCeilingFace)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    par->setCeilingHeight(1600);
    par->setAltCeilingHeight(roomParam::kUnset);
    platformAt(-3, -3, 195, 147, 400.0, platForm::kTopCeiling);
    struct Case {
        const char* what;
        double reachAtStart;  // of the neighbour's platform past the room's face at x = 189, at y = 3
        double reachAtEnd;    // and at y = 141
        size_t faces;
    };
    const Case cases[] = {
        {"three twentieths of an inch in", 0.15, 0.15, 1},
        {"a wedge from nothing to three twentieths of an inch in", 0.0, 0.15, 1},
        {"three tenths of an inch in", 0.3, 0.3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The platform's left side, run on past the room's outline to y = -3
        // and y = 147.
        const double lean = (c.reachAtEnd - c.reachAtStart) / 138.0;
        const double bottom = 189.0 - c.reachAtStart + 6.0 * lean;
        const double top = 189.0 - c.reachAtEnd - 6.0 * lean;
        auto* beside = new platForm();
        beside->setFromPoints({{bottom, -3}, {250, -3}, {250, 147}, {top, 147}}, false, true);
        if (beside->getArea() < 0.0) {
            beside->reverse();
        }
        beside->setPlatKind(platForm::kTopCeiling);
        beside->setElevation(420.0);
        beside->setInteriorPoint({220, 72});
        floor->addPlatform(beside, -1);
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, true);
        const std::vector<Face*> faces = surfaceFaces(model, kCeilingSurfaceFaceKind);
        EXPECT_EQ(faces.size(), c.faces);
        // The room's own ceiling is whole either way.
        double largest = 0.0;
        for (Face* face : faces) {
            largest = std::max(largest, std::fabs(faceArea(*face)));
        }
        EXPECT_NEAR(largest, 186.0 * 138.0, 1e-6);
        floor->removePlatform(beside);
        delete beside;
    }
}

// A half-round room inside a curved wall of radius 120 round (0, 0), its
// face at radius 117, under one ceiling platform; a neighbour's ceiling
// platform, a ring whose inner side is round the same centre, reaches past
// the wall's face into the room. A round sliver thinner than a fifth of an
// inch gets no face of its own; a thicker one keeps its own face.
TEST(RoomSurfaceEdges, ASliverOfAPlatformAlongACurvedWallGetsNoCeilingFace)
{
    UnitSystemGuard units(false);
    rooms_test::WallPlan floorPlan;
    floorPlan.wall({-120, 0}, {120, 0});
    floorPlan.arcWall({120, 0}, {-120, 0}, {0, 0});
    room* inside = floorPlan.floor->findRoomAt({0, 60}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    roomParam* par = inside->getRoomPar();
    ASSERT_NE(par, nullptr);
    par->setCeilingHeight(1600);
    par->setAltCeilingHeight(roomParam::kUnset);
    auto* over = new platForm();
    over->setFromPoints({{-130, -10}, {130, -10}, {130, 130}, {-130, 130}}, false, true);
    if (over->getArea() < 0.0) {
        over->reverse();
    }
    over->setPlatKind(platForm::kTopCeiling);
    over->setElevation(400.0);
    over->setInteriorPoint({0, 60});
    floorPlan.floor->addPlatform(over, -1);
    const auto ceilingFaces = [&]() {
        plan3D model(floorPlan.floor, floorPlan.document.getGenInfo());
        inside->addSurfaceFaces(model, true);
        size_t count = 0;
        for (auto& face : model.getFaces()) {
            count += face != nullptr && face->mKind == static_cast<uint32_t>(kCeilingSurfaceFaceKind) ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(ceilingFaces(), 1u);
    const auto at = [](double r, double degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        return Location2(r * std::cos(a), r * std::sin(a));
    };
    struct Case {
        const char* what;
        double reach;  // of the neighbour's platform past the wall's face at radius 117
        size_t faces;
    };
    const Case cases[] = {
        {"three twentieths of an inch in", 0.15, 1},
        {"three tenths of an inch in", 0.3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ring from radius 117 less the reach out to 140, from a little
        // below the straight wall round to a little below it on the far side.
        const double inner = 117.0 - c.reach;
        auto* beside = new platForm();
        beside->setFromPoints({at(inner, -5), at(140, -5), at(140, 185), at(inner, 185)}, false, true);
        ArcGeometry outer;
        outer.setFromPoints(at(140, -5), at(140, 185), {0, 0}, 1);
        beside->curveEdge(1, outer);
        ArcGeometry back;
        back.setFromPoints(at(inner, 185), at(inner, -5), {0, 0}, 0);
        beside->curveEdge(3, back);
        beside->recalculate();
        if (beside->getArea() < 0.0) {
            beside->reverse();
        }
        beside->setPlatKind(platForm::kTopCeiling);
        beside->setElevation(420.0);
        beside->setInteriorPoint(at(130, 90));
        floorPlan.floor->addPlatform(beside, -1);
        EXPECT_EQ(ceilingFaces(), c.faces);
        floorPlan.floor->removePlatform(beside);
        delete beside;
    }
}

// A floor platform of two blocks joined by a strip: a strip thinner than a
// fifth of an inch parts the floor into the two blocks' pieces, a wider one
// leaves the one piece with its own outline.
TEST_F(SurfaceFloor, AFloorPieceJoinedOnlyByAThinStripPartsIntoTwo)
{
    ASSERT_NE(theRoom, nullptr);
    struct Case {
        const char* what;
        double strip;  // width of the strip between x = 90 and x = 110
        size_t pieces;
    };
    const Case cases[] = {
        {"a tenth of an inch wide", 0.1, 2},
        {"three tenths of an inch wide", 0.3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* blocks = new platForm();
        blocks->setFromPoints({{-3, -3},
                               {90, -3},
                               {90, 70},
                               {110, 70},
                               {110, -3},
                               {195, -3},
                               {195, 147},
                               {110, 147},
                               {110, 70 + c.strip},
                               {90, 70 + c.strip},
                               {90, 147},
                               {-3, 147}},
                              false, true);
        if (blocks->getArea() < 0.0) {
            blocks->reverse();
        }
        blocks->setPlatKind(2);
        blocks->setElevation(theRoom->getFloorElevation());
        blocks->setInteriorPoint({48, 72});
        floor->addPlatform(blocks, -1);
        std::vector<SurfacePiece> pieces;
        theRoom->buildSurfacePieces(*theRoom, nullptr, kSurfaceFloor, 0.0, kFloorSurfaceFaceKind, nullptr, &pieces);
        ASSERT_EQ(pieces.size(), c.pieces);
        std::vector<double> areas;
        for (SurfacePiece& piece : pieces) {
            areas.push_back(std::fabs(piece.outline->getArea()));
        }
        std::sort(areas.begin(), areas.end());
        if (c.pieces == 2) {
            EXPECT_NEAR(areas[0], 79.0 * 138.0, 1e-6);
            EXPECT_NEAR(areas[1], 87.0 * 138.0, 1e-6);
        } else {
            // Not redrawn by the tidy: its twelve corners as they were cut.
            EXPECT_NEAR(areas[0], (87.0 + 79.0) * 138.0 + 20.0 * c.strip, 1e-6);
            std::vector<Location2> corners;
            pieces[0].outline->getVertices(corners);
            EXPECT_EQ(corners.size(), 12u);
        }
        // The 3D floor shows the same pieces.
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, false);
        EXPECT_EQ(surfaceFaces(model, kFloorSurfaceFaceKind).size(), c.pieces);
        floor->removePlatform(blocks);
        delete blocks;
    }
}

// A surface whose layer the 3D model does not show gets no faces; the other
// surface of the room is still built.
TEST_F(SurfaceFloor, ASurfaceOnAHiddenLayerGetsNoFaces)
{
    ASSERT_NE(theRoom, nullptr);
    platformAt(-3, -3, 195, 147, theRoom->getFloorElevation());
    platformAt(-3, -3, 195, 147, 400.0, platForm::kTopCeiling);
    const LayerID floorLayer = theRoom->getFloorSurface().getEffectiveLayerId();
    const LayerID ceilingLayer = theRoom->getCeilingSurface().getEffectiveLayerId();
    ASSERT_NE(floorLayer, ceilingLayer);
    struct Case {
        const char* what;
        bool floorShown;
        bool ceilingShown;
    };
    const Case cases[] = {
        {"both shown", true, true},
        {"floor layer hidden", false, true},
        {"ceiling layer hidden", true, false},
    };
    const auto show = [this](LayerID id, bool shown) {
        std::shared_ptr<layerSpec> spec = floor->getLayerSet()->getLayer(id);
        if (spec == nullptr) {
            spec = floor->getLayerSet()->addLayer(id, "Surface", 1);
        }
        spec->setDisplayed(shown);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(floorLayer, c.floorShown);
        show(ceilingLayer, c.ceilingShown);
        plan3D model(floor, document.getGenInfo());
        theRoom->getFloorSurface().build3DFaces(model);
        theRoom->getCeilingSurface().build3DFaces(model);
        EXPECT_EQ(surfaceFaces(model, kFloorSurfaceFaceKind).size(), c.floorShown ? 1u : 0u);
        EXPECT_EQ(surfaceFaces(model, kCeilingSurfaceFaceKind).size(), c.ceilingShown ? 1u : 0u);
    }
}

// A platform marked for ceilings only (either of its two lowest flag bits)
// makes the ceiling of a room with a lower ceiling height of its own, and
// no other ceiling; no floor takes it.
TEST_F(SurfaceFloor, ACeilingOnlyPlatformMakesTheCeilingOnlyOfARoomWithALowerCeilingOfItsOwn)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    platForm* over = platformAt(-3, -3, 195, 147, theRoom->getFloorElevation(), platForm::kTopCeiling);
    struct Case {
        const char* what;
        uint32_t flags;
        bool lowerCeiling;
        size_t ceilings;
        bool floor;
    };
    const Case cases[] = {
        {"flag 0x1 without a lower ceiling", 0x1, false, 0, false},
        {"flag 0x1 with a lower ceiling", 0x1, true, 1, false},
        {"flag 0x2 with a lower ceiling", 0x2, true, 1, false},
        {"no ceiling-only flag", 0x0, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        over->setPlatFlags(c.flags);
        par->setCeilingHeight(1600);
        par->setAltCeilingHeight(c.lowerCeiling ? 1500 : roomParam::kUnset);
        EXPECT_EQ(theRoom->acceptsPlatform(*over, kSurfaceCeiling), c.ceilings > 0);
        EXPECT_EQ(theRoom->acceptsPlatform(*over, kSurfaceFloor), c.floor);
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, true);
        EXPECT_EQ(surfaceFaces(model, kCeilingSurfaceFaceKind).size(), c.ceilings);
    }
}

TEST_F(SurfaceFloor, TheSurfaceObjectsOwnTheFacesTheyBuildAndLoseThemWithTheRooms)
{
    ASSERT_NE(theRoom, nullptr);
    platformAt(-3, -3, 195, 147, theRoom->getFloorElevation());
    plan3D model(floor, document.getGenInfo());
    FloorSurfaceObject& floorSurface = theRoom->getFloorSurface();
    floorSurface.build3DFaces(model);
    const std::vector<Face*> floors = surfaceFaces(model, kFloorSurfaceFaceKind);
    ASSERT_EQ(floors.size(), 1u);
    EXPECT_EQ(floors[0]->getOwner(), &floorSurface);
    EXPECT_EQ(floorSurface.getFaces().size(), 1u);
    EXPECT_TRUE(theRoom->getFaces().empty());

    // The ceiling surface builds what the room builds for its ceiling.
    plan3D roomsModel(floor, document.getGenInfo());
    theRoom->addSurfaceFaces(roomsModel, true);
    const size_t roomsCeilings = surfaceFaces(roomsModel, kCeilingSurfaceFaceKind).size();
    theRoom->getCeilingSurface().build3DFaces(model);
    EXPECT_EQ(theRoom->getCeilingSurface().getFaces().size(), roomsCeilings);
    for (Face* face : surfaceFaces(model, kCeilingSurfaceFaceKind)) {
        EXPECT_EQ(face->getOwner(), &theRoom->getCeilingSurface());
    }

    std::vector<lobject*> members;
    theRoom->collectMembers(members);
    ASSERT_GE(members.size(), 3u);
    EXPECT_EQ(members[0], &floorSurface);
    EXPECT_EQ(members[1], &theRoom->getCeilingSurface());
    EXPECT_EQ(members[2], &theRoom->getMoldingObject());
    EXPECT_EQ(members.size(), 3 + theRoom->getWallCoverings().size());

    // The room's faces going stale takes the surfaces' with them.
    theRoom->setFacesValid(false);
    EXPECT_TRUE(floorSurface.getFaces().empty());
    EXPECT_TRUE(theRoom->getCeilingSurface().getFaces().empty());
    EXPECT_EQ(floors[0]->getOwner(), nullptr);
}

TEST_F(SurfaceFloor, EachWallSideSpansARectangleFromTheFloorToTheCeilingAlongItsWall)
{
    ASSERT_NE(theRoom, nullptr);
    const double f = theRoom->getFloorElevation();
    const double c = theRoom->getCeilingElevation();
    ASSERT_LT(f, c);
    const auto& sides = theRoom->getWallSides();
    ASSERT_EQ(sides.size(), 4u);
    for (size_t i = 0; i < sides.size(); ++i) {
        SCOPED_TRACE(i);
        const int32_t edge = static_cast<int32_t>(i);
        // The corners of the loop, walked round: each edge starts where the
        // one before ended.
        for (int16_t which = 0; which < 4; ++which) {
            const pvector line = theRoom->getEdgeBox(edge, which);
            const pvector next = theRoom->getEdgeBox(edge, static_cast<int16_t>((which + 1) % 4));
            EXPECT_NEAR(line.getEndPoint(ENDV).x, next.getStart().x, 1e-9);
            EXPECT_NEAR(line.getEndPoint(ENDV).y, next.getStart().y, 1e-9);
        }
        const pvector start = theRoom->getEdgeBox(edge, 0);
        const pvector top = theRoom->getEdgeBox(edge, 1);
        EXPECT_DOUBLE_EQ(start.getStart().y, f);
        EXPECT_DOUBLE_EQ(start.getEndPoint(ENDV).y, c);
        EXPECT_DOUBLE_EQ(top.getEndPoint(ENDV).y, c);
        // The span runs up the wall, as long as the wall between its ends.
        const double length = top.getEndPoint(ENDV).x - top.getStart().x;
        const double wallLength = sides[i]->wall->getLength();
        EXPECT_GT(length, 0.0);
        EXPECT_NEAR(length, wallLength, 1e-6);
    }
    // Past the last side or a fifth edge: all zero.
    for (const pvector& none : {theRoom->getEdgeBox(4, 0), theRoom->getEdgeBox(-1, 1), theRoom->getEdgeBox(0, 4)}) {
        EXPECT_EQ(none.getStart().x, 0.0);
        EXPECT_EQ(none.getStart().y, 0.0);
        EXPECT_EQ(none.getVector().length, 0.0);
    }
}

TEST(RoomMoldingProfiles, EachKindTakesTheStandardCrossSectionOfItsHeight)
{
    UnitSystemGuard units(false);
    struct Case {
        int kind;
        int32_t height;
        size_t points;
        Location2 second; // in sixteenths
    };
    const Case cases[] = {
        {0, 63, 5, {63, 16}},      // 3 15/16 in: a plain board
        {0, 64, 6, {46, 16}},      // 4 in: chamfered
        {1, 40, 5, {-40, 16}},     // a plain rail
        {1, 64, 9, {-64, 9}},      // a shaped rail
        {2, 39, 4, {-1, 39}},      // a plain cove
        {2, 40, 7, {-28, 17}},     // scale 1
        {2, 60, 7, {-42, 25.5}},   // scale 1.5
        {2, 128, 9, {-96, 36}},    // scale 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.height);
        const std::vector<Location2> p = defaultMoldingProfile(c.kind, c.height);
        ASSERT_EQ(p.size(), c.points);
        EXPECT_NEAR(p[1].x, c.second.x / 16.0, 1e-12);
        EXPECT_NEAR(p[1].y, c.second.y / 16.0, 1e-12);
        // Each outline closes on its first point.
        EXPECT_EQ(p.front().x, p.back().x);
        EXPECT_EQ(p.front().y, p.back().y);
    }
    EXPECT_TRUE(defaultMoldingProfile(3, 64).empty());
}

TEST(RoomMoldingProfiles, AMetricHeightCountsInSixteenthsAndTheProfileInCentimetres)
{
    UnitSystemGuard units(true);
    // 100 mm is 64 sixteenths: the chamfered base, one nominal inch 2.5 cm.
    const std::vector<Location2> p = defaultMoldingProfile(0, 100);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_NEAR(p[1].x, 46 * 2.5 / 16.0, 1e-12);
    EXPECT_NEAR(p[2].y, 10 * 2.5 / 16.0, 1e-12);
}

struct MoldingFloor : SurfaceFloor {
    // Only the kind given has a height (sixteenths), at the elevation.
    void onlyKind(int kind, int16_t height, int16_t elevation = 0)
    {
        roomParam* par = theRoom->getRoomPar();
        for (int k = 0; k < 3; ++k) {
            par->setMoldingHeight(k, k == kind ? height : 0);
            par->setMoldingElevation(k, elevation);
        }
    }
    std::vector<Face*> build(plan3D& model)
    {
        theRoom->getMoldingObject().build3DFaces(model);
        return surfaceFaces(model, 45);
    }
    // The faces of the cross-sections swept, without the sweeps'
    // bounding-box pass.
    std::vector<Face*> profileFaces(plan3D& model)
    {
        std::vector<Face*> faces;
        for (Face* face : build(model)) {
            if (!face->mBoxPass) {
                faces.push_back(face);
            }
        }
        return faces;
    }
    struct Extent {
        double lo[3] = {1e9, 1e9, 1e9};
        double hi[3] = {-1e9, -1e9, -1e9};
    };
    static Extent extentOf(const std::vector<Face*>& faces)
    {
        Extent e;
        for (Face* face : faces) {
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                const Location3 v = face->getVertex(i);
                const double c[3] = {v.x, v.y, v.z};
                for (int a = 0; a < 3; ++a) {
                    e.lo[a] = std::min(e.lo[a], c[a]);
                    e.hi[a] = std::max(e.hi[a], c[a]);
                }
            }
        }
        return e;
    }
};

TEST_F(MoldingFloor, ABaseMoldingRunsRoundTheWallFacesAtTheFloorWithMitredCorners)
{
    ASSERT_NE(theRoom, nullptr);
    ASSERT_NE(theRoom->getRoomPar(), nullptr);
    onlyKind(0, 64);
    theRoom->setSequence(37);
    plan3D model(floor, document.getGenInfo());
    const std::vector<Face*> faces = build(model);
    ASSERT_FALSE(faces.empty());
    for (Face* face : faces) {
        EXPECT_EQ(face->getOwner(), &theRoom->getMoldingObject());
        // Each sweep is tagged with the room's sequence.
        EXPECT_EQ(face->mObjectNumber, 37);
    }
    EXPECT_EQ(theRoom->getMoldingObject().getFaces().size(), faces.size());
    const double f = theRoom->getFloorElevation();
    const Extent all = extentOf(faces);
    // From a sixteenth above the floor to 4 in, within the walls' faces.
    EXPECT_NEAR(all.lo[2], f + 1.0 / 16, 1e-6);
    EXPECT_NEAR(all.hi[2], f + 4.0, 1e-6);
    EXPECT_NEAR(all.lo[0], 3.0 + 1.0 / 16, 1e-6);
    EXPECT_NEAR(all.hi[0], 189.0 - 1.0 / 16, 1e-6);
    EXPECT_NEAR(all.lo[1], 3.0 + 1.0 / 16, 1e-6);
    EXPECT_NEAR(all.hi[1], 141.0 - 1.0 / 16, 1e-6);
    // The run along the south wall: its face at the molding's front (an
    // inch out from the wall) ends where the mitre meets the west and east
    // runs' fronts, an inch in from the corners (the profile's own faces,
    // not the sweep's bounding-box pass).
    std::vector<Face*> front;
    const double southFace = all.lo[1];
    for (Face* face : faces) {
        bool onFront = face->getVertexCount() > 0 && !face->mBoxPass;
        for (int32_t i = 0; i < face->getVertexCount(); ++i) {
            onFront = onFront && std::fabs(face->getVertex(i).y - (southFace + 15.0 / 16)) < 1e-6;
        }
        if (onFront) {
            front.push_back(face);
        }
    }
    ASSERT_FALSE(front.empty());
    const Extent f1 = extentOf(front);
    EXPECT_NEAR(f1.lo[0], all.lo[0] + 15.0 / 16, 1e-6);
    EXPECT_NEAR(f1.hi[0], all.hi[0] - 15.0 / 16, 1e-6);
    EXPECT_NEAR(f1.hi[2], f + 46.0 / 16, 1e-6);

    // A new build replaces nothing of the room's own faces.
    EXPECT_TRUE(theRoom->getFaces().empty());
}

TEST_F(MoldingFloor, TheTypeGroupAndTheRoomsFlagChooseWhichMoldingsAreBuilt)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    for (int k = 0; k < 3; ++k) {
        par->setMoldingHeight(k, 48);
        par->setMoldingElevation(k, k == 1 ? 36 * 16 : 0);
    }
    struct Case {
        int16_t group;
        uint32_t flags;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {
        {5, 0, {0, 1, 2}}, {2, 0, {2}}, {5, 0x4, {}}, {0, 0, {}}, {1, 0, {}}, {9, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.flags);
        theRoom->setRoomTypeGroup(c.group);
        par->setFlags(c.flags);
        plan3D model(floor, document.getGenInfo());
        std::set<int32_t> kinds;
        for (Face* face : build(model)) {
            kinds.insert(face->mPartIndex);
        }
        EXPECT_EQ(std::vector<int32_t>(kinds.begin(), kinds.end()), c.kinds);
    }
}

TEST_F(MoldingFloor, AnOpenSideGetsNoMoldingAndTheRunsBesideItEndSquare)
{
    ASSERT_NE(theRoom, nullptr);
    ASSERT_NE(theRoom->getRoomPar(), nullptr);
    onlyKind(0, 48);
    Wall* south = nullptr;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        Wall* each = floor->getWalls().getAt(i);
        if (each != nullptr && std::fabs(each->getReferenceLine().getStart().y) < 1e-9 &&
            std::fabs(each->getReferenceLine().getEndPoint(ENDV).y) < 1e-9) {
            south = each;
        }
    }
    ASSERT_NE(south, nullptr);
    south->setInvisible(true);
    plan3D model(floor, document.getGenInfo());
    const std::vector<Face*> faces = profileFaces(model);
    ASSERT_FALSE(faces.empty());
    const Extent all = extentOf(faces);
    // Faces square to the room's west-east axis in its southern half: a
    // molding along the open side would make them.
    for (Face* face : faces) {
        const Extent e = extentOf({face});
        EXPECT_FALSE(e.hi[1] < 72.0 && e.hi[1] - e.lo[1] < 1e-6 && e.hi[0] - e.lo[0] > 100.0);
    }
    // The west run's front, an inch out from its wall: square at the open
    // side (it reaches as far south as the molding's back), mitred at the
    // north corner.
    std::vector<Face*> front;
    for (Face* face : faces) {
        const Extent e = extentOf({face});
        if (std::fabs(e.lo[0] - (all.lo[0] + 15.0 / 16)) < 1e-6 && e.hi[0] - e.lo[0] < 1e-6) {
            front.push_back(face);
        }
    }
    ASSERT_FALSE(front.empty());
    const Extent westFront = extentOf(front);
    EXPECT_NEAR(westFront.lo[1], all.lo[1], 1e-6);
    EXPECT_NEAR(westFront.hi[1], all.hi[1] - 15.0 / 16, 1e-6);
}

TEST_F(MoldingFloor, AMoldingWithItsOwnCrossSectionTakesItAtTheRoomsHeightAndItsOwnProportions)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    par->ensureDefaultMoldings();
    moldingObject* own = par->getMolding(2);
    ASSERT_NE(own, nullptr);
    // A board drawn 1 wide and 2 high, made 3 in high: 1.5 in out from the
    // wall.
    polyLine outline;
    const std::vector<Location2> corners{{0, 0}, {0, 2}, {1, 2}, {1, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline.setClosed(true);
    outline.recalculate();
    own->setProfileSource(new MoldingProfile(outline));
    own->setHeight(2.0);
    own->setProjection(1.0);
    own->setMaterialNumber(0, 77);
    ASSERT_EQ(theRoom->getMolding(2), own);
    onlyKind(2, 48, 60 * 16);
    const double top = theRoom->getFloorElevation() + theRoom->getMoldingElevation(2) / 16.0;
    plan3D model(floor, document.getGenInfo());
    const std::vector<Face*> faces = profileFaces(model);
    ASSERT_FALSE(faces.empty());
    const Extent all = extentOf(faces);
    // It hangs from its distance above the floor.
    EXPECT_NEAR(all.hi[2], top, 1e-6);
    EXPECT_NEAR(all.lo[2], top - 3.0, 1e-6);
    EXPECT_NEAR(all.lo[0], 3.0, 1e-6);
    EXPECT_NEAR(all.hi[0], 189.0, 1e-6);
    // The south run's front.
    bool front = false;
    for (Face* face : faces) {
        const Extent e = extentOf({face});
        front = front || (std::fabs(e.lo[1] - 4.5) < 1e-6 && e.hi[1] - e.lo[1] < 1e-6);
        EXPECT_EQ(face->mMaterialIndex, 77);
    }
    EXPECT_TRUE(front);
}

} // namespace
namespace {

// The ceiling area the materials list takes is that of the ceiling the 3D
// view shows: at the room's lower ceiling height when it has one, where a
// beam of the room no longer bounds it.
TEST_F(SurfaceFloor, TheCeilingAreaIsThatOfTheCeilingFacesAtTheLowerCeilingHeight)
{
    ASSERT_NE(theRoom, nullptr);
    roomParam* par = theRoom->getRoomPar();
    ASSERT_NE(par, nullptr);
    platformAt(-3, -3, 195, 147, 400.0, platForm::kTopCeiling);
    Wall* beam = floor->getWalls().getAt(0);
    ASSERT_NE(beam, nullptr);
    struct Case {
        const char* what;
        bool beam;
        int32_t lower;  // sixteenths under the ceiling height; -1 for none
    };
    const Case cases[] = {
        {"plain walls, one ceiling height", false, -1},
        {"plain walls, a lower ceiling", false, 192},
        {"a beam, one ceiling height", true, -1},
        {"a beam, a lower ceiling a foot down", true, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beam->setBeam(c.beam);
        par->setCeilingHeight(1600);
        par->setAltCeilingHeight(c.lower < 0 ? roomParam::kUnset : 1600 - c.lower);
        plan3D model(floor, document.getGenInfo());
        theRoom->addSurfaceFaces(model, true);
        double shown = 0.0;
        for (Face* face : surfaceFaces(model, kCeilingSurfaceFaceKind)) {
            shown += faceArea(*face);
        }
        ASSERT_GT(std::fabs(shown), 186.0 * 138.0 - 1e-6);
        EXPECT_NEAR(theRoom->getSurfaceOutlineArea(kSurfaceCeiling), std::fabs(shown), 1e-6);
    }
    beam->setBeam(false);
}

} // namespace
