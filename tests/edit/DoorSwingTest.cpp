// The swing of a door in a wall: its leaf rays, the drag step that opens the
// leaf toward the pointer or hangs it on the other jamb, and the swing
// behaviour driven by mouse sequences: snaps along and across the wall,
// commits only what the door lets change, and nothing without a drag.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/DoorSwingEditBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/GenericEditBehavior.h"
#include "edit/editHandle.h"
#include "error/VixException.h"
#include "openings/door.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"

namespace {

using edittest::EditFixture;

constexpr double kDoorSwingPi = 3.141592653589793;

// A wall along the x axis from 0 to 100 and a door 30 wide at its middle:
// jambs at x 35 and 65.
class DoorSwingTest : public EditFixture {
protected:
    DoorSwingTest() : mDoor(nullptr)
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mView.setBasePlanPtr(mDocument.getFloorPlan(1));
        mView.setOpen(true);
        mView.setViewType(1);
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
        mDoor.setDoorKind(door::kKindHinged);
        mDoor.setWall(&mWall);
        mDoor.setWidth(30.0);
        mDoor.setPositionAlong(50.0);
        mDoor.setPosition(Location2(50.0, 0.0));
    }
    ~DoorSwingTest() override { endEdit(); }

    // One swing drag step with the pointer at the point.
    void stepTo(door& entry, int32_t handle, const Location2& point)
    {
        endEdit();
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        GenericEditBehavior step(mEdit, 47, false);
        step.selectHandle(handle);
        mEdit->setPlanPoint(point);
        step.mouseDrag(&entry);
    }
    // The door edited by the factory's swing behaviour.
    EditBehavior& swingEdit() { return factoryEdit(mDoor, 47); }
    // Moves the wall and the door to where the window shows them: the wall
    // line then runs 200 below the plan's x axis.
    void showInWindow()
    {
        mWall.setReferenceLine(pvector(p(0.0, 0.0), p(100.0, 0.0)));
        mDoor.setPosition(p(50.0, 0.0));
    }
    // A point given from the wall's start as the window shows it.
    static Location2 p(double x, double y) { return Location2(x, y - 200.0); }
    // The device pixel over the plan point.
    Location2 pixelAt(const Location2& planPoint) const
    {
        const Location2 p = mEdit->toDevicePoint(planPoint);
        return Location2(std::lround(p.x), std::lround(p.y));
    }

    Wall mWall;
    door mDoor;
};

TEST_F(DoorSwingTest, TheLeafRaysRunFromTheHingeOpenByTheSwingAngle)
{
    mDoor.setSwingAngle(90.0);
    std::vector<pvector> rays = mDoor.getSwingRays();
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_EQ(rays[0].getStart(), Location2(35.0, 0.0));
    EXPECT_NEAR(rays[0].getEndPoint(ENDV).distanceTo(Location2(35.0, 30.0)), 0.0, 1e-9);
    // The other jamb, the other side, both leaves, both ways.
    mDoor.setHingeSide(1);
    mDoor.setSwingSide(1);
    mDoor.setSwingAngle(30.0);
    rays = mDoor.getSwingRays();
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_NEAR(rays[0].getEndPoint(ENDV).distanceTo(Location2(65.0 - 30.0 * std::cos(kDoorSwingPi / 6.0), -15.0)), 0.0, 1e-9);
    mDoor.setLeafCount(2);
    mDoor.setDoorFlags(mDoor.getDoorFlags() | door::kFlagBothWays);
    rays = mDoor.getSwingRays();
    ASSERT_EQ(rays.size(), 4u);
    EXPECT_EQ(mDoor.getHingePoints(), (std::vector<Location2>{Location2(35.0, 0.0), Location2(65.0, 0.0)}));
    // Leaves of half the width; the second pair mirrors the first.
    EXPECT_NEAR(rays[0].getLength(), 15.0, 1e-12);
    EXPECT_NEAR(rays[2].getEndPoint(ENDV).y, -rays[0].getEndPoint(ENDV).y, 1e-12);
    door loose(nullptr);
    EXPECT_TRUE(loose.getSwingRays().empty());
}

