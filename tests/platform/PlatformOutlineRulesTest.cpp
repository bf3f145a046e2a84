// The rules a platform outline made from a room goes through once its edges
// are joined: short steps beside walls that hold no platform edge are taken
// out, and a monolithic slab runs on under the masonry facing of its walls.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "platform/JoinedWalls.h"
#include "platform/PlatformFromRoom.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallTypeLines.h"

namespace {

struct OutlineFloor {
    UnitSystemGuard units{false};
    Document document;
    JoinedVertices vertices;
    plan* floor = nullptr;

    OutlineFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* wall(Location2 a, Location2 b) { return drawJoinedWall(*floor, vertices, a, b, false); }
};

// A platform whose outline runs through the points in order (closed), each
// edge with its record.
std::unique_ptr<platForm> outlineThrough(const std::vector<Location2>& points)
{
    auto made = std::make_unique<platForm>();
    for (size_t i = 0; i < points.size(); ++i) {
        Line* edge = platForm::makeEdge(false);
        edge->setPvector(pvector(points[i], points[(i + 1) % points.size()]));
        made->appendEdge(edge);
    }
    made->recalculate();
    return made;
}

std::vector<Location2> cornersOf(const platForm& platform)
{
    std::vector<Location2> corners;
    for (const Line* edge : platform.getEdges()) {
        corners.push_back(edge->getStart());
    }
    return corners;
}

void expectCorners(const platForm& platform, const std::vector<Location2>& expected)
{
    const std::vector<Location2> corners = cornersOf(platform);
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-9) << i;
    }
}

