// Drawing walls with the mouse in a plan window: the wall commands and their
// behaviours, the drag that draws one wall, starting on wall ends and
// corners, bumping onto walls just overshot, snapping to the ends of walls
// reached, the refusals, and breaking a wall in two with a click.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/CreateWallBehavior.h"
#include "edit/CreateWallBreakBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/SnapQuery.h"
#include "edit/ToolRegistry.h"
#include "edit/snappingExtension.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "model/SnapObject.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/pvector.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallSnapAlgorithms.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

constexpr int32_t kStraightWall = 360;
constexpr int32_t kInvisibleWall = 363;
constexpr int32_t kRetainingWall = 20080;

class WallToolFixture : public edittest::ModeFixture {
protected:
    WallToolFixture()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.getGenInfo()->setPickDistance(kPick);
        // The drags draw the walls' centre lines; drawing by a surface has
        // tests of its own.
        mDocument.getGenInfo()->setWallResizeAbout(0);
        mPlan.createRoomParams();
        WindUtilState::setDefaultWallThicknessIndex(1);
    }
    ~WallToolFixture() override { endWindowEdits(); }

    std::vector<Wall*> walls()
    {
        std::vector<Wall*> found;
        for (int32_t i = 0; i < mPlan.getWalls().size(); ++i) {
            if (Wall* wall = mPlan.getWalls().getAt(i)) {
                found.push_back(wall);
            }
        }
        return found;
    }
    // A wall of the plan, 4 thick, with its own vertices.
    Wall& addWall(const Location2& start, const Location2& end)
    {
        auto* wall = new Wall();
        wall->setReferenceLine(pvector(start, end));
        wall->setThickness(4.0);
        wall->createEndVertices(false);
        wall->initForPlan(&mPlan, &mPlan);
        return *wall;
    }
    // A press at the plan point, moves in steps and a release at the other:
    // a drag in the current mode.
    void dragPlan(const Location2& from, const Location2& to)
    {
        const Location2 a = deviceAt(from);
        const Location2 b = deviceAt(to);
        const int x0 = static_cast<int>(std::lround(a.x));
        const int y0 = static_cast<int>(std::lround(a.y));
        const int x1 = static_cast<int>(std::lround(b.x));
        const int y1 = static_cast<int>(std::lround(b.y));
        ASSERT_TRUE(pressAt(x0, y0));
        for (int step = 1; step <= 4; ++step) {
            move(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
        }
        releaseAt(x1, y1);
    }
    // The plan point under the device pixel nearest a plan point: what a
    // press at that point reads.
    Location2 snapped(const Location2& point)
    {
        const Location2 d = deviceAt(point);
        return at(std::lround(d.x), std::lround(d.y));
    }
    CreateWallBehavior* wallTool()
    {
        edit* controller = info().getMoveEdit() != nullptr ? info().getMoveEdit() : info().getEdit();
        if (controller == nullptr || controller->getBehaviors().empty()) {
            return nullptr;
        }
        return dynamic_cast<CreateWallBehavior*>(controller->getBehaviors().front().get());
    }

    static constexpr double kPick = 2.0;
};

bool near(const Location2& a, const Location2& b, double tolerance = 1e-6)
{
    return a.distanceTo(b) <= tolerance;
}

// --- Registrations ------------------------------------------------------------------------

TEST(WallToolRegistrations, EveryWallCommandSelectsItsBehaviourTheDrawingCursorAndItsPrompt)
{
    for (const int32_t command : {360, 365, 20012, 20038, 769, 20080, 363, 362, 361, 20013, 20039, 795, 20081}) {
        EXPECT_EQ(lookupBehaviorCode(command), 68) << command;
        EXPECT_EQ(lookupCreationCursor(command), 42) << command;
        EXPECT_TRUE(hasResourceString(command)) << command;
    }
    EXPECT_EQ(lookupBehaviorCode(367), 81);
    EXPECT_EQ(lookupCreationCursor(367), 42);
    EXPECT_EQ(loadResourceString(360), "Draw exterior walls by pressing the left mouse button and dragging.");
    EXPECT_EQ(loadResourceString(367), "Click the left mouse button in a wall to break it into two walls.");
    for (const int32_t code : {40, 68, 81}) {
        EXPECT_TRUE(EditBehaviorFactory::isKnown(code)) << code;
    }
    // The straight commands; every other wall command draws an arc.
    std::set<int32_t> straight;
    for (const int32_t command : {360, 365, 20012, 20038, 769, 20080, 363, 362, 361, 20013, 20039, 795, 20081, 20222}) {
        if (isStraightWallCommand(command)) {
            straight.insert(command);
        }
    }
    EXPECT_EQ(straight, (std::set<int32_t>{360, 363, 365, 769, 20012, 20038, 20080, 20222}));
}

// --- One drag, one wall -------------------------------------------------------------------

TEST_F(WallToolFixture, ADragDrawsOneWallOfTheDefaultThicknessWithFloorHeightsAndOneSnapshot)
{
    enterMode(kStraightWall);
    ASSERT_NE(wallTool(), nullptr);
    const Location2 from = snapped(Location2(-20, -10));
    const Location2 to = snapped(Location2(20, -10));
    const int before = mSnapshots;
    dragPlan(Location2(-20, -10), Location2(20, -10));
    const std::vector<Wall*> drawn = walls();
    ASSERT_EQ(drawn.size(), 1u);
    Wall& wall = *drawn[0];
    EXPECT_TRUE(near(wall.getEndPoint(0), from));
    EXPECT_TRUE(near(wall.getEndPoint(1), to));
    EXPECT_DOUBLE_EQ(wall.getThickness(), 4.0);
    EXPECT_EQ(wall.getWallTypeIndex(), 0);
    EXPECT_EQ(wall.getPlanIndex(), 0);
    EXPECT_EQ(wall.getFloor(), &mPlan);
    ASSERT_EQ(wall.getVertices().size(), 2u);
    EXPECT_TRUE(near(wall.getVertices().front()->getLocation(), from));
    EXPECT_TRUE(near(wall.getVertices().back()->getLocation(), to));
    // Top at the default ceiling, bottom at the floor.
    bool failed = false;
    EXPECT_DOUBLE_EQ(wall.getHeightAt(wall.getPointAlong(5.0), WallHeightSegment::kTop, 0, failed),
                     mPlan.getCeilingElevation());
    EXPECT_FALSE(failed);
    EXPECT_DOUBLE_EQ(wall.getHeightAt(wall.getPointAlong(5.0), WallHeightSegment::kBase, 0, failed),
                     mPlan.getFloorElevation());
    EXPECT_GT(mSnapshots, before);
    // The mode waits with a new wall for the next drag.
    ASSERT_NE(wallTool(), nullptr);
    EXPECT_NE(info().getEdit()->getObject(), &wall);
    EXPECT_EQ(walls().size(), 1u);
}

