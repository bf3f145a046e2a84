// The stairwell over a staircase: walls around the stair's outline in the
// room of the floor above, the room inside them open below, and the floor
// platform of the floor above left out over the stair.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "platform/JoinedWalls.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "stairs/StairFlights.h"
#include "stairs/StairRailingEnds.h"
#include "stairs/stairSection.h"
#include "text/textObj.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/RailTransition.h"
#include "wall/Wall.h"

namespace {

// A 16 x 12 ft room on floors 1 and 2 (walls 6 in thick on the same
// lines), the floors' structure 12 in, platforms built.
struct HouseOfTwoFloors {
    UnitSystemGuard units{false};
    Document document;
    JoinedVertices vertices;

    HouseOfTwoFloors()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (int n : {0, 1, 2}) {
            document.setFloorPlan(n, std::make_unique<plan>(&document));
            document.getFloorPlan(n)->setFloorNumber(int16_t(n));
        }
        roofParms& defaults = document.getRoofParms();
        for (int32_t i = 0; i < defaults.getFloorParmsCount(); ++i) {
            roofParmsA::Values values = defaults.getFloorParms(i)->getValues();
            values[3] = 192;
            values[6] = 180;
            values[8] = 12;
            defaults.setFloorParms(i, values);
        }
        for (int n : {1, 2}) {
            vertices.clear();
            const std::vector<Location2> corners = {{0, 0}, {192, 0}, {192, 144}, {0, 144}};
            for (size_t i = 0; i < corners.size(); ++i) {
                drawJoinedWall(floor(n), vertices, corners[i], corners[(i + 1) % corners.size()],
                               i + 1 == corners.size());
            }
        }
        document.makeAllPlats();
    }
    plan& floor(int n) { return *document.getFloorPlan(n); }
    int32_t wallCount(int n)
    {
        int32_t count = 0;
        SparsePtrArray<Wall*>& walls = floor(n).getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            count += walls.getAt(i) != nullptr ? 1 : 0;
        }
        return count;
    }
    int32_t textCount(int n)
    {
        int32_t count = 0;
        SparsePtrArray<lobject*>& objects = floor(n).getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* text = dynamic_cast<textObj*>(objects.getAt(i)); text != nullptr && text->getText() == "STAIRWELL") {
                ++count;
            }
        }
        return count;
    }
    stairSection& stair(int n, const std::vector<Location2>& points, int16_t direction)
    {
        auto section = flightThrough(points);
        section->fields().direction = direction;
        stairSection* held = section.release();
        floor(n).getPicture().addObject(held, -1, 0);
        held->updateStaircase(&document);
        return *held;
    }
    // Whether the floor has a floor that builds at the point: the floor
    // platform that holds it outside its holes is no open-below room's.
    bool floorPlatformAt(int n, const Location2& point)
    {
        const platForm* found = findPlanPlatformAt(floor(n), point, 2);
        return found != nullptr && !found->hasPlatFlag(platForm::kNoFaces);
    }
    // The floor platform of the floor that holds the point, with its holes.
    platForm* floorPlatformHolding(int n, const Location2& point)
    {
        SparsePtrArray<platForm*>& platforms = floor(n).getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            platForm* p = platforms.getAt(i);
            if (p != nullptr && p->getPlatKind() == platForm::kFloor && loopHoldsPoint(*p, point)) {
                return p;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST(Stairwell, AStairUpMakesAnOpenBelowRoomOverItAndTheFloorAboveHasNoFloorThere)
{
    HouseOfTwoFloors house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    ASSERT_GT(stair.fields().numTreads, 0);
    // Before: floor 2's floor runs over the stair.
    const Location2 overStair{95, 60};
    ASSERT_TRUE(house.floorPlatformAt(2, overStair));
    const int32_t wallsBefore = house.wallCount(2);

    testing_support::ReportWatch watch;
    ASSERT_TRUE(stair.makeAutoStairwell(true));
    EXPECT_TRUE(watch.added().empty());
    // Four new walls round the stair (it touches no wall of the room).
    EXPECT_EQ(house.wallCount(2), wallsBefore + 4);
    room* well = room::findAt(house.floor(2), overStair);
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->getRoomType(), RoomType::kOpenBelow);
    // Its inner faces are the stair's outline: 150 long, 36 wide.
    std::vector<Location2> corners = well->getPlainOutline();
    ASSERT_EQ(corners.size(), 4u);
    std::sort(corners.begin(), corners.end(), [](const Location2& a, const Location2& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    const std::vector<Location2> band = {{20, 42}, {20, 78}, {170, 42}, {170, 78}};
    for (size_t i = 0; i < band.size(); ++i) {
        EXPECT_NEAR(corners[i].x, band[i].x, 1e-6);
        EXPECT_NEAR(corners[i].y, band[i].y, 1e-6);
    }
    EXPECT_EQ(house.textCount(2), 1);
    // The room around it keeps its kind and lies outside the stairwell.
    room* around = room::findAt(house.floor(2), Location2{95, 120});
    ASSERT_NE(around, nullptr);
    EXPECT_NE(around, well);
    EXPECT_NE(around->getRoomType(), RoomType::kOpenBelow);

    house.document.makeAllPlats();
    EXPECT_FALSE(house.floorPlatformAt(2, overStair));
    EXPECT_TRUE(house.floorPlatformAt(2, Location2{95, 120}));
    // The floor around the stairwell has the stairwell as its hole.
    platForm* around2 = house.floorPlatformHolding(2, Location2{95, 120});
    ASSERT_NE(around2, nullptr);
    EXPECT_EQ(around2->countHoles(), 1);
    // Floor 1's floor under the stair stays.
    EXPECT_TRUE(house.floorPlatformAt(1, overStair));

    // A second run finds the stairwell and does nothing, quietly.
    EXPECT_FALSE(stair.makeAutoStairwell(true));
    EXPECT_TRUE(watch.added().empty());
    EXPECT_EQ(house.wallCount(2), wallsBefore + 4);
    EXPECT_EQ(house.textCount(2), 1);
}

TEST(Stairwell, AStairAlongAWallUsesThatWallAndSplitsTheWallsItMeets)
{
    HouseOfTwoFloors house;
    // Its side 1 along the inner face of the wall at y = 0 (3 in thick
    // half): the band runs from y = 3 to y = 39.
    stairSection& stair = house.stair(1, {{20, 21}, {170, 21}}, 0);
    const int32_t wallsBefore = house.wallCount(2);
    testing_support::ReportWatch watch;
    ASSERT_TRUE(stair.makeAutoStairwell(true));
    EXPECT_TRUE(watch.added().empty());
    // Three new walls; the wall at y = 0 is split twice where they meet it.
    EXPECT_EQ(house.wallCount(2), wallsBefore + 3 + 2);
    // None of them runs along the wall at y = 0: those there are its pieces,
    // met at the two new walls' ends.
    int32_t alongBottom = 0;
    SparsePtrArray<Wall*>& walls = house.floor(2).getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall != nullptr && std::fabs(wall->getEndPoint(0).y) < 5.0 && std::fabs(wall->getEndPoint(1).y) < 5.0) {
            ++alongBottom;
            EXPECT_DOUBLE_EQ(wall->getThickness(), 6.0);
            EXPECT_DOUBLE_EQ(wall->getEndPoint(0).y, 0.0);
        }
    }
    EXPECT_EQ(alongBottom, 3);
    room* well = room::findAt(house.floor(2), Location2{95, 21});
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->getRoomType(), RoomType::kOpenBelow);
    room* around = room::findAt(house.floor(2), Location2{95, 120});
    ASSERT_NE(around, nullptr);
    EXPECT_NE(around, well);
    house.document.makeAllPlats();
    EXPECT_FALSE(house.floorPlatformAt(2, Location2{95, 21}));
    EXPECT_TRUE(house.floorPlatformAt(2, Location2{95, 120}));
}

