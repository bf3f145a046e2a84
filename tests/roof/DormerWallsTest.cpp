// The dormer's own walls inside its box.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "cad/picture.h"
#include "document/PlanFileCommands.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "openings/nwindow.h"
#include "common/ReportWatch.h"
#include "foundation/Location3.h"
#include "roof/Roof.h"
#include "roof/RoofBuild.h"
#include "RoofPlaneFixture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "roof/dormerBox.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

namespace {

// A dormer 40 wide and 60 deep running up +y; placed on a floor that may
// hold a building wall along the x axis (6 thick, its outer face at y -3).
struct DormerWalls : ::testing::Test {
    dormerBox* place(Location2 origin, int32_t type = dormerBox::kGable)
    {
        auto* made = new dormerBox();
        made->setAxis(pvector(origin, Vector2(0.0, 1.0, 60.0)));
        made->setWidth(40.0);
        made->setRoofType(type);
        house.floor->getPicture().addObject(made, -1, 1);
        made->setDocument(house.document);
        return made;
    }
    int wallCount() const
    {
        int n = 0;
        for (int32_t i = 0; i < house.floor->getWalls().size(); ++i) {
            n += house.floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        return n;
    }

    rooms_test::WallPlan house;
};

} // namespace

using testing_support::ReportWatch;

TEST_F(DormerWalls, AWallDormerGetsItsSidesAndAnInvisibleBackAndStandsInTheHostWall)
{
    Wall* host = house.wall({0, 0}, {240, 0});
    dormerBox* dormer = place({100, -3});
    ASSERT_EQ(dormer->buildWalls(host), 0);
    EXPECT_EQ(dormer->getSourceWall(), host);
    EXPECT_EQ(dormer->getWall(dormerBox::kFrontWall), nullptr);
    Wall* right = dormer->getWall(dormerBox::kRightWall);
    Wall* left = dormer->getWall(dormerBox::kLeftWall);
    Wall* back = dormer->getWall(dormerBox::kBackWall);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(right->getDormer(), dormer);
    EXPECT_TRUE(back->isInvisible());
    EXPECT_EQ(back->getThickness(), 4.0);
    // Without the rooms option no dormer wall makes rooms.
    EXPECT_TRUE(right->hasNoRoomDefinition());
    EXPECT_TRUE(left->hasNoRoomDefinition());
    EXPECT_TRUE(back->hasNoRoomDefinition());
    // The sides stand inside the box by half their thickness, from the
    // host wall's middle to 2 in short of the box's back.
    const double h = WindUtilState::getDefaultWallThickness() / 2.0;
    EXPECT_NEAR(right->getReferenceLine().getStart().x, 120.0 - h, 1e-9);
    EXPECT_NEAR(left->getReferenceLine().getStart().x, 80.0 + h, 1e-9);
    EXPECT_NEAR(back->getReferenceLine().getStart().y, 55.0, 1e-9);
    EXPECT_EQ(dormer->findHostWall(nullptr, false), host);
}

TEST_F(DormerWalls, AFreeStandingDormerMakesItsOwnFrontAndAnEyebrowOnlyThat)
{
    dormerBox* dormer = place({100, 0});
    ASSERT_EQ(dormer->buildWalls(nullptr), 0);
    Wall* front = dormer->getWall(dormerBox::kFrontWall);
    ASSERT_NE(front, nullptr);
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_NE(dormer->getWall(slot), nullptr) << slot;
    }
    EXPECT_EQ(dormer->findHostWall(nullptr, false), front);
    EXPECT_EQ(wallCount(), 4);

    dormerBox* eyebrow = place({300, 0}, dormerBox::kEyebrow);
    ASSERT_EQ(eyebrow->buildWalls(nullptr), 0);
    EXPECT_NE(eyebrow->getWall(dormerBox::kFrontWall), nullptr);
    EXPECT_EQ(eyebrow->getWall(dormerBox::kRightWall), nullptr);
    EXPECT_EQ(eyebrow->getWall(dormerBox::kBackWall), nullptr);
    EXPECT_EQ(wallCount(), 5);
}