TEST_F(WallToolFixture, AClickWithoutADragInsertsNothing)
{
    enterMode(kStraightWall);
    const Location2 d = deviceAt(Location2(5, 5));
    ASSERT_TRUE(pressAt(std::lround(d.x), std::lround(d.y)));
    releaseAt(std::lround(d.x), std::lround(d.y));
    EXPECT_TRUE(walls().empty());
    // A drag shorter than the click tolerance is none either.
    ASSERT_TRUE(pressAt(std::lround(d.x), std::lround(d.y)));
    move(std::lround(d.x) + 1, std::lround(d.y));
    releaseAt(std::lround(d.x) + 1, std::lround(d.y));
    EXPECT_TRUE(walls().empty());
}

TEST_F(WallToolFixture, TheDefaultThicknessFollowsTheStoredIndexAndTheUnitSystem)
{
    WindUtilState::setDefaultWallThicknessIndex(3);
    enterMode(kStraightWall);
    dragPlan(Location2(-20, 0), Location2(20, 0));
    ASSERT_EQ(walls().size(), 1u);
    EXPECT_DOUBLE_EQ(walls()[0]->getThickness(), 8.0);
    for (const int32_t bad : {-1, 6}) {
        WindUtilState::setDefaultWallThicknessIndex(bad);
        EXPECT_EQ(WindUtilState::getDefaultWallThicknessIndex(), 1);
        EXPECT_DOUBLE_EQ(WindUtilState::getDefaultWallThickness(), 4.0);
    }
    UnitSystemGuard metric(true);
    WindUtilState::setDefaultWallThicknessIndex(2);
    EXPECT_DOUBLE_EQ(WindUtilState::getDefaultWallThickness(), 15.0);
}

// --- Walls drawn end to end ----------------------------------------------------------------

// A press where the pointer already stood (the end of the last drag, no
// move between) is snapped like any other point: the next wall starts on
// the last one's end, not at the pointer's raw point beside it.
TEST_F(WallToolFixture, APressWithNoMoveBeforeItStartsOnTheSnappedPoint)
{
    mEditWindow.mPlanWindow = true;
    enterMode(kStraightWall);
    const Location2 a = deviceAt(Location2(-30.3, -20.4));
    const Location2 b = deviceAt(Location2(30.3, -20.4));
    const int x0 = static_cast<int>(std::lround(a.x));
    const int y0 = static_cast<int>(std::lround(a.y));
    const int x1 = static_cast<int>(std::lround(b.x));
    ASSERT_TRUE(pressAt(x0, y0));
    for (int step = 1; step <= 4; ++step) {
        move(x0 + (x1 - x0) * step / 4, y0);
    }
    releaseAt(x1, y0);
    ASSERT_EQ(walls().size(), 1u);
    const Location2 end = walls()[0]->getEndPoint(1);
    const Location2 raw = at(x1, y0);
    ASSERT_GT(raw.distanceTo(end), 1e-3) << "the pointer stands on the wall's end already";

    ASSERT_TRUE(pressAt(x1, y0));
    CreateWallBehavior* tool = wallTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_NEAR(tool->getStartPoint().distanceTo(end), 0.0, 1e-9)
        << "(" << tool->getStartPoint().x << ", " << tool->getStartPoint().y << ") for the end (" << end.x << ", "
        << end.y << ")";
    endWindowEdits();
}

TEST_F(WallToolFixture, FourDragsEachFromTheLastEndCloseARectangleWhoseCornersAreShared)
{
    enterMode(kStraightWall);
    const Location2 corners[4] = {Location2(-30, -20), Location2(30, -20), Location2(30, 20), Location2(-30, 20)};
    for (int i = 0; i < 4; ++i) {
        dragPlan(corners[i], corners[(i + 1) % 4]);
    }
    const std::vector<Wall*> drawn = walls();
    ASSERT_EQ(drawn.size(), 4u);
    std::set<WallVertex*> vertices;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(drawn[size_t(i)]->getVertices().size(), 2u) << i;
        // Each wall runs from its corner to the next, head to tail.
        EXPECT_TRUE(near(drawn[size_t(i)]->getEndPoint(0), snapped(corners[i]), 1e-6)) << i;
        EXPECT_TRUE(near(drawn[size_t(i)]->getEndPoint(1), drawn[size_t((i + 1) % 4)]->getEndPoint(0))) << i;
        for (const WallVertexPtr& vertex : drawn[size_t(i)]->getVertices()) {
            vertices.insert(vertex.get());
        }
    }
    ASSERT_EQ(vertices.size(), 4u);
    for (WallVertex* vertex : vertices) {
        EXPECT_EQ(vertex->getWalls().size(), 2u);
    }
    // Each wall's end vertex is the next wall's start vertex.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[size_t(i)]->getEndVertex(1), drawn[size_t((i + 1) % 4)]->getEndVertex(0)) << i;
    }
}

