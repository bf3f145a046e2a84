// Cabinets of a room standing against its walls, and rooms for the wall
// sides that have none.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

struct WallRoomFloor : ::testing::Test {
    WallRoomFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A wall 6 thick in the floor, with its two end points.
    Wall* addWall(Location2 a, Location2 b)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(a, b));
        wall->setThickness(6.0);
        wall->setFloor(floor);
        wall->getVertices() = {floor->makeWallVertex(a), floor->makeWallVertex(b)};
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        return wall;
    }
    // A cabinet 24 wide and 24 deep, its back middle at the point, its front
    // towards the direction.
    cabinet* addCabinet(Location2 back, Vector2 front)
    {
        auto* cab = new cabinet;
        cab->setDepthLine(pvector(back, Vector2(front.dx, front.dy, 24.0)));
        cab->setWidth(24 * 16);
        cab->setSequenceNumber(floor->addCabinet(cab));
        return cab;
    }

    Document document;
    plan* floor = nullptr;
};

// A room below a wall along x from 0 to 120: its side runs with the wall,
// the room on its right, the wall's face at y = -3.
struct RoomBelowWall : WallRoomFloor {
    RoomBelowWall()
    {
        wall = addWall({0, 0}, {120, 0});
        kitchen.addWallSide(wall, 0, wall->getVertices().front().get(), wall->getVertices().back().get());
        kitchen.linkWallSides();
    }
    cabinet* place(Location2 back, Vector2 front)
    {
        cabinet* cab = addCabinet(back, front);
        kitchen.getCabinets().push_back(cab);
        return cab;
    }

    Wall* wall = nullptr;
    room kitchen;
};

TEST_F(RoomBelowWall, TheRoomsSideRunsOnTheWallsFaceWithTheRoomOnItsRight)
{
    const pvector line = kitchen.getWallSides().front()->getEdgeLine();
    EXPECT_DOUBLE_EQ(line.getStart().x, 0.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, -3.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 120.0);
    EXPECT_DOUBLE_EQ(line.getEndPoint(ENDV).x, 120.0);
}

TEST_F(RoomBelowWall, ACabinetTellsWhichOfItsSidesStandsOnTheLineAndWhere)
{
    const pvector line(Location2(0, -3), Location2(120, -3));
    struct Case {
        Vector2 front;
        Location2 back;
        int16_t side;
        double start;
    };
    // Back, right side, left side and front against the face, then turned
    // 45 degrees; the sides 12 from the middle of the back.
    for (const Case& c : {Case{{0, -1}, {30, -3.25}, 2, 18}, Case{{1, 0}, {30, -15.25}, 0, 30},
                          Case{{-1, 0}, {54, -15.25}, 1, 30}, Case{{0, 1}, {30, -27.25}, 3, 18},
                          Case{{1, -1}, {30, -20}, 4, 0}}) {
        cabinet* cab = addCabinet(c.back, c.front);
        double range[2] = {-1, -1};
        EXPECT_EQ(cab->fitToWallLine(line, 0.5, range), c.side) << c.side;
        if (c.side != 4) {
            EXPECT_DOUBLE_EQ(range[0], c.start) << c.side;
            EXPECT_DOUBLE_EQ(range[1], c.start + 24) << c.side;
        }
    }
}

TEST_F(RoomBelowWall, ACabinetIsAttachedWithinHalfAUnitOfTheFaceOrOneInMetric)
{
    struct Case {
        bool metric;
        double gap; // from the face into the room; negative into the wall
        bool attached;
    };
    for (const Case& c : {Case{false, 0.5, true}, Case{false, 0.625, false}, Case{false, 0.0, true},
                          Case{false, -0.875, true}, Case{false, -1.0, false}, Case{true, 1.0, true},
                          Case{true, 1.125, false}}) {
        UnitSystemGuard units(c.metric);
        kitchen.getCabinets().clear();
        cabinet* cab = place({60, -3 - c.gap}, {0, -1});
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(cab->getNearWall(2), c.attached ? wall : nullptr) << c.metric << " " << c.gap;
        const auto& registered = wall->getSideCabinets(1);
        EXPECT_EQ(std::find(registered.begin(), registered.end(), cab) != registered.end(), c.attached)
            << c.metric << " " << c.gap;
        EXPECT_EQ(cab->getNearWall(0), nullptr);
        EXPECT_EQ(cab->getNearWall(1), nullptr);
        if (c.attached) {
            EXPECT_EQ(cab->getFacingSide(2), 1);
        }
    }
}