TEST_F(DormerWalls, AWallInTheBoxOrAHostAtAnAngleGivesNoWalls)
{
    // An interior wall across the box.
    Wall* host = house.wall({0, 0}, {240, 0});
    house.wall({60, 27}, {140, 27});
    dormerBox* dormer = place({100, -3});
    const int before = wallCount();
    EXPECT_EQ(dormer->buildWalls(host), dormerBox::kWallInTheWay);
    EXPECT_EQ(wallCount(), before);
    for (size_t slot = 0; slot < dormerBox::kWallCount; ++slot) {
        EXPECT_EQ(dormer->getWall(slot), nullptr) << slot;
    }
}

namespace {

// A floor with an exterior wall along the x axis (its outside +y) under a
// roof plane rising from y 12 into -y, and a dormer placed 5 in outside
// the wall.
struct DormerBuild : ::testing::Test {
    void SetUp() override { wall = house.wall({0, 0}, {240, 0}); }
    Roof* roof(double pitch)
    {
        Roof* plane = roof_test::rectanglePlane(240.0, 1000.0, pitch, 100.0).release();
        plane->move(Location3(0.0, 12.0, 0.0));
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
        return plane;
    }
    dormerBox* dormer()
    {
        auto* made = new dormerBox();
        made->setWidth(40.0);
        house.floor->getPicture().addObject(made, -1, 1);
        made->setDocument(house.document);
        return made;
    }
    rooms_test::WallPlan house;
    Wall* wall = nullptr;
};

double pitchOf(double rise) { return std::atan(rise) * 180.0 / std::numbers::pi; }

} // namespace

TEST_F(DormerBuild, AGableDormerOnASlopeOfOneIn12IsBuiltAtTheWallsOuterFace)
{
    Roof* host = roof(pitchOf(1.0 / 12.0));
    dormerBox* made = dormer();
    ReportWatch watch;
    ASSERT_EQ(made->buildDormer(*house.floor, Location2(100, 5)), 0);
    // Its front on the wall's outer face, up the roof as deep as its
    // walls' height takes at that slope.
    EXPECT_NEAR(made->getPosition().x, 100.0, 1e-9);
    EXPECT_NEAR(made->getPosition().y, 3.0, 1e-9);
    EXPECT_NEAR(made->getAxis().getVector().dy, -1.0, 1e-12);
    EXPECT_NEAR(made->getLength(), made->getWallHeight() * 12.0, 1e-6);
    EXPECT_EQ(made->getSourceWall(), wall);
    EXPECT_NE(made->getWall(dormerBox::kRightWall), nullptr);
    EXPECT_NE(made->getWall(dormerBox::kLeftWall), nullptr);
    EXPECT_NE(made->getWall(dormerBox::kBackWall), nullptr);
    EXPECT_EQ(made->getWall(dormerBox::kFrontWall), nullptr);
    ASSERT_NE(made->getDormPlane(1), nullptr);
    ASSERT_NE(made->getDormPlane(0), nullptr);
    EXPECT_EQ(made->getDormPlane(0)->getContainer(), host);
    EXPECT_EQ(made->findHostWall(nullptr, false), wall);
    EXPECT_EQ(watch.countCode(272003201), 0);
}

TEST_F(DormerBuild, WhatStopsABuildIsSaidAndLeavesNoParts)
{
    struct Case {
        double rise;
        Location2 wallStart;   // the exterior wall
        Location2 wallEnd;
        Location2 interiorA;   // an interior wall, when it has length
        Location2 interiorB;
        int32_t code;
    };
    const Case cases[] = {
        {1.0 / 12.5, {0, 0}, {240, 0}, {}, {}, 272003201},          // flatter than 1 in 12
        {0.5, {0, -10}, {240, 30}, {}, {}, 272003202},              // a wall at an angle
        {0.5, {0, 0}, {240, 0}, {60, -30}, {140, -30}, 272003204},  // a wall across the box
    };
    for (const Case& c : cases) {
        rooms_test::WallPlan plan;
        plan.wall(c.wallStart, c.wallEnd);
        if (c.interiorA.distanceTo(c.interiorB) > 0.0) {
            plan.wall(c.interiorA, c.interiorB);
        }
        Roof* plane = roof_test::rectanglePlane(240.0, 1000.0, pitchOf(c.rise), 100.0).release();
        plane->move(Location3(0.0, 12.0, 0.0));
        plan.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(plan.document);
        auto* made = new dormerBox();
        made->setWidth(40.0);
        made->setWallHeight(30.0);
        plan.floor->getPicture().addObject(made, -1, 1);
        made->setDocument(plan.document);
        ReportWatch watch;
        EXPECT_EQ(made->buildDormer(*plan.floor, Location2(100, 5)), c.code) << c.code;
        EXPECT_EQ(watch.countCode(c.code), 1) << c.code;
        EXPECT_FALSE(made->hasDormerParts()) << c.code;
        EXPECT_EQ(made->getDormPlane(0), nullptr) << c.code;
        EXPECT_EQ(made->getDormPlane(1), nullptr) << c.code;
        // The settings stay.
        EXPECT_EQ(made->getWallHeight(), 30.0);
        EXPECT_EQ(made->getWidth(), 40.0);
    }
}

