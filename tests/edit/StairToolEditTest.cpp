// Drawing a stair section with the stair tool: from the press to the
// release, laid against a wall pressed near, started on a landing edge
// pressed near, run down with the alternate action, and a click between two
// sections making a landing.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/cirArc.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/PrefMgr.h"
#include "stairs/CreateStairSectionBehavior.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

using edittest::EditFixture;

class StairToolEditTest : public EditFixture {
protected:
    StairToolEditTest()
    {
        mDocument.setPlanHolder(&mLayers);
        mView.setBasePlanPtr(&mPlan);
        mPlan.setFloorNumber(1);
    }
    ~StairToolEditTest() override { finish(); }
    void finish()
    {
        info().setEdit(nullptr);
        if (mEdit != nullptr) {
            edit::destroy(mEdit);
            mEdit = nullptr;
        }
    }
    Wall* addWall(const Location2& start, const Location2& end)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(start, end));
        mPlan.getWalls().setAt(mPlan.getWalls().size(), wall);
        return wall;
    }
    // A drag of the stair tool from the press to the release; the section
    // made, or null.
    stairSection* drag(const Location2& press, const Location2& release, bool alternate = false)
    {
        finish();
        mEdit = new edit(mView);
        mEdit->setMode(kDrawStairsMode);
        info().setEdit(mEdit);
        auto behavior = std::make_unique<CreateStairSectionBehavior>(*mEdit);
        CreateStairSectionBehavior& tool = *behavior;
        tool.setAlternateAction(alternate);
        mEdit->pushBehavior(std::move(behavior));
        auto* section = dynamic_cast<stairSection*>(mEdit->getObject());
        if (section == nullptr) {
            ADD_FAILURE() << "the tool made no section to draw";
            return nullptr;
        }
        mEdit->setPlanPoint(press);
        tool.mouseDown(nullptr);
        mEdit->setPlanPoint(release);
        tool.mouseDrag(nullptr);
        std::vector<lobject*> changed;
        mLastAnswer = tool.mouseUp(changed, nullptr, nullptr);
        // A click lets the section go: only the edit's object is looked at.
        return mLastAnswer && mEdit->getObject() == section ? section : nullptr;
    }
    stairSection* flight(const Location2& from, const Location2& to)
    {
        auto* section = new stairSection();
        section->deleteAllEdges();
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(from, to));
        section->appendEdge(edge);
        section->setWidth(36.0);
        mPlan.getPicture().addObject(section, -1, 0);
        return section;
    }

    testing_support::GroupOwner mLayers;
    plan mPlan{&mDocument};
    bool mLastAnswer = false;
};

TEST_F(StairToolEditTest, APressFarFromEveryWallMakesAPlainSectionFromPressToRelease)
{
    const UnitSystemGuard imperial(false);
    addWall(Location2(0, 100), Location2(200, 100));
    stairSection* section = drag(Location2(10, 20), Location2(160, 20));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getWidth(), 39.0);
    EXPECT_EQ(section->getEndPoint(0), Location2(10, 20));
    EXPECT_EQ(section->getEndPoint(1), Location2(160, 20));
    EXPECT_EQ(section->fields().direction, 0);
    // It is in the plan, laid out, with its steps.
    EXPECT_GE(section->getPictureIndex(), 0);
    EXPECT_GT(section->fields().numTreads, 1);
    EXPECT_EQ(section->getStepCount(), section->fields().numTreads + 1);
}

TEST_F(StairToolEditTest, APressWithinReachOfAWallLaysTheBandsSideOnTheWallsSurface)
{
    const UnitSystemGuard imperial(false);
    Wall* wall = addWall(Location2(0, 0), Location2(300, 0));
    // The wall runs +x: its right normal points to -y. A press 0.6 widths
    // out on that side, dragged along the wall.
    const double reach = 0.6 * 39.0;
    stairSection* section = drag(Location2(20, -reach), Location2(170, -reach));
    ASSERT_NE(section, nullptr);
    const double surface = wall->getSurfaceOffset(1, 0);
    // The band's left side (towards the wall) lies on the wall's surface.
    const Location2 start = section->getEndPoint(0);
    EXPECT_NEAR(-start.y - 39.0 / 2.0, surface, 1e-9);
    EXPECT_NEAR(section->getEndPoint(1).y, start.y, 1e-12);
    EXPECT_NEAR(section->getEndPoint(1).x - start.x, 150.0, 1e-9);
    // Dragged at an angle it is not shifted.
    stairSection* slanted = drag(Location2(20, -reach), Location2(170, -reach - 50));
    ASSERT_NE(slanted, nullptr);
    EXPECT_EQ(slanted->getEndPoint(0), Location2(20, -reach));
    // Farther out than 0.6 widths the wall is left alone.
    stairSection* free = drag(Location2(20, -reach - 0.5), Location2(170, -reach - 0.5));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getEndPoint(0), Location2(20, -reach - 0.5));
}

