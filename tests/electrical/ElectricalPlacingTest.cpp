// The electrical tool: a click near a wall puts an outlet, switch or light
// on the wall at its default height, elsewhere it stands free; the room the
// wall faces adapts the kind, and items that need a wall are refused away
// from walls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "electrical/ElectricalPlacing.h"
#include "cabinets/cabinet.h"
#include "openings/bayWindow.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using testing_support::ReportWatch;

namespace {

constexpr uint32_t kFloor = 0x4;
constexpr uint32_t kCeiling = 0x8;
constexpr uint32_t kWall = 0x10;
constexpr uint32_t kSwitch = 0x20;
constexpr uint32_t kOutlet = 0x40;
constexpr uint32_t kLight = 0x80;

// A room of four walls 6 thick round a 240 by 160 rectangle of centre lines
// from the origin, in a view; the defaults hold an item for each kind the
// tool takes, its symbol named after its kind.
struct PlacingFloor {
    Document document;
    plan* floor = nullptr;
    TovelView view;
    ElectricalDefaultInfo* defaults = nullptr;
    std::vector<Wall*> walls;

    explicit PlacingFloor(bool withWalls = true)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setBasePlanPtr(floor);
        view.setDocument(&document);
        if (withWalls) {
            const Location2 corners[] = {{0, 0}, {240, 0}, {240, 160}, {0, 160}};
            for (int i = 0; i < 4; ++i) {
                auto* wall = new Wall();
                WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
                WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
                wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, floor, 8);
                wall->setDocument(document);
                walls.push_back(wall);
            }
            for (Wall* wall : walls) {
                wall->update(Wall::kUpdateInPlan);
            }
            floor->rebuildRooms(kVersionNewest);
        }
        defaults = dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24));
        addDefault(1, kWall | kOutlet);
        addDefault(2, kWall | kOutlet);
        addDefault(3, kWall | kOutlet);
        addDefault(4, kWall | kOutlet);
        addDefault(5, kWall | kSwitch);
        addDefault(8, kWall | kSwitch);
        addDefault(9, kWall | kLight);
        addDefault(10, kCeiling | kLight, 1);
        addDefault(11, kFloor | kOutlet);
        addDefault(13, kWall | kLight);
        addDefault(14, kCeiling | kLight);
    }
    void addDefault(int kind, uint32_t flags, int lights = 0)
    {
        Electrical item(nullptr);
        auto* symbol = new baseSymbol(&document);
        symbol->setSymbolFlags(flags);
        symbol->setSymbolName("kind " + std::to_string(kind));
        symbol->setDimension(0, 4.0);
        symbol->setDimension(1, 2.0);
        symbol->setDimension(2, 4.0);
        item.setSymbol(symbol);
        for (int i = 0; i < lights; ++i) {
            item.addLight(plight(0));
        }
        defaults->setDefaultItem(kind, &item);
    }
    room* theRoom()
    {
        for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
            if (room* each = floor->getRooms().getAt(i); each != nullptr && each->getRoomType() != 0) {
                return each;
            }
        }
        return nullptr;
    }
    Electrical* place(int32_t index, const Location2& point, int32_t height = kNoRequestedHeight)
    {
        return placeElectrical(view, index, point, nullptr, height);
    }
    // Every item of the floor, on walls or free.
    std::vector<Electrical*> items()
    {
        std::vector<lobject*> objects;
        floor->gatherMountedObjects(objects, false);
        std::vector<Electrical*> out;
        for (lobject* object : objects) {
            if (auto* item = dynamic_cast<Electrical*>(object)) {
                out.push_back(item);
            }
        }
        return out;
    }
};

