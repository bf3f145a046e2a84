#include <cmath>
// Doors and windows placed by a click on a wall: the free stretch round the
// click, the side that faces outside, the kind a library door becomes and
// the refusals when there is no room.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "library/libSymbolElement.h"
#include "common/PanelSymbol.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "shell/UserQuestions.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "cad/cirArc.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kPlanClick = Wall::kNoClickElevation;

struct OpeningPlacement : ::testing::Test {
    OpeningPlacement()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = addWall(*floor, Location2(0, 0), Location2(120, 0));
    }
    Wall* addWall(plan& onFloor, const Location2& from, const Location2& to)
    {
        auto* made = new Wall();
        made->initFromLine(pvector(from, to), {}, {}, 6.0, &onFloor, 8);
        made->initForPlan(&onFloor, &onFloor);
        return made;
    }
    // An opening already in the wall, centred at along.
    template <class T>
    T* add(double along, double width, int32_t bottom = 0, int32_t top = 80 * 16)
    {
        auto* placed = new T(&document);
        placed->setPositionAlong(along);
        placed->setWidth(width);
        placed->setBottomHeight(bottom);
        placed->setTopHeight(top);
        wall->addOpening(placed, 0, false);
        return placed;
    }
    // A room along the whole of list `list` of the wall's room links.
    room& roomOn(Wall& on, int16_t list, int16_t type, int16_t group = -1)
    {
        auto made = std::make_unique<room>();
        made->setRoomType(type);
        if (group >= 0) {
            made->setRoomTypeGroup(group);
        }
        made->setFloorAndCeiling(0.0, 109.0);
        WallVertex* start = on.getVertices().front().get();
        WallVertex* end = on.getVertices().back().get();
        if (list == 0) {
            made->addWallSide(&on, 0, start, end);
        } else {
            made->addWallSide(&on, 1, end, start);
        }
        EXPECT_TRUE(made->linkWallSides());
        rooms.push_back(std::move(made));
        return *rooms.back();
    }
    std::unique_ptr<opening> place(double along, int32_t command, int32_t elevation = kPlanClick,
                                   lobject* library = nullptr)
    {
        return std::unique_ptr<opening>(
            wall->createOpening(Location2(along, 0.0), elevation, command, library, nullptr, false));
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    std::vector<std::unique_ptr<room>> rooms;

    ~OpeningPlacement() override
    {
        for (auto& made : rooms) {
            made->unlinkWallSides();
        }
    }
};

// A click on a point of a curved wall's arc places the window at that
// point: its stored place is the point's distance round the arc.
TEST_F(OpeningPlacement, AClickOnACurvedWallsArcStoresItsDistanceRoundTheArc)
{
    wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, 1.5707963267948966, false));
    ASSERT_TRUE(wall->isCurved());
    for (const double along : {40.0, 84.853, 140.0}) {
        SCOPED_TRACE(along);
        const Location2 click(120.0 * std::cos(along / 120.0), 120.0 * std::sin(along / 120.0));
        const std::unique_ptr<opening> made(wall->createOpening(click, kPlanClick, 341, nullptr, nullptr, false));
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(made->getPositionAlong(), along, 1e-6);
        EXPECT_NEAR(made->getPosition().distanceTo(click), 0.0, 1e-6);
    }
}

TEST_F(OpeningPlacement, AWindowInAnEmptyWallStandsAtTheClickAtItsOwnWidthAndHeights)
{
    double start = 0.0;
    double end = 0.0;
    // Half the wall's thickness and the casing at each end.
    EXPECT_EQ(wall->findFreeSpan(nullptr, 60.0, start, end, 341, nullptr, Wall::kNoBandTop, Wall::kNoBandBottom,
                                 false, false),
              nullptr);
    EXPECT_DOUBLE_EQ(start, 6.0);
    EXPECT_DOUBLE_EQ(end, 114.0);

    const std::unique_ptr<opening> window = place(60.0, 341);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<nwindow*>(window.get()), nullptr);
    EXPECT_EQ(window->getWall(), wall);
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 60.0);
    EXPECT_DOUBLE_EQ(window->getWidth(), 36.0);
    EXPECT_EQ(window->getBottomHeight(), 44 * 16);
    EXPECT_EQ(window->getTopHeight(), 80 * 16);
    // The placing leaves the wall's list to the caller.
    EXPECT_TRUE(wall->getOpeningList().empty());
    // Near an end it is moved in so that it ends at the stretch's end.
    const std::unique_ptr<opening> nearEnd = place(110.0, 341);
    ASSERT_NE(nearEnd, nullptr);
    EXPECT_DOUBLE_EQ(nearEnd->getPositionAlong(), 114.0 - 18.0);
}

// A window tool's window is as wide as the plan's default window, as far as
// the free stretch (6 to 114 here) reaches.
TEST_F(OpeningPlacement, AWindowTakesTheWidthOfThePlansDefaultWindowAsFarAsTheStretchReaches)
{
    auto& fallback = document.getGenInfo()->getDefaultAs<nwindow>(3);
    for (const auto& [defaultWidth, placed] : {std::pair{48.0, 48.0}, std::pair{30.0, 30.0}, std::pair{150.0, 108.0}}) {
        SCOPED_TRACE(defaultWidth);
        fallback.setWidth(defaultWidth);
        const std::unique_ptr<opening> window = place(60.0, 341);
        ASSERT_NE(window, nullptr);
        EXPECT_DOUBLE_EQ(window->getWidth(), placed);
    }
}