TEST_F(StairToolEditTest, APressNearALandingEdgesMiddleStartsThereWithTheEdgesLength)
{
    const UnitSystemGuard imperial(false);
    flight(Location2(0, 0), Location2(100, 0));
    flight(Location2(136, 0), Location2(236, 0));
    landing* platform = makeJunctionAt(kDrawStairsMode, Location2(118, 0), mPlan.getPicture(), &mDocument);
    ASSERT_NE(platform, nullptr);
    // The landing's top edge runs along y = 18, its middle at (118, 18).
    int32_t top = -1;
    for (int32_t i = 0; i < platform->numEdges(); ++i) {
        const Location2 middle = platform->getLine(i).getPosition();
        if (std::fabs(middle.y - 18.0) < 1e-9) {
            top = i;
        }
    }
    ASSERT_GE(top, 0);
    const Location2 middle = platform->getLine(top).getPosition();
    stairSection* section = drag(Location2(middle.x + 4.0, middle.y), Location2(middle.x + 4.0, middle.y + 120));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getEndPoint(0), middle);
    EXPECT_DOUBLE_EQ(section->getWidth(), platform->getLine(top).getLength());
}

TEST_F(StairToolEditTest, TheAlternateActionRunsTheSectionDownAndWarnsAboveTheFirstFloor)
{
    const UnitSystemGuard imperial(false);
    for (const int16_t floor : {1, 2}) {
        SCOPED_TRACE(floor);
        mPlan.setFloorNumber(floor);
        const testing_support::ReportWatch watch;
        stairSection* section = drag(Location2(10, 20), Location2(160, 20), true);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->fields().direction, 1);
        // The walk runs from the release back to the press.
        EXPECT_EQ(section->getEndPoint(0), Location2(160, 20));
        EXPECT_EQ(section->getEndPoint(1), Location2(10, 20));
        EXPECT_EQ(watch.countCode(272017010), floor > 1 ? 1 : 0);
    }
}

TEST_F(StairToolEditTest, AClickBetweenTwoSectionsMakesALandingAndSelectsItAndElsewhereNothing)
{
    const UnitSystemGuard imperial(false);
    stairSection* lower = flight(Location2(0, 0), Location2(100, 0));
    flight(Location2(136, 0), Location2(236, 0));
    const int32_t before = mPlan.getPicture().getObjectList().size();
    EXPECT_EQ(drag(Location2(118, 0), Location2(118, 0)), nullptr);
    EXPECT_TRUE(mLastAnswer);
    auto* made = dynamic_cast<landing*>(mEdit->getObject());
    ASSERT_NE(made, nullptr) << "the landing is not the selected object";
    EXPECT_EQ(lower->getJunctionIndex(1), made->getPictureIndex());
    EXPECT_EQ(mPlan.getPicture().getObjectList().size(), before + 1) << "a landing and no section";
    // Far from any section a click makes nothing.
    const testing_support::ReportWatch watch;
    EXPECT_EQ(drag(Location2(500, 500), Location2(500, 500)), nullptr);
    EXPECT_FALSE(mLastAnswer);
    EXPECT_EQ(mPlan.getPicture().getObjectList().size(), before + 1);
}

} // namespace

namespace {

TEST_F(StairToolEditTest, NearACurvedWallTheFirstEdgeIsAnArcAboutItsCentreUntilThePointerLeavesIt)
{
    const UnitSystemGuard imperial(false);
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    // A quarter circle of radius 200 about the origin.
    wall->setReferenceLine(cirArc(Location2(0, 0), 200.0, 0.0, 1.5707963267948966, false));
    ASSERT_TRUE(wall->isCurved());
    // A press 10 inside the wall's line, a release further round at the same
    // radius: an arc about the centre.
    const Location2 press(190.0 * std::cos(0.2), 190.0 * std::sin(0.2));
    const Location2 release(190.0 * std::cos(0.6), 190.0 * std::sin(0.6));
    stairSection* section = drag(press, release);
    ASSERT_NE(section, nullptr);
    const auto* arc = dynamic_cast<const cirArc*>(section->getFirstLine());
    ASSERT_NE(arc, nullptr) << "the first edge is no arc";
    EXPECT_NEAR(arc->getCenter().x, 0.0, 1e-9);
    EXPECT_NEAR(arc->getCenter().y, 0.0, 1e-9);
    EXPECT_FALSE(arc->isClockwise()) << "the pointer went round counter-clockwise";
    // Pressed inside the wall (its side 0): the band's outer side lies on the
    // wall's inner surface.
    EXPECT_NEAR(arc->getRadius() + 39.0 / 2.0, 200.0 + wall->getSurfaceOffset(0, 0), 1e-9);
    // The pointer carried beyond 0.8 widths from the wall: a straight edge.
    stairSection* straight = drag(press, Location2(press.x - 100, press.y));
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(straight->getFirstLine()->isArc());
    EXPECT_EQ(straight->getEndPoint(0), press);
}

} // namespace