TEST_F(DoorSwingTest, TheDragStepOpensTheLeafTowardThePointerOrHangsItOnTheOtherJamb)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t type;
        Location2 pointer;
        int16_t hinge;
        int16_t direction;
        double angle;
    };
    const double r60 = 30.0 * std::cos(kDoorSwingPi / 3.0);
    const double s60 = 30.0 * std::sin(kDoorSwingPi / 3.0);
    const Case cases[] = {
        {"opened to 60 degrees", 0, door::kKindHinged, {35.0 + r60, s60}, 0, 0, 60.0},
        {"between the jambs", 0, door::kKindHinged, {50.0, 30.0}, 0, 0, std::atan2(30.0, 15.0) * 180.0 / kDoorSwingPi},
        // Far off the leaf's reach, on the other jamb's: hung there.
        {"to the other jamb", 0, door::kKindHinged, {65.0, 30.0}, 1, 0, 90.0},
        // A double door keeps its jambs; one required single moves.
        {"double: hinges kept", door::kFlagDouble, door::kKindHinged, {65.0, 30.0}, 0, 0, 45.0},
        {"single required", door::kFlagSingle, door::kKindDoubleHinged, {65.0, 30.0}, 1, 0, 90.0},
        {"through the wall", 0, door::kKindHinged, {35.0, -30.0}, 0, 1, 90.0},
        // A pocket door's copy follows the pointer too; the commit keeps
        // its side of the wall (below).
        {"through the wall, pocket door", 0, door::kKindPocket, {35.0, -30.0}, 0, 1, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        door entry(nullptr);
        entry.setWall(&mWall);
        entry.setWidth(30.0);
        entry.setPositionAlong(50.0);
        entry.setDoorKind(c.type);
        entry.setDoorFlags(c.flags);
        stepTo(entry, 0, c.pointer);
        EXPECT_EQ(entry.getStoredHingeSide(), c.hinge);
        EXPECT_EQ(entry.getSwingSide(), c.direction);
        EXPECT_NEAR(entry.getSwingAngle(), c.angle, 1e-9);
    }
    // A handle past the leaves changes nothing.
    door entry(nullptr);
    entry.setDoorKind(door::kKindHinged);
    entry.setWall(&mWall);
    entry.setWidth(30.0);
    entry.setPositionAlong(50.0);
    stepTo(entry, 1, Location2(65.0, 30.0));
    EXPECT_EQ(entry.getHingeSide(), 0);
    EXPECT_EQ(entry.getSwingAngle(), 90.0);
    // The second handle of a two-way door opens it on the wall's other side
    // and keeps the opening direction.
    entry.setDoorFlags(entry.getDoorFlags() | door::kFlagBothWays);
    const std::vector<pvector> edges = entry.getSwingEdges();
    ASSERT_EQ(edges.size(), 2u);
    const Location2 pivot = edges[1].getStart();
    stepTo(entry, 1, Location2(pivot.x + r60, pivot.y - s60));
    EXPECT_EQ(entry.getSwingSide(), 0);
    EXPECT_NEAR(entry.getSwingAngle(), 60.0, 1e-9);
}

TEST_F(DoorSwingTest, APressAndReleaseWithoutMovingLeavesTheDoorAlone)
{
    showInWindow();
    mDoor.setSwingAngle(70.0);
    EditBehavior& swing = swingEdit();
    ASSERT_NE(dynamic_cast<DoorSwingEditBehavior*>(&swing), nullptr);
    ASSERT_EQ(swing.getHandles().size(), 1u);
    const Location2 at = swing.getHandles().front().devicePoint;
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    ASSERT_TRUE(press(x, y));
    EXPECT_FALSE(release(x, y));
    EXPECT_EQ(mDoor.getSwingAngle(), 70.0);
    EXPECT_EQ(mDoor.getSwingSide(), 0);
    EXPECT_EQ(mDoor.getHingeSide(), 0);
}