TEST_F(DormerBuild, ASecondDormerAnInchBesideTheFirstIsRefused)
{
    roof(30.0);
    dormerBox* first = dormer();
    ASSERT_EQ(first->buildDormer(*house.floor, Location2(100, 5)), 0);
    dormerBox* second = dormer();
    ReportWatch watch;
    EXPECT_EQ(second->buildDormer(*house.floor, Location2(141, 5)), 272003208);
    EXPECT_EQ(watch.countCode(272003208), 1);
    EXPECT_FALSE(second->hasDormerParts());
    EXPECT_TRUE(first->hasDormerParts());
    // Well apart it is built.
    EXPECT_EQ(second->buildDormer(*house.floor, Location2(180, 5)), 0);
}

TEST_F(DormerBuild, AGambrelKeepsItsUpperPlaneAndItsFootprintEndsAtItsRidge)
{
    roof(30.0);
    dormerBox* made = dormer();
    made->setRoofType(dormerBox::kGambrel);
    made->setBreakDistance(6.0);
    ASSERT_EQ(made->buildDormer(*house.floor, Location2(100, 5)), 0);
    EXPECT_EQ(made->getRoofType(), dormerBox::kGambrel);
    const Roof* top = made->getDormPlaneE(1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getParentDormer(), made);
    ASSERT_NE(made->getDormPlane(0), nullptr);
    // The footprint's far corner is where the upper plane's ridge meets the
    // host.
    const Location2 ridgeEnd = top->getLine(2).getPvector().getEndPoint(ENDV);
    bool found = false;
    const Roof* footprint = made->getDormPlane(0);
    for (int32_t i = 0; i < footprint->numEdges(); ++i) {
        found = found || footprint->getLine(i).getStart().distanceTo(ridgeEnd) < 1e-9;
    }
    EXPECT_TRUE(found);
}