// A window tool's window takes the plan's default window's label (its
// text source, text and shown state), its heights and its mate kind.
TEST_F(OpeningPlacement, AWindowTakesTheDefaultWindowsLabelHeightsAndMateKind)
{
    auto& fallback = document.getGenInfo()->getDefaultAs<nwindow>(3);
    fallback.setLabelSettings(2, "W-Bath");
    fallback.setLabelHidden(true);
    fallback.setBottomHeight(36 * 16);
    fallback.setTopHeight(84 * 16);
    fallback.setMateKind(2);
    const std::unique_ptr<opening> window = place(60.0, 341);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getLabelMode(), 2);
    EXPECT_EQ(window->getLabelText(), "W-Bath");
    EXPECT_FALSE(window->showsLabel());
    EXPECT_EQ(window->getBottomHeight(), 36 * 16);
    EXPECT_EQ(window->getTopHeight(), 84 * 16);
    EXPECT_EQ(window->getMateKind(), 2);
    // A default window without a height leaves a new window its own.
    fallback.setLabelHidden(false);
    fallback.setTopHeight(36 * 16);
    const std::unique_ptr<opening> own = place(60.0, 341);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->showsLabel());
    EXPECT_EQ(own->getBottomHeight(), 44 * 16);
    EXPECT_EQ(own->getTopHeight(), 80 * 16);
}

TEST_F(OpeningPlacement, AClickUpToAModuleBeyondTheFreeStretchPlacesTheOpeningShiftedIntoIt)
{
    add<nwindow>(60.0, 36.0);
    // The stretch before that window is [6, 42].
    const std::unique_ptr<opening> beyond = place(52.0, 341);
    ASSERT_NE(beyond, nullptr);
    EXPECT_DOUBLE_EQ(beyond->getPositionAlong(), 42.0 - 18.0);
    EXPECT_DOUBLE_EQ(beyond->getPositionAlong() + beyond->getWidth() / 2.0, 42.0);
    const std::unique_ptr<opening> door335 = place(54.0, 335);
    ASSERT_NE(door335, nullptr);
    // Beyond a module (12) nothing is placed.
    EXPECT_EQ(place(54.5, 341), nullptr);
}

TEST_F(OpeningPlacement, AFreeStretchOfHalfAModuleIsTakenAndANarrowerOneRefused)
{
    add<door>(30.0, 24.0);
    nwindow* right = add<nwindow>(80.0, 64.0);
    // [42, 48]: exactly 6.
    const std::unique_ptr<opening> fits = place(45.0, 341);
    ASSERT_NE(fits, nullptr);
    EXPECT_DOUBLE_EQ(fits->getWidth(), 6.0);
    EXPECT_DOUBLE_EQ(fits->getPositionAlong(), 45.0);
    right->setWidth(64.2);
    EXPECT_EQ(place(45.0, 341), nullptr);
}

TEST_F(OpeningPlacement, ALibraryDoorSymbolBecomesAGarageOrABifoldDoorByItsWidth)
{
    // Library doors keep no casing clear: the stretch is [3, 123] = 120.
    Wall* longer = addWall(*floor, Location2(0, 40), Location2(126, 40));
    struct Case {
        double width;
        int32_t command;
        double doorWidth;
    };
    // A bifold symbol is one pair of leaves: the door is twice as wide, at
    // most the stretch.
    for (const Case& c : {Case{96.0, 339, 96.0}, Case{24.0, 338, 48.0}, Case{25.0, 526, 25.0}, Case{93.0, 526, 93.0}}) {
        baseSymbol symbol(&document);
        symbol.setDimension(0, c.width);
        std::unique_ptr<opening> made(
            longer->createOpening(Location2(63.0, 40.0), kPlanClick, 526, &symbol, nullptr, false));
        auto* placed = dynamic_cast<door*>(made.get());
        ASSERT_NE(placed, nullptr) << c.width;
        EXPECT_EQ(placed->getPlacingCommand(), c.command) << c.width;
        EXPECT_DOUBLE_EQ(placed->getWidth(), c.doorWidth) << c.width;
    }
    // In a stretch of 40 a bifold pair of 24 makes a door as wide as the stretch.
    Wall* shorter = addWall(*floor, Location2(0, 80), Location2(46, 80));
    baseSymbol pair(&document);
    pair.setDimension(0, 24.0);
    std::unique_ptr<opening> capped(
        shorter->createOpening(Location2(23.0, 80.0), kPlanClick, 526, &pair, nullptr, false));
    ASSERT_NE(capped, nullptr);
    EXPECT_DOUBLE_EQ(capped->getWidth(), 40.0);
    EXPECT_DOUBLE_EQ(capped->getPositionAlong(), 23.0);
    // A symbol wider than the stretch gives a door of no width: none.
    baseSymbol wide(&document);
    wide.setDimension(0, 121.0);
    EXPECT_EQ(longer->createOpening(Location2(63.0, 40.0), kPlanClick, 526, &wide, nullptr, false), nullptr);
}

