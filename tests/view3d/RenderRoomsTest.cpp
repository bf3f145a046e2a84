// The rooms around a rendered view's camera: which room the camera stands
// in, the rooms open to it, the lights each group of rooms gets, the limits
// of a group, and which faces belong with the camera's room.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/OpenglLight.h"
#include "view3d/RenderRooms.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "rooms/WallPlanFixture.h"

namespace {

// A floor with rooms drawn by their outlines, and a camera.
struct RoomFloor : ::testing::Test {
    Document document;
    plan* floor = nullptr;
    camera cam{&document};

    RoomFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        cam.setKind(camera::kFullCamera);
    }
    // A room of the type over the rectangle, listed on the floor.
    room* addRoom(double x0, double y0, double x1, double y1, int32_t type = RoomType::kUnspecified)
    {
        auto* made = new room;
        made->setOutline({Location2(x0, y0), Location2(x1, y0), Location2(x1, y1), Location2(x0, y1)});
        made->setRoomType(type);
        const int32_t slot = floor->getRooms().size();
        floor->getRooms().setAt(slot, made);
        made->setSequence(slot);
        made->joinPlan(floor);
        return made;
    }
    // The camera at the point, looking along the plan direction.
    void standAt(Location2 at, double dx, double dy)
    {
        cam.setPosition(at);
        cam.setDirection(Vector2(dx, dy, 1.0));
    }
    plight* addLight(Location2 at, int16_t floorNumber, uint8_t extraFlags = 0)
    {
        auto* light = new plight(0);
        light->setPosition(at);
        light->setFlags(static_cast<uint8_t>(light->getFlags() | extraFlags));
        document.getGenInfo()->addSharedObject(light, floorNumber);
        return light;
    }
    static Face faceAt(std::vector<Location3> corners, int16_t kind = 1)
    {
        Face face(static_cast<int32_t>(corners.size()));
        face.getVertices() = std::move(corners);
        face.mKind = kind;
        return face;
    }
};

TEST_F(RoomFloor, TheCameraStandsInTheRoomTwoFeetAheadOfIt)
{
    const double inch = gRoundUnitsPerInch;
    room* kitchen = addRoom(0, 0, 240, 192);
    struct Case {
        Location2 at;
        double dx, dy;
        bool interior;
    } cases[] = {
        // Outside, 12 inches before the wall, looking in: 24 inches ahead is inside.
        {{120, -12 * inch}, 0, 1, true},
        // The same place looking away.
        {{120, -12 * inch}, 0, -1, false},
        // Inside, 12 inches from the wall, looking out through it.
        {{120, 12 * inch}, 0, -1, false},
        // In the middle.
        {{120, 96}, 1, 0, true},
    };
    for (const Case& c : cases) {
        RenderRoomScope scope;
        standAt(c.at, c.dx, c.dy);
        scope.collect(floor, &cam, {});
        EXPECT_EQ(scope.interior, c.interior) << c.at.x << "," << c.at.y << " looking " << c.dx << "," << c.dy;
        ASSERT_NE(scope.currentRoom, nullptr);
        EXPECT_EQ(scope.currentRoom->isInterior(), c.interior);
        if (c.interior) {
            ASSERT_EQ(scope.currentRoom->roomCount(), 1);
            EXPECT_EQ(scope.currentRoom->getRoom(0), kitchen);
        } else {
            // Outside: the exterior information, the first of the list.
            EXPECT_EQ(scope.currentRoom, scope.roomList.at(0));
        }
    }
}

TEST_F(RoomFloor, AFloorCameraNeverCountsAsInterior)
{
    addRoom(0, 0, 240, 192);
    standAt({120, 96}, 1, 0);
    cam.setKind(2);
    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    EXPECT_FALSE(scope.interior);
    ASSERT_NE(scope.currentRoom, nullptr);
    EXPECT_TRUE(scope.currentRoom->isInterior());
}