// The wall tool drawing on a floor of the document, as a plan window's tool
// does: the rooms its walls close, and what is made from them.
class WallToolOnAFloorFixture : public WallToolFixture {
protected:
    WallToolOnAFloorFixture()
    {
        auto floor = std::make_unique<plan>(&mDocument);
        floor->createRoomParams();
        mFloor = floor.get();
        mDocument.setFloorPlan(1, std::move(floor));
        mView.setBasePlanPtr(mFloor);
    }
    ~WallToolOnAFloorFixture() override { endWindowEdits(); }

    // The floor's platforms of one kind (2 floors, 3 top-storey ceilings).
    std::vector<platForm*> platformsOfKind(int32_t kind)
    {
        std::vector<platForm*> found;
        for (int32_t i = 0; i < mFloor->getPlatforms().size(); ++i) {
            platForm* p = mFloor->getPlatforms().getAt(i);
            if (p != nullptr && p->getPlatKind() == kind) {
                found.push_back(p);
            }
        }
        return found;
    }
    plan* mFloor = nullptr;
};

TEST_F(WallToolOnAFloorFixture, TheDragThatClosesARoomLeavesItsFloorAndCeilingPlatformsBuilt)
{
    enterMode(kStraightWall);
    const Location2 corners[4] = {Location2(-60, -40), Location2(60, -40), Location2(60, 40), Location2(-60, 40)};
    for (int i = 0; i < 3; ++i) {
        dragPlan(corners[i], corners[(i + 1) % 4]);
    }
    // Three walls close no room: nothing to stand on yet.
    EXPECT_TRUE(platformsOfKind(2).empty());
    dragPlan(corners[3], corners[0]);
    ASSERT_EQ(mFloor->getWalls().size(), 4);

    const room* found = nullptr;
    for (int32_t i = 0; i < mFloor->getRooms().size(); ++i) {
        const room* r = mFloor->getRooms().getAt(i);
        if (r != nullptr && r->isValid() && r->getSignedArea() > 0.0) {
            ASSERT_EQ(found, nullptr) << "more than one room inside four walls";
            found = r;
        }
    }
    ASSERT_NE(found, nullptr) << "the four walls found no room";
    // Right after the release, without any rebuild asked for: one floor
    // along the room at its floor height and one ceiling whose underside
    // is the room's ceiling.
    const std::vector<platForm*> floors = platformsOfKind(2);
    const std::vector<platForm*> ceilings = platformsOfKind(3);
    ASSERT_EQ(floors.size(), 1u);
    ASSERT_EQ(ceilings.size(), 1u);
    // The floor runs along the walls' inner faces: the centre lines' box
    // less one wall thickness each way.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (int32_t i = 0; i < mFloor->getWalls().size(); ++i) {
        const Wall* wall = mFloor->getWalls().getAt(i);
        for (int16_t end = 0; end < 2; ++end) {
            left = std::min(left, wall->getEndPoint(end).x);
            right = std::max(right, wall->getEndPoint(end).x);
            bottom = std::min(bottom, wall->getEndPoint(end).y);
            top = std::max(top, wall->getEndPoint(end).y);
        }
    }
    const double thickness = mFloor->getWalls().getAt(0)->getThickness();
    EXPECT_NEAR(floors[0]->getArea(), (right - left - thickness) * (top - bottom - thickness), 1e-6);
    EXPECT_NEAR(floors[0]->getElevation(), getRoomFloorLevel(found, mFloor, true), 1e-9);
    EXPECT_NEAR(ceilings[0]->getUnderside(), getRoomCeilingLevel(found, mFloor, 1), 1e-9);
    EXPECT_FALSE(mDocument.roomsInvalid());
}

TEST_F(WallToolOnAFloorFixture, ADragAcrossARoomUnderAStoreyLeavesTheHalvesOnTheirSharedPlatforms)
{
    auto above = std::make_unique<plan>(&mDocument);
    above->createRoomParams();
    plan* upper = above.get();
    mDocument.setFloorPlan(2, std::move(above));
    enterMode(kStraightWall);
    const Location2 corners[4] = {Location2(-120, -80), Location2(120, -80), Location2(120, 80), Location2(-120, 80)};
    for (int i = 0; i < 4; ++i) {
        dragPlan(corners[i], corners[(i + 1) % 4]);
    }
    ASSERT_EQ(platformsOfKind(2).size(), 1u);
    // The ceiling of the room below is kept on the floor above.
    auto ceilingsAbove = [&] {
        std::vector<double> areas;
        for (int32_t i = 0; i < upper->getPlatforms().size(); ++i) {
            platForm* p = upper->getPlatforms().getAt(i);
            if (p != nullptr && p->getPlatKind() == platForm::kCeilingBelow) {
                areas.push_back(p->getArea());
            }
        }
        std::sort(areas.begin(), areas.end());
        return areas;
    };
    ASSERT_EQ(ceilingsAbove().size(), 1u);
    const double floorBefore = platformsOfKind(2)[0]->getArea();
    const double ceilingBefore = ceilingsAbove()[0];

    // A wall from the bottom wall to the top one splits the room in two;
    // the halves' loops meet on its centre line, so their areas add up to
    // the room's.
    dragPlan(Location2(20, -80), Location2(20, 80));
    std::vector<double> halves;
    for (int32_t i = 0; i < mFloor->getRooms().size(); ++i) {
        const room* r = mFloor->getRooms().getAt(i);
        if (r != nullptr && r->isValid() && r->getSignedArea() > 0.0) {
            halves.push_back(r->getInteriorArea());
        }
    }
    std::sort(halves.begin(), halves.end());
    ASSERT_EQ(halves.size(), 2u);
    // The halves stand at one floor height: they share the floor platform
    // and the ceiling kept above, over the house's inside as before.
    const std::vector<platForm*> floors = platformsOfKind(2);
    const std::vector<double> ceilings = ceilingsAbove();
    ASSERT_EQ(floors.size(), 1u);
    ASSERT_EQ(ceilings.size(), 1u);
    EXPECT_NEAR(floors[0]->getArea(), floorBefore, 1e-6);
    EXPECT_NEAR(ceilings[0], ceilingBefore, 1e-6);
    EXPECT_GT(floors[0]->getArea(), halves[0] + halves[1]);
    EXPECT_FALSE(mDocument.roomsInvalid());
}