TEST_F(OpeningPlacement, AWindowClickedAboveADoorIsStackedWhenTheBandLeftHoldsFortyEightSteps)
{
    roomOn(*wall, 0, 8);
    roomOn(*wall, 1, 9);
    add<door>(60.0, 36.0, 0, 80 * 16);
    // Above the door top (1280) less its casing clearance (48) up to the
    // ceiling less the clearance: at 89 the band is 1328 to 1376.
    for (auto& made : rooms) {
        made->setFloorAndCeiling(0.0, 89.0);
    }
    const std::unique_ptr<opening> stacked = place(60.0, 341, 1350);
    ASSERT_NE(stacked, nullptr);
    EXPECT_DOUBLE_EQ(stacked->getPositionAlong(), 60.0);
    EXPECT_GE(stacked->getBottomHeight(), 1328);
    EXPECT_LE(stacked->getTopHeight(), 1376);
    // A plan click has no height to stack by.
    EXPECT_EQ(place(60.0, 341), nullptr);
    // Nor does a door.
    EXPECT_EQ(place(60.0, 335, 1350), nullptr);
    for (auto& made : rooms) {
        made->setFloorAndCeiling(0.0, 88.9);
    }
    EXPECT_EQ(place(60.0, 341, 1350), nullptr);
}

TEST_F(OpeningPlacement, AClickInsideATallerOpeningGivesUpAfterFourRetries)
{
    // The window covers the click's height: every search meets it again.
    add<nwindow>(60.0, 36.0, 0, 200 * 16);
    EXPECT_EQ(place(60.0, 341, 1000), nullptr);
}

TEST_F(OpeningPlacement, AWindowClickedOverAStackOfOpeningsClimbsPastFourOfThemButNotFive)
{
    // A door and three windows stacked at the click's place: each retry
    // raises the band above the one met last (its top plus 48 steps of
    // clearance), and the fourth leaves the band over the stack free.
    add<door>(60.0, 36.0, 0, 1280);
    add<nwindow>(60.0, 36.0, 1400, 1600);
    add<nwindow>(60.0, 36.0, 1700, 1900);
    add<nwindow>(60.0, 36.0, 2000, 2200);
    const std::unique_ptr<opening> climbed = place(60.0, 341, 3000);
    ASSERT_NE(climbed, nullptr);
    EXPECT_DOUBLE_EQ(climbed->getPositionAlong(), 60.0);
    EXPECT_GE(climbed->getBottomHeight(), 2248);
    // One more opening in the stack needs a fifth retry: nothing is placed.
    add<nwindow>(60.0, 36.0, 2300, 2500);
    EXPECT_EQ(place(60.0, 341, 3000), nullptr);
}

struct SideCase {
    int16_t type0;
    int16_t type1;
    int32_t command;
    int16_t side;
};

class ExteriorSide : public OpeningPlacement, public ::testing::WithParamInterface<SideCase> {};

// Room types: 8 is of group 6, 26 a garage (group 1), 28 an attic (group 9),
// 1 and 2 of group 0, 0 the outside. A type of -1 leaves the list empty.
TEST_P(ExteriorSide, TheSideFacingOutsideFollowsTheRoomsOnBothLists)
{
    const SideCase& c = GetParam();
    if (c.type0 >= 0) {
        roomOn(*wall, 0, c.type0);
    }
    if (c.type1 >= 0) {
        roomOn(*wall, 1, c.type1);
    }
    EXPECT_EQ(wall->getExteriorSide(60.0, c.command), c.side);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ExteriorSide,
                         ::testing::Values(
                             // The type-0 room is the outside: side 1 - list.
                             SideCase{8, 0, 341, 0}, SideCase{0, 8, 341, 1},
                             // A hinged door opens from the garage side;
                             // other doors leave it open.
                             SideCase{26, 8, 335, 1}, SideCase{8, 26, 335, 0}, SideCase{26, 8, 336, 4},
                             SideCase{26, 8, 341, 4},
                             // Rooms of group 0 on both sides.
                             SideCase{1, 2, 341, 0},
                             // An attic against a living room.
                             SideCase{28, 8, 341, 1}, SideCase{28, 26, 341, 4},
                             // No rooms at all.
                             SideCase{-1, -1, 341, 4}));

TEST_F(OpeningPlacement, AnAtticWallUpstairsTakesItsSideFromTheParallelWallBelow)
{
    roomOn(*wall, 1, 0);
    roomOn(*wall, 0, 8);
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* upstairs = document.getFloorPlan(2);
    ASSERT_EQ(upstairs->getFloorNumber(), 2);
    Wall* attic = addWall(*upstairs, Location2(0, 0), Location2(120, 0));
    EXPECT_EQ(attic->getExteriorSide(60.0, 341), 4);
    attic->setAtticWall(true);
    EXPECT_EQ(attic->getExteriorSide(60.0, 341), 0);
    // A wall below running the other way does not count.
    Wall* reversed = addWall(*upstairs, Location2(0, 0), Location2(120, 0));
    reversed->setAtticWall(true);
    wall->setReferenceLine(pvector(Location2(120, 0), Location2(0, 0)));
    EXPECT_EQ(reversed->getExteriorSide(60.0, 341), 4);
    // On the first floor an attic wall has nothing below it.
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(120, 0)));
    wall->setAtticWall(true);
    rooms.front()->unlinkWallSides();
    rooms.back()->unlinkWallSides();
    EXPECT_EQ(wall->getExteriorSide(60.0, 341), 4);
}