TEST_F(RoomFloor, OutdoorRoomsGoToTheExteriorInformation)
{
    addRoom(0, 0, 240, 192, RoomType::kExterior);
    addRoom(300, 0, 400, 100);
    RenderRoomList list;
    EXPECT_TRUE(list.collectRooms(floor, {}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_FALSE(list.at(0)->isInterior());
    EXPECT_EQ(list.at(0)->roomCount(), 1);
    // The exterior room's own surface is flagged: its inside is no interior.
    ASSERT_EQ(list.at(0)->surfaceCount(), 1);
    EXPECT_EQ(list.at(0)->surfaceFlag(0), 1);
    EXPECT_TRUE(list.at(1)->isInterior());
    EXPECT_EQ(list.findRoomInfoAt({350, 50}), list.at(1));
    EXPECT_EQ(list.findRoomInfoAt({120, 96}), list.at(0));
    // A plan with only outdoor rooms makes no interior information.
    RenderRoomList outdoors;
    floor->getRooms().setAt(1, nullptr);
    EXPECT_FALSE(outdoors.collectRooms(floor, {}));
}

TEST_F(RoomFloor, ACancelStopsTheRoomWalk)
{
    addRoom(0, 0, 100, 100);
    addRoom(200, 0, 300, 100);
    RenderRoomList list;
    int asked = 0;
    EXPECT_TRUE(list.collectRooms(floor, [&asked] { return ++asked > 1; }));
    EXPECT_EQ(list.size(), 2);
}

TEST_F(RoomFloor, AnInteriorRoomWithoutLightsGetsOneBelowItsCeiling)
{
    room* kitchen = addRoom(0, 0, 240, 192);
    kitchen->setLabelPoint({100, 80});
    standAt({120, 96}, 1, 0);
    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    ASSERT_TRUE(scope.interior);
    ASSERT_EQ(scope.currentRoom->lightCount(), 1);
    const OpenglLight& light = *scope.currentRoom->getLight(0);
    EXPECT_TRUE(light.defaultRoomLight);
    EXPECT_EQ(light.owner, nullptr);
    EXPECT_EQ(light.ownerIndex, -1);
    // In OpenGL axes: x, the height, then -y.
    EXPECT_FLOAT_EQ(light.position[0], 100.0f);
    EXPECT_FLOAT_EQ(light.position[1],
                    static_cast<float>(kitchen->getCeilingElevation() - 16.0 * gRoundUnitsPerInch));
    EXPECT_FLOAT_EQ(light.position[2], -80.0f);
    EXPECT_FLOAT_EQ(light.position[3], 1.0f);
}

TEST_F(RoomFloor, ARoomTakesThePlanLightsStandingInItOnItsFloor)
{
    addRoom(0, 0, 240, 192);
    plight* inside = addLight({60, 60}, -1);
    addLight({500, 500}, -1);                         // outside the room
    addLight({80, 80}, 7);                            // another floor
    addLight({90, 90}, -1, plight::kLightRaytraceOnly);
    plight* onThisFloor = addLight({100, 100}, floor->getFloorNumber());
    standAt({120, 96}, 1, 0);
    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    ASSERT_TRUE(scope.interior);
    ASSERT_EQ(scope.currentRoom->lightCount(), 2);
    EXPECT_EQ(scope.currentRoom->getLight(0)->owner, inside);
    EXPECT_EQ(scope.currentRoom->getLight(1)->owner, onThisFloor);
    EXPECT_FALSE(scope.currentRoom->getLight(0)->defaultRoomLight);
}

// The exterior information holds every point but those of the outdoor rooms
// it was given: the lights of interior rooms shine outside too.
TEST_F(RoomFloor, OutsideTheLightsOfOutdoorRoomsAreLeftOut)
{
    addRoom(0, 0, 240, 192);
    addRoom(300, 0, 400, 100, RoomType::kExterior);
    plight* inRoom = addLight({60, 60}, -1);
    addLight({350, 50}, -1);     // in the outdoor room
    plight* open = addLight({600, 600}, -1);
    standAt({600, 500}, 1, 0);
    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    ASSERT_FALSE(scope.interior);
    ASSERT_EQ(scope.currentRoom, scope.roomList.at(0));
    ASSERT_EQ(scope.currentRoom->lightCount(), 2);
    EXPECT_EQ(scope.currentRoom->getLight(0)->owner, inRoom);
    EXPECT_EQ(scope.currentRoom->getLight(1)->owner, open);
}

TEST_F(RoomFloor, AnInformationHoldsAtMost25Rooms100SurfacesAnd50Lights)
{
    room* r = addRoom(0, 0, 100, 100);
    room_info_object info(true);
    for (int i = 0; i < 25; ++i) {
        EXPECT_TRUE(info.addRoom(r)) << i;
    }
    EXPECT_FALSE(info.addRoom(r));
    EXPECT_FALSE(info.addRoom(nullptr));
    EXPECT_EQ(info.roomCount(), 25);
    EXPECT_EQ(info.surfaceCount(), 25);
    for (int i = 25; i < 100; ++i) {
        EXPECT_TRUE(info.addRoomSurfaces(r)) << i;
    }
    EXPECT_FALSE(info.addRoomSurfaces(r));
    EXPECT_EQ(info.surfaceCount(), 100);
    plight light(0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(info.addRoomLight(&light, nullptr, i)) << i;
    }
    EXPECT_FALSE(info.addRoomLight(&light, nullptr, 50));
    EXPECT_FALSE(info.addRoomLight(nullptr, nullptr, 0));
    EXPECT_EQ(info.lightCount(), 50);
}

TEST_F(RoomFloor, OnlyTheExteriorInformationLeavesEveryFaceInScopeButTheInteriorKinds)
{
    RenderRoomScope scope;
    standAt({120, 96}, 1, 0);
    // No room list at all: everything.
    EXPECT_TRUE(scope.isFaceInScope(faceAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 45)));
    scope.collect(floor, &cam, {});
    ASSERT_EQ(scope.roomList.size(), 1);
    EXPECT_FALSE(scope.interior);
    for (int16_t kind : {1, 31, 70, 84, 99, 103, 107}) {
        EXPECT_TRUE(scope.isFaceInScope(faceAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kind))) << kind;
    }
    for (int16_t kind : {45, 63}) {
        EXPECT_FALSE(scope.isFaceInScope(faceAt({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kind))) << kind;
    }
}

TEST_F(RoomFloor, InsideARoomOnlyItsFacesAreInScope)
{
    addRoom(0, 0, 240, 192);
    addRoom(300, 0, 400, 100);
    const Face inRoom = faceAt({{10, 10, 0}, {50, 10, 0}, {50, 50, 0}});
    const Face inOther = faceAt({{310, 10, 0}, {350, 10, 0}, {350, 50, 0}});
    const Face outside = faceAt({{600, 600, 0}, {650, 600, 0}, {650, 650, 0}});
    // Part in the room, part outside: one vertex inside is enough.
    const Face across = faceAt({{230, 100, 0}, {280, 100, 0}, {280, 150, 0}});
    RenderRoomScope scope;
    standAt({120, 96}, 1, 0);
    scope.collect(floor, &cam, {});
    ASSERT_TRUE(scope.interior);
    EXPECT_TRUE(scope.isFaceInScope(inRoom));
    EXPECT_TRUE(scope.isFaceInScope(across));
    EXPECT_FALSE(scope.isFaceInScope(inOther));
    EXPECT_FALSE(scope.isFaceInScope(outside));
    // Roof faces are outside views' only; interior kinds inside views' only.
    EXPECT_FALSE(scope.isFaceInScope(faceAt({{10, 10, 0}, {50, 10, 0}, {50, 50, 0}}, 70)));
    EXPECT_TRUE(scope.isFaceInScope(faceAt({{600, 600, 0}, {650, 600, 0}, {650, 650, 0}}, 45)));

    // From outside: the faces inside interior rooms are left out.
    standAt({600, 600}, 1, 0);
    scope.collect(floor, &cam, {});
    ASSERT_FALSE(scope.interior);
    EXPECT_FALSE(scope.isFaceInScope(inRoom));
    EXPECT_FALSE(scope.isFaceInScope(inOther));
    EXPECT_TRUE(scope.isFaceInScope(outside));
    EXPECT_FALSE(scope.isFaceInScope(across));
}

TEST_F(RoomFloor, WithoutACameraTheRoomsAreLeftAsTheyWere)
{
    addRoom(0, 0, 240, 192);
    RenderRoomScope scope;
    standAt({120, 96}, 1, 0);
    scope.collect(floor, &cam, {});
    ASSERT_EQ(scope.roomList.size(), 2);
    scope.collect(floor, nullptr, {});
    EXPECT_EQ(scope.roomList.size(), 2);
    EXPECT_FALSE(scope.interior);
    EXPECT_EQ(scope.currentRoom, nullptr);
}

// A fixture whose box line starts at a point and runs along a direction.
struct BoxedFixture : Electrical {
    pvector box;
    BoxedFixture(Document* document, Location2 start, Vector2 along) : Electrical(document), box(start, along) {}
    const pvector& getBox() const override { return box; }
};

plight fixtureSource(Location2 at, uint8_t extraFlags = 0)
{
    plight source(0);
    source.setPosition(at);
    source.setFlags(static_cast<uint8_t>(source.getFlags() | extraFlags));
    return source;
}

TEST_F(RoomFloor, FixturesLightTheRoomTheyStandIn)
{
    addRoom(0, 0, 240, 192);
    auto* lamp = new Electrical(&document);
    lamp->setStoredPosition({60, 60});
    lamp->addLight(fixtureSource({60, 60}));
    floor->getElectricals().push_back(lamp);
    // Three bulbs, the middle one for the ray tracer only.
    auto* chandelier = new Electrical(&document);
    chandelier->setStoredPosition({180, 120});
    chandelier->addLight(fixtureSource({170, 120}));
    chandelier->addLight(fixtureSource({180, 120}, plight::kLightRaytraceOnly));
    chandelier->addLight(fixtureSource({190, 120}));
    floor->getElectricals().push_back(chandelier);
    // An outlet gives no light.
    auto* outlet = new Electrical(&document);
    outlet->setStoredPosition({100, 100});
    floor->getElectricals().push_back(outlet);
    // A lamp in no room.
    auto* porch = new Electrical(&document);
    porch->setStoredPosition({400, 400});
    porch->addLight(fixtureSource({400, 400}));
    floor->getElectricals().push_back(porch);

    standAt({120, 96}, 1, 0);
    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    ASSERT_TRUE(scope.interior);
    // The fixtures' lights take the place of the default light.
    ASSERT_EQ(scope.currentRoom->lightCount(), 3);
    struct Expected {
        const lobject* owner;
        int32_t index;
        float x;
    } expected[] = {{lamp, -1, 60.0f}, {chandelier, 0, 170.0f}, {chandelier, 2, 190.0f}};
    for (int32_t i = 0; i < 3; ++i) {
        const OpenglLight& light = *scope.currentRoom->getLight(i);
        EXPECT_EQ(light.owner, expected[i].owner) << i;
        EXPECT_EQ(light.ownerIndex, expected[i].index) << i;
        EXPECT_FLOAT_EQ(light.position[0], expected[i].x) << i;
        EXPECT_FALSE(light.defaultRoomLight) << i;
    }
    EXPECT_TRUE(scope.currentRoom->containsElectrical(chandelier));
    EXPECT_FALSE(scope.currentRoom->containsElectrical(porch));
    // The lamp no room holds goes to the exterior information.
    const room_info_object& exterior = *scope.roomList.at(0);
    ASSERT_EQ(exterior.lightCount(), 1);
    EXPECT_EQ(exterior.getLight(0)->owner, porch);
}

TEST_F(RoomFloor, OutsideAFixtureBehindTheCameraGivesNoLight)
{
    // Camera at the origin looking along +x, no rooms.
    standAt({0, 0}, 1, 0);
    // Box lines from x = 100: one running on along +x (the camera lies
    // behind its start), one running back towards the camera.
    auto* behind = new BoxedFixture(&document, {100, 0}, Vector2(1.0, 0.0, 10.0));
    behind->addLight(fixtureSource({100, 0}));
    auto* facing = new BoxedFixture(&document, {100, 0}, Vector2(-1.0, 0.0, 10.0));
    facing->addLight(fixtureSource({100, 0}));
    // A fixture without lights is never out of range.
    BoxedFixture dark(&document, {100, 0}, Vector2(1.0, 0.0, 10.0));
    floor->getElectricals().push_back(behind);
    floor->getElectricals().push_back(facing);
    EXPECT_TRUE(isElectricalOutOfRange(*behind, {0, 0}));
    EXPECT_FALSE(isElectricalOutOfRange(*facing, {0, 0}));
    EXPECT_FALSE(isElectricalOutOfRange(dark, {0, 0}));

    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    ASSERT_EQ(scope.roomList.size(), 1);
    const room_info_object& exterior = *scope.roomList.at(0);
    ASSERT_EQ(exterior.lightCount(), 1);
    EXPECT_EQ(exterior.getLight(0)->owner, facing);
}

TEST_F(RoomFloor, AnInteriorRoomTakesItsFixturesWhereverTheCameraLooks)
{
    addRoom(0, 0, 240, 192);
    // The box line runs away from the camera: only the exterior refuses it.
    auto* lamp = new BoxedFixture(&document, {200, 96}, Vector2(1.0, 0.0, 10.0));
    lamp->setStoredPosition({200, 96});
    lamp->addLight(fixtureSource({200, 96}));
    floor->getElectricals().push_back(lamp);
    standAt({60, 96}, 1, 0);
    RenderRoomScope scope;
    scope.collect(floor, &cam, {});
    ASSERT_TRUE(scope.interior);
    ASSERT_EQ(scope.currentRoom->lightCount(), 1);
    EXPECT_EQ(scope.currentRoom->getLight(0)->owner, lamp);
}

TEST_F(RoomFloor, ANullFixtureIsRefusedByAnException)
{
    room_info_object info(true);
    try {
        info.addElectricalLight(floor, nullptr);
        FAIL() << "no exception";
    } catch (const VixException& failure) {
        EXPECT_EQ(failure.getCode(), kVixNullPointer);
    }
    EXPECT_EQ(info.lightCount(), 0);
}

TEST(LightSourceOwnerCopies, ACopiedFixtureOwnsCopiesOfItsLights)
{
    Document document;
    Electrical lamp(&document);
    lamp.addLight(fixtureSource({1, 2}));
    lamp.addLight(fixtureSource({3, 4}));
    Electrical copy(lamp);
    ASSERT_EQ(copy.lightCount(), 2);
    EXPECT_NE(copy.getLightAt(0), lamp.getLightAt(0));
    EXPECT_EQ(copy.getLightAt(1)->getPosition().x, 3.0);
    // Pointers given back are copied; null ones are skipped.
    std::vector<plight*> given{lamp.getLightAt(1), nullptr};
    copy.setLights(given);
    ASSERT_EQ(copy.lightCount(), 1);
    EXPECT_NE(copy.getLightAt(0), lamp.getLightAt(1));
    EXPECT_EQ(copy.getLightAt(0)->getPosition().x, 3.0);
    copy.clearLights();
    EXPECT_FALSE(copy.isLight());
    EXPECT_TRUE(lamp.isLight());
}

// Rooms divided by an invisible wall or a railing are one interior.
struct SplitRoom : rooms_test::WallPlan {
    // A rectangle split in two halves by a wall across its middle.
    explicit SplitRoom(int divider)
    {
        loop({{0, 0}, {240, 0}, {240, 120}, {0, 120}});
        Wall* bottom = vertexAt({0, 0})->getWalls().front();
        Wall* top = vertexAt({0, 120})->getWalls().front();
        Wall* across = branch(bottom, {120, 0}, {120, 120}, false);
        top->insertVertexOrdered(vertexAt({120, 120}));
        if (divider == 1) {
            across->setInvisible(true);
        } else if (divider == 2) {
            across->setRailing(true);
        }
        across->update();
        cam.setKind(camera::kFullCamera);
        cam.setPosition({60, 60});
        cam.setDirection(Vector2(1.0, 0.0, 1.0));
    }
    camera cam{&document};
};

TEST(RenderRoomsOpen, RoomsAcrossAnInvisibleWallOrARailingJoinTheCamerasRoom)
{
    for (const int divider : {1, 2}) {
        SCOPED_TRACE(divider == 1 ? "invisible" : "railing");
        SplitRoom split(divider);
        RenderRoomScope scope;
        scope.collect(split.floor, &split.cam, {});
        ASSERT_TRUE(scope.interior);
        EXPECT_EQ(scope.currentRoom->roomCount(), 2);
        // Both halves are the camera's: a face in the far half is in scope.
        Face far(3);
        far.getVertices() = {{180, 60, 0}, {200, 60, 0}, {200, 80, 0}};
        EXPECT_TRUE(scope.isFaceInScope(far));
    }
}

TEST(RenderRoomsOpen, ARealWallKeepsTheRoomsApart)
{
    SplitRoom split(0);
    RenderRoomScope scope;
    scope.collect(split.floor, &split.cam, {});
    ASSERT_TRUE(scope.interior);
    EXPECT_EQ(scope.currentRoom->roomCount(), 1);
    Face far(3);
    far.getVertices() = {{180, 60, 0}, {200, 60, 0}, {200, 80, 0}};
    EXPECT_FALSE(scope.isFaceInScope(far));
}

} // namespace
