// The handles building elements and annotations show a generic behaviour:
// one per callout arrow and a new-arrow handle, the light's cone edges, the
// leaf tips of a door, the depth of an opening off its wall, the numbers of
// a dimension and its edge handle kept off its marks, and the handles that
// rooms and wall corners hide.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "edit/EditHandleData.h"
#include "foundation/Units.h"
#include "edit/GenericEditBehavior.h"
#include "edit/GetEditHandlesVisitor.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "terrain/RoadPolyLine.h"
#include "text/TextBox.h"
#include "text/callout.h"
#include "foundation/transform.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallPolyLine.h"
#include "wall/wallCorner.h"
#include "cad/Line.h"
#include "shape/Surface.h"

namespace {

using edittest::EditFixture;

constexpr double kPi = 3.141592653589793;

void expectNear(const Location2& actual, const Location2& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A callout with a box line of its own.
class BoxedCallout : public callout {
public:
    BoxedCallout() : callout(nullptr, nullptr) {}
    const pvector& getBox() const override { return mBox; }
    pvector mBox;
};

// Four sides for the edge handles of objects that keep no outline here.
template <class Base>
class FourSided : public Base {
public:
    using Base::Base;
    int32_t numEdges() const override { return 4; }
    pvector getEdgeBox(int32_t edge) const override
    {
        const Location2 corners[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
        return pvector(corners[edge], corners[(edge + 1) % 4]);
    }
};

class BuildingHandlesTest : public EditFixture {
protected:
    BuildingHandlesTest()
    {
        mEdit = new edit(mView);
        info().setEdit(mEdit);
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    }

    // The handle descriptions the object gives a behaviour of the id.
    EditHandleDataArray handlesFor(lobject& object, int32_t id) { return edittest::handlesFor(mEdit, object, id); }
    double handleSize(const Location2& at)
    {
        GenericEditBehavior asking(mEdit, 1, false);
        EditHandleDataArray records;
        return GetEditHandlesVisitor(asking, records).handleSizeAt(at);
    }
    // A dimension along the x axis to the end with marks at the places.
    static void measure(dimenLine& dimension, double end, const std::vector<double>& marks)
    {
        dimension.setBaseSegment(pvector(Location2(0.0, 0.0), Location2(end, 0.0)));
        for (const double x : marks) {
            dimenMark mark = dimenLine::makeMark(nullptr, 1);
            mark.point = Location2(x, 0.0);
            mark.mPosition = x;
            dimension.getMarks().push_back(mark);
        }
    }
    // A door of the width in the middle of the wall.
    void placeDoor(door& entry, double width)
    {
        entry.setWall(&mWall);
        entry.setWidth(width);
        entry.setPositionAlong(50.0);
        entry.setPosition(Location2(50.0, 0.0));
    }

    Wall mWall;
};

TEST_F(BuildingHandlesTest, ACalloutShowsOneHandlePerArrowAndThenTheNewArrowHandle)
{
    BoxedCallout note;
    note.setCentre(Location2(10.0, 5.0));
    note.setFittedRadius(4.0);
    note.mBox = pvector(Location2(10.0, 5.0), Vector2(1.0, 0.0, 8.0));
    for (const size_t arrows : {size_t{0}, size_t{1}, size_t{3}}) {
        SCOPED_TRACE(arrows);
        std::vector<double> angles;
        for (size_t i = 0; i < arrows; ++i) {
            angles.push_back(90.0 * static_cast<double>(i));
        }
        note.setArrowAngles(angles);
        const EditHandleDataArray handles = handlesFor(note, kCalloutArrowBehaviorId);
        ASSERT_EQ(handles.size(), arrows + 1);
        for (size_t i = 0; i < arrows; ++i) {
            const double a = angles[i] * kPi / 180.0;
            // 1.5 radii out along the arrow, pointing at the centre.
            expectNear(handles[i].position, Location2(10.0 + 6.0 * std::cos(a), 5.0 + 6.0 * std::sin(a)));
            expectNear(handles[i].position + Vector2(handles[i].direction.dx, handles[i].direction.dy, handles[i].length),
                       note.getCentre());
            EXPECT_EQ(handles[i].promptId, kPromptArrowHandle);
        }
        // One radius back from the box's start, aimed at the centre.
        expectNear(handles.back().position, Location2(6.0, 5.0));
        EXPECT_NEAR(handles.back().direction.dx, 1.0, 1e-12);
        EXPECT_EQ(handles.back().promptId, kPromptNewArrowHandle);
    }
    // A shape above 19 has no arrows to drag.
    note.setShape(20);
    EXPECT_TRUE(handlesFor(note, kCalloutArrowBehaviorId).empty());
    note.setShape(19);
    EXPECT_EQ(handlesFor(note, kCalloutArrowBehaviorId).size(), 4u);
}

TEST_F(BuildingHandlesTest, ASpotLightShowsItsConeEdgesOnEitherSideOfItsAxis)
{
    plight light(0);
    light.setPosition(Location2(3.0, 4.0));
    light.setDirection(Vector2(0.0, 1.0, 1.0));
    light.setCutOffAngle(30.0);
    const EditHandleDataArray handles = handlesFor(light, kCutOffBehaviorId);
    ASSERT_EQ(handles.size(), 2u);
    // 32 out from the light, turned by -30 and +30 degrees, pointing back.
    expectNear(handles[0].position, Location2(3.0 + 16.0, 4.0 + 32.0 * std::cos(kPi / 6.0)));
    expectNear(handles[1].position, Location2(3.0 - 16.0, 4.0 + 32.0 * std::cos(kPi / 6.0)));
    for (const EditHandleData& handle : handles) {
        expectNear(handle.position + Vector2(handle.direction.dx, handle.direction.dy, handle.length),
                   light.getPosition());
        EXPECT_EQ(handle.promptId, kPromptCutOffHandle);
    }
}

TEST_F(BuildingHandlesTest, ADoorsSwingHandleStandsShortOfALongLeafsTipAndBeyondAShortOne)
{
    const double size = handleSize(Location2(50.0, 0.0));
    struct Case {
        double width;
        double reach;
    };
    // Half a leaf longer and shorter than two handle sizes.
    for (const Case& c : {Case{8.0 * size, 8.0 * size - 2.0 * size}, Case{3.0 * size, 3.0 * size + 2.0 * size}}) {
        SCOPED_TRACE(c.width);
        door entry(nullptr);
        placeDoor(entry, c.width);
        // A doorway has no leaf to swing.
        EXPECT_TRUE(handlesFor(entry, kDoorSwingBehaviorId).empty());
        entry.setDoorKind(door::kKindHinged);
        const EditHandleDataArray handles = handlesFor(entry, kDoorSwingBehaviorId);
        ASSERT_EQ(handles.size(), 1u);
        // The leaf hangs at the start jamb and stands open square to the
        // wall.
        const Location2 hinge(50.0 - c.width / 2.0, 0.0);
        EXPECT_NEAR(handles[0].position.distanceTo(hinge), c.reach, 1e-6 * size);
        EXPECT_NEAR(handles[0].position.x, hinge.x, 1e-9);
        EXPECT_EQ(handles[0].promptId, kPromptDoorSwingHandle);
        expectNear(handles[0].position + Vector2(handles[0].direction.dx, handles[0].direction.dy, handles[0].length),
                   hinge, 1e-9);
    }
    // A double door shows one per leaf, a door without a wall none.
    door pair(nullptr);
    placeDoor(pair, 40.0);
    pair.setDoorKind(door::kKindHinged);
    pair.setLeafCount(2);
    EXPECT_EQ(handlesFor(pair, kDoorSwingBehaviorId).size(), 2u);
    door loose(nullptr);
    EXPECT_TRUE(handlesFor(loose, kDoorSwingBehaviorId).empty());
}

TEST_F(BuildingHandlesTest, TheDepthHandleStandsOffTheWallLineByTheDepth)
{
    const double size = handleSize(Location2(30.0, 0.0));
    struct Case {
        double depth;
        double along;
        double across;
    };
    // A shallow opening's handle moves two handle sizes along the wall,
    // keeping clear of its move handle.
    for (const Case& c : {Case{0.0, 30.0 + 2.0 * size, 0.0}, Case{5.0 * size, 30.0, 5.0 * size}}) {
        SCOPED_TRACE(c.depth);
        opening hole;
        hole.setWall(&mWall);
        hole.setPositionAlong(30.0);
        hole.setDepthDirection(Vector2(0.0, 1.0, 1.0));
        hole.setDepth(c.depth);
        const EditHandleDataArray handles = handlesFor(hole, kDepthBehaviorId);
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_NEAR(handles[0].position.x, c.along, 1e-9);
        EXPECT_NEAR(handles[0].position.y, c.across, 1e-9);
        EXPECT_NEAR(handles[0].direction.dy, -1.0, 1e-12);
        EXPECT_EQ(handles[0].promptId, kPromptDepthHandle);
    }
    // A fireplace measures from the wall's far face.
    mWall.setThickness(6.0);
    firePlaceO hearth(nullptr);
    hearth.setWall(&mWall);
    hearth.setPositionAlong(30.0);
    hearth.setDepthDirection(Vector2(0.0, 1.0, 1.0));
    hearth.setDepth(10.0 * size);
    const EditHandleDataArray handles = handlesFor(hearth, kDepthBehaviorId);
    ASSERT_EQ(handles.size(), 1u);
    expectNear(handles[0].position, Location2(30.0, 10.0 * size + 6.0));
}

TEST_F(BuildingHandlesTest, ADimensionShowsOneNumberHandlePerSegment)
{
    dimenLine dimension(nullptr, nullptr);
    measure(dimension, 30.0, {0.0, 10.0, 30.0});
    dimension.setSegmentNumberPosition(0, Location2(5.0, 1.0));
    dimension.setSegmentNumberPosition(1, Location2(20.0, 1.0));
    const EditHandleDataArray handles = handlesFor(dimension, kLabelBehaviorId);
    ASSERT_EQ(handles.size(), 2u);
    expectNear(handles[0].position, Location2(5.0, 1.0));
    expectNear(handles[1].position, Location2(20.0, 1.0));
    EXPECT_EQ(handles[0].promptId, kPromptNumberHandle);
}

TEST_F(BuildingHandlesTest, ADimensionShowsItsLineHandleOnlyToTheResizingIds)
{
    dimenLine dimension(nullptr, nullptr);
    measure(dimension, 40.0, {0.0, 40.0});
    struct Case {
        int32_t id;
        int32_t shape;
    };
    // The move handle, the turn handle, the side handle on the line.
    for (const Case& c : {Case{1, kHandleSquare}, Case{8, 2}, Case{13, kHandleSmallCircle}, Case{12, kHandleSmallCircle}}) {
        const EditHandleDataArray handles = handlesFor(dimension, c.id);
        ASSERT_EQ(handles.size(), 1u) << c.id;
        EXPECT_EQ(handles[0].shape, c.shape) << c.id;
    }
}

TEST_F(BuildingHandlesTest, ADimensionsEdgeHandleKeepsOffItsMarksAndNumbers)
{
    dimenLine dimension(nullptr, nullptr);
    measure(dimension, 40.0, {0.0, 20.0, 40.0});
    dimension.setSegmentNumberPosition(0, Location2(10.0, 0.0));
    dimension.setSegmentNumberPosition(1, Location2(30.0, 0.0));
    const double reach = 2.0 * handleSize(Location2(0.0, 0.0));
    ASSERT_LT(4.0 * reach, 10.0) << "the view is too coarse for the cases";
    struct Case {
        double cursor;
        double expected;
    };
    const Case cases[] = {
        {-5.0, reach},                 // before the first mark
        {45.0, 40.0 - reach},          // beyond the last
        {20.0 - reach / 2.0, 20.0 - reach}, // just before a mark
        {20.0 + reach / 2.0, 20.0 + reach}, // just after it
        {10.0 + reach / 2.0, 10.0 + reach}, // on a number
        {15.0, 15.0},                  // clear of both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        mEdit->setPlanPoint(Location2(c.cursor, 3.0));
        const EditHandleDataArray handles = handlesFor(dimension, 26);
        ASSERT_EQ(handles.size(), 1u);
        expectNear(handles[0].position, Location2(c.expected, 0.0), 1e-9);
    }
}

TEST_F(BuildingHandlesTest, RoomsAndWallCornersHideSomeOfTheirEdgeHandles)
{
    FourSided<room> space;
    const EditHandleDataArray roomHandles = handlesFor(space, 26);
    ASSERT_EQ(roomHandles.size(), 4u);
    const std::vector<bool> roomHidden{true, false, true, false};
    FourSided<wallCorner> corner(nullptr);
    const EditHandleDataArray cornerHandles = handlesFor(corner, 26);
    ASSERT_EQ(cornerHandles.size(), 4u);
    const std::vector<bool> cornerHidden{false, false, true, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(roomHandles[i].shape == kHandleHidden, roomHidden[i]) << i;
        EXPECT_EQ(cornerHandles[i].shape == kHandleHidden, cornerHidden[i]) << i;
    }
    // A wall corner with fewer than four handles is a failed check and
    // hides nothing.
    testing_support::ReportWatch watch;
    wallCorner bare(nullptr);
    EXPECT_TRUE(handlesFor(bare, 26).empty());
    EXPECT_EQ(watch.count("mEditHandleDataArray.size() >= 4"), 1);
}

TEST_F(BuildingHandlesTest, AMulledUnitShowsTheLabelHandlesOfItsParts)
{
    // Parts that show a label at a place of their own.
    class LabelledPart : public opening {
    public:
        explicit LabelledPart(const Location2& label) : mLabel(label) {}
        bool showsLabel() const override { return true; }
        Location2 getLabelPosition() const override { return mLabel; }
        Location2 mLabel;
    };
    mullOpening unit(nullptr);
    unit.addPart(std::make_unique<LabelledPart>(Location2(0.0, 20.0)));
    unit.addPart(std::make_unique<LabelledPart>(Location2(30.0, 20.0)));
    EXPECT_EQ(handlesFor(unit, kLabelBehaviorId).size(), 2u);
    unit.setSingleUnit(true);
    EXPECT_EQ(handlesFor(unit, kLabelBehaviorId).size(), 1u);
}

TEST_F(BuildingHandlesTest, AWallShowsTheHandlesOfItsEditLineOnThePlanAndOfItsStandInElsewhere)
{
    mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(20.0, 0.0)));
    mWall.setThickness(4.0);
    // The cursor far from the wall: no handle slides toward it.
    mEdit->setPlanPoint(Location2(500.0, 500.0));
    // On the plan the wall shows what a line along its edit line shows (with
    // no plan setting its own line): the middle of the edge drag, the two
    // ends, the turn.
    Line editLine(mWall.getEditLine(false).getLine().getPvector());
    for (const int32_t id : {26, 23, 8}) {
        SCOPED_TRACE(id);
        const EditHandleDataArray ofWall = handlesFor(mWall, id);
        const EditHandleDataArray ofLine = handlesFor(editLine, id);
        ASSERT_FALSE(ofWall.empty());
        ASSERT_EQ(ofWall.size(), ofLine.size());
        for (size_t i = 0; i < ofWall.size(); ++i) {
            expectNear(ofWall[i].position, ofLine[i].position);
            EXPECT_EQ(ofWall[i].shape, ofLine[i].shape);
        }
    }
    // Edited on another surface, the wall shows the handles of the edit's
    // stand-in, here a line of its own.
    GenericEditBehavior asking(mEdit, 26, false);
    asking.setEditSurface(
        std::make_shared<const Surface>(Location3(0.0, 0.0, 0.0), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0)));
    mEdit->setEditProxy(std::make_unique<Line>(pvector(Location2(30.0, 0.0), Location2(38.0, 0.0))));
    EditHandleDataArray records;
    GetEditHandlesVisitor visitor(asking, records);
    mWall.accept(visitor);
    EditHandleDataArray ofStandIn;
    GetEditHandlesVisitor direct(asking, ofStandIn);
    mEdit->getEditProxy()->accept(direct);
    ASSERT_FALSE(records.empty());
    ASSERT_EQ(records.size(), ofStandIn.size());
    for (size_t i = 0; i < records.size(); ++i) {
        expectNear(records[i].position, ofStandIn[i].position);
        EXPECT_GE(records[i].position.x, 30.0) << "a handle of the wall itself";
    }
}

