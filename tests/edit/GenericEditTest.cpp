/*
 * Drives one generic edit behaviour, chosen by a numeric id, over many kinds of objects, and
 * checks what a single drag step changes in each. The id says what is edited and the handle says
 * which part of it, such as an arrow, a dimension segment or a spline control point. Every drag
 * follows the same path: a fresh behaviour is pushed on the shared edit, its handle is selected,
 * the pointer's plan point is set on the edit, and the object is passed to mouseDrag. The drags in
 * a test act on the same object, so later expectations often build on earlier ones.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "dimensions/dimenLine.h"
#include "edit/GenericEditBehavior.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "shape/firePlaceO.h"
#include "cad/Line.h"
#include "cad/PolyLineTestSupport.h"
#include "cad/Spline.h"
#include "cad/polyLine.h"
#include "terrain/RoadPolyLine.h"
#include "text/callout.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace {

using edittest::EditFixture;

// Compares two lists of angles within 1e-9. The size check guards the indexing below, but it only
// leaves this function, so the calling test goes on after a mismatch.
void expectAngles(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    }
}

// Objects that show a label and keep where it is.
template <class Base>
class Labelled : public Base {
public:
    using Base::Base;
    bool showsLabel() const override { return true; }
    void setLabelPosition(const Location2& position) override { mLabel = position; }
    Location2 getLabelPosition() const override { return mLabel; }
    // The starting place is one that no drag in these tests uses, so a label still at (-1, -1) was
    // never moved.
    Location2 mLabel{-1.0, -1.0};
};

class GenericEditTest : public EditFixture {
protected:
    // A generic behaviour of the id on a fresh edit, its handle selected.
    GenericEditBehavior& behavior(int32_t id, int32_t handle = -1)
    {
        // The edit is made on first use and then kept, so a whole test works on one edit and
        // changes only its behaviour.
        if (mEdit == nullptr) {
            mEdit = new edit(mView);
            info().setEdit(mEdit);
        }
        mEdit->clearBehaviors();
        auto made = std::make_unique<GenericEditBehavior>(mEdit, id, false);
        // The reference is taken before the move. It stays good because moving a unique_ptr leaves
        // the object where it is, but only until the next call here clears the behaviours.
        GenericEditBehavior& result = *made;
        mEdit->pushBehavior(std::move(made));
        result.selectHandle(handle);
        return result;
    }
    // One drag step of the id on the object with the pointer at the point.
    void dragTo(lobject& object, int32_t id, int32_t handle, const Location2& point)
    {
        GenericEditBehavior& step = behavior(id, handle);
        // mouseDrag receives the object but no position; the behaviour reads the pointer from the
        // edit, so the point has to be set first.
        mEdit->setPlanPoint(point);
        step.mouseDrag(&object);
    }
};

TEST_F(GenericEditTest, WhichIdsApplyToWhichObjects)
{
    lobject plain;
    Labelled<lobject> labelled;
    callout note(nullptr, nullptr);
    dimenLine dimension(nullptr, nullptr);
    plight light(0);
    door entry(nullptr);
    firePlaceO hearth(nullptr);
    opening hole;
    struct Row {
        lobject* object;
        int32_t id;
        bool expected;
    };
    // The rows pair ids with objects that take them and objects that do not. A callout takes 33
    // but not 5, while a dimension takes 5 but not its neighbours 38 and 39. Id 48 is taken by the
    // fireplace but neither by the door nor by a bare opening.
    const Row rows[] = {
        {&plain, 5, false},     {&labelled, 5, true},  {&labelled, 33, false}, {&note, 33, true},
        {&note, 5, false},      {&dimension, 5, true}, {&dimension, 38, false}, {&dimension, 39, false},
        {&dimension, 43, false}, {&light, 43, true},   {&light, 47, false},    {&entry, 47, true},
        {&entry, 48, false},    {&hearth, 48, true},   {&hole, 48, false},     {&plain, 31, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.object->getTypeName() << " id " << row.id);
        EXPECT_EQ(behavior(row.id).canEditObject(*row.object), row.expected);
    }
}

TEST_F(GenericEditTest, LabelPositionFollowsThePointer)
{
    Labelled<lobject> labelled;
    // The label goes to the pointer itself, not to an offset from where it was.
    dragTo(labelled, 5, 0, Location2(4.0, -3.0));
    EXPECT_EQ(labelled.mLabel, Location2(4.0, -3.0));
    // Other ids leave it.
    dragTo(labelled, 31, 0, Location2(9.0, 9.0));
    EXPECT_EQ(labelled.mLabel, Location2(4.0, -3.0));
}

TEST_F(GenericEditTest, SpotLightConeIsKeptBetweenItsLimits)
{
    plight light(0);
    light.setPosition(Location2(10.0, 10.0));
    light.setDirection(Vector2(0.0, 1.0, 1.0));
    const struct {
        Location2 point;
        double expected;
    } cases[] = {
        {{10.0 + std::tan(0.5 * 3.14159265358979323846 / 180.0) * 100.0, 110.0}, 2.5},
        {{10.0 - 50.0, 60.0}, 45.0},
        {{10.0 + 30.0, 10.0 + 30.0 * std::sqrt(3.0)}, 30.0},
        {{11.0, -50.0}, 90.0},
    };
    // The angle is measured between the light's direction, here positive y, and the line from the
    // light to the pointer, on either side. An offset of (-50, 50) gives 45 and (30, 52) about 30.
    // Half a degree is raised to 2.5, and a pointer behind the light, at about 179 degrees, is
    // held at 90.
    for (const auto& c : cases) {
        dragTo(light, 43, 0, c.point);
        EXPECT_NEAR(light.getCutOffAngle(), c.expected, 1e-9);
    }
}

TEST_F(GenericEditTest, CalloutArrowsAreTurnedRemovedAndAdded)
{
    callout note(nullptr, nullptr);
    note.setCentre(Location2(0.0, 0.0));
    note.setFittedRadius(5.0);
    note.setArrowAngles({0.0, 90.0});
    // Handle 1 is the second arrow. The pointer straight below the centre turns it from 90 to -90,
    // and the first arrow stays.
    dragTo(note, 33, 1, Location2(0.0, -10.0));
    expectAngles(note.getArrowAngles(), {0.0, -90.0});
    // The new-arrow handle, one past the last arrow, outside the circle.
    dragTo(note, 33, 2, Location2(10.0, 10.0));
    expectAngles(note.getArrowAngles(), {0.0, -90.0, 45.0});
    // Into the circle: the arrow goes.
    dragTo(note, 33, 0, Location2(1.0, 1.0));
    // The pointer is about 1.4 from the centre, inside the radius of 5. Later arrows move down one
    // place, so a handle number may mean another arrow after a removal.
    expectAngles(note.getArrowAngles(), {-90.0, 45.0});
    // No handle: nothing.
    dragTo(note, 33, -1, Location2(30.0, 0.0));
    expectAngles(note.getArrowAngles(), {-90.0, 45.0});
}

TEST_F(GenericEditTest, DepthIsMeasuredAcrossTheWallAndNeverNegative)
{
    opening hole;
    hole.setPosition(Location2(5.0, 0.0));
    hole.setDepthDirection(Vector2(0.0, 1.0, 1.0));
    // Only the part along the depth direction counts: from (5, 0) to (8, 7) that is 7, and the 3
    // sideways is ignored. The drag works although canEditObject refuses a bare opening for this
    // id, so mouseDrag relies on its caller to ask first.
    dragTo(hole, 48, 0, Location2(8.0, 7.0));
    EXPECT_DOUBLE_EQ(hole.getDepth(), 7.0);
    dragTo(hole, 48, 0, Location2(5.0, -4.0));
    EXPECT_DOUBLE_EQ(hole.getDepth(), 0.0);

    Wall wall;
    wall.setThickness(6.0);
    firePlaceO hearth(nullptr);
    hearth.setWall(&wall);
    hearth.setPosition(Location2(0.0, 0.0));
    hearth.setDepthDirection(Vector2(1.0, 0.0, 1.0));
    dragTo(hearth, 48, 0, Location2(10.0, 2.0));
    // The wall's thickness comes off the distance: 10 - 6 = 4. At x 3 the result would be -3,
    // which is held at 0.
    EXPECT_DOUBLE_EQ(hearth.getDepth(), 4.0);
    dragTo(hearth, 48, 0, Location2(3.0, 2.0));
    EXPECT_DOUBLE_EQ(hearth.getDepth(), 0.0);
}

TEST_F(GenericEditTest, DimensionNumbersMoveBetweenTheirMarks)
{
    dimenLine dimension(nullptr, nullptr);
    dimension.setBaseSegment(pvector(Location2(0.0, 0.0), Location2(30.0, 0.0)));
    // Three marks make two segments, 0 to 10 and 10 to 30, so the valid handles are 0 and 1.
    for (const double at : {0.0, 10.0, 30.0}) {
        dimension.getMarks().push_back(dimenLine::makeMark(nullptr, 1));
        dimension.getMarks().back().mPosition = at;
    }
    dragTo(dimension, 5, 1, Location2(22.0, 4.0));
    // The middle of segment 1 is (20, 0), so the pointer at (22, 4) is stored as the offset (2, 4)
    // on mark 2, which ends the segment.
    EXPECT_EQ(dimension.getSegmentNumberPosition(1), Location2(22.0, 4.0));
    // The number is kept as its end mark's offset from the segment's middle.
    EXPECT_EQ(dimension.getMarks()[2].mTextOffset.length, std::hypot(2.0, 4.0));
    // An unmoved number stands in the middle of its segment.
    EXPECT_EQ(dimension.getSegmentNumberPosition(0), Location2(5.0, 0.0));
    // There is no segment after the last mark.
    dragTo(dimension, 5, 2, Location2(40.0, 4.0));
    // Segment 2 does not exist, yet asking for it still gives an answer: the middle of the whole
    // line from 0 to 30, untouched by the drag.
    EXPECT_EQ(dimension.getSegmentNumberPosition(2), Location2(15.0, 0.0));
    EXPECT_EQ(dimension.getSegmentNumberPosition(1), Location2(22.0, 4.0));
    // The extension marks are not edited here.
    dragTo(dimension, 38, 0, Location2(1.0, 1.0));
    EXPECT_EQ(dimension.getSegmentNumberPosition(0), Location2(5.0, 0.0));
}

TEST_F(GenericEditTest, MulledUnitsPassTheLabelDragToTheirPart)
{
    Labelled<mullOpening> unit(nullptr);
    // The unit takes over each part and returns a pointer to it. The static_cast holds because the
    // part was created as a Labelled opening.
    auto& left = static_cast<Labelled<opening>&>(*unit.addPart(std::make_unique<Labelled<opening>>()));
    auto& right = static_cast<Labelled<opening>&>(*unit.addPart(std::make_unique<Labelled<opening>>()));
    // The handle is the index of the part, so 1 moves the right one and neither its neighbour nor
    // the unit.
    dragTo(unit, 5, 1, Location2(3.0, 4.0));
    EXPECT_EQ(right.mLabel, Location2(3.0, 4.0));
    EXPECT_EQ(left.mLabel, Location2(-1.0, -1.0));
    EXPECT_EQ(unit.mLabel, Location2(-1.0, -1.0));
    {
        // A handle outside the parts is a failed check and changes nothing.
        testing_support::ReportWatch watch;
        // Two parts allow handles 0 and 1, so 2 is the first one outside.
        dragTo(unit, 5, 2, Location2(8.0, 8.0));
        // The report wraps the check's text.
        EXPECT_EQ(watch.count("selectedHandle >= 0 && selectedHandle <"), 1);
        EXPECT_EQ(watch.count("mullOpening_.getNopens()"), 1);
        EXPECT_EQ(left.mLabel, Location2(-1.0, -1.0));
        EXPECT_EQ(right.mLabel, Location2(3.0, 4.0));
    }
    // A single unit moves its own label.
    unit.setSingleUnit(true);
    // The same handle that reached the right part before now moves the unit's label, and the parts
    // are left alone.
    dragTo(unit, 5, 1, Location2(6.0, 6.0));
    EXPECT_EQ(unit.mLabel, Location2(6.0, 6.0));
    EXPECT_EQ(right.mLabel, Location2(3.0, 4.0));
}

TEST_F(GenericEditTest, ARoadsWidthIsTwiceThePointersDistanceFromTheGrabbedEdgeAndNeverNone)
{
    TerrainSpace::RoadPolyLine road;
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0.0, 0.0), Location2(20.0, 0.0))));
    road.setWidth(4.0);
    // The edges are built from the centre line and the width, so both are set before this call.
    road.rebuildEdges();
    EXPECT_TRUE(behavior(31).canEditObject(road));
    struct Case {
        int32_t handle;
        Location2 pointer;
        double width;
    };
    // The rows run in order on one road. The last one expects 1 only because the row before it
    // left that width, so a row put between them would change what it must expect.
    const Case cases[] = {
        {0, {5.0, 3.0}, 6.0},   // the left handle pulled out
        {1, {15.0, -2.5}, 5.0}, // the right one
        {1, {30.0, 1.0}, 2.0},  // beyond the edge's end: its line counts
        {0, {5.0, 0.0}, 1.0},   // onto the centre line: 1, not 0
        {2, {5.0, 9.0}, 1.0},   // no second edge: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " at " << c.pointer.x << "," << c.pointer.y);
        dragTo(road, 31, c.handle, c.pointer);
        EXPECT_DOUBLE_EQ(road.getWidth(), c.width);
    }
    // The outline follows the width.
    dragTo(road, 31, 0, Location2(5.0, 3.0));
    const std::vector<Line*> outline = road.getEdges();
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0]->getEndPoint(STARTV), Location2(0.0, -3.0));
    EXPECT_EQ(outline[1]->getEndPoint(STARTV), Location2(0.0, 3.0));
    EXPECT_EQ(outline[2]->getEndPoint(STARTV), Location2(20.0, 3.0));
    EXPECT_EQ(outline[3]->getEndPoint(STARTV), Location2(20.0, -3.0));
}

TEST_F(GenericEditTest, ASplinesControlHandlesFollowThePointerTwoToAnEdge)
{
    auto poly = poly_test::chain<polyLineS2>({{0.0, 0.0}, {10.0, 0.0}, {20.0, 5.0}}, false);
    lobject* leftover = nullptr;
    // The conversion must return the same polyline, because the test goes on using poly and the
    // spline it now holds.
    ASSERT_EQ(poly->convertToSpline(leftover), poly.get());
    spline& curve = *poly->getSplinePtr();
    curve.regenerate();
    EXPECT_TRUE(behavior(34).canEditObject(*poly));
    // The id applies to the polyline as a whole; one of its edges taken alone is refused.
    EXPECT_FALSE(behavior(34).canEditObject(static_cast<lobject&>(*poly->getEdges().front())));
    const std::vector<Line*> edges = poly->getEdges();
    ASSERT_EQ(edges.size(), 2u);
    struct Case {
        int32_t handle;
        size_t edge;
        bool atEnd;
        Location2 pointer;
    };
    // Handle 2k is edge k's control point at its start, 2k + 1 at its end.
    for (const Case& c : {Case{0, 0, false, {2.0, 3.0}}, Case{1, 0, true, {8.0, -3.0}}, Case{3, 1, true, {17.0, 9.0}}}) {
        SCOPED_TRACE(c.handle);
        dragTo(*poly, 34, c.handle, c.pointer);
        Location2 p1;
        Location2 p2;
        curve.getCtrlPoints(edges[c.edge], p1, p2);
        // The control point lands exactly on the pointer. For handle 3, 3 / 2 gives edge 1 and the
        // remainder 1 means its end.
        EXPECT_EQ(c.atEnd ? p2 : p1, c.pointer);
    }
    // A handle past the last edge changes nothing.
    Location2 before1;
    Location2 before2;
    curve.getCtrlPoints(edges[1], before1, before2);
    // Two edges have handles 0 to 3, so 4 is the first that belongs to none. The last edge is
    // compared, as it is the one nearest to such a handle.
    dragTo(*poly, 34, 4, Location2(50.0, 50.0));
    Location2 after1;
    Location2 after2;
    curve.getCtrlPoints(edges[1], after1, after2);
    EXPECT_EQ(after1, before1);
    EXPECT_EQ(after2, before2);
}

} // namespace