TEST(ElectricalTool, AnOutletWithinTwelveUnitsOfAWallGoesOnItElseOnTheFloor)
{
    UnitSystemGuard imperial(false);
    PlacingFloor f;
    // 10 units up from the lower wall's centre line, inside the room.
    Electrical* onWall = f.place(kPlaceOutlet110, {120, 10});
    ASSERT_NE(onWall, nullptr);
    EXPECT_EQ(onWall->getAttachedWall(), f.walls[0]);
    EXPECT_EQ(onWall->getTypeName(), "kind 1");
    EXPECT_EQ(onWall->getKind(), Electrical::skNONE) << "the kind's symbol was taken";
    EXPECT_NEAR(onWall->getStoredPosition().x, 120.0, 1e-9);
    EXPECT_EQ(onWall->getHeight(), f.defaults->getDefaultHeight(0));
    EXPECT_TRUE(onWall->getAutoSwitchType());
    EXPECT_EQ(onWall->getEffectiveLayerId(), LayerID(Electrical::kElectricalLayer));
    // The label stands 16 units in front of the wall's face.
    const Electrical::PlacementFrame frame = onWall->getPlacementFrame();
    EXPECT_NEAR(frame.anchor.y, 3.0, 1e-9);
    EXPECT_NEAR(onWall->getLabelPosition().y, 19.0, 1e-9);

    Electrical* onFloor = f.place(kPlaceOutlet110, {120, 13});
    ASSERT_NE(onFloor, nullptr);
    EXPECT_EQ(onFloor->getAttachedWall(), nullptr);
    EXPECT_EQ(onFloor->getTypeName(), "kind 11");
    EXPECT_EQ(onFloor->getLocation(), Location2(120, 13));
    EXPECT_EQ(onFloor->getHeight(), 0);

    const std::vector<Electrical*> placed = f.items();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(placed[0]->getNumber(), placed[1]->getNumber()) << "each new item gets a number of its own";
}

TEST(ElectricalTool, TheRoomAWallOutletFacesChoosesItsKind)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int16_t group;
        const char* symbol;
    };
    for (const Case c : {Case{5, "kind 3"}, Case{0, "kind 2"}, Case{6, "kind 1"}}) {
        PlacingFloor f;
        room* r = f.theRoom();
        ASSERT_NE(r, nullptr);
        r->setRoomTypeGroup(c.group);
        Electrical* outlet = f.place(kPlaceOutlet110, {120, 8});
        ASSERT_NE(outlet, nullptr);
        EXPECT_EQ(outlet->getTypeName(), c.symbol) << "group " << c.group;
    }
    // Outdoors a switch and a wall light take their outdoor kinds.
    PlacingFloor f;
    f.theRoom()->setRoomTypeGroup(0);
    EXPECT_EQ(f.place(kPlaceSwitch, {120, 8})->getTypeName(), "kind 8");
    EXPECT_EQ(f.place(kPlaceLight, {60, 8})->getTypeName(), "kind 13");
}

TEST(ElectricalTool, ASwitchAwayFromEveryWallIsRefusedWithAMessage)
{
    UnitSystemGuard imperial(false);
    PlacingFloor f;
    ReportWatch watch;
    EXPECT_EQ(f.place(kPlaceSwitch, {120, 80}), nullptr);
    EXPECT_EQ(watch.countCode(272014118), 1);
    EXPECT_TRUE(f.items().empty());
}

TEST(ElectricalTool, ALightInTheRoomHangsFromTheCeilingAndOutdoorsTakesTheOutdoorLight)
{
    UnitSystemGuard imperial(false);
    PlacingFloor f;
    Electrical* inside = f.place(kPlaceLight, {120, 80});
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getTypeName(), "kind 10");
    EXPECT_EQ(inside->lightCount(), 1) << "the fixture brings the default item's light";
    Electrical* outside = f.place(kPlaceLight, {400, 400});
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->getTypeName(), "kind 14");
}

TEST(ElectricalTool, AnUnresolvedDefaultPlacesNothingAndSaysWhichItemIsMissing)
{
    UnitSystemGuard imperial(false);
    PlacingFloor f;
    f.defaults->resetKind(4);
    ReportWatch watch;
    EXPECT_EQ(f.place(kPlaceOutlet220, {120, 8}), nullptr);
    EXPECT_EQ(watch.countCode(272004608), 1);
    EXPECT_EQ(f.place(7, {120, 8}), nullptr) << "no command has that index";
    EXPECT_TRUE(f.items().empty());
}