TEST_F(BuildingHandlesTest, ACabinetMovesByTheMiddleOfItsFrontAndResizesByItsSidesOnThePlan)
{
    // 36 wide and 24 deep, its back on the x axis, its front up at y = 24.
    cabinet base;
    base.setDepthLine(pvector(Location2(0.0, 0.0), Location2(0.0, 24.0)));
    base.setWidth(static_cast<int32_t>(std::lround(36.0 / gFineIncrement)));
    base.setTopHeight(static_cast<int32_t>(std::lround(36.0 / gFineIncrement)));
    mEdit->setPlanPoint(Location2(500.0, 500.0));

    const EditHandleDataArray move = handlesFor(base, 1);
    ASSERT_EQ(move.size(), 1u);
    expectNear(move[0].position, Location2(0.0, 24.0));
    EXPECT_NEAR(std::fabs(move[0].direction.dx), 1.0, 1e-12) << "along the front";
    EXPECT_EQ(move[0].promptId, kPromptMoveHandle);
    EXPECT_EQ(move[0].shape, kHandleSquare);

    const EditHandleDataArray sides = handlesFor(base, 26);
    ASSERT_EQ(sides.size(), 4u);
    std::vector<Location2> expected{{18.0, 12.0}, {-18.0, 12.0}, {0.0, 0.0}, {0.0, 24.0}};
    for (const Location2& middle : expected) {
        const auto found = std::find_if(sides.begin(), sides.end(), [&](const EditHandleData& handle) {
            return handle.position.distanceTo(middle) < 1e-9;
        });
        ASSERT_NE(found, sides.end()) << middle.x << "," << middle.y;
        EXPECT_EQ(found->shape, kHandleSquare);
    }

    // Off the plan a cabinet is moved by its position, as any object.
    GenericEditBehavior onFace(mEdit, 1, false);
    onFace.setEditSurface(
        std::make_shared<const Surface>(Location3(0.0, 0.0, 0.0), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0)));
    EditHandleDataArray records;
    GetEditHandlesVisitor visitor(onFace, records);
    base.accept(visitor);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_GT(records[0].position.distanceTo(Location2(0.0, 24.0)), 1.0);

    // A fireplace cabinet shows none.
    firePlaceC hearth;
    hearth.setDepthLine(base.getDepthLine());
    hearth.setWidth(base.getWidth());
    for (const int32_t id : {1, 8, 26}) {
        EXPECT_TRUE(handlesFor(hearth, id).empty()) << id;
    }
}