// The dormer's rebuilding update builds its parts again where its box now
// starts; its deletion takes them down and builds nothing.
TEST_F(DormerBuild, ItsRebuildingUpdateBuildsItAgainAndItsDeletionDoesNot)
{
    roof(pitchOf(6.0 / 12.0));
    const auto wallsOnFloor = [this] {
        int n = 0;
        for (int32_t i = 0; i < house.floor->getWalls().size(); ++i) {
            n += house.floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        return n;
    };
    const auto objectsOnFloor = [this] { return house.floor->getPicture().getObjectList().size(); };
    dormerBox* made = dormer();
    made->setAxis(pvector(Location2(100, 5), Vector2(0.0, -1.0, 40.0)));
    const int walls = wallsOnFloor();
    const auto objects = objectsOnFloor();
    ReportWatch watch;
    made->update(0);
    ASSERT_TRUE(made->hasDormerParts());
    EXPECT_EQ(made->getFillStyleNumber(), 0);
    EXPECT_NEAR(made->getPosition().y, 3.0, 1e-9);
    const int builtWalls = wallsOnFloor();
    const auto builtObjects = objectsOnFloor();
    EXPECT_EQ(builtWalls, walls + 3);
    // Once more: the same parts again, not a second set.
    made->update(0);
    ASSERT_TRUE(made->hasDormerParts());
    EXPECT_NEAR(made->getPosition().y, 3.0, 1e-9);
    EXPECT_EQ(wallsOnFloor(), builtWalls);
    EXPECT_EQ(objectsOnFloor(), builtObjects);
    EXPECT_EQ(made->getLastPlacement().y, made->getAxis().getStart().y);

    made->deleteFromPlan();
    EXPECT_EQ(wallsOnFloor(), walls);
    EXPECT_EQ(objectsOnFloor(), objects - 1);

    // Where no roof is under it, it stays a filled box without parts.
    dormerBox* lone = dormer();
    lone->setAxis(pvector(Location2(600, 1500), Vector2(0.0, -1.0, 40.0)));
    lone->update(0);
    EXPECT_FALSE(lone->hasDormerParts());
    EXPECT_EQ(lone->getFillStyleNumber(), 1);
    EXPECT_GE(watch.countCode(272003201), 1);
    EXPECT_EQ(wallsOnFloor(), walls);
}

// After the roofs are built again, every dormer of every floor is rebuilt on
// them.
TEST_F(DormerBuild, TheRoofRebuildRebuildsEveryDormer)
{
    roof(pitchOf(6.0 / 12.0));
    dormerBox* first = dormer();
    first->setAxis(pvector(Location2(60, 5), Vector2(0.0, -1.0, 40.0)));
    dormerBox* second = dormer();
    second->setAxis(pvector(Location2(180, 5), Vector2(0.0, -1.0, 40.0)));
    ASSERT_FALSE(first->hasDormerParts());
    std::vector<lobject*> objects;
    finishRoofObjects(house.document, objects);
    EXPECT_TRUE(first->hasDormerParts());
    EXPECT_TRUE(second->hasDormerParts());
    EXPECT_NE(first->getDormPlane(0), nullptr);
    EXPECT_NE(second->getWall(dormerBox::kLeftWall), nullptr);
}

namespace {

// The windows in the walls of the floor: in the dormer's front wall and
// elsewhere.
struct WindowsOnFloor {
    int front = 0;
    int other = 0;
};

WindowsOnFloor windowsOnFloor(plan& floor, const dormerBox& dormer)
{
    WindowsOnFloor found;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        const Wall* wall = floor.getWalls().getAt(i);
        if (wall == nullptr) {
            continue;
        }
        for (const lobject* object : wall->getOpeningList()) {
            if (dynamic_cast<const nwindow*>(object) != nullptr) {
                ++(wall == dormer.getWall(dormerBox::kFrontWall) ? found.front : found.other);
            }
        }
    }
    return found;
}

} // namespace

namespace {

// A new plan whose first floor is walled round 32 by 24 ft, with a Gable
// dormer of the width whose axis starts at y along the front and runs 5 ft
// up the slope; its parts are built with the roofs.
dormerBox* addDormerHouse(std::shared_ptr<Document>& document, double width, double y)
{
    newBlankDocument(document, false, true);
    if (document == nullptr) {
        return nullptr;
    }
    rooms_test::WallPlan walls;
    walls.floor = document->getFloorPlan(1);
    walls.loop({Location2(0, 0), Location2(384, 0), Location2(384, 288), Location2(0, 288)});
    document->rebuildIfNeeded(nullptr);
    auto* dormer = new dormerBox();
    dormer->setWidth(width);
    dormer->setWallHeight(36.0);
    dormer->setPitch(pitchOf(0.5));
    dormer->setAxis(pvector(Location2(192, y), Vector2(0.0, 1.0, 60.0)));
    document->getFloorPlan(1)->getPicture().addObject(dormer, -1, 1);
    dormer->setDocument(*document);
    return dormer;
}

} // namespace