TEST_F(DoorSwingTest, ADragCommitsOnlyWhatTheDoorLetsChange)
{
    showInWindow();
    // A hinged door takes all of the drag; a pocket door only its jamb (kept
    // here), a garage door only its side of the wall; a doorway has no leaf
    // to drag.
    for (const int32_t type : {door::kKindHinged, door::kKindPocket, door::kKindGarage, door::kKindDoorway}) {
        SCOPED_TRACE(type);
        mDoor.setDoorKind(type);
        mDoor.setHingeSide(0);
        mDoor.setSwingSide(0);
        mDoor.setSwingAngle(90.0);
        EditBehavior& swing = swingEdit();
        if (type == door::kKindDoorway) {
            EXPECT_TRUE(swing.getHandles().empty());
            continue;
        }
        ASSERT_EQ(swing.getHandles().size(), 1u);
        // Round past the hinge, through the wall, to 45 degrees on its
        // other side.
        const Location2 from = swing.getHandles().front().devicePoint;
        const Location2 to = pixelAt(p(35.0 + 20.0, -20.0));
        const int x = static_cast<int>(std::lround(from.x));
        const int y = static_cast<int>(std::lround(from.y));
        ASSERT_TRUE(press(x, y));
        move((x + static_cast<int>(to.x)) / 2, (y + static_cast<int>(to.y)) / 2);
        move(static_cast<int>(to.x), static_cast<int>(to.y));
        EXPECT_TRUE(release(static_cast<int>(to.x), static_cast<int>(to.y)));
        EXPECT_EQ(mDoor.getHingeSide(), 0);
        if (type == door::kKindHinged) {
            EXPECT_EQ(mDoor.getSwingSide(), 1);
            EXPECT_NEAR(mDoor.getSwingAngle(), 45.0, 1.0);
        } else if (type == door::kKindGarage) {
            // Its side turns over; how far it opens is not its own.
            EXPECT_EQ(mDoor.getSwingSide(), 1);
            EXPECT_EQ(mDoor.getSwingAngle(), 90.0);
        } else {
            EXPECT_EQ(mDoor.getSwingSide(), 0);
            EXPECT_EQ(mDoor.getSwingAngle(), 90.0);
        }
    }
    mDoor.setDoorKind(door::kKindHinged);
}

TEST_F(DoorSwingTest, WithCadRestrictedTheLeafSnapsAlongAndSquareToTheWallOnBothSides)
{
    showInWindow();
    mEditWindow.mPlanWindow = true;
    struct Case {
        Location2 near;
        Vector2 leaf;
        // On the way round the hinge, clear of it: a pointer on the hinge
        // lies a leaf's width off the other jamb and hangs the leaf there.
        Location2 via;
    };
    // A few pixels off square to the wall above and below it, and off the
    // wall's line beyond the hinge; the leaf ends along those lines.
    // Three pixels: the window shows a unit a pixel (checked below).
    const double off = 3.0;
    const Case cases[] = {
        {p(35.0 + off, 25.0), Vector2(0.0, 1.0, 1.0), p(50.0, 28.0)},
        {p(35.0 - off, -25.0), Vector2(0.0, -1.0, 1.0), p(60.0, -10.0)},
        {p(10.0, off), Vector2(-1.0, 0.0, 1.0), p(20.0, 25.0)},
    };
    for (const bool restricted : {true, false}) {
        getPrefMgr().values().setInt(kPrefCadRestricted, restricted ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (restricted ? "restricted " : "free ") << c.leaf.dx << ","
                                            << c.leaf.dy);
            mDoor.setSwingSide(0);
            mDoor.setSwingAngle(60.0);
            EditBehavior& swing = swingEdit();
            ASSERT_EQ(swing.getHandles().size(), 1u);
            ASSERT_NEAR(mEdit->toDevicePoint(p(1.0, 0.0)).distanceTo(mEdit->toDevicePoint(p(0.0, 0.0))), 1.0, 1e-9);
            const Location2 from = swing.getHandles().front().devicePoint;
            const Location2 to = pixelAt(c.near);
            const int x = static_cast<int>(std::lround(from.x));
            const int y = static_cast<int>(std::lround(from.y));
            const Location2 via = pixelAt(c.via);
            ASSERT_TRUE(press(x, y));
            move(static_cast<int>(via.x), static_cast<int>(via.y));
            move(static_cast<int>(to.x), static_cast<int>(to.y));
            EXPECT_TRUE(release(static_cast<int>(to.x), static_cast<int>(to.y)));
            info().resetSnap(true);
            const std::vector<pvector> rays = mDoor.getSwingRays();
            ASSERT_EQ(rays.size(), 1u);
            const double apart =
                std::hypot(rays[0].getVector().dx - c.leaf.dx, rays[0].getVector().dy - c.leaf.dy);
            if (restricted) {
                EXPECT_LT(apart, 1e-9);
            } else {
                EXPECT_GT(apart, 1e-4);
                EXPECT_LT(apart, 0.2);
            }
        }
    }
    mEditWindow.mPlanWindow = false;
}

TEST_F(DoorSwingTest, ASwingEditOfADoorWithoutItsWallIsAFailedCheck)
{
    mDoor.setWall(nullptr);
    EditBehavior& swing = swingEdit();
    EXPECT_TRUE(swing.getHandles().empty());
    auto& behavior = dynamic_cast<DoorSwingEditBehavior&>(swing);
    try {
        behavior.mouseDown(&mDoor);
        ADD_FAILURE() << "no check failed";
    } catch (const VixException& exception) {
        EXPECT_NE(std::string(exception.what()).find("wall"), std::string::npos);
    }
}

} // namespace