TEST_F(BuildingHandlesTest, AWallOutlineShowsPolylineHandlesOnlyWhileItStandsForAWall)
{
    WallPolyLine outline;
    const Location2 corners[] = {{0, 0}, {20, 0}, {20, 4}, {0, 4}};
    for (int i = 0; i < 4; ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    outline.setClosed(true);
    polyLine plain;
    for (int i = 0; i < 4; ++i) {
        plain.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    plain.setClosed(true);
    for (const int32_t id : {1, 16, 26}) {
        EXPECT_TRUE(handlesFor(outline, id).empty()) << id;
    }
    outline.setReferredObject(&mWall);
    for (const int32_t id : {1, 16, 26}) {
        const EditHandleDataArray ofOutline = handlesFor(outline, id);
        const EditHandleDataArray ofPolyline = handlesFor(plain, id);
        ASSERT_FALSE(ofOutline.empty()) << id;
        ASSERT_EQ(ofOutline.size(), ofPolyline.size()) << id;
        for (size_t i = 0; i < ofOutline.size(); ++i) {
            expectNear(ofOutline[i].position, ofPolyline[i].position);
        }
    }
}

TEST_F(BuildingHandlesTest, ARoadShowsTwoWidthHandlesPerCentreLineEdgeHalfItsWidthOut)
{
    TerrainSpace::RoadPolyLine road;
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0.0, 0.0), Location2(20.0, 0.0))));
    road.getCentreLine().appendEdge(new Line(pvector(Location2(20.0, 0.0), Location2(20.0, 20.0))));
    road.setWidth(4.0);
    road.rebuildEdges();
    const EditHandleDataArray handles = handlesFor(road, kPathWidthBehaviorId);
    ASSERT_EQ(handles.size(), 4u);
    // A quarter along on the left, three quarters along on the right, the
    // second pointing back along the edge.
    expectNear(handles[0].position, Location2(5.0, 2.0));
    expectNear(handles[1].position, Location2(15.0, -2.0));
    expectNear(handles[2].position, Location2(18.0, 5.0));
    expectNear(handles[3].position, Location2(22.0, 15.0));
    EXPECT_NEAR(handles[0].direction.dx, 1.0, 1e-12);
    EXPECT_NEAR(handles[1].direction.dx, -1.0, 1e-12);
    EXPECT_NEAR(handles[3].direction.dy, -1.0, 1e-12);
    for (const EditHandleData& handle : handles) {
        EXPECT_EQ(handle.promptId, kPromptResizeHandle);
        EXPECT_EQ(handle.shape, kHandleSmallCircle);
    }
}