namespace {

TEST_F(StairToolEditTest, AWallWhoseLineRunsPastThePressFarBeyondItsEndIsLeftAlone)
{
    const UnitSystemGuard imperial(false);
    addWall(Location2(0, 0), Location2(10, 0));
    // 5 off the wall's line, but 490 beyond its end.
    stairSection* section = drag(Location2(500, -5), Location2(650, -5));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getEndPoint(0), Location2(500, -5));
}

} // namespace

TEST_F(StairToolEditTest, AnEditedFlightsDimensionRunsAcrossItNearItsEndsAndAlongItElsewhere)
{
    const UnitSystemGuard imperial(false);
    stairSection* section = flight(Location2(0, 0), Location2(100, 0));
    finish();
    mEdit = new edit(mView);
    mEdit->setObject(section);
    struct Case {
        const char* name;
        Location2 pointer;
        Location2 anchor;
        Vector2 direction;
    };
    const std::vector<Case> cases = {
        {"near the start", {5, 30}, {5, 30}, Vector2(0.0, 1.0, 1.0)},
        {"in the middle", {50, 30}, {50, 0}, Vector2(1.0, 0.0, 1.0)},
        {"a tenth in", {10, 30}, {10, 0}, Vector2(1.0, 0.0, 1.0)},
        {"near the end", {95, -10}, {95, -10}, Vector2(0.0, 1.0, 1.0)},
        {"beyond the end", {120, 4}, {120, 4}, Vector2(0.0, 1.0, 1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mEdit->setPlanPoint(c.pointer);
        Location2 anchor;
        Vector2 direction;
        ASSERT_TRUE(section->getDimensionDirection(*mEdit, anchor, direction));
        EXPECT_NEAR(anchor.distanceTo(c.anchor), 0.0, 1e-9);
        EXPECT_NEAR(direction.dx, c.direction.dx, 1e-9);
        EXPECT_NEAR(direction.dy, c.direction.dy, 1e-9);
    }
    stairSection* point = flight(Location2(0, 50), Location2(0, 50));
    mEdit->setObject(point);
    Location2 anchor;
    Vector2 direction;
    EXPECT_FALSE(point->getDimensionDirection(*mEdit, anchor, direction)) << "a flight of no length";
}

TEST_F(StairToolEditTest, AnEditedFlightListsItsDimensionAlongItFromCapToCap)
{
    const UnitSystemGuard imperial(false);
    stairSection* section = flight(Location2(0, 0), Location2(100, 0));
    // The plan locates dimension points and end marks.
    if (mDocument.getGenInfo() == nullptr) {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    }
    genPlanInfo* info = mPlan.getGenInfo();
    ASSERT_NE(info, nullptr);
    std::array<uint32_t, 4> options = info->getDisplayOptions();
    options[0] |= dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption;
    info->setDisplayOptions(options);
    finish();
    mEdit = new edit(mView);
    mEdit->setObject(section);
    // The pointer over the middle: the line runs along the flight, through
    // both of its caps (x = 0 and x = 100).
    mEdit->setPlanPoint(Location2(50, 10));
    ASSERT_TRUE(mEdit->getTempDimensions().empty());
    mEdit->addExtentDimensions();
    ASSERT_EQ(mEdit->getTempDimensions().size(), 1u);
    const dimenLine& line = *mEdit->getTempDimensions().front();
    const Vector2& runs = line.getBaseSegment().getVector();
    EXPECT_NEAR(std::fabs(runs.dx), 1.0, 1e-9) << "the line does not run along the flight";
    std::vector<double> at;
    for (const dimenMark& mark : line.getMarks()) {
        const lobject* marked = mark.object != nullptr ? mark.object : mark.getAttachedObject();
        if (marked == section) {
            at.push_back(std::round(line.getBaseSegment().distanceAlong(STARTV, mark.point)));
        }
    }
    std::sort(at.begin(), at.end());
    ASSERT_GE(at.size(), 2u) << "the line does not measure the flight";
    EXPECT_EQ(std::fabs(at.back() - at.front()), 100.0);
}