TEST_F(WallToolFixture, StartingOnTheFreeStartOfALoneWallDrawsTheNewWallReversedHeadToTail)
{
    Wall& lone = addWall(Location2(0, 0), Location2(40, 0));
    enterMode(kStraightWall);
    dragPlan(Location2(0, 0), Location2(0, 30));
    const std::vector<Wall*> drawn = walls();
    ASSERT_EQ(drawn.size(), 2u);
    Wall& made = *drawn[1];
    // The new wall ends where the lone wall starts.
    EXPECT_TRUE(near(made.getEndPoint(1), lone.getEndPoint(0)));
    EXPECT_TRUE(near(made.getEndPoint(0), snapped(Location2(0, 30))));
    EXPECT_EQ(made.getEndVertex(1), lone.getEndVertex(0));
    // Starting on its end draws on from it.
    dragPlan(Location2(40, 0), Location2(40, 30));
    ASSERT_EQ(walls().size(), 3u);
    EXPECT_TRUE(near(walls()[2]->getEndPoint(0), lone.getEndPoint(1)));
    EXPECT_EQ(walls()[2]->getEndVertex(0), lone.getEndVertex(1));
}

TEST_F(WallToolFixture, StartingAtACornerSnapsToItsVertexAndLinesTheOuterSurfaceUpWithTheAlignedWall)
{
    // Where the tool puts each wall, before the floor joins it to the
    // others (the later walls of this test lie over the earlier ones).
    const WallJoinsHeld held;
    // Two walls meet at (0, 0): one from the west, 8 thick, and one going
    // north; the new wall (4 thick) goes on east from the corner.
    Wall& west = addWall(Location2(-40, 0), Location2(0, 0));
    west.setThickness(8.0);
    auto* north = new Wall();
    north->initFromLine(pvector(Location2(0, 0), Location2(0, 40)), west.getVertices().back(), {}, 4.0, &mPlan, 8);
    ASSERT_EQ(west.getEndVertex(1)->getWalls().size(), 2u);
    enterMode(kStraightWall);
    const double pick = info().getEdit()->pickToleranceAt(Location2(0, 0));
    // Released on the corner's line, as the allowed-angle snap would place it.
    dragPlan(Location2(pick / 3, -pick / 3), Location2(40, 0));
    ASSERT_EQ(walls().size(), 3u);
    Wall& made = *walls()[2];
    // North turns to the right of the new wall: the outer surfaces (side 0,
    // the left) line up, so the thinner wall's line lies 2 off the corner.
    EXPECT_NEAR(made.getEndPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(made.getEndPoint(0).y, 2.0, 1e-9);
    EXPECT_NEAR(made.getEndPoint(1).y, 2.0, 1e-9);
    EXPECT_NEAR(made.getSurfaceOffset(0, 1), -2.0, 1e-9);
    // With a turn to each side nothing is lined up: the start stays on the
    // corner.
    auto* south = new Wall();
    south->initFromLine(pvector(Location2(0, 0), Location2(0, -40)), west.getVertices().back(), {}, 4.0, &mPlan, 8);
    dragPlan(Location2(pick / 3, -pick / 3), Location2(40, 0));
    ASSERT_EQ(walls().size(), 5u);
    EXPECT_NEAR(walls()[4]->getEndPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(walls()[4]->getEndPoint(0).y, 0.0, 1e-9);
}

// A press near a corner moves the start onto the corner: with "Cad
// Restricted" on, the angle guides then run through the corner and not
// through the pressed point, and a drag a few pixels off level ends level
// with the corner.
TEST_F(WallToolFixture, StartedNearACornerTheAngleGuidesRunThroughTheCornerAndTheWallEndsOnThem)
{
    const WallJoinsHeld held;
    mEditWindow.mPlanWindow = true;
    getPrefMgr().values().setInt(kPrefCadRestricted, 1);
    // Only the guides may move the end: no point of the walls pulls it.
    const testing_support::FlagPreferenceGuard objectSnapping(kPrefObjectSnappingEnabled, false);
    // Two walls meet at (0, 0), one going north and one south; the new wall
    // runs east, lined up with neither.
    Wall& north = addWall(Location2(0, 0), Location2(0, 40));
    auto* south = new Wall();
    south->initFromLine(pvector(Location2(0, 0), Location2(0, -40)), north.getVertices().front(), {}, 4.0, &mPlan, 8);
    ASSERT_EQ(north.getEndVertex(0)->getWalls().size(), 2u);
    enterMode(kStraightWall);
    const Location2 corner = deviceAt(Location2(0, 0));
    const int x0 = static_cast<int>(std::lround(corner.x)) + 2;
    const int y0 = static_cast<int>(std::lround(corner.y)) + 2;
    const Location2 pressed = at(x0, y0);
    ASSERT_GT(std::fabs(pressed.y), 1e-3);
    ASSERT_LT(pressed.distanceTo(Location2(0, 0)), 4.0);
    ASSERT_TRUE(pressAt(x0, y0));
    SnapEngine* engine = info().getSnapEngine();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->getTracking().size(), 1u) << "one origin of guides";
    const Location3 origin = engine->getTracking().front()->getAnchor3D();
    EXPECT_NEAR(origin.x, 0.0, 1e-9);
    EXPECT_NEAR(origin.y, 0.0, 1e-9);
    // Released 3 pixels above the corner's level, far to the east.
    const int x1 = x0 + 200;
    const int y1 = static_cast<int>(std::lround(corner.y)) - 3;
    for (int step = 1; step <= 4; ++step) {
        move(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
    }
    releaseAt(x1, y1);
    info().resetSnap(true);
    ASSERT_EQ(walls().size(), 3u);
    const Wall& made = *walls()[2];
    EXPECT_NEAR(made.getEndPoint(0).distanceTo(Location2(0, 0)), 0.0, 1e-9);
    // The guides take the plan's snap grid: along them the wall's length is
    // whole inches.
    EXPECT_NEAR(made.getEndPoint(1).x, std::round(at(x1, y1).x), 1e-9) << at(x1, y1).x;
    EXPECT_GT(std::fabs(at(x1, y1).x - std::round(at(x1, y1).x)), 1e-3) << "the release is on the grid already";
    EXPECT_NEAR(made.getEndPoint(1).y, 0.0, 1e-9) << "the end lies on the level guide through the corner";
}

TEST_F(WallToolFixture, ReleasingNearAnotherWallsEndSnapsToItAndTwoCandidatesSnapNeither)
{
    // Where the tool puts each wall, before the floor joins it to the
    // others (the later walls of this test lie over the earlier ones).
    const WallJoinsHeld held;
    Wall& target = addWall(Location2(0, 0), Location2(0, 40));
    enterMode(kStraightWall);
    // Released short of the wall's start and beside it, within twice the
    // pick distance.
    const double pick = info().getEdit()->pickToleranceAt(Location2(0, 0));
    dragPlan(Location2(-30, 0.6 * pick), Location2(-1.2 * pick, 0.6 * pick));
    ASSERT_EQ(walls().size(), 2u);
    Wall& made = *walls()[1];
    EXPECT_NEAR(made.getEndPoint(1).x, 0.0, 1e-9);
    EXPECT_NEAR(made.getEndPoint(1).y, made.getEndPoint(0).y, 1e-9);
    // The met wall was extended to the new end.
    EXPECT_TRUE(near(target.getEndPoint(0), made.getEndPoint(1)));
    EXPECT_EQ(target.getEndVertex(0), made.getEndVertex(1));

    // Two walls ending near the release: the end stays where it was let go.
    // Two walls ending beside the release, each crossing the new line near
    // its end and near their own ends.
    addWall(Location2(20, 0), Location2(60, 0));
    addWall(Location2(100, 1.6 * pick), Location2(60, 1.6 * pick));
    const Location2 release = snapped(Location2(60 + pick / 2, 0.8 * pick));
    dragPlan(Location2(60 + pick / 2, -30), release);
    ASSERT_EQ(walls().size(), 5u);
    EXPECT_TRUE(near(walls()[4]->getEndPoint(1), release));
}

TEST_F(WallToolFixture, AnOvershootBelowTheBumpDistanceEndsOnTheCrossedWallsLine)
{
    // Where the tool puts each wall, before the floor joins it to the
    // others (the later walls of this test lie over the earlier ones).
    const WallJoinsHeld held;
    addWall(Location2(0, -40), Location2(0, 40));
    getPrefMgr().values().setInt(kPrefBumpDistance, 10);
    const double bump = pixels(10);
    enterMode(kStraightWall);
    dragPlan(Location2(-30, 0), Location2(bump * 0.5, 0));
    ASSERT_EQ(walls().size(), 2u);
    EXPECT_NEAR(walls()[1]->getEndPoint(1).x, 0.0, 1e-9);
    // Farther than the bump distance the wall crosses.
    dragPlan(Location2(-30, 20), Location2(bump * 1.5, 20));
    ASSERT_EQ(walls().size(), 3u);
    EXPECT_GT(walls()[2]->getEndPoint(1).x, bump);
    // Without bumping the end stays where it was let go.
    getPrefMgr().setFlag(kPrefBumpingOn, false);
    dragPlan(Location2(-30, -20), Location2(bump * 0.5, -20));
    ASSERT_EQ(walls().size(), 4u);
    EXPECT_GT(walls()[3]->getEndPoint(1).x, 0.0);
}

TEST_F(WallToolFixture, AnOvershootFarBeyondTheCrossedWallsThicknessStillBumpsWithinTheBumpDistance)
{
    // The crossing lies well behind the released end, outside the crossed
    // wall's own box: the walls looked at reach back along the line.
    const WallJoinsHeld held;
    addWall(Location2(0, -40), Location2(0, 40)).setThickness(1.0);
    getPrefMgr().values().setInt(kPrefBumpDistance, 3000);
    const double bump = pixels(3000);
    ASSERT_GT(0.8 * bump, 3.0);
    enterMode(kStraightWall);
    dragPlan(Location2(-30, 0), Location2(bump * 0.8, 0));
    ASSERT_EQ(walls().size(), 2u);
    EXPECT_NEAR(walls()[1]->getEndPoint(1).x, 0.0, 1e-9);
}

TEST_F(WallToolFixture, AWallAcrossAnotherWallsThicknessIsRefused)
{
    // Where the tool puts each wall, before the floor joins it to the
    // others (the later walls of this test lie over the earlier ones).
    const WallJoinsHeld held;
    Wall& thick = addWall(Location2(-40, 0), Location2(40, 0));
    thick.setThickness(20.0);
    enterMode(kStraightWall);
    dragPlan(Location2(0, -6), Location2(0, 6));
    EXPECT_EQ(walls().size(), 1u);
    // Along the wall inside it, the wall is aligned: not a stub across it.
    dragPlan(Location2(-20, 2), Location2(20, 2));
    EXPECT_EQ(walls().size(), 2u);
}

// --- The floor's wall index ---------------------------------------------------------------

TEST_F(WallToolFixture, TheWallIndexGivesTheToolWhatAPassOverEveryWallGives)
{
    // Walls to bump onto, snap to and be refused by, drawn with and without
    // the index: the same walls result.
    std::vector<std::vector<Location2>> ends;
    for (const bool indexed : {true, false}) {
        endWindowEdits();
        for (Wall* wall : walls()) {
            wall->removeFromPlanList();
            delete wall;
        }
        addWall(Location2(0, -40), Location2(0, 40));
        addWall(Location2(30, 0), Location2(30, 40));
        Wall& thick = addWall(Location2(-60, -30), Location2(60, -30));
        thick.setThickness(20.0);
        enterMode(kStraightWall);
        const double pick = info().getEdit()->pickToleranceAt(Location2(0, 0));
        const Location2 drags[][2] = {{Location2(-30, 10), Location2(pixels(3), 10)},
                                      {Location2(10, 20), Location2(30 - pick, 0.5 * pick)},
                                      {Location2(-20, -36), Location2(-20, -24)},
                                      {Location2(-30, 30), Location2(-2, 30)}};
        for (const auto& drag : drags) {
            ASSERT_NE(wallTool(), nullptr);
            wallTool()->setUsesWallIndex(indexed);
            dragPlan(drag[0], drag[1]);
        }
        std::vector<Location2> points;
        for (Wall* wall : walls()) {
            points.push_back(wall->getEndPoint(0));
            points.push_back(wall->getEndPoint(1));
        }
        ends.push_back(points);
    }
    ASSERT_EQ(ends.size(), 2u);
    ASSERT_EQ(ends[0].size(), ends[1].size());
    // Three walls given, three drawn (the one across the thick wall refused).
    EXPECT_EQ(ends[0].size(), 12u);
    for (size_t i = 0; i < ends[0].size(); ++i) {
        EXPECT_TRUE(near(ends[0][i], ends[1][i], 1e-12)) << i;
    }
}

// --- The commands' walls ------------------------------------------------------------------

TEST_F(WallToolFixture, InvisibleAndRetainingWallsCarryTheirFlagsAndTheFoundationsFootingSizes)
{
    enterMode(kInvisibleWall);
    dragPlan(Location2(-20, 0), Location2(20, 0));
    ASSERT_EQ(walls().size(), 1u);
    EXPECT_TRUE(walls()[0]->isInvisible());
    EXPECT_TRUE(walls()[0]->isNoLocate());
    endWindowEdits();

    // The document's foundation settings (default object 26).
    mDocument.getGenInfo()->getDefault(26);
    const foundation* settings = getDefaultFoundation(&mPlan);
    ASSERT_NE(settings, nullptr);
    enterMode(kRetainingWall);
    dragPlan(Location2(-20, 20), Location2(20, 20));
    ASSERT_EQ(walls().size(), 2u);
    Wall& retaining = *walls()[1];
    EXPECT_TRUE(retaining.isFoundationWall());
    EXPECT_TRUE(retaining.getWallOption18());
    EXPECT_TRUE(retaining.hasNoRoomDefinition());
    EXPECT_FALSE(retaining.isInvisible());
    EXPECT_DOUBLE_EQ(retaining.getFootingThickness(), settings->getFootingWidth() * gFineIncrement);
    EXPECT_DOUBLE_EQ(retaining.getFootingHeight(), settings->getFootingHeight() * gFineIncrement);
    // It is drawn standing on its footing: one footing height under each of
    // its bottoms, over the same stretch.
    std::vector<WallHeightSegment> bottoms;
    std::vector<WallHeightSegment> footings;
    for (const WallHeightSegment& s : retaining.getHeightSegments()) {
        if (s.getKind() == WallHeightSegment::kBase) {
            bottoms.push_back(s);
        } else if (s.getKind() == WallHeightSegment::kFootingBottom) {
            footings.push_back(s);
        }
    }
    ASSERT_FALSE(bottoms.empty());
    ASSERT_EQ(footings.size(), bottoms.size());
    for (size_t i = 0; i < bottoms.size(); ++i) {
        EXPECT_DOUBLE_EQ(footings[i].getHeight(0), bottoms[i].getHeight(0) - retaining.getFootingHeight());
        EXPECT_DOUBLE_EQ(footings[i].getPosition(0), bottoms[i].getPosition(0));
        EXPECT_DOUBLE_EQ(footings[i].getPosition(1), bottoms[i].getPosition(1));
    }
}

TEST_F(WallToolFixture, ADeckEdgeIsAnInvisibleCopyOfTheDeckRailingPrototype)
{
    auto* prototype = dynamic_cast<Wall*>(mDocument.getGenInfo()->getDefault(23));
    ASSERT_NE(prototype, nullptr);
    prototype->setRailingHeight(777);
    enterMode(20038);
    dragPlan(Location2(-20, 0), Location2(20, 0));
    ASSERT_EQ(walls().size(), 1u);
    Wall& edge = *walls()[0];
    EXPECT_TRUE(edge.isInvisible());
    EXPECT_EQ(edge.getRailingHeight(), 777);
    EXPECT_EQ(edge.isRailing(), prototype->isRailing());
    EXPECT_FALSE(prototype->isInvisible());
    endWindowEdits();
    // The deck railing itself is a visible copy.
    enterMode(20012);
    dragPlan(Location2(-20, 20), Location2(20, 20));
    ASSERT_EQ(walls().size(), 2u);
    EXPECT_FALSE(walls()[1]->isInvisible());
    EXPECT_EQ(walls()[1]->getRailingHeight(), 777);
}

TEST_F(WallToolFixture, OnTheAtticFloorTheWarningIsReportedAndTheWallIsStillInserted)
{
    mPlan.setAtticFloor(true);
    testing_support::ReportWatch watch;
    enterMode(kStraightWall);
    dragPlan(Location2(-20, 0), Location2(20, 0));
    EXPECT_EQ(walls().size(), 1u);
    EXPECT_EQ(watch.countCode(272004460), 1);
}

TEST_F(WallToolFixture, LeavingTheModeMidDragLeavesThePlanWithoutTheHalfDrawnWall)
{
    enterMode(kStraightWall);
    const Location2 a = deviceAt(Location2(-20, 0));
    ASSERT_TRUE(pressAt(std::lround(a.x), std::lround(a.y)));
    move(std::lround(a.x) + 40, std::lround(a.y));
    endWindowEdits();
    EXPECT_TRUE(walls().empty());
}

// --- Breaking a wall ----------------------------------------------------------------------

TEST_F(WallToolFixture, AClickAtTwiceThePickDistanceFromAnEndBreaksAndNearerDoesNot)
{
    Wall& wall = addWall(Location2(0, 0), Location2(40, 0));
    const double limit = 2.0 * mPlan.getPickDistance();
    EXPECT_TRUE(CreateWallBreakBehavior::breakAt(mPlan, Location2(limit * 0.9, 0), kPick).empty());
    EXPECT_EQ(walls().size(), 1u);
    const std::vector<Wall*> halves = CreateWallBreakBehavior::breakAt(mPlan, Location2(limit, 0), kPick);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0], &wall);
    EXPECT_NEAR(wall.getLength(), limit, 1e-9);
    EXPECT_NEAR(halves[1]->getLength(), 40.0 - limit, 1e-9);
    EXPECT_TRUE(halves[0]->isSkippingNextUpdate());
    EXPECT_TRUE(halves[1]->isSkippingNextUpdate());
    EXPECT_EQ(walls().size(), 2u);
    // The two halves share the vertex at the break.
    EXPECT_EQ(halves[0]->getEndVertex(1), halves[1]->getEndVertex(0));
}