TEST_F(RoomBelowWall, SidesStandAgainstWallsOnlyForCabinetsWhoseSymbolAllowsIt)
{
    struct Case {
        bool symbol;
        int32_t kind;
        uint32_t flags;
        bool side;
    };
    for (const Case& c : {Case{false, 0, 0, true}, Case{true, 20, 0, false}, Case{true, 20, 0x400, true},
                          Case{true, 20, 0x800, true}, Case{true, 100, 0x400, false}}) {
        kitchen.getCabinets().clear();
        baseSymbol symbol(&document);
        symbol.setSymbolKind(c.kind);
        symbol.setSymbolFlags(c.flags);
        // One with its right side on the face, one with its back.
        cabinet* sideways = place({30, -15}, {1, 0});
        cabinet* backwards = place({90, -3}, {0, -1});
        for (cabinet* cab : {sideways, backwards}) {
            cab->setLibrarySymbol(c.symbol ? &symbol : nullptr);
        }
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(sideways->getNearWall(0), c.side ? wall : nullptr) << c.kind << " " << c.flags;
        EXPECT_EQ(backwards->getNearWall(2), wall) << c.kind << " " << c.flags;
        for (cabinet* cab : {sideways, backwards}) {
            cab->setLibrarySymbol(nullptr);
        }
    }
}

TEST_F(RoomBelowWall, HalfTheCabinetMustStandAlongTheFace)
{
    struct Case {
        double middle;
        bool attached;
    };
    // The face runs from 0 to 120; the cabinet is 24 wide.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{120, true}, Case{121, false}, Case{60, true}}) {
        kitchen.getCabinets().clear();
        cabinet* cab = place({c.middle, -3}, {0, -1});
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(cab->getNearWall(2), c.attached ? wall : nullptr) << c.middle;
    }
}

TEST_F(RoomBelowWall, RailingsBeamsAndInvisibleWallsTakeNoCabinets)
{
    struct Case {
        bool railing, beam, invisible;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        kitchen.getCabinets().clear();
        wall->setRailing(c.railing);
        wall->setBeam(c.beam);
        wall->setInvisible(c.invisible);
        cabinet* cab = place({60, -3}, {0, -1});
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(cab->getNearWall(2), nullptr) << c.railing << c.beam << c.invisible;
        EXPECT_TRUE(wall->getSideCabinets(1).empty());
    }
}

TEST_F(RoomBelowWall, AWallGoingOrACabinetGoingUndoesTheLink)
{
    cabinet* first = place({30, -3}, {0, -1});
    cabinet* second = place({90, -3}, {0, -1});
    kitchen.attachCabinetsToWalls();
    ASSERT_EQ(wall->getSideCabinets(1).size(), 2u);
    // Attaching again registers nobody twice.
    first->setNearWall(2, nullptr);
    kitchen.attachCabinetsToWalls();
    EXPECT_EQ(wall->getSideCabinets(1).size(), 2u);

    kitchen.getCabinets().clear();
    floor->getCabinets().setAt(second->getSequenceNumber(), nullptr);
    delete second;
    ASSERT_EQ(wall->getSideCabinets(1).size(), 1u);
    EXPECT_EQ(wall->getSideCabinets(1).front(), first);

    floor->getWalls().setAt(0, nullptr);
    delete wall;
    EXPECT_EQ(first->getNearWall(2), nullptr);
}

// --- Rooms for every stretch of a wall side ------------------------------------------------

// A wall along x from 0 to 120 with points every 30 (indices 0 to 4).
struct PointedWall : WallRoomFloor {
    using Stretches = std::vector<std::pair<int32_t, int32_t>>;

    Wall* makeWall()
    {
        Wall* wall = addWall({0, 0}, {120, 0});
        auto& points = wall->getVertices();
        for (double x : {30.0, 60.0, 90.0}) {
            points.insert(points.end() - 1, floor->makeWallVertex({x, 0}));
        }
        return wall;
    }
    // A linked room along a stretch of a side, in the floor's next slot.
    room* addRoom(Wall* wall, int16_t side, std::pair<int32_t, int32_t> stretch, int16_t type = 1)
    {
        auto* made = new room;
        made->setRoomType(type);
        const auto& points = wall->getVertices();
        made->addWallSide(wall, side, points[size_t(stretch.first)].get(), points[size_t(stretch.second)].get());
        EXPECT_TRUE(made->linkWallSides());
        floor->getRooms().setAt(floor->getRooms().getFirstFree(), made);
        return made;
    }
    // The stretches of a side's rooms in the side's order, as point indexes.
    static Stretches stretches(const Wall* wall, int16_t side)
    {
        Stretches found;
        for (const RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
            found.emplace_back(wall->getPointIndex(link->startVertex), wall->getPointIndex(link->endVertex));
        }
        return found;
    }
    void clear()
    {
        floor->getRooms().deleteAll();
        floor->getWalls().deleteAll();
    }
};