TEST(Stairwell, AStairDownMakesItsStairwellInItsOwnFloor)
{
    HouseOfTwoFloors house;
    stairSection& stair = house.stair(2, {{20, 60}, {170, 60}}, 1);
    const int32_t wallsBefore = house.wallCount(2);
    testing_support::ReportWatch watch;
    EXPECT_TRUE(stair.makeAutoStairwell(true));
    EXPECT_TRUE(watch.added().empty());
    EXPECT_EQ(house.wallCount(2), wallsBefore + 4);
    EXPECT_EQ(house.wallCount(1), 4);
    room* well = room::findAt(house.floor(2), Location2{95, 60});
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->getRoomType(), RoomType::kOpenBelow);
}

TEST(Stairwell, EachRefusalIsToldAndChangesNothing)
{
    struct Case {
        const char* what;
        int floorOfStair;
        std::vector<Location2> points;
        int code;
    };
    const std::vector<Case> cases = {
        {"the top outside the house", 1, {{300, 60}, {450, 60}}, 272017012},
        {"the top floor, under the attic", 2, {{20, 60}, {170, 60}}, 272017012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HouseOfTwoFloors house;
        stairSection& stair = house.stair(c.floorOfStair, c.points, 0);
        const int32_t walls1 = house.wallCount(1);
        const int32_t walls2 = house.wallCount(2);
        testing_support::ReportWatch watch;
        EXPECT_FALSE(stair.makeAutoStairwell(true));
        EXPECT_EQ(watch.countCode(c.code), 1);
        EXPECT_EQ(house.wallCount(1), walls1);
        EXPECT_EQ(house.wallCount(2), walls2);
        // Asked quietly, nothing is told.
        testing_support::ReportWatch quiet;
        EXPECT_FALSE(stair.makeAutoStairwell(false));
        EXPECT_TRUE(quiet.added().empty());
    }
}

TEST(Stairwell, AStairOnNoFloorHasNoFloorAbove)
{
    const UnitSystemGuard imperial(false);
    auto lone = flightThrough({{20, 60}, {170, 60}});
    testing_support::ReportWatch watch;
    EXPECT_FALSE(lone->makeAutoStairwell(true));
    EXPECT_EQ(watch.countCode(272017011), 1);
}

namespace {

// The house with a wall across floor 2, from y = 0 to y = 100, whose face
// at x = 170 the top of a stair from x = 20 to x = 170 on floor 1 stops in
// (6 in thick: x = 170 to 176).
struct WallAtTheTop : HouseOfTwoFloors {
    Wall* across = nullptr;
    WallAtTheTop()
    {
        JoinedVertices own;
        across = drawJoinedWall(floor(2), own, {173, 0}, {173, 100}, true);
    }
    int32_t openingCount() const { return int32_t(across->getOpeningList().size()); }
    // The floor of floor 2 just beyond the stair's top, in fine units.
    int32_t floorAboveTheTop(const stairSection& stair)
    {
        int32_t status = 1;
        const double at = getPlatformElevationAt(floor(2), {182.1, stair.getEntryPoint(true).y}, 2, false, false, status);
        EXPECT_EQ(status, 0);
        return int32_t(std::lround(at * 16));
    }
    opening* onlyOpening() const
    {
        return across->getOpeningList().size() == 1 ? dynamic_cast<opening*>(across->getOpeningList().front()) : nullptr;
    }
};

} // namespace

TEST(StairEndDoorway, TheTopStoppingInAWallAboveGetsADoorwayAsWideAsTheBandAndASecondFitMovesIt)
{
    WallAtTheTop house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    ASSERT_GT(stair.fields().numTreads, 0);
    for (const int runsOn : {35, 36, 37, 38}) {
        stair.setOptionBit(runsOn, false);
    }
    const double rail = stair.getHandrailWidth();
    ASSERT_GT(rail, 0.0);

    opening* doorway = stair.fitEndDoorway(1, true, nullptr);
    ASSERT_NE(doorway, nullptr);
    EXPECT_EQ(house.openingCount(), 1);
    EXPECT_EQ(house.onlyOpening(), doorway);
    EXPECT_EQ(doorway->getWall(), house.across);
    EXPECT_NE(dynamic_cast<door*>(doorway), nullptr);
    // Centred on the stair (y = 60 along the wall from y = 0), the band's
    // 36 less the handrail.
    EXPECT_NEAR(doorway->getPositionAlong(), 60.0, 1e-9);
    EXPECT_NEAR(doorway->getWidth(), 36.0 - rail, 1e-9);
    // Floor 1 has no wall there: nothing changed on it.
    EXPECT_EQ(house.wallCount(1), 4);

    // Moved off and narrowed (still over the stair's end), a second fit
    // brings the same opening back to the band; without resize it stays.
    doorway->moveAlongWall(52.0);
    doorway->setWidth(20.0);
    EXPECT_EQ(stair.fitEndDoorway(1, false, nullptr), doorway);
    EXPECT_NEAR(doorway->getPositionAlong(), 52.0, 1e-9);
    EXPECT_NEAR(doorway->getWidth(), 20.0, 1e-9);
    EXPECT_EQ(stair.fitEndDoorway(1, true, nullptr), doorway);
    EXPECT_EQ(house.openingCount(), 1);
    EXPECT_NEAR(doorway->getPositionAlong(), 60.0, 1e-9);
    EXPECT_NEAR(doorway->getWidth(), 36.0 - rail, 1e-9);

    // A rail that runs on past the end keeps the whole band open.
    stair.setOptionBit(36, true);
    EXPECT_EQ(stair.fitEndDoorway(1, true, house.across), doorway);
    EXPECT_NEAR(doorway->getWidth(), 36.0, 1e-9);
}

TEST(StairEndDoorway, APlatformsGapInTheWallIsNoDoorway)
{
    WallAtTheTop house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    for (const int runsOn : {35, 36, 37, 38}) {
        stair.setOptionBit(runsOn, false);
    }
    // A gap the floor keeps along the wall, over the stair's end.
    auto* gap = new platOpen(&house.document, 50.0, 90.0, 4, house.across);
    house.across->addOpening(gap, Wall::kAddQuiet, true);
    ASSERT_EQ(house.onlyOpening(), gap);
    ASSERT_NEAR(gap->getPositionAlong() - gap->getWidth() / 2.0, 50.0, 1e-9);
    opening* doorway = stair.fitEndDoorway(1, true, nullptr);
    ASSERT_NE(doorway, nullptr);
    EXPECT_NE(dynamic_cast<door*>(doorway), nullptr) << "the gap was taken for the doorway";
    EXPECT_NEAR(doorway->getPositionAlong(), 60.0, 1e-9);
    EXPECT_NEAR(doorway->getWidth(), 36.0 - stair.getHandrailWidth(), 1e-9);
}

TEST(StairEndDoorway, NoDoorwayWhereTheEndMissesTheWallOrTheFloor)
{
    struct Case {
        const char* what;
        std::vector<Location2> points;
        double topOverFloor; // inches the top stands over the floor above; 0 as fitted
        bool landingAtTop;
    };
    const std::vector<Case> cases = {
        {"the end an inch short of the wall's face", {{20, 60}, {169, 60}}, 0.0, false},
        {"the top 12.5 in over the floor above", {{20, 60}, {170, 60}}, 12.5, false},
        {"the top 12.5 in under the floor above", {{20, 60}, {170, 60}}, -12.5, false},
        {"a landing at the top", {{20, 60}, {170, 60}}, 0.0, true},
        {"the stair beside the wall's end", {{20, 120}, {170, 120}}, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WallAtTheTop house;
        stairSection& stair = house.stair(1, c.points, 0);
        if (c.topOverFloor != 0.0) {
            stair.setTopElevation(house.floorAboveTheTop(stair) + int32_t(std::lround(c.topOverFloor * 16)));
        }
        if (c.landingAtTop) {
            stair.setJunctionIndex(1, 7);
        }
        EXPECT_EQ(stair.fitEndDoorway(1, true, nullptr), nullptr);
        EXPECT_EQ(house.openingCount(), 0);
    }
    // The same stair, fitted or within a foot of the floor, does get one:
    // the cases fail for their own reason.
    for (const double over : {0.0, 11.5, -11.5}) {
        SCOPED_TRACE(over);
        WallAtTheTop house;
        stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
        if (over != 0.0) {
            stair.setTopElevation(house.floorAboveTheTop(stair) + int32_t(std::lround(over * 16)));
        }
        EXPECT_NE(stair.fitEndDoorway(1, true, nullptr), nullptr);
        EXPECT_EQ(house.openingCount(), 1);
    }
}

TEST(StairEndDoorway, TheBottomStoppingInAWallOfItsOwnFloorGetsOneNarrowedByTheRail)
{
    HouseOfTwoFloors house;
    JoinedVertices own;
    // 6 in thick, face at x = 20 on the stair's side.
    Wall* behind = drawJoinedWall(house.floor(1), own, {17, 0}, {17, 144}, true);
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    opening* doorway = stair.fitEndDoorway(0, true, nullptr);
    ASSERT_NE(doorway, nullptr);
    EXPECT_EQ(doorway->getWall(), behind);
    // At the bottom the rail narrows it even with the rails running on.
    stair.setOptionBit(35, true);
    EXPECT_EQ(stair.fitEndDoorway(0, true, nullptr), doorway);
    EXPECT_NEAR(doorway->getWidth(), 36.0 - stair.getHandrailWidth(), 1e-9);
    EXPECT_NEAR(doorway->getPositionAlong(), 60.0, 1e-9);
}

TEST(StairEndDoorway, ADoorIsOneAStairPassesThroughOnlyWhereAStairEndsInIt)
{
    WallAtTheTop house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    opening* doorway = stair.fitEndDoorway(1, true, nullptr);
    ASSERT_NE(doorway, nullptr);
    EXPECT_TRUE(isDoorWithStair(*doorway));

    // Another door of the same wall, beside the stair's band.
    auto* other = new door(&house.document, 90.0, 8.0, 0, house.across, 335, nullptr, true);
    other->setWidth(8.0);
    other->moveAlongWall(90.0);
    house.across->addOpening(other, 0, true);
    EXPECT_FALSE(isDoorWithStair(*other));

    // The stair's top pulled back off the wall: no stair passes any more.
    stair.getLine(0).setPvector(pvector(Location2(20, 60), Location2(160, 60)));
    EXPECT_FALSE(isDoorWithStair(*doorway));

    // A stair of the door's own floor ending in it.
    stairSection& upstairs = house.stair(2, {{20, 60}, {170, 60}}, 0);
    EXPECT_TRUE(isDoorWithStair(*doorway));
    upstairs.getLine(0).setPvector(pvector(Location2(170, 60), Location2(20, 60)));
    EXPECT_TRUE(isDoorWithStair(*doorway)) << "its start in the door";
    // A door in no wall has no stair.
    door loose(&house.document, 0.0, 8.0, 0, nullptr, 335, nullptr, true);
    EXPECT_FALSE(isDoorWithStair(loose));
}

TEST(StairEndDoorway, AStaircaseFitsADoorwayOnlyAtTheTopThatStopsInAWall)
{
    WallAtTheTop house;
    // Two flights joined by a landing; the upper one's top stops in the
    // wall above.
    auto* lower = walkedFlight({{20, 60}, {80, 60}}).release();
    auto* upper = walkedFlight({{116, 60}, {170, 60}}).release();
    house.floor(1).getPicture().addObject(lower, -1, 0);
    house.floor(1).getPicture().addObject(upper, -1, 0);
    landing* between = makeJunctionAt(kDrawStairsMode, Location2(98, 60), house.floor(1).getPicture(), &house.document);
    ASSERT_NE(between, nullptr);
    lower->updateStaircase(&house.document);
    ASSERT_GE(lower->getJunctionIndex(1), 0);

    EXPECT_EQ(lower->fitStaircaseDoorways(), 1);
    ASSERT_EQ(house.openingCount(), 1);
    EXPECT_NEAR(house.onlyOpening()->getPositionAlong(), 60.0, 1e-9);
    // Again from the other flight: the same doorway, fitted again.
    EXPECT_EQ(upper->fitStaircaseDoorways(), 1);
    EXPECT_EQ(house.openingCount(), 1);
}

TEST(StairEndDoorway, AnEditedStairFitsItsDoorwaysAsItRegistersAndAQuietRegistrationLeavesThem)
{
    WallAtTheTop house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    stair.registerWithDocument(&house.floor(1), true);
    EXPECT_EQ(house.openingCount(), 0);
    stair.registerWithDocument(&house.floor(1), false);
    ASSERT_EQ(house.openingCount(), 1);
    EXPECT_NEAR(house.onlyOpening()->getPositionAlong(), 60.0, 1e-9);
    // Moved along the wall and registered again: the same doorway follows.
    opening* doorway = house.onlyOpening();
    stair.move(Location3(0, 10, 0));
    stair.registerWithDocument(&house.floor(1), false);
    EXPECT_EQ(house.onlyOpening(), doorway);
    EXPECT_NEAR(doorway->getPositionAlong(), 70.0, 1e-9);
    stairSection::forgetEditedWidth();
}

namespace {

// The farthest reach along x of the handrail faces the stair owns in its
// floor's 3D model: towards +x, or with `back` towards -x (as a negative).
double handrailReach(HouseOfTwoFloors& house, const stairSection& stair, bool back = false)
{
    plan3D model(&house.floor(1), house.document.getGenInfo());
    model.build(nullptr);
    double reach = -1e9;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->mKind == 58u && face->getOwnerObject() == &stair) {
            for (const Location3& p : face->getVertices()) {
                reach = std::max(reach, back ? -p.x : p.x);
            }
        }
    }
    return reach;
}

// The wall at the top turned into a railing as thick as the stair's
// handrail, its face at x = 170 where the stair's top stops, and the gate
// fitted there for a stair whose rails do not run on.
opening* gateAtTheTop(WallAtTheTop& house, stairSection& stair)
{
    for (const int runsOn : {35, 36, 37, 38}) {
        stair.setOptionBit(runsOn, false);
    }
    const double rail = stair.getHandrailWidth();
    house.across->setThickness(rail);
    house.across->setReferenceLine(pvector(Location2(170 + rail / 2, 0), Location2(170 + rail / 2, 100)));
    house.across->update(Wall::kUpdateInPlan);
    return stair.fitEndDoorway(1, true, nullptr);
}

} // namespace