// The roofs built again take the dormer down first and stand it on the new
// roofs: its front keeps its window, and no old wall, plane or footprint of
// it is left over.
TEST(DormerRoofRebuild, BuildingTheRoofsAgainKeepsTheFrontsWindowAndLeavesNoOldParts)
{
    std::shared_ptr<Document> document;
    dormerBox* dormer = addDormerHouse(document, 48.0, 24);
    ASSERT_NE(dormer, nullptr);
    plan& floor = *document->getFloorPlan(1);
    constexpr uint16_t kRoofs = Document::kRebuildRoofs | Document::kRebuildPlatforms;
    document->BuildRoofFloorsCeilings(kRoofs, false);
    Wall* front = dormer->getWall(dormerBox::kFrontWall);
    ASSERT_NE(front, nullptr);
    auto* window = new nwindow(document.get());
    window->setPositionAlong(front->getLength() / 2.0);
    window->setWidth(24.0);
    ASSERT_NE(front->addOpening(window, Wall::kAddQuiet, false), 0);

    const auto count = [&floor] {
        std::array<int, 3> n{}; // walls, planes, contained planes
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            n[0] += floor.getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        auto& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i)); plane != nullptr && !plane->isSoffit()) {
                ++n[plane->isContained() ? 2 : 1];
                for (polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    n[2] += 1;
                }
            }
        }
        return n;
    };
    const auto built = count();
    EXPECT_EQ(built[0], 8);
    for (int i = 0; i < 2; ++i) {
        ReportWatch watch;
        document->BuildRoofFloorsCeilings(kRoofs, false);
        // Every edge of the dormer's planes carries its edge record, as the
        // roofs' later steps (returns, fascia) read them.
        EXPECT_EQ(watch.countCode(-1), 0) << i;
        for (const int32_t slot : {1, 3}) {
            const Roof* plane = dormer->getDormPlane(slot);
            ASSERT_NE(plane, nullptr) << slot;
            for (int32_t e = 0; e < plane->numEdges(); ++e) {
                EXPECT_NE(dynamic_cast<const roofEd*>(plane->getLine(e).getUtility()), nullptr) << slot << " " << e;
            }
        }
        ASSERT_TRUE(dormer->hasDormerParts()) << i;
        EXPECT_EQ(count(), built) << i;
        const WindowsOnFloor windows = windowsOnFloor(floor, *dormer);
        EXPECT_EQ(windows.front, 1) << i << ": the window is not in the dormer's new front";
        EXPECT_EQ(windows.other, 0) << i;
        const Roof* footprint = dormer->getDormPlane(0);
        ASSERT_NE(footprint, nullptr);
        ASSERT_TRUE(footprint->isContained());
        EXPECT_EQ(dynamic_cast<const Roof*>(footprint->getContainer())->getParentDormer(), nullptr);
    }
}

namespace {

// The windows standing in the building walls of a floor (not a dormer's own
// walls), with their wall and place along it.
struct StandingWindow {
    const Wall* wall = nullptr;
    double along = 0.0;
    double width = 0.0;
};

std::vector<StandingWindow> windowsInHouseWalls(plan& floor)
{
    std::vector<StandingWindow> found;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        const Wall* wall = floor.getWalls().getAt(i);
        if (wall == nullptr || wall->getDormer() != nullptr) {
            continue;
        }
        for (const lobject* object : wall->getOpeningList()) {
            if (const auto* window = dynamic_cast<const nwindow*>(object)) {
                found.push_back({wall, window->getPositionAlong(), window->getWidth()});
            }
        }
    }
    return found;
}

} // namespace