TEST_F(OpeningPlacement, AWallWithoutAPlanThrowsAndAnUnknownCommandIsReported)
{
    Wall loose;
    loose.setReferenceLine(pvector(Location2(0, 0), Location2(120, 0)));
    try {
        loose.createOpening(Location2(60, 0), kPlanClick, 341, nullptr, nullptr, false);
        ADD_FAILURE() << "no exception";
    } catch (const VixException& failure) {
        EXPECT_EQ(failure.getCode(), 272000004);
        EXPECT_NE(std::string(failure.what()).find("edPlan"), std::string::npos) << failure.what();
    }
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(place(60.0, 999), nullptr);
    EXPECT_EQ(watch.count("314012344"), 1);
}

TEST_F(OpeningPlacement, APointMovesAlongAStraightWallAndBackForDirectionOne)
{
    const Location2 moved = wall->movePointAlong(Location2(10.0, 3.0), 5.0, 0);
    EXPECT_DOUBLE_EQ(moved.x, 15.0);
    EXPECT_DOUBLE_EQ(moved.y, 3.0);
    const Location2 back = wall->movePointAlong(Location2(10.0, 3.0), 5.0, 1);
    EXPECT_DOUBLE_EQ(back.x, 5.0);
    EXPECT_DOUBLE_EQ(back.y, 3.0);
}

TEST_F(OpeningPlacement, ADoorBetweenRoomsWhoseFloorsDifferByMoreThanAnInchHasItsThresholdOnTheLowerSide)
{
    room& first = roomOn(*wall, 0, 8);
    room& second = roomOn(*wall, 1, 9);
    first.setFloorAndCeiling(0.0, 100.0);
    second.setFloorAndCeiling(1.5, 100.0);
    std::unique_ptr<opening> made = place(60.0, 335);
    auto* placed = dynamic_cast<door*>(made.get());
    ASSERT_NE(placed, nullptr);
    // Side 1 is the room of list 0, the lower floor.
    EXPECT_EQ(placed->getThresholdSide(), 1);
    second.setFloorAndCeiling(0.5, 100.0);
    placed->updateThresholdSide();
    EXPECT_EQ(placed->getThresholdSide(), 4);
}

} // namespace

namespace {

struct NearCase {
    double along;
    double across;
    int16_t code;
};

class OpeningNear : public OpeningPlacement, public ::testing::WithParamInterface<NearCase> {};

// A 36 window centred at 60: from 42 to 78.
TEST_P(OpeningNear, APointOnTheWallIsInsideNearAnEdgeOrOffTheWindow)
{
    nwindow* window = add<nwindow>(60.0, 36.0);
    const NearCase& c = GetParam();
    opening* found = nullptr;
    EXPECT_EQ(wall->findOpeningNear(Location2(c.along, c.across), false, false, found, 0, false), c.code);
    EXPECT_EQ(found, c.code == Wall::kNoOpening ? nullptr : window);
}

INSTANTIATE_TEST_SUITE_P(Points, OpeningNear,
                         ::testing::Values(NearCase{60.0, 0.0, Wall::kInside}, NearCase{60.0, 2.0, Wall::kInside},
                                           NearCase{44.0, 0.0, Wall::kNearStart}, NearCase{76.0, 0.0, Wall::kNearEnd},
                                           NearCase{50.9, 0.0, Wall::kNearStart},
                                           NearCase{51.0, 0.0, Wall::kInside},
                                           NearCase{41.5, 0.0, Wall::kNoOpening},
                                           NearCase{78.5, 0.0, Wall::kNoOpening},
                                           NearCase{20.0, 0.0, Wall::kNoOpening}));

} // namespace

TEST_F(OpeningPlacement, OfTwoOpeningsHoldingThePointTheLaterWinsAndATypeMustMatch)
{
    door* first = add<door>(60.0, 40.0);
    nwindow* second = add<nwindow>(62.0, 30.0);
    opening* found = nullptr;
    EXPECT_EQ(wall->findOpeningNear(Location2(61.0, 0.0), false, false, found, 0, false), Wall::kInside);
    EXPECT_EQ(found, second);
    found = nullptr;
    wall->findOpeningNear(Location2(61.0, 0.0), false, false, found, 9, false);
    EXPECT_EQ(found, first) << "a window does not match the type of a door";
    // Just outside the door, its casing brings it in reach.
    found = nullptr;
    EXPECT_EQ(wall->findOpeningNear(Location2(39.5, 0.0), false, false, found, 0, false), Wall::kNoOpening);
    EXPECT_EQ(wall->findOpeningNear(Location2(39.5, 0.0), false, false, found, 0, true), Wall::kNearStart);
    EXPECT_EQ(found, first);

    wall->deleteOpening(nullptr);
    EXPECT_EQ(wall->getOpeningList().size(), 2u);
    wall->deleteOpening(first);
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{second}));
}