TEST(StairEndDoorway, AtAGateInARailingAsThickAsTheHandrailTheRailsRunOnLevelToItsJambs)
{
    WallAtTheTop house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    ASSERT_GT(stair.fields().numTreads, 0);
    const double rail = stair.getHandrailWidth();
    // Before, the rail stops over the top tread line at x = 170.
    const double before = handrailReach(house, stair);
    ASSERT_LE(before, 170.0 + 1e-6);
    opening* gate = gateAtTheTop(house, stair);
    ASSERT_NE(gate, nullptr);
    stair.placeRailingEnds(gate);
    // Each side's top piece reaches level from the rail's end to the nearer
    // jamb, on the railing's line.
    const double jambs[] = {gate->getPositionAlong() - gate->getWidth() / 2.0,
                            gate->getPositionAlong() + gate->getWidth() / 2.0};
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        const RailTransition* piece = stair.getRailTransitions().get(RailTransition::tableIndex(1, int16_t(side)));
        ASSERT_NE(piece, nullptr);
        EXPECT_NE(piece->getFlags() & RailTransition::kDoorEnd, 0);
        ASSERT_EQ(piece->getPoints().size(), 2u);
        const Location3& from = piece->getPoints().front();
        const Location3& to = piece->getPoints().back();
        EXPECT_NEAR(to.z, from.z, 1e-9);
        EXPECT_NEAR(to.x, 170 + rail / 2, 1e-9);
        const double along = house.across->getDistanceAlong(Location2(to.x, to.y));
        EXPECT_TRUE(std::fabs(along - jambs[0]) < 1e-6 || std::fabs(along - jambs[1]) < 1e-6) << along;
        EXPECT_EQ(stair.getRailTransitions().get(RailTransition::tableIndex(0, int16_t(side))), nullptr);
    }
    // In 3D the handrail now runs on into the middle of the gate's jambs.
    EXPECT_NEAR(handrailReach(house, stair), 170 + rail / 2, 0.05);

    // A thicker wall is no railing: its door takes the pieces away.
    house.across->setThickness(rail + 4);
    stair.placeRailingEnds(gate);
    for (const int side : {0, 1}) {
        EXPECT_EQ(stair.getRailTransitions().get(RailTransition::tableIndex(1, int16_t(side))), nullptr);
    }
    EXPECT_NEAR(handrailReach(house, stair), before, 1e-9);
}