TEST_F(BuildingHandlesTest, ATextBoxThatStaysLevelShowsItsCornersLevelInATurnedView)
{
    // 80 wide and 30 long, pointing down from (0, 0): its middle at (0, -15).
    TextBox box(nullptr);
    box.setAutoWidth(false);
    box.setAutoHeight(false);
    box.setWidth(80.0);
    box.setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 30.0)));
    const pvector axis = box.getAxis();
    // The plan turned a quarter in the window, plan y up.
    ::transform t;
    t.applyOperation(::transform::kRotate, 0.0, 1.0);
    t.applyOperation(::transform::kScale, 1.0, -1.0);
    t.applyOperation(::transform::kTranslate, 300.0, 300.0);
    devTrans turned;
    turned.setPlanTransform(t);
    mView.setTransform(turned);
    mEdit->setPlanPoint(Location2(500.0, 500.0));

    struct Case {
        bool staysLevel;
        std::vector<Location2> corners;
    };
    // Turned a quarter either way about its middle, a level box lies across.
    const std::vector<Location2> level{{15.0, 25.0}, {15.0, -55.0}, {-15.0, 25.0}, {-15.0, -55.0}};
    const std::vector<Location2> own{{40.0, 0.0}, {40.0, -30.0}, {-40.0, 0.0}, {-40.0, -30.0}};
    for (const Case& c : {Case{true, level}, Case{false, own}}) {
        SCOPED_TRACE(c.staysLevel);
        box.setStaysLevel(c.staysLevel);
        const EditHandleDataArray corners = handlesFor(box, 16);
        ASSERT_EQ(corners.size(), 4u);
        for (const Location2& corner : c.corners) {
            const bool found = std::any_of(corners.begin(), corners.end(), [&](const EditHandleData& handle) {
                return handle.position.distanceTo(corner) < 1e-6;
            });
            EXPECT_TRUE(found) << corner.x << "," << corner.y;
        }
        // The box itself keeps its own direction.
        expectNear(box.getAxis().getStart(), axis.getStart());
        EXPECT_NEAR(box.getAxis().getVector().dx, axis.getVector().dx, 1e-12);
        EXPECT_NEAR(box.getAxis().getVector().dy, axis.getVector().dy, 1e-12);
    }
}

} // namespace