TEST_F(OpeningPlacement, APlacedOpeningDeletedFromThePlanLeavesItsWallsList)
{
    opening* window = wall->createOpening(Location2(60.0, 0.0), kPlanClick, 341, nullptr, nullptr, false);
    ASSERT_NE(window, nullptr);
    wall->addOpening(window, 0, true);
    nwindow* other = add<nwindow>(100.0, 12.0);
    ASSERT_EQ(wall->getOpeningList().size(), 2u);
    window->deleteFromPlan();
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{other}));
    // A preview the wall never listed goes without touching the list.
    opening* preview = wall->createOpening(Location2(40.0, 0.0), kPlanClick, 341, nullptr, nullptr, true);
    ASSERT_NE(preview, nullptr);
    preview->deleteFromPlan();
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{other}));
}

TEST_F(OpeningPlacement, AnOpeningGivenAnotherWallOrNoneLeavesTheListOfTheWallItHad)
{
    Wall* other = addWall(*floor, Location2(0, 60), Location2(120, 60));
    door* moved = add<door>(30.0, 36.0);
    nwindow* stays = add<nwindow>(90.0, 12.0);
    ASSERT_EQ(moved->getWall(), wall);
    moved->setOpeningWall(other);
    EXPECT_EQ(moved->getWall(), other);
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{stays}));
    // The same wall again changes nothing; none leaves the wall it has.
    stays->setOpeningWall(wall);
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{stays}));
    stays->setOpeningWall(nullptr);
    EXPECT_EQ(stays->getWall(), nullptr);
    EXPECT_TRUE(wall->getOpeningList().empty());
    // A copy the wall never listed leaves the wall's list alone.
    std::unique_ptr<lobject> copy(moved->clone());
    auto* copied = dynamic_cast<opening*>(copy.get());
    ASSERT_NE(copied, nullptr);
    wall->addOpening(stays, 0, false);
    copied->setWall(wall);
    copied->setOpeningWall(nullptr);
    EXPECT_EQ(copied->getWall(), nullptr);
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{stays}));
    // The moved door is in no wall's list: the test owns it.
    delete moved;
}

namespace {

// A door made by a door tool on the fixture's wall (120 long), at 60 with
// the free width, in the wall class.
std::unique_ptr<door> madeByTool(OpeningPlacement& f, int32_t command, double freeWidth, int16_t wallClass,
                                 bool quiet = false)
{
    return std::make_unique<door>(&f.document, 60.0, freeWidth, wallClass, f.wall, command, nullptr, quiet);
}

} // namespace