TEST_F(WallToolFixture, OfTwoOverlappingWallsOnlyTheFirstFarEnoughFromItsEndsBreaks)
{
    Wall& shortOne = addWall(Location2(5, 0), Location2(12, 0));
    Wall& longOne = addWall(Location2(-40, 0.5), Location2(40, 0.5));
    // Nearest under the point is the short wall, too near its start.
    const std::vector<Wall*> halves = CreateWallBreakBehavior::breakAt(mPlan, Location2(6, 0), kPick);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0], &longOne);
    EXPECT_NEAR(shortOne.getLength(), 7.0, 1e-9);
    EXPECT_EQ(walls().size(), 3u);
}

TEST_F(WallToolFixture, TheBreakToolSelectsBothHalvesOfTheClickedWall)
{
    addWall(Location2(-40, 0), Location2(40, 0));
    enterMode(kBreakWallCommand);
    const Location2 d = deviceAt(Location2(0, 0));
    ASSERT_TRUE(pressAt(std::lround(d.x), std::lround(d.y)));
    edit* controller = mEdit;
    ASSERT_NE(controller, nullptr);
    auto* tool = dynamic_cast<CreateWallBreakBehavior*>(controller->getBehaviors().front().get());
    ASSERT_NE(tool, nullptr);
    std::vector<lobject*> selected;
    {
        // Only for this release: the controller goes when the gesture ends.
        testing_support::HookGuard<UndoSnapshotHook> undo{setUndoSnapshotHook,
                                                          [&](Document&) { selected = controller->getSelection(); }};
        releaseAt(std::lround(d.x), std::lround(d.y));
    }
    EXPECT_EQ(walls().size(), 2u);
    EXPECT_EQ(selected.size(), 2u);
    // A second click on the same spot finds the two ends there: nothing more.
    ASSERT_TRUE(pressAt(std::lround(d.x), std::lround(d.y)));
    releaseAt(std::lround(d.x), std::lround(d.y));
    EXPECT_EQ(walls().size(), 2u);
}