TEST(StairEndDoorway, RailEndsAreOnlyPlacedWithinFiveInchesOfAJambAndOnlyRailedSidesGetThem)
{
    WallAtTheTop house;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    opening* gate = gateAtTheTop(house, stair);
    ASSERT_NE(gate, nullptr);
    // Side 1 without its railing gets no piece, side 0 does.
    stair.setOptionBit(stairSection::kFlagRailing0 + 1, false);
    stair.placeRailingEnds(gate);
    EXPECT_NE(stair.getRailTransitions().get(RailTransition::tableIndex(1, 0)), nullptr);
    EXPECT_EQ(stair.getRailTransitions().get(RailTransition::tableIndex(1, 1)), nullptr);
    // A gate widened past the rails leaves their ends more than 5 in from
    // its jambs: the pieces placed before go.
    gate->setWidth(gate->getWidth() + 12.0);
    stair.placeRailingEnds(gate);
    EXPECT_EQ(stair.getRailTransitions().get(RailTransition::tableIndex(1, 0)), nullptr);
    // No door at all: nothing stays either.
    gate->setWidth(gate->getWidth() - 12.0);
    stair.placeRailingEnds(gate);
    ASSERT_NE(stair.getRailTransitions().get(RailTransition::tableIndex(1, 0)), nullptr);
    stair.placeRailingEnds(nullptr);
    EXPECT_EQ(stair.getRailTransitions().get(RailTransition::tableIndex(1, 0)), nullptr);
}