TEST_F(OpeningPlacement, ADoorToolMakesItsTypeAtTheDefaultWidthOrAsMuchAsIsFree)
{
    struct Case {
        const char* what;
        int32_t command;
        int16_t wallClass;
        double freeWidth;
        int16_t type;
        double width;
        int32_t top;
    };
    const Case cases[] = {
        {"hinged, exterior", 335, 0, 100.0, door::kKindHinged, 36.0, 80 * 16},
        {"hinged, interior", 335, 4, 100.0, door::kKindHinged, 30.0, 80 * 16},
        {"hinged, 20 free", 335, 4, 20.0, door::kKindHinged, 20.0, 80 * 16},
        {"sliding", 336, 0, 100.0, door::kKindSliding, 60.0, 80 * 16},
        {"pocket", 337, 4, 100.0, door::kKindPocket, 30.0, 80 * 16},
        {"bifold", 338, 4, 100.0, door::kKindBifold, 30.0, 80 * 16},
        {"garage", 339, 1, 110.0, door::kKindGarage, 96.0, 84 * 16},
        {"doorway", 525, 4, 100.0, door::kKindDoorway, 30.0, 80 * 16},
        {"doorway tool 20051", 20051, 4, 100.0, door::kKindDoorway, 30.0, 80 * 16},
        {"hinged tool 526", 526, 0, 100.0, door::kKindHinged, 36.0, 80 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<door> made = madeByTool(*this, c.command, c.freeWidth, c.wallClass);
        EXPECT_EQ(made->getDoorKind(), c.type);
        EXPECT_DOUBLE_EQ(made->getWidth(), c.width);
        EXPECT_EQ(made->getTopHeight(), c.top);
    }
    // A garage door gets four sections; a sliding door on an exterior wall
    // style 10 and, like every door there, opens away from the outside: side
    // 0 looks outside through the wall's face 1, side 1 through face 0.
    EXPECT_EQ(madeByTool(*this, 339, 110.0, 1)->getGarageSections(), 4);
    const std::unique_ptr<door> slider = madeByTool(*this, 336, 100.0, 0);
    EXPECT_EQ(slider->getDoorStyle(), 10);
    EXPECT_EQ(slider->getSwingSide(), 0);
    EXPECT_EQ(madeByTool(*this, 336, 100.0, 1)->getSwingSide(), 1);
    EXPECT_NE(madeByTool(*this, 336, 100.0, 4)->getDoorStyle(), 10);
}

TEST_F(OpeningPlacement, ADoorToolRefusesAStretchTooNarrowForItsTypeWithItsMessage)
{
    struct Case {
        const char* what;
        int32_t command;
        double freeWidth;
        int code;
        bool shownWhenQuiet;
    };
    const Case cases[] = {
        {"garage", 339, 23.0, 272028004, true},
        {"sliding", 336, 23.0, 272028013, false},
        {"pocket", 337, 23.0, 272028014, false},
        {"hinged", 335, 11.5, 272028002, false},
        {"doorway", 525, 11.5, 272028002, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool quiet : {false, true}) {
            const testing_support::ReportWatch watch;
            const std::unique_ptr<door> refused = madeByTool(*this, c.command, c.freeWidth, 4, quiet);
            EXPECT_EQ(refused->getWidth(), 0.0) << "a refused door has room";
            EXPECT_EQ(watch.countCode(c.code), !quiet || c.shownWhenQuiet ? 1 : 0);
        }
        // At the least width the door is made.
        const testing_support::ReportWatch watch;
        const double least = c.freeWidth < 12.0 ? 12.0 : 24.0;
        EXPECT_DOUBLE_EQ(madeByTool(*this, c.command, least, 4)->getWidth(), least);
        EXPECT_EQ(watch.countCode(c.code), 0);
    }
    // Through the whole placing: a garage door offered 23 inches of a wall
    // is not placed.
    Wall* narrow = addWall(*floor, Location2(0, 60), Location2(29, 60));
    const testing_support::ReportWatch watch;
    EXPECT_EQ(narrow->createOpening(Location2(14.5, 60.0), kPlanClick, 339, nullptr, nullptr, true), nullptr);
    EXPECT_EQ(watch.countCode(272028004), 1);
}

TEST_F(OpeningPlacement, ARailingTakesOnlyDoorwaysAndHingedDoorsAndAnUnknownToolMakesNothing)
{
    wall->setRailing(true);
    wall->setRailingHeight(36 * 16);
    // The hinged tool makes a doorway as high as the railing.
    const std::unique_ptr<door> gap = madeByTool(*this, 335, 100.0, 4);
    EXPECT_EQ(gap->getDoorKind(), door::kKindDoorway);
    EXPECT_EQ(gap->getTopHeight(), wall->getRailingHeight());
    EXPECT_GT(gap->getWidth(), 0.0);
    {
        const testing_support::ReportWatch watch;
        EXPECT_EQ(madeByTool(*this, 337, 100.0, 4)->getWidth(), 0.0);
        EXPECT_EQ(watch.countCode(272028007), 1);
    }
    wall->setRailing(false);
    const testing_support::ReportWatch watch(true);
    const std::unique_ptr<door> unknown = madeByTool(*this, 341, 100.0, 4);
    EXPECT_EQ(unknown->getDoorKind(), -1);
    EXPECT_EQ(unknown->getWidth(), 0.0);
    EXPECT_EQ(watch.count("314008995"), 1);
}

TEST_F(OpeningPlacement, AHingedDoorToolMakesTheKindOfThePlansDefaultDoorWithItsSettings)
{
    auto* pocket = new door(&document);
    pocket->setDoorKind(door::kKindPocket);
    pocket->setWidth(32.0);
    pocket->setTopHeight(82 * 16);
    pocket->setBottomHeight(16);
    pocket->setThickness(20);
    pocket->setRailWidth(40);
    document.getGenInfo()->setDefaultObject(2, pocket);
    const std::unique_ptr<door> made = madeByTool(*this, 335, 100.0, 4);
    EXPECT_EQ(made->getDoorKind(), door::kKindPocket);
    EXPECT_EQ(made->getDoorStyle(), door::kFromDefault);
    EXPECT_EQ(made->getThickness(), 20);
    EXPECT_EQ(made->getRailWidth(), 40);
    EXPECT_EQ(made->getTopHeight(), 82 * 16);
    EXPECT_EQ(made->getBottomHeight(), 16);
    // Not a doorway or hinged door after the copy: the table's width.
    EXPECT_DOUBLE_EQ(made->getWidth(), 30.0);
    // A hinged default door gives its width; an exterior door is not the
    // interior default's.
    pocket->setDoorKind(door::kKindHinged);
    EXPECT_DOUBLE_EQ(madeByTool(*this, 335, 100.0, 4)->getWidth(), 32.0);
    EXPECT_EQ(madeByTool(*this, 335, 100.0, 0)->getDoorKind(), door::kKindHinged);
    EXPECT_NE(madeByTool(*this, 335, 100.0, 0)->getThickness(), 20);
}

TEST_F(OpeningPlacement, ThePlansDefaultDoorsAreHingedDoorsAsTheHingedToolMakesThem)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<door> made = door::createDefault(document.getGenInfo(), kind);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getDoorKind(), door::kKindHinged);
        EXPECT_EQ(made->getWall(), nullptr);
        EXPECT_EQ(made->isOnInteriorWall(), kind == 1);
        EXPECT_DOUBLE_EQ(made->getWidth(), kind == 0 ? 36.0 : 30.0);
        EXPECT_EQ(made->getTopHeight(), 80 * 16);
        EXPECT_EQ(made->getSwingAngle(), 90.0);
        // Its hardware stands where the plan's defaults put it.
        EXPECT_EQ(made->getHandlePos(1), 36 * 16);
    }
}