// --- Drawing by the plan's reference line and snapping by it --------------------------------

TEST_F(WallToolFixture, WithTheOuterSurfaceAsReferenceADragDrawsThatSurfaceAndACornerStartUsesTheCentreForOneGesture)
{
    genPlanInfo& defaults = *mDocument.getGenInfo();
    defaults.setWallResizeAbout(1);
    enterMode(kStraightWall);
    const Location2 from = snapped(Location2(-20, -10));
    const Location2 to = snapped(Location2(20, -10));
    dragPlan(Location2(-20, -10), Location2(20, -10));
    ASSERT_EQ(walls().size(), 1u);
    Wall& first = *walls()[0];
    EXPECT_EQ(first.getReferenceKind(), 1);
    // The drag is the outer surface: the wall line lies half a thickness to
    // its right.
    const double half = first.getThickness() / 2.0;
    EXPECT_TRUE(near(first.getEndPoint(0), Location2(from.x, from.y - half)));
    EXPECT_TRUE(near(first.getEndPoint(1), Location2(to.x, to.y - half)));
    const WallEditLine line = first.getEditLine(false);
    EXPECT_TRUE(near(line.getLine().getPvector().getStart(), from));

    // Started at a corner of two walls, the new wall is drawn by its centre
    // line through the corner's vertex; the plan has its own kind back when
    // the gesture ends.
    auto* second = new Wall();
    second->initFromLine(pvector(first.getEndPoint(1), Location2(first.getEndPoint(1).x, first.getEndPoint(1).y - 30)),
                         first.getVertices().back(), {}, first.getThickness(), &mPlan, 8);
    const Location2 corner = first.getEndPoint(1);
    ASSERT_TRUE(pressAt(int(std::lround(deviceAt(corner).x)), int(std::lround(deviceAt(corner).y))));
    auto* strategy = dynamic_cast<CreateStraightWallStrategy*>(&wallTool()->getStrategy());
    ASSERT_NE(strategy, nullptr);
    EXPECT_TRUE(strategy->isReferenceKindOverridden());
    EXPECT_EQ(defaults.getWallResizeAbout(), 0);
    const Location2 start = deviceAt(corner);
    const Location2 end = deviceAt(Location2(corner.x + 30, corner.y - 30));
    for (int step = 1; step <= 4; ++step) {
        move(int(std::lround(start.x + (end.x - start.x) * step / 4)), int(std::lround(start.y + (end.y - start.y) * step / 4)));
    }
    releaseAt(int(std::lround(end.x)), int(std::lround(end.y)));
    EXPECT_EQ(defaults.getWallResizeAbout(), 1);
    ASSERT_EQ(walls().size(), 3u);
    EXPECT_TRUE(near(walls()[2]->getEndPoint(0), corner, 1e-6));
    // Overridden at a press that ends no gesture, the kind comes back with
    // the behaviour.
    ASSERT_TRUE(pressAt(int(std::lround(deviceAt(corner).x)), int(std::lround(deviceAt(corner).y))));
    EXPECT_EQ(defaults.getWallResizeAbout(), 0);
    endWindowEdits();
    EXPECT_EQ(defaults.getWallResizeAbout(), 1);
}