TEST(ElectricalTool, ARequestedHeightNearTheDefaultOrOutsideTheRoomKeepsTheDefault)
{
    UnitSystemGuard imperial(false);
    PlacingFloor f;
    room* r = f.theRoom();
    ASSERT_NE(r, nullptr);
    const int32_t base = getRoomFloorHeight(r, f.floor, true);
    const int32_t ceiling = getRoomCeilingHeight(r, f.floor, 1);
    const int32_t standard = f.defaults->getDefaultHeight(0);
    const int32_t inch = 16;
    struct Case {
        int32_t above;
        int32_t stored;
    };
    for (const Case c : {Case{standard + 12 * inch, standard}, Case{standard + 12 * inch + 1, standard + 12 * inch + 1},
                         Case{standard - 12 * inch - 1, standard}, Case{ceiling - base - 2 * inch, standard},
                         Case{standard + 40 * inch, standard + 40 * inch}}) {
        Electrical* outlet = f.place(kPlaceOutlet110, {120, 8}, base + c.above);
        ASSERT_NE(outlet, nullptr);
        EXPECT_EQ(outlet->getHeight(), c.stored) << c.above;
    }
}

// A base cabinet (or another kind) standing with its back against the lower
// wall's room face (side 0), 24 wide and 24 deep, its top 36 above the floor;
// the wall lists it while the guard lives.
struct CabinetAgainstWall {
    std::unique_ptr<cabinet> cab;
    Wall* wall;
    CabinetAgainstWall(PlacingFloor& f, double middle, uint8_t kind = cabinet::kBase) : wall(f.walls[0])
    {
        const int32_t inch = gStepsPerInch;
        cab = std::make_unique<cabinet>(Location2(middle, 3.0), 24 * inch, -24 * inch, 36 * inch, 0, f.floor);
        cab->setKind(kind);
        wall->addSideCabinet(cab.get(), 0);
    }
    // Turned with its depth along the wall: its back across the wall at the
    // distance along, its front the depth further on.
    void turnAlongWall(double back)
    {
        const double depth = cab->getDepthLine().getLength();
        cab->setDepthLine(pvector(Location2(back, 3.0 + 12.0), Vector2(1.0, 0.0, depth)));
    }
    ~CabinetAgainstWall() { wall->unregisterCabinet(cab.get()); }
};