TEST_F(OpeningPlacement, ANewDoorsLabelStandsOnTheWallLineOfAnInteriorWallElseOutByThePlansDoorLabelOffset)
{
    document.getGenInfo()->ensureDefaultObjects();
    document.getGenInfo()->getDefaultSchedule(17)->getLabelSettings().setOffset(-160);
    struct Case {
        const char* what;
        int32_t command;
        int16_t wallClass;
        int16_t across;
    };
    const Case cases[] = {
        {"interior hinged", 335, 4, 0},      {"interior bifold", 338, 4, 0},
        {"interior doorway", 525, 4, 0},     {"interior sliding", 336, 4, -160},
        {"interior pocket", 337, 4, -160},   {"exterior, side 0", 335, 0, -160},
        {"exterior, side 1", 335, 1, 160},   {"garage, side 1", 339, 1, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<door> made = madeByTool(*this, c.command, 110.0, c.wallClass);
        EXPECT_EQ(made->getLabelAlong(), 0);
        EXPECT_EQ(made->getLabelAcross(), c.across);
    }
    // Without a wall the label stands twelve nominal inches out.
    EXPECT_EQ(door::createDefault(document.getGenInfo(), 1)->getLabelAcross(), -12 * 16);
    {
        const UnitSystemGuard metric(true);
        EXPECT_EQ(door::createDefault(document.getGenInfo(), 1)->getLabelAcross(), -300);
    }
}

// The hinged tool's door takes the default door's casing and lintel widths
// and its hardware symbols; the other tools' doors keep their own (their
// casings follow the default door only where they are unset) but take its
// muntin width.
TEST_F(OpeningPlacement, OnlyTheHingedToolsDoorTakesTheDefaultDoorsCasingsAndHardware)
{
    auto& fallback = document.getGenInfo()->getDefaultAs<door>(1);
    for (int n = 0; n < 4; ++n) {
        fallback.setTrimSize(n, static_cast<int16_t>(40 + n));
    }
    auto lock = std::make_unique<baseSymbol>(nullptr);
    lock->setSymbolName("Deadbolt");
    fallback.setHandleSymbol(2, lock.release());
    fallback.setMuntinWidth(11);
    struct Case {
        int32_t command;
        bool takes;
    };
    for (const Case c : {Case{335, true}, Case{336, false}, Case{525, false}}) {
        SCOPED_TRACE(c.command);
        const std::unique_ptr<door> made = madeByTool(*this, c.command, 100.0, 0);
        ASSERT_GT(made->getWidth(), 0.0);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(made->getTrimSize(n), c.takes ? 40 + n : door::kFromDefault) << "casing " << n;
        }
        if (c.takes) {
            ASSERT_NE(made->getHandleSymbol(2), nullptr);
            EXPECT_NE(made->getHandleSymbol(2), fallback.getHandleSymbol(2)) << "a copy, not the default's own";
            EXPECT_EQ(made->getHandleSymbol(2)->getSymbolName(), "Deadbolt");
        } else {
            EXPECT_EQ(made->getHandleSymbol(2), nullptr);
        }
        EXPECT_EQ(made->getMuntinWidth(), 11);
    }
}

TEST_F(OpeningPlacement, ANewDoorTakesItsDefaultDoorsLabelAndInARailingHidesItsLabelAndCasings)
{
    auto* fallback = new door(&document);
    fallback->setDoorKind(door::kKindHinged);
    fallback->setWidth(32.0);
    fallback->setTopHeight(80 * 16);
    fallback->setLabelSettings(2, "Pantry");
    fallback->setLabelHidden(true);
    document.getGenInfo()->setDefaultObject(2, fallback);
    const std::unique_ptr<door> made = madeByTool(*this, 335, 100.0, 4);
    EXPECT_EQ(made->getLabelMode(), 2);
    EXPECT_EQ(made->getLabelText(), "Pantry");
    EXPECT_FALSE(made->showsLabel());
    fallback->setLabelHidden(false);
    EXPECT_TRUE(madeByTool(*this, 335, 100.0, 4)->showsLabel());

    wall->setRailing(true);
    wall->setRailingHeight(36 * 16);
    const std::unique_ptr<door> gap = madeByTool(*this, 335, 100.0, 4);
    EXPECT_EQ(gap->getStateFlags() & 0x7000000u, 0x7000000u);
    EXPECT_FALSE(gap->showsLabel());
}

TEST_F(OpeningPlacement, ALibraryDoorLeafDroppedOnAWallPlacesAHingedDoorWithThatLeafAndACheckPlacesNothing)
{
    auto symbol = std::make_shared<baseSymbol>(nullptr);
    symbol->setSymbolName("Six panel");
    const libSymbolElement entry(symbol);
    // Only asked: a door would fit, but the wall stays as it was.
    EXPECT_TRUE(door::placeFromLibrary(floor, Location2(60.0, 0.0), entry, true));
    EXPECT_TRUE(wall->getOpeningList().empty());
    ASSERT_TRUE(door::placeFromLibrary(floor, Location2(60.0, 0.0), entry, false));
    ASSERT_EQ(wall->getOpeningList().size(), 1u);
    auto* placed = dynamic_cast<door*>(wall->getOpeningList().front());
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->isHinged());
    EXPECT_EQ(placed->getDoorStyle(), 2);
    ASSERT_NE(placed->getDoorSymbol(), nullptr);
    EXPECT_EQ(placed->getDoorSymbol()->getSymbolName(), "Six panel");
    // An entry without a symbol places nothing; without a plan it is
    // reported.
    const libSymbolElement bare(std::shared_ptr<lobject>{});
    EXPECT_FALSE(door::placeFromLibrary(floor, Location2(20.0, 0.0), bare, false));
    EXPECT_EQ(wall->getOpeningList().size(), 1u);
    const testing_support::ReportWatch watch(true);
    EXPECT_FALSE(door::placeFromLibrary(nullptr, Location2(20.0, 0.0), entry, false));
    EXPECT_EQ(watch.count("pln != NULL"), 1);
    wall->deleteOpening(placed);
}