TEST(StairEndDoorway, AtAGateAtTheFootTheRailsStartLevelFromItsJambs)
{
    HouseOfTwoFloors house;
    JoinedVertices own;
    stairSection& stair = house.stair(1, {{20, 60}, {170, 60}}, 0);
    // A 4 in handrail, whose foot reaches back over the nosing to x = 19.
    stair.setHandrailWidth(4.0);
    const double rail = stair.getHandrailWidth();
    ASSERT_NEAR(rail, 4.0, 1e-9);
    // A railing as thick as the handrail with its face at x = 20, where the
    // flight starts.
    Wall* behind = drawJoinedWall(house.floor(1), own, {20 - rail / 2, 0}, {20 - rail / 2, 144}, false);
    behind->setThickness(rail);
    behind->update(Wall::kUpdateInPlan);
    opening* gate = stair.fitEndDoorway(0, true, nullptr);
    ASSERT_NE(gate, nullptr);
    const double before = -handrailReach(house, stair, true);
    ASSERT_GT(before, 20 - rail / 2 + 0.5);
    stair.placeRailingEnds(gate);
    for (const int side : {0, 1}) {
        const RailTransition* piece = stair.getRailTransitions().get(RailTransition::tableIndex(0, int16_t(side)));
        ASSERT_NE(piece, nullptr);
        // It runs with the rail: from the jamb to the rail's foot.
        EXPECT_NEAR(piece->getPoints().front().x, 20 - rail / 2, 1e-9);
        EXPECT_NEAR(piece->getPoints().front().z, piece->getPoints().back().z, 1e-9);
    }
    EXPECT_NEAR(-handrailReach(house, stair, true), 20 - rail / 2, 0.05);
}