TEST_F(PointedWall, EveryUncoveredStretchOfASideGetsARoom)
{
    struct Case {
        int16_t side;
        Stretches before;
        Stretches after;
    };
    const Case cases[] = {
        {0, {}, {{0, 4}}},
        {0, {{1, 2}, {3, 4}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {0, {{0, 2}}, {{0, 2}, {2, 4}}},
        {0, {{0, 4}}, {{0, 4}}},
        {1, {{4, 2}}, {{4, 2}, {2, 0}}},
        {1, {{3, 1}}, {{4, 3}, {3, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        clear();
        Wall* wall = makeWall();
        for (const auto& stretch : c.before) {
            addRoom(wall, c.side, stretch);
        }
        std::vector<int32_t> made;
        bool changed = false;
        EXPECT_TRUE(floor->addMissingWallRooms(&made, changed));
        EXPECT_EQ(stretches(wall, c.side), c.after) << c.side << " " << c.before.size();
        // The other side had no room: one for all of it.
        const int16_t other = c.side == 0 ? 1 : 0;
        EXPECT_EQ(stretches(wall, other), (other == 0 ? Stretches{{0, 4}} : Stretches{{4, 0}}));
        ASSERT_EQ(made.size(), c.after.size() - c.before.size() + 1) << c.side << " " << c.before.size();
        EXPECT_TRUE(changed);
        for (int32_t slot : made) {
            room* each = floor->getRooms().getAt(slot);
            ASSERT_NE(each, nullptr);
            EXPECT_EQ(each->getSequence(), slot);
            EXPECT_EQ(each->getRoomType(), 255);
            EXPECT_EQ(each->getOutline().size(), 2u);
        }

        // Once every stretch has its room, nothing more happens.
        made.clear();
        changed = false;
        EXPECT_TRUE(floor->addMissingWallRooms(&made, changed));
        EXPECT_TRUE(made.empty());
        EXPECT_FALSE(changed);
    }
}

TEST_F(PointedWall, WallsThatTakeNoRoomsAndSuperRoomsAreLeftAlone)
{
    struct Case {
        bool noRoomDefinition, furred, onePoint, superRoom;
        size_t rooms;
    };
    for (const Case& c : {Case{true, false, false, false, 0}, Case{false, true, false, false, 0},
                          Case{false, false, true, false, 0}, Case{false, false, false, true, 3}}) {
        clear();
        Wall* wall = makeWall();
        wall->setNoRoomDefinition(c.noRoomDefinition);
        wall->setFurred(c.furred);
        if (c.onePoint) {
            wall->getVertices().resize(1);
        }
        if (c.superRoom) {
            addRoom(wall, 0, {0, 4}, 200);
        }
        bool changed = false;
        EXPECT_TRUE(floor->addMissingWallRooms(nullptr, changed));
        EXPECT_EQ(size_t(floor->getRooms().countObjects()), c.rooms);
        EXPECT_EQ(changed, c.rooms > 0);
        if (c.superRoom) {
            // An ordinary room lies under the super room along the whole side.
            EXPECT_EQ(stretches(wall, 0), (Stretches{{0, 4}, {0, 4}}));
        }
    }
}

TEST_F(PointedWall, RoomsWithoutAnOutlineGetOneAlongTheFacesOfTheirWalls)
{
    Wall* wall = makeWall();
    room* kept = addRoom(wall, 0, {0, 2});
    kept->setOutline({{1, 1}, {2, 2}, {3, 1}});
    room* plain = addRoom(wall, 0, {2, 4});
    bool changed = false;
    ASSERT_TRUE(floor->addMissingWallRooms(nullptr, changed));
    EXPECT_EQ(kept->getOutline().size(), 3u);
    EXPECT_EQ(plain->getOutline(), (std::vector<Location2>{{60, -3}, {120, -3}}));
    // The room made for side 1 runs back along the other face.
    const RoomWallSide* across = wall->getRoomSides(1);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->roomPtr->getOutline(), (std::vector<Location2>{{120, 3}, {0, 3}}));
}

TEST_F(PointedWall, ARoomIsRefusedForAStretchTheWallDoesNotHave)
{
    Wall* wall = makeWall();
    struct Case {
        int16_t side;
        int32_t segment;
        bool made;
    };
    for (const Case& c : {Case{0, -1, false}, Case{0, 4, false}, Case{2, 0, false}, Case{1, 3, true}}) {
        int16_t failure = -1;
        std::unique_ptr<room> made(floor->buildRoomFromWall(wall, c.side, c.segment, failure));
        EXPECT_EQ(made != nullptr, c.made) << c.side << " " << c.segment;
        EXPECT_EQ(failure, c.made ? 0 : 1) << c.side << " " << c.segment;
    }
    int16_t failure = -1;
    EXPECT_EQ(floor->buildRoomFromWall(nullptr, 0, 0, failure), nullptr);
    EXPECT_EQ(failure, 1);
}

} // namespace