namespace {

// The questions asked while placing, and the answer each gets.
struct WidthQuestions {
    static std::vector<int32_t>& asked()
    {
        static std::vector<int32_t> ids;
        return ids;
    }
    static int32_t& answer()
    {
        static int32_t given = 0;
        return given;
    }
    static int32_t ask(int32_t id)
    {
        asked().push_back(id);
        return answer();
    }
    UserQuestionHooks previous;
    explicit WidthQuestions(int32_t given)
    {
        asked().clear();
        answer() = given;
        UserQuestionHooks hooks;
        hooks.askStringMessage = &WidthQuestions::ask;
        previous = setUserQuestionHooks(hooks);
    }
    ~WidthQuestions() { setUserQuestionHooks(previous); }
    WidthQuestions(const WidthQuestions&) = delete;
    WidthQuestions& operator=(const WidthQuestions&) = delete;
};

constexpr int32_t kWiderThanTheStretch = 272028902;

} // namespace

// A library window symbol dropped on the wall (free from 3 to 117) places
// a window drawn by its own copy of the symbol, registered in the wall's
// document, as wide and as high as the symbol; a symbol wider than the
// stretch is squeezed to fit it only when the user agrees (a preview does
// not ask), and one more than twice as wide places nothing.
TEST_F(OpeningPlacement, ALibraryWindowSymbolPlacesAWindowDrawnByItsOwnCopyAsWideAsTheStretchAllows)
{
    struct Case {
        const char* what;
        double symbolWidth;
        bool preview;
        int32_t answer;
        double width;  // 0: nothing placed
        size_t questions;
    };
    double start = 0.0;
    double end = 0.0;
    wall->findFreeSpan(nullptr, 60.0, start, end, 522, nullptr, Wall::kNoBandTop, Wall::kNoBandBottom, false, false);
    ASSERT_DOUBLE_EQ(end - start, 114.0);
    const Case cases[] = {
        {"fits", 36.0, false, 0, 36.0, 0},
        {"wider, fitted on OK", 150.0, false, 1, 114.0, 1},
        {"wider, left out on Cancel", 150.0, false, 2, 0.0, 1},
        {"wider in a preview", 150.0, true, 0, 114.0, 0},
        {"more than twice as wide", 240.0, false, 1, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WidthQuestions questions(c.answer);
        openSymbol symbol(nullptr);
        testing_support::shapeAsPanel(symbol, c.symbolWidth, 4.0, 48.0, MaterialObject::kUseDefault, nullptr);
        testing_support::colourPanel(symbol, "Panel Red", rgbColor(255, 0, 0));
        const std::unique_ptr<opening> made(
            wall->createOpening(Location2(60.0, 0.0), kPlanClick, 522, &symbol, nullptr, c.preview));
        EXPECT_EQ(WidthQuestions::asked(), std::vector<int32_t>(c.questions, kWiderThanTheStretch));
        if (c.width == 0.0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_NE(dynamic_cast<nwindow*>(made.get()), nullptr);
        EXPECT_DOUBLE_EQ(made->getWidth(), c.width);
        const openSymbol* own = made->getOpeningSymbol();
        ASSERT_NE(own, nullptr) << "the window is not drawn by the symbol";
        EXPECT_NE(own, &symbol);
        EXPECT_DOUBLE_EQ(own->getDimension(0), c.symbolWidth);
        // As high as the symbol under the default window's top, the symbol
        // stretched to the window's width.
        EXPECT_EQ(made->getTopHeight(), 80 * 16);
        EXPECT_EQ(made->getBottomHeight(), 32 * 16);
        // The symbol keeps its scales in single precision.
        EXPECT_NEAR(own->getScale(0), c.width / c.symbolWidth, 1e-6);
        EXPECT_NEAR(own->getScale(2), 1.0, 1e-6);
        EXPECT_GE(own->getGeometryIndex(), 0) << "the mesh is not in the wall's document";
        EXPECT_NE(own->getMesh(true), nullptr);
        // The red came into the plan's table as the panel's material.
        const matDesc* shown = document.getGenInfo()->getMatDesc(own->getMaterialNumber(0));
        ASSERT_NE(shown, nullptr) << "the panel's material is not in the plan's table";
        EXPECT_EQ(shown->getName(), "Panel Red");
    }
    // The window tool's own window is drawn by no symbol.
    const std::unique_ptr<opening> plain = place(60.0, 341);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getOpeningSymbol(), nullptr);
}