TEST_F(WallToolFixture, TheDrawnWallNamesItselfInTheCursorsCandidateAndItsEndLinesUpWithAParallelWallsMatchingLine)
{
    const testing_support::FlagPreferenceGuard objectSnapping(kPrefObjectSnappingEnabled, true);
    const testing_support::FlagPreferenceGuard endPoints(kPrefCadSnapToEndPoints, true);
    Wall& other = addWall(Location2(0, 0), Location2(100, 0));
    enterMode(kStraightWall);
    // Before the press the wall has no length: the cursor is nobody's point.
    {
        SnapQuery query(mView);
        query.mCandidates.emplace_back(Location3(-40, 0, 0), SnapAlgorithmList{}, true);
        wallTool()->collectSnapCandidates(query);
        EXPECT_EQ(query.mCandidates.front().mObject, nullptr);
    }
    // Drawn along the other wall's line towards its start.
    const Location2 a = deviceAt(Location2(-40, 0));
    const Location2 b = deviceAt(Location2(-20, 0));
    ASSERT_TRUE(pressAt(int(std::lround(a.x)), int(std::lround(a.y))));
    move(int(std::lround(b.x)), int(std::lround(b.y)));
    // The edit's algorithms: the wall's offset snap comes first (the tool's
    // own snaps aside), before the end points.
    SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint),
                                 std::make_shared<GenericSnapAlgorithm>(kSnapNearest)};
    const testing_support::FlagPreferenceGuard noCrossings(kPrefCadSnapToIntersections, false);
    ASSERT_TRUE(info().getMoveEdit()->adjustSnapAlgorithms(algorithms));
    ASSERT_EQ(algorithms.size(), 3u);
    EXPECT_EQ(algorithms.front()->getKind(), kSnapWallOffset);
    // Beside the other wall's start, nearer to the end of its surface than
    // to the end of its wall line.
    SnapQuery query(mView);
    query.mAlgorithms = algorithms;
    query.mCandidates.emplace_back(Location3(-0.4, 1.4, 0), algorithms, true);
    query.mTolerance = 2.0;
    query.mPlan = &mPlan;
    wallTool()->collectSnapCandidates(query);
    const SnapCandidate& cursor = query.mCandidates.front();
    auto* drawn = dynamic_cast<Wall*>(cursor.mObject);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, &other);
    EXPECT_NEAR(drawn->getLength(), 20.0, 1e-6);
    EXPECT_EQ(cursor.mCode, 0);
    EXPECT_TRUE(wallTool()->acceptsSnapTarget(cursor));
    SnapSettings result;
    ASSERT_TRUE(other.trySnap(query, result));
    EXPECT_EQ(result.mKind, kSnapWallOffset);
    EXPECT_NEAR(result.mPoint.x, 0.0, 1e-9);
    EXPECT_NEAR(result.mPoint.y, 0.0, 1e-9);
    // A candidate of no wall gets the nearest end: the surface's.
    query.mCandidates.front().mObject = nullptr;
    ASSERT_TRUE(other.trySnap(query, result));
    EXPECT_EQ(result.mKind, kSnapEndPoint);
    EXPECT_NEAR(result.mPoint.y, 2.0, 1e-9);
    releaseAt(int(std::lround(b.x)), int(std::lround(b.y)));
}