TEST(ElectricalTool, AWallOutletStandsOnTheFaceItWasPlacedAtItsHeightThere)
{
    UnitSystemGuard imperial(false);
    // The lower wall runs along x from the origin, its room above (side 0).
    // A base cabinet stands at 40..64 along it, a wall cabinet at 70..94, a
    // base cabinet turned to run its depth along the wall at 100..124 and
    // a 48 wide bay window stands 18 out of the wall below, round 180.
    PlacingFloor f;
    CabinetAgainstWall base(f, 52.0);
    CabinetAgainstWall hung(f, 82.0, cabinet::kWall);
    CabinetAgainstWall turned(f, 0.0);
    turned.turnAlongWall(100.0);
    auto* bay = new bayWindow(&f.document, 180.0, 48.0, 0, f.walls[0]);
    f.walls[0]->addOpening(bay, 0, true);
    bay->changeDepth(18.0);
    double front = 0.0;
    for (const Wall* part : bay->getWallChain()) {
        front = std::min(front, part->getReferenceLine().getStart().y);
    }
    ASSERT_LT(front, -15.0) << "the bay stands out of the wall below, deeper than an item's reach";

    const int32_t outlet = f.defaults->getDefaultHeight(0);
    const int32_t overCounter = 36 * gStepsPerInch + f.defaults->getDefaultHeight(2);
    struct Case {
        const char* name;
        Location2 click;
        double along;
        double wallLine;
        int32_t height;
    };
    // The wall's centre line is y = 0, its room face y = 3; in the bay the
    // unit's front is the face, half the wall's thickness inside its line.
    const Case cases[] = {
        {"plain wall", {20, 8}, 20, 0.0, outlet},
        {"over the base cabinet", {50, 8}, 50, 0.0, overCounter},
        {"at the base cabinet's near end", {40, 8}, 40, 0.0, overCounter},
        {"beside the base cabinet", {65, 8}, 65, 0.0, outlet},
        {"under the wall cabinet", {80, 8}, 80, 0.0, outlet},
        {"behind the turned cabinet's back", {97, 8}, 97, 0.0, outlet},
        {"over the turned cabinet", {120, 8}, 120, 0.0, overCounter},
        {"beside the bay", {150, 8}, 150, 0.0, outlet},
        {"in the bay's recess by the wall line", {180, -4}, 180, front, outlet},
        {"in the bay's recess by its front", {183, front + 3}, 183, front, outlet},
    };
    for (const Case& c : cases) {
        Electrical* item = f.place(kPlaceOutlet110, c.click);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->getAttachedWall(), f.walls[0]) << c.name;
        EXPECT_EQ(item->getWallSide(), 0) << c.name << ": on the room's side";
        EXPECT_NEAR(item->getStoredPosition().x, c.along, 1e-9) << c.name;
        EXPECT_EQ(item->getHeight(), c.height) << c.name;
        const Electrical::PlacementFrame frame = item->getPlacementFrame();
        EXPECT_NEAR(frame.facing.dx, 0.0, 1e-9) << c.name;
        EXPECT_NEAR(frame.facing.dy, 1.0, 1e-9) << c.name << ": facing the room";
        EXPECT_NEAR(frame.anchor.x, c.along, 1e-9) << c.name;
        EXPECT_NEAR(frame.anchor.y, c.wallLine + 3.0, 1e-9) << c.name << ": on the face";
    }
}

TEST(ElectricalTool, AWallOutletMovedAlongItsWallStaysOnTheFaceThere)
{
    UnitSystemGuard imperial(false);
    PlacingFloor f;
    auto* bay = new bayWindow(&f.document, 180.0, 36.0, 0, f.walls[0]);
    f.walls[0]->addOpening(bay, 0, true);
    Electrical* item = f.place(kPlaceOutlet110, {100, 8});
    ASSERT_NE(item, nullptr);
    const int32_t height = item->getHeight();
    double front = 0.0;
    for (const Wall* part : bay->getWallChain()) {
        front = std::min(front, part->getReferenceLine().getStart().y);
    }
    struct Step {
        double dx;
        double along;
        double faceY;
    };
    // Along the plain wall, into the bay (onto its front), back out.
    for (const Step s : {Step{30, 130, 3.0}, Step{50, 180, front + 3.0}, Step{5, 185, front + 3.0},
                         Step{-85, 100, 3.0}}) {
        item->move(Location3(s.dx, 0.0, 0.0));
        EXPECT_EQ(item->getAttachedWall(), f.walls[0]) << s.along;
        EXPECT_EQ(item->getWallSide(), 0) << s.along;
        EXPECT_NEAR(item->getStoredPosition().x, s.along, 1e-9);
        EXPECT_NEAR(item->getPlacementFrame().anchor.y, s.faceY, 1e-9) << s.along;
        EXPECT_EQ(item->getHeight(), height) << s.along;
    }
}

TEST(ElectricalTool, AKitchenOutletOverTheCounterKeepsTheCounterHeightOfItsKind)
{
    UnitSystemGuard imperial(false);
    // The room takes GFCI outlets: the kind's item replaces the outlet's,
    // and its height still counts from the counter.
    PlacingFloor f;
    f.theRoom()->setRoomTypeGroup(5);
    CabinetAgainstWall base(f, 52.0);
    Electrical* outlet = f.place(kPlaceOutlet110, {50, 8});
    ASSERT_NE(outlet, nullptr);
    EXPECT_EQ(outlet->getTypeName(), "kind 3");
    EXPECT_EQ(outlet->getHeight(), 36 * gStepsPerInch + f.defaults->getDefaultHeight(2));
}

} // namespace