// A dormer whose front is the house wall takes that wall's windows while its
// parts are rebuilt. When the roofs are built again too flat for it, it is
// not built, and the windows stand in the house wall where they stood, in
// the plan and in its file, with the reason said.
TEST(DormerRoofRebuild, ADormerThatCannotStandOnTheNewRoofsLeavesTheHouseWallsWindowsInPlace)
{
    std::shared_ptr<Document> document;
    dormerBox* dormer = addDormerHouse(document, 60.0, 0);
    ASSERT_NE(dormer, nullptr);
    plan& floor = *document->getFloorPlan(1);
    document->getRoofParms().setPitch(0.5);
    constexpr uint16_t kRoofs = Document::kRebuildRoofs | Document::kRebuildPlatforms;
    document->BuildRoofFloorsCeilings(kRoofs, false);
    ASSERT_TRUE(dormer->hasDormerParts());
    ASSERT_EQ(dormer->getWall(dormerBox::kFrontWall), nullptr);
    std::array<double, 2> span{};
    Wall* house = dormer->findHostWall(&span, false);
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(house->getDormer(), nullptr);
    ASSERT_GT(span[1] - span[0], 50.0);
    // Two windows between the dormer's sides, one off the middle, reaching
    // above the roof where the dormer stands.
    const double middle = (span[0] + span[1]) / 2.0;
    ASSERT_NE(dormer->getDormPlane(0), nullptr);
    const auto* roof = dynamic_cast<const Roof*>(dormer->getDormPlane(0)->getContainer());
    ASSERT_NE(roof, nullptr);
    const Location2 origin = dormer->getAxis().getStart();
    const double roofAt = roof->getHeightAt(origin.x, origin.y, 1);
    for (const double along : {middle - 14.0, middle + 12.0}) {
        auto* window = new nwindow(document.get());
        window->setPositionAlong(along);
        window->setWidth(12.0);
        window->setBottomHeight(int32_t((roofAt - 20.0) * 16.0));
        window->setTopHeight(int32_t((roofAt + 24.0) * 16.0));
        ASSERT_NE(house->addOpening(window, Wall::kAddQuiet, false), 0);
    }
    const std::vector<StandingWindow> before = windowsInHouseWalls(floor);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(dormer->collectFrontOpenings().size(), 2u) << "the windows are not the dormer's front";

    // Flatter than 1 in 12: the dormer cannot stand on the new roofs.
    document->getRoofParms().setPitch(1.0 / 12.5);
    {
        ReportWatch watch;
        document->BuildRoofFloorsCeilings(kRoofs, false);
        EXPECT_GE(watch.countCode(272003201), 1) << "the reason the dormer was not built is not said";
    }
    EXPECT_FALSE(dormer->hasDormerParts());
    EXPECT_TRUE(dormer->getHostOpenings().empty()) << "the dormer still keeps the wall's windows";
    const auto matches = [](const std::vector<StandingWindow>& now, const std::vector<StandingWindow>& was,
                            const Wall* wall, const char* where) {
        ASSERT_EQ(now.size(), was.size()) << where;
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_EQ(now[i].wall, wall) << where << " " << i;
            EXPECT_NEAR(now[i].along, was[i].along, 1e-6) << where << " " << i;
            EXPECT_NEAR(now[i].width, was[i].width, 1e-6) << where << " " << i;
        }
    };
    matches(windowsInHouseWalls(floor), before, house, "in the plan");

    // The file holds them in the wall too, and the dormer no copy of them.
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "dormer-too-flat-keeps-windows.plan";
    ASSERT_EQ(document->saveToFile(path.string(), true), 0);
    Document read;
    {
        fileIOStream stream(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
        bool cancelled = false;
        ASSERT_TRUE(read.readFromStream(stream, cancelled));
        ASSERT_FALSE(cancelled);
    }
    std::filesystem::remove(path);
    std::vector<dormerBox*> dormers;
    read.collectDormers(dormers);
    ASSERT_EQ(dormers.size(), 1u);
    EXPECT_TRUE(dormers[0]->getHostOpenings().empty());
    plan& readFloor = *read.getFloorPlan(1);
    const std::vector<StandingWindow> reread = windowsInHouseWalls(readFloor);
    ASSERT_FALSE(reread.empty());
    const Wall* readHouse = reread.front().wall;
    ASSERT_NE(readHouse, nullptr);
    EXPECT_NEAR(readHouse->getReferenceLine().getStart().distanceTo(house->getReferenceLine().getStart()), 0.0, 1e-6);
    EXPECT_NEAR(readHouse->getReferenceLine().getEndPoint(ENDV).distanceTo(house->getReferenceLine().getEndPoint(ENDV)),
                0.0, 1e-6);
    matches(reread, before, readHouse, "read back");

    // Steep enough again, the dormer stands round the same windows.
    document->getRoofParms().setPitch(0.5);
    document->BuildRoofFloorsCeilings(kRoofs, false);
    EXPECT_TRUE(dormer->hasDormerParts());
    EXPECT_EQ(dormer->collectFrontOpenings().size(), 2u);
    matches(windowsInHouseWalls(floor), before, house, "built again");
}