// --- The snaps of the tool ----------------------------------------------------------------

TEST_F(WallToolFixture, TheGuideCrossingSnapOfWallsComesFirstThenTheAllowedAngleSnap)
{
    enterMode(kStraightWall);
    ASSERT_NE(wallTool(), nullptr);
    const auto kindsOf = [](const SnapAlgorithmList& list) {
        std::vector<int32_t> found;
        for (const auto& algorithm : list) {
            found.push_back(algorithm->getKind());
        }
        return found;
    };
    const auto listed = [] {
        return SnapAlgorithmList{std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint),
                                 std::make_shared<GenericSnapAlgorithm>(kSnapExtension),
                                 std::make_shared<GenericSnapAlgorithm>(kSnapGrid)};
    };
    struct Case {
        bool intersections;
        bool allowedAngles;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {true, true, {kSnapWallAngleIntersection, kSnapExtension, kSnapEndPoint, kSnapGrid}},
        {true, false, {kSnapWallAngleIntersection, kSnapEndPoint, kSnapExtension, kSnapGrid}},
        {false, true, {kSnapExtension, kSnapEndPoint, kSnapGrid}},
    };
    const bool intersectionsWere = getPrefMgr().getFlag(kPrefCadSnapToIntersections);
    const bool anglesWere = getPrefMgr().getFlag(217);
    for (const Case& each : cases) {
        getPrefMgr().setFlag(kPrefCadSnapToIntersections, each.intersections);
        getPrefMgr().setFlag(217, each.allowedAngles);
        SnapAlgorithmList list = listed();
        wallTool()->adjustSnapAlgorithms(list);
        EXPECT_EQ(kindsOf(list), each.expected);
        if (each.intersections) {
            EXPECT_NE(dynamic_cast<const WallSnapOnAngleIntersectionAlgorithm*>(list.front().get()), nullptr);
        }
    }
    getPrefMgr().setFlag(kPrefCadSnapToIntersections, intersectionsWere);
    getPrefMgr().setFlag(217, anglesWere);
}

} // namespace