// A floor 150 x 100 whose bottom side steps up by the step's height at
// x = 100: a long edge along a wall below y = 0 from x = 100 to 0, and a
// short one from x = 150 to 100 at the step's height, along a second wall.
TEST(PlatformShortJogs, AStepGoesWithTheShorterEdgeWhenThatEdgeFollowsNoRealWall)
{
    enum class Kind { Ordinary, Railing, Invisible, FurtherKind };
    struct Case {
        const char* name;
        double step;
        Kind shortSide;
        Kind longSide;
        bool removed;
    };
    const Case cases[] = {
        {"beside a railing", 1.0, Kind::Railing, Kind::Ordinary, true},
        {"beside an invisible wall", 1.5, Kind::Invisible, Kind::Ordinary, true},
        {"beside a wall of the further kind", 1.0, Kind::FurtherKind, Kind::Ordinary, true},
        {"beside an ordinary wall", 1.0, Kind::Ordinary, Kind::Ordinary, false},
        {"a railing along the longer edge", 1.0, Kind::Ordinary, Kind::Railing, false},
        {"a step of 2 in", 2.0, Kind::Railing, Kind::Ordinary, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineFloor scene;
        const auto mark = [](Wall* w, Kind kind) {
            w->setRailing(kind == Kind::Railing);
            w->setInvisible(kind == Kind::Invisible);
            w->setWallOption7(kind == Kind::FurtherKind ? 1 : 0);
        };
        mark(scene.wall({0, -3}, {100, -3}), c.longSide);
        Wall* beside = scene.wall({100, c.step - 2}, {150, c.step - 2});
        beside->setThickness(4.0);
        mark(beside, c.shortSide);
        std::unique_ptr<platForm> floor =
            outlineThrough({{0, 0}, {0, 100}, {150, 100}, {150, c.step}, {100, c.step}, {100, 0}});
        ASSERT_GT(floor->getArea(), 0.0);
        const int32_t taken = removePlatformShortJogs(*floor, *scene.floor);
        if (c.removed) {
            EXPECT_EQ(taken, 1);
            // The long edge runs on to the corner at x = 150.
            expectCorners(*floor, {{0, 0}, {0, 100}, {150, 100}, {150, 0}});
            EXPECT_DOUBLE_EQ(floor->getArea(), 150.0 * 100.0);
            for (const Line* edge : floor->getEdges()) {
                EXPECT_NE(platEd::of(*edge), nullptr);
            }
        } else {
            EXPECT_EQ(taken, 0);
            expectCorners(*floor, {{0, 0}, {0, 100}, {150, 100}, {150, c.step}, {100, c.step}, {100, 0}});
        }
    }
}

// A 12 x 16 ft room whose south side is a wall 6 in thick from x = 0 to 120
// and a railing 3 in thick on the same line from 120 to 192: the railing's
// face stands 1.5 in out from the wall's, and the room's floor platform
// runs straight on along the wall's face.
TEST(PlatformShortJogs, ARoomsFloorRunsStraightPastTheStepToARailingInLineWithItsWall)
{
    OutlineFloor scene;
    const std::vector<Location2> corners = {{0, 0}, {120, 0}, {192, 0}, {192, 144}, {0, 144}};
    std::vector<Wall*> walls;
    for (size_t i = 0; i < corners.size(); ++i) {
        walls.push_back(drawJoinedWall(*scene.floor, scene.vertices, corners[i], corners[(i + 1) % corners.size()],
                                       false));
    }
    walls[1]->setRailing(true);
    walls[1]->setThickness(3.0);
    walls.back()->update();
    scene.document.setFloorPlan(0, std::make_unique<plan>(&scene.document));
    scene.document.makeAllPlats();
    std::vector<platForm*> floors;
    auto all = scene.floor->getPlatforms().objects();
    while (platForm* p = all.next()) {
        if (p->getPlatKind() == platForm::kFloor) {
            floors.push_back(p);
        }
    }
    ASSERT_EQ(floors.size(), 1u);
    double minY = 1e300;
    for (const Line* edge : floors[0]->getEdges()) {
        minY = std::min({minY, edge->getStart().y, edge->getEndPoint(ENDV).y});
    }
    EXPECT_NEAR(minY, 3.0, 1e-9);
    EXPECT_EQ(floors[0]->numEdges(), 4);
    EXPECT_NEAR(std::fabs(floors[0]->getArea()), 186.0 * 138.0, 1e-6);
}

// A slab 200 x 100 whose bottom edge lies on the line of a wall along y = 0.
// The wall type: brick 3.5, an air gap 1, framing 3.5 (the main layer) and
// board 0.5; the slab's edge moves out under the brick and the gap.
TEST(SlabUnderMasonry, AnEdgeOnTheLineOfAMasonryFacedWallMovesOutUnderTheFacing)
{
    struct Case {
        const char* name;
        uint8_t firstLayerClass;
        std::vector<double> lines;
        int main;
        double edgeY;
        double expectedY;
    };
    const Case cases[] = {
        {"brick facing", 7, {0.0, 3.5, 4.5, 8.0, 8.5}, 2, 0.0, -4.5},
        {"stone facing (class 1)", 1, {0.0, 3.5, 4.5, 8.0, 8.5}, 2, 0.0, -4.5},
        {"siding instead of masonry", 0, {0.0, 3.5, 4.5, 8.0, 8.5}, 2, 0.0, 0.0},
        {"a single layer", 7, {0.0, 8.5}, 0, 0.0, 0.0},
        {"the main layer last", 7, {0.0, 3.5, 4.5, 8.5}, 2, 0.0, 0.0},
        {"an edge off the wall's line", 7, {0.0, 3.5, 4.5, 8.0, 8.5}, 2, 0.01, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineFloor scene;
        genPlanInfo& info = *scene.document.getGenInfo();
        matDesc facing;
        facing.setName("Facing");
        facing.setMaterialType(c.firstLayerClass);
        const int16_t material = info.addMaterial(facing);
        std::shared_ptr<WallType> type = wallTypeWithLines(c.lines, c.main);
        type->getLine(0).wloMaterialID = material;
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(type);
        Wall* wall = scene.wall({-20, 0}, {220, 0});
        wall->setWallTypeIndex(1);
        wall->setThickness(type->getThickness());
        std::unique_ptr<platForm> slab = outlineThrough({{0, c.edgeY}, {0, 100}, {200, 100}, {200, c.edgeY}});
        ASSERT_GT(slab->getArea(), 0.0);
        const int32_t moved = moveSlabEdgesUnderMasonry(*slab, *scene.floor);
        EXPECT_EQ(moved, c.expectedY != c.edgeY ? 1 : 0);
        expectCorners(*slab, {{0, c.expectedY}, {0, 100}, {200, 100}, {200, c.expectedY}});
        EXPECT_NEAR(slab->getArea(), 200.0 * (100.0 - c.expectedY), 1e-6);
    }
}

// A 16 x 12 ft room of monolithic slab inside four walls of a brick-faced
// type (brick 3.5, an air gap 1, framing 3.5 as the main layer, board 0.5),
// through the whole rebuild. Where the brick faces the room and the walls
// were drawn along that face, the floor's edges lie on the walls' lines and
// the slab runs on under the brick and the gap to the framing: 4.5 in out on
// every side, while the ceiling stays on the brick. Brick facing away, on
// walls drawn by their centres, leaves the floor on the framing's face.
TEST(SlabUnderMasonry, ARoomsSlabRunsUnderTheBrickItFacesWhenTheWallsRunAlongThatFace)
{
    struct Case {
        const char* name;
        uint8_t firstLayerClass;
        bool brickTowardTheRoom;
        double floorFrom;
        double floorTo;
        double ceilingFrom;
    };
    const Case cases[] = {
        {"brick toward the room, walls along it", 7, true, -4.5, 196.5, 0.0},
        {"siding toward the room, walls along it", 0, true, 0.0, 192.0, 0.0},
        {"brick facing away, walls by their centres", 7, false, 3.75, 188.25, 3.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineFloor scene;
        scene.document.setFloorPlan(0, std::make_unique<plan>(&scene.document));
        genPlanInfo& info = *scene.document.getGenInfo();
        matDesc facing;
        facing.setName("Facing");
        facing.setMaterialType(c.firstLayerClass);
        const int16_t material = info.addMaterial(facing);
        std::shared_ptr<WallType> type = wallTypeWithLines({0.0, 3.5, 4.5, 8.0, 8.5}, 2);
        type->getLine(0).wloMaterialID = material;
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(type);
        // Drawn counter-clockwise the room lies on each wall's side 0, the
        // side of the type's first layer.
        std::vector<Location2> corners = {{0, 0}, {192, 0}, {192, 144}, {0, 144}};
        if (!c.brickTowardTheRoom) {
            std::reverse(corners.begin(), corners.end());
        }
        std::vector<Wall*> walls;
        for (size_t i = 0; i < corners.size(); ++i) {
            Wall* wall = scene.wall(corners[i], corners[(i + 1) % corners.size()]);
            wall->setWallTypeIndex(1);
            wall->setThickness(type->getThickness());
            if (c.brickTowardTheRoom) {
                // The wall's line along its side-0 face.
                wall->getMainPart().setCentreOffset(type->getThickness() / 2.0);
            }
            walls.push_back(wall);
        }
        walls.back()->update();
        room* slabRoom = nullptr;
        auto rooms = scene.floor->getRooms().objects();
        while (room* r = rooms.next()) {
            if (r->getRoomType() != RoomType::kExterior && r->getSignedArea() > 0.0) {
                slabRoom = r;
            }
        }
        ASSERT_NE(slabRoom, nullptr);
        slabRoom->getRoomPar()->setFlags(slabRoom->getRoomPar()->getFlags() | roomParam::kMonolithicSlab);
        scene.document.makeAllPlats();

        const platForm* slab = nullptr;
        const platForm* ceiling = nullptr;
        auto all = scene.floor->getPlatforms().objects();
        while (platForm* p = all.next()) {
            (p->getPlatKind() == platForm::kFloor ? slab : ceiling) = p;
        }
        ASSERT_NE(slab, nullptr);
        ASSERT_NE(ceiling, nullptr);
        EXPECT_TRUE(slab->hasPlatFlag(platForm::kMonolithicSlab));
        const double wide = c.floorTo - c.floorFrom;
        EXPECT_NEAR(std::fabs(slab->getArea()), wide * (wide - 48.0), 1e-6);
        for (const Line* edge : slab->getEdges()) {
            for (const Location2& at : {edge->getStart(), edge->getEndPoint(ENDV)}) {
                EXPECT_TRUE(std::fabs(at.x - c.floorFrom) < 1e-9 || std::fabs(at.x - c.floorTo) < 1e-9) << at.x;
                EXPECT_TRUE(std::fabs(at.y - c.floorFrom) < 1e-9 || std::fabs(at.y - (c.floorTo - 48.0)) < 1e-9)
                    << at.y;
            }
        }
        const double ceilingWide = 192.0 - 2.0 * c.ceilingFrom;
        EXPECT_NEAR(std::fabs(ceiling->getArea()), ceilingWide * (ceilingWide - 48.0), 1e-6);
    }
}

} // namespace
