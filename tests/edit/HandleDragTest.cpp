// Handles of geometric objects, the move through its handle, and the move
// groups, driven on the test window by mouse sequences.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/StateGuards.h"
#include "shell/PrefMgr.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "draw/DrawFixture.h"
#include "draw/windContext.h"
#include "cad/polyLine.h"
#include "edit/CornerEditBehavior.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/EdgeEditBehaviorGroup.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditHandleData.h"
#include "edit/EndEditBehavior.h"
#include "edit/EndEditBehaviorGroup.h"
#include "edit/EditRotateVisitor.h"
#include "edit/GetEditHandlesVisitor.h"
#include "edit/MoveEditBehavior.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "edit/snappingExtension.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/ResizeEditBehavior.h"
#include "edit/editEntry.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "foundation/transform.h"
#include "wall/WallVertex.h"
#include "foundation/devTrans.h"
#include "host/KeyState.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "shape/Surface.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

using edittest::EditFixture;

// A line that refuses to be moved.
class FixedLine : public Line {
public:
    using Line::Line;
    bool canMove() const override { return false; }
    lobject* clone() const override { return new FixedLine(*this); }
};

class HandleDragTest : public EditFixture {
protected:
    // An edit of the object with the behaviour the maker builds for it,
    // made the window's move edit.
    template <class Maker>
    auto& editWith(lobject& object, Maker maker)
    {
        mEdit = new edit(mView);
        mEdit->setObject(&object);
        auto behavior = maker(*mEdit);
        auto& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        mEdit->refreshHandles();
        info().setMoveEdit(mEdit);
        return made;
    }
    // An edit for the ordinary way of moving a line: id 3 with orthogonal
    // movement off.
    EditBehavior& lineMoveEdit(lobject& object)
    {
        return editWith(object, [](edit& e) { return std::make_unique<MoveLineEditBehaviorGroup>(e, true); });
    }
    // An edit of the object through the behaviour the factory makes for the
    // id.
    EditBehavior& endEdit(lobject& object, int32_t id)
    {
        return editWith(object, [id](edit& e) { return EditBehaviorFactory::create(id, e); });
    }
    // Ends the window's move edit.
    void dropEdit()
    {
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
    }
    // An edit without behaviours, made the window's move edit.
    void startEmptyEdit()
    {
        mEdit = new edit(mView);
        info().setMoveEdit(mEdit);
    }
    // The handle descriptions the object gives a behaviour of the id.
    EditHandleDataArray handlesFor(lobject& object, int32_t id) { return edittest::handlesFor(mEdit, object, id); }
    // The plan offset of (dx, dy) pixels from the device point.
    Location2 planOffset(const Location2& from, int dx, int dy) const
    {
        const Location2 a = mEdit->toPlanPoint(from);
        const Location2 b = mEdit->toPlanPoint(Location2(from.x + dx, from.y + dy));
        return Location2(b.x - a.x, b.y - a.y);
    }
};

void expectNearInHandleDrag(const Location2& p, const Location2& q, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
}

TEST_F(HandleDragTest, LineDraggedByItsMoveHandleMovesByThePlanOffsetWithOneSnapshot)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 120.0);
    Line line(pvector(start, end));
    EditBehavior& group = lineMoveEdit(line);
    ASSERT_EQ(group.getHandles().size(), 1u);
    const editHandle& handle = group.getHandles().front();
    expectNearInHandleDrag(handle.position, line.getPosition());
    EXPECT_EQ(handle.promptId, kPromptMoveHandle);
    EXPECT_EQ(handle.shape, kHandleSquare);
    expectNearInHandleDrag(handle.devicePoint, Location2(150.0, 110.0), 1e-6);

    const Location2 offset = planOffset(Location2(150.0, 110.0), 30, -12);
    ASSERT_TRUE(drag(handle.devicePoint, 30, -12));
    expectNearInHandleDrag(line.getStart(), Location2(start.x + offset.x, start.y + offset.y));
    expectNearInHandleDrag(line.getEndPoint(ENDV), Location2(end.x + offset.x, end.y + offset.y));
    EXPECT_NEAR(std::hypot(offset.x, offset.y), pixels(std::hypot(30.0, 12.0)), 1e-9);
    EXPECT_EQ(mSnapshots, 1);
}

TEST_F(HandleDragTest, ADragBackToItsStartCommitsNothing)
{
    const Location2 start = at(100.0, 100.0);
    Line line(pvector(start, at(200.0, 100.0)));
    lineMoveEdit(line);
    ASSERT_TRUE(press(150, 100));
    move(190, 110);
    move(150, 100);
    EXPECT_FALSE(release(150, 100));
    expectNearInHandleDrag(line.getStart(), start, 1e-12);
}

TEST_F(HandleDragTest, AMoveEndingAtItsStartAnswersFalse)
{
    Line line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    auto& mover = editWith(line, [](edit& e) { return std::make_unique<MoveEditBehavior>(&e); });
    mover.setStartPoint(Location2(2.0, 1.0));
    mEdit->setPlanPoint(Location2(2.0, 1.0));
    std::vector<lobject*> changed{&line};
    EXPECT_FALSE(mover.mouseUp(changed, &line, nullptr));
    expectNearInHandleDrag(line.getStart(), Location2(1.0, 1.0));
    mEdit->setPlanPoint(Location2(2.5, 0.5));
    EXPECT_TRUE(mover.mouseUp(changed, &line, nullptr));
    expectNearInHandleDrag(line.getStart(), Location2(1.5, 0.5));
}

TEST_F(HandleDragTest, AnObjectThatCannotMoveGetsNoHandlesAndCannotBeDragged)
{
    FixedLine line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    EditBehavior& group = lineMoveEdit(line);
    EXPECT_TRUE(group.getHandles().empty());
    const Location2 from = mEdit->toDevicePoint(line.getPosition());
    EXPECT_FALSE(press(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y))));
    expectNearInHandleDrag(line.getStart(), Location2(1.0, 1.0));
}

TEST_F(HandleDragTest, OrthogonalMovementOnAnotherSurfaceKeepsToTheAxes)
{
    getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 1);
    Line line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    auto& mover = editWith(line, [](edit& e) { return std::make_unique<MoveEditBehavior>(&e); });
    mover.setEditSurface(std::make_shared<Surface>(Location3(), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0)));
    ASSERT_TRUE(mover.mouseDown(nullptr));
    EXPECT_EQ(mover.getAllowedAngles(), (std::vector<double>{0.0, 90.0, 180.0, 270.0}));
    const Vector2 restricted = mover.restrictOffset(Vector2(3.0, -1.0));
    EXPECT_NEAR(restricted.dx * restricted.length, 3.0, 1e-12);
    EXPECT_NEAR(restricted.dy * restricted.length, 0.0, 1e-12);
    // Snapped points keep to the axes through the start point too.
    mover.setStartPoint(Location2(1.0, 1.0));
    Location2 snapped;
    mover.snapPoint(Location2(1.5, 3.0), snapped);
    EXPECT_NEAR(snapped.x, 1.0, 1e-12);
    EXPECT_NEAR(snapped.y, 3.0, 1e-12);

    // On the plan with orthogonal movement and the restriction preference
    // off the move is free.
    getPrefMgr().values().setInt(kPrefOrthogonalMovementMode, 0);
    getPrefMgr().values().setInt(kPrefCadRestricted, 0);
    mover.setEditSurface(nullptr);
    ASSERT_TRUE(mover.mouseDown(nullptr));
    EXPECT_TRUE(mover.getAllowedAngles().empty());
    const Vector2 free = mover.restrictOffset(Vector2(3.0, -1.0));
    EXPECT_NEAR(free.dy * free.length, -1.0, 1e-12);

    // With the CAD restriction the drag keeps to the drawing angles.
    getPrefMgr().values().setInt(kPrefCadRestricted, 1);
    ASSERT_TRUE(mover.mouseDown(nullptr));
    EXPECT_FALSE(mover.getAllowedAngles().empty());
    const Vector2 kept = mover.restrictOffset(Vector2(3.0, -0.05));
    EXPECT_NEAR(kept.dy * kept.length, 0.0, 1e-12);
    EXPECT_NEAR(kept.dx * kept.length, 3.0, 1e-12);
}

TEST_F(HandleDragTest, AGenericDragOfEssentiallyNoLengthAnswersFalse)
{
    Line line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    startEmptyEdit();
    GenericEditBehavior generic(mEdit, 5, false);
    std::vector<lobject*> changed{&line};
    const struct {
        double length;
        bool committed;
    } cases[] = {{0.0, false}, {1e-15, false}, {1e-14, true}, {0.5, true}};
    for (const auto& c : cases) {
        generic.setStartPoint(Location2(0.0, 0.0));
        mEdit->setPlanPoint(Location2(c.length, 0.0));
        EXPECT_EQ(generic.mouseUp(changed, &line, nullptr), c.committed) << c.length;
    }
}

TEST_F(HandleDragTest, AShortLineKeepsItsMoveHandleWhereALongOneSlidesTowardTheCursor)
{
    startEmptyEdit();
    const double size = pixels(2.0 * getHandleSize() + 1.0);
    const Location2 start = at(100.0, 100.0);
    // The cursor lies on each line, well away from its middle.
    const struct {
        double length;
        bool slides;
    } cases[] = {{3.9 * size, false}, {20.0 * size, true}};
    for (const auto& c : cases) {
        Line line(pvector(start, Location2(start.x + c.length, start.y)));
        const Location2 cursor(start.x + 0.85 * c.length, start.y);
        mEdit->setPlanPoint(cursor);
        const EditHandleDataArray records = handlesFor(line, MoveEditBehavior::kBehaviorId);
        ASSERT_EQ(records.size(), 1u);
        expectNearInHandleDrag(records[0].position, c.slides ? cursor : line.getPosition(), 1e-9);
    }
}

TEST_F(HandleDragTest, APartlyVisibleSideGetsItsHandleInTheMiddleOfTheVisiblePart)
{
    // The window shows 400 x 300 pixels; the line starts inside and runs far
    // out to the right, so its middle lies outside.
    startEmptyEdit();
    Line line(pvector(at(100.0, 40.0), at(1100.0, 40.0)));
    const EditHandleDataArray records = handlesFor(line, MoveEditBehavior::kBehaviorId);
    ASSERT_EQ(records.size(), 1u);
    const Location2 handle = mEdit->toDevicePoint(records[0].position);
    EXPECT_NEAR(handle.x, 250.0, 1e-6);
    EXPECT_NEAR(handle.y, 40.0, 1e-6);

    // A side wholly outside keeps its handle where it was computed.
    Line outside(pvector(at(500.0, 40.0), at(900.0, 40.0)));
    const EditHandleDataArray kept = handlesFor(outside, MoveEditBehavior::kBehaviorId);
    ASSERT_EQ(kept.size(), 1u);
    expectNearInHandleDrag(kept[0].position, outside.getPosition());
}

TEST_F(HandleDragTest, CornerHandlesOfAClosedOutlineStartAtTheSecondVertex)
{
    startEmptyEdit();
    polyLine square;
    const Location2 corners[] = {Location2(0.0, 0.0), Location2(2.0, 0.0), Location2(2.0, 2.0), Location2(0.0, 2.0)};
    for (int i = 0; i < 4; ++i) {
        square.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    square.setClosed(true);
    const EditHandleDataArray records = handlesFor(square, 16);
    ASSERT_EQ(records.size(), 4u);
    // Handle 0 sits between edge 0 and edge 1: its neighbours are the start
    // of edge 0 and the end of edge 1. The first vertex comes last.
    expectNearInHandleDrag(records[0].position, corners[1]);
    expectNearInHandleDrag(records[3].position, corners[0]);
    for (const EditHandleData& record : records) {
        EXPECT_EQ(record.promptId, kPromptResizeHandle);
        EXPECT_EQ(record.cursorKind, kHandleCursorAcross);
        EXPECT_EQ(record.shape, kHandleLargeDiamond);
    }
    // The cursor points along the bisector of the two sides at the vertex.
    EXPECT_NEAR(records[0].cursorDirection.dx, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(records[0].cursorDirection.dy, std::sqrt(0.5), 1e-12);

    // The corner it drags snaps about its two neighbours.
    std::vector<Location2> centres;
    GetCornerSnapCentersVisitor snapCentres(Surface::sharedDefault(), centres, 0);
    square.accept(snapCentres);
    ASSERT_EQ(centres.size(), 2u);
    expectNearInHandleDrag(centres[0], corners[0]);
    expectNearInHandleDrag(centres[1], corners[2]);

    // An open outline has handles at its inner vertices only.
    square.setClosed(false);
    EXPECT_EQ(handlesFor(square, 16).size(), 3u);
}

TEST_F(HandleDragTest, RowsOfLinesForTheOtherGroups)
{
    startEmptyEdit();
    const Location2 start = at(100.0, 100.0);
    const double length = pixels(100.0);
    Line line(pvector(start, Location2(start.x + length, start.y)));
    // Side resize: one small circle across the line.
    const EditHandleDataArray resize = handlesFor(line, 13);
    ASSERT_EQ(resize.size(), 1u);
    EXPECT_EQ(resize[0].shape, kHandleSmallCircle);
    EXPECT_EQ(resize[0].cursorKind, kHandleCursorAcross);
    // Ends: the start along the line, the end pointing back.
    const EditHandleDataArray ends = handlesFor(line, kEndBehaviorId);
    ASSERT_EQ(ends.size(), 2u);
    expectNearInHandleDrag(ends[0].position, start);
    expectNearInHandleDrag(ends[1].position, line.getEndPoint(ENDV));
    EXPECT_NEAR(ends[1].direction.dx, -1.0, 1e-12);
    // Rotate: a triangle at the tip of a ray from the middle, pointing back.
    const EditHandleDataArray rotate = handlesFor(line, 8);
    ASSERT_EQ(rotate.size(), 1u);
    EXPECT_EQ(rotate[0].shape, kHandleLargeTriangle);
    const double size = pixels(2.0 * getHandleSize() + 1.0);
    EXPECT_NEAR(rotate[0].position.x, line.getPosition().x + 4.0 * size + 0.75 * length, 1e-9);
    EXPECT_NEAR(rotate[0].direction.dx, -1.0, 1e-12);
}

// A line whose label sits at a fixed point.
class LabelledLine : public Line {
public:
    using Line::Line;
    Location2 getLabelPosition() const override { return mLabel; }
    Location2 mLabel;
};

TEST_F(HandleDragTest, TheLabelHandleSitsAtTheLabelAndPointsBackAtTheObject)
{
    startEmptyEdit();
    const double size = pixels(2.0 * getHandleSize() + 1.0);
    LabelledLine line(pvector(at(100.0, 100.0), at(200.0, 100.0)));
    line.mLabel = Location2(line.getPosition().x, line.getPosition().y + 10.0 * size);
    EditHandleDataArray records = handlesFor(line, kLabelBehaviorId);
    ASSERT_EQ(records.size(), 1u);
    expectNearInHandleDrag(records[0].position, line.mLabel);
    EXPECT_NEAR(records[0].direction.dy, -1.0, 1e-12);
    EXPECT_EQ(records[0].shape, kHandleSmallSquare);
    // A label on the object: two handle sizes away.
    line.mLabel = Location2(line.getPosition().x + 0.5 * size, line.getPosition().y);
    records = handlesFor(line, kLabelBehaviorId);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(records[0].position.distanceTo(line.getPosition()), 2.0 * size, 1e-9);
}

TEST_F(HandleDragTest, HandleCursorsFollowTheKindAndTheDirectionOnScreen)
{
    startEmptyEdit();
    const Location2 p = at(100.0, 100.0);
    const Vector2 east(1.0, 0.0, 1.0);
    const Vector2 north(0.0, 1.0, 1.0);
    EXPECT_EQ(handleCursorForKind(*mEdit, kHandleCursorMove, p, east), 12);
    EXPECT_EQ(handleCursorForKind(*mEdit, 0, p, east), 7);
    EXPECT_EQ(handleCursorForKind(*mEdit, kHandleCursorAlong, p, east), 4);
    EXPECT_EQ(handleCursorForKind(*mEdit, kHandleCursorAcross, p, east), 3);
    EXPECT_EQ(handleCursorForKind(*mEdit, kHandleCursorAlong, p, north), 3);
}

TEST_F(HandleDragTest, TheLineGroupDragsTheEdgeUnlessCtrlIsHeld)
{
    Line line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    testing_support::ReportWatch watch;
    auto& group = editWith(line, [](edit& e) { return std::make_unique<MoveLineEditBehaviorGroup>(e, false); });
    ASSERT_EQ(group.getMembers().size(), 2u);
    EXPECT_EQ(watch.count("(*iter)"), 0);
    EXPECT_NE(dynamic_cast<EdgeEditBehavior*>(group.getMembers()[0].get()), nullptr);
    EXPECT_EQ(group.getHandles().size(), 2u);
    EXPECT_EQ(group.currentBehaviorIndex(), 0u);
    host::setKeyDown(host::Key::Control, true);
    EXPECT_EQ(group.currentBehaviorIndex(), 1u);
    EXPECT_NE(dynamic_cast<MoveEditBehaviorGroup*>(&group.currentBehavior()), nullptr);
    host::setKeyDown(host::Key::Control, false);

    // The line-only form always moves, through the move group and its move.
    dropEdit();
    auto& only = editWith(line, [](edit& e) { return std::make_unique<MoveLineEditBehaviorGroup>(e, true); });
    ASSERT_EQ(only.getMembers().size(), 1u);
    auto* moveGroup = dynamic_cast<MoveEditBehaviorGroup*>(only.getMembers()[0].get());
    ASSERT_NE(moveGroup, nullptr);
    EXPECT_NE(dynamic_cast<MoveEditBehavior*>(&moveGroup->currentBehavior()), nullptr);
    EXPECT_EQ(only.getHandles().size(), 1u);
}

// With orthogonal movement on (the default) the factory's line move is the
// edge drag: the line goes across itself by the drag's part across it, and
// with Ctrl held by the whole plan offset.
TEST_F(HandleDragTest, OrthogonalLineMoveDragsTheLineAcrossItselfAndFreelyWithCtrl)
{
    ASSERT_NE(getPrefMgr().values().getInt(kPrefOrthogonalMovementMode), 0);
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    struct Case {
        int dx;
        int dy;
        bool ctrl;
    };
    for (const Case& c : {Case{0, -30, false}, Case{25, 40, false}, Case{25, 40, true}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (c.ctrl ? " ctrl" : ""));
        Line line(pvector(start, end));
        mSnapshots = 0;
        auto& group = editWith(line, [](edit& e) { return EditBehaviorFactory::create(3, e); });
        // A line has two sides on the same spot: the second handle is
        // covered by the first, which the press takes.
        ASSERT_EQ(group.getHandles().size(), 2u);
        const editHandle handle = group.getHandles().front();
        EXPECT_EQ(handle.shape, kHandleSmallSquare);
        EXPECT_EQ(group.getHandles()[1].shape, kHandleShapeCovered);
        expectNearInHandleDrag(handle.devicePoint, Location2(150.0, 100.0), 1e-6);
        host::setKeyDown(host::Key::Control, c.ctrl);
        Location2 offset = planOffset(handle.devicePoint, c.dx, c.dy);
        if (!c.ctrl) {
            offset.x = 0.0; // the line runs along x: only the part across it counts
        }
        ASSERT_TRUE(drag(handle.devicePoint, c.dx, c.dy));
        host::setKeyDown(host::Key::Control, false);
        expectNearInHandleDrag(line.getStart(), Location2(start.x + offset.x, start.y + offset.y), 1e-9);
        expectNearInHandleDrag(line.getEndPoint(ENDV), Location2(end.x + offset.x, end.y + offset.y), 1e-9);
        EXPECT_GT(std::abs(offset.y), 0.0);
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

TEST_F(HandleDragTest, AnEdgeDragReleasedOnItsOwnLineCommitsNothing)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    Line line(pvector(start, end));
    auto& group = editWith(line, [](edit& e) { return EditBehaviorFactory::create(3, e); });
    ASSERT_FALSE(group.getHandles().empty());
    // Along the line only: no offset across it.
    EXPECT_FALSE(drag(group.getHandles().front().devicePoint, 30, 0));
    expectNearInHandleDrag(line.getStart(), start);
    expectNearInHandleDrag(line.getEndPoint(ENDV), end);
}

TEST_F(HandleDragTest, TheEdgeGroupDragsItsOnlyMemberAcross)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    Line line(pvector(start, end));
    auto& group = editWith(line, [](edit& e) { return EditBehaviorFactory::create(28, e); });
    auto* edges = dynamic_cast<EdgeEditBehaviorGroup*>(&group);
    ASSERT_NE(edges, nullptr);
    ASSERT_EQ(edges->getMembers().size(), 1u);
    EXPECT_NE(dynamic_cast<EdgeEditBehavior*>(edges->getMembers()[0].get()), nullptr);
    ASSERT_FALSE(group.getHandles().empty());
    const Location2 from = group.getHandles().front().devicePoint;
    const Location2 offset = planOffset(from, 10, -20);
    host::setKeyDown(host::Key::Control, true); // no move member to switch to
    ASSERT_TRUE(drag(from, 10, -20));
    host::setKeyDown(host::Key::Control, false);
    expectNearInHandleDrag(line.getStart(), Location2(start.x, start.y + offset.y), 1e-9);
    expectNearInHandleDrag(line.getEndPoint(ENDV), Location2(end.x, end.y + offset.y), 1e-9);
}

TEST_F(HandleDragTest, TheEdgeDragPutsObjectSnapsBeforeAngleSnaps)
{
    Line line(pvector(Location2(0.0, 0.0), Location2(4.0, 0.0)));
    auto& edge = editWith(line, [](edit& e) { return std::make_unique<EdgeEditBehavior>(&e, false); });
    const auto kinds = [](const SnapAlgorithmList& list) {
        std::vector<int32_t> out;
        for (const auto& algorithm : list) {
            out.push_back(algorithm->getKind());
        }
        return out;
    };
    const auto listOf = [](std::initializer_list<int32_t> wanted) {
        SnapAlgorithmList list;
        for (const int32_t kind : wanted) {
            list.push_back(std::make_shared<GenericSnapAlgorithm>(kind));
        }
        return list;
    };
    // The offset snap of walls that snapping to intersections puts first
    // has a test of its own.
    const testing_support::FlagPreferenceGuard noWallOffsets(kPrefCadSnapToIntersections, false);
    SnapAlgorithmList list = listOf({3, 18, 5, 17, 9});
    edge.adjustSnapAlgorithms(list);
    EXPECT_EQ(kinds(list), (std::vector<int32_t>{3, 17, 18, 5, 9}));
    // Already in order, or one of the two missing: unchanged.
    list = listOf({17, 18});
    edge.adjustSnapAlgorithms(list);
    EXPECT_EQ(kinds(list), (std::vector<int32_t>{17, 18}));
    list = listOf({18, 5});
    edge.adjustSnapAlgorithms(list);
    EXPECT_EQ(kinds(list), (std::vector<int32_t>{18, 5}));
    // The cursor: the grabbed handle's, else the size-all cursor.
    EXPECT_EQ(edge.getCursorId(), EdgeEditBehavior::kSizeAllCursor);
    ASSERT_FALSE(edge.getHandles().empty());
    edge.selectHandle(0);
    EXPECT_EQ(edge.getCursorId(), edge.getHandles()[0].cursorId);
    dropEdit();

    // The edge of a door or a window keeps to the allowed angles first; an
    // object that only sits beside an opening (its wall) does not.
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(40.0, 0.0)));
    door entry(nullptr);
    nwindow pane(nullptr);
    struct Case {
        const char* name;
        lobject* object;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"door", &entry, {3, 18, 5, 17, 9}},
        {"window", &pane, {3, 18, 5, 17, 9}},
        {"wall", &wall, {3, 17, 18, 5, 9}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto& dragged = editWith(*each.object, [](edit& e) { return std::make_unique<EdgeEditBehavior>(&e, false); });
        list = listOf({3, 18, 5, 17, 9});
        dragged.adjustSnapAlgorithms(list);
        EXPECT_EQ(kinds(list), each.expected);
        dropEdit();
    }
}

// A four-sided outline that records the offsets of its edges.
class FourSidedLine : public Line {
public:
    using Line::Line;
    lobject* clone() const override { return new FourSidedLine(*this); }
    int32_t numEdges() const override { return 4; }
    pvector getEdgeBox(int32_t edge) const override
    {
        const Location2 corners[] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
        return pvector(corners[edge % 4], corners[(edge + 1) % 4]);
    }
    int32_t offsetEdge(int32_t edge, double distance, edit* context) override
    {
        mOffsets.emplace_back(edge, distance);
        mContexts.push_back(context);
        return 1;
    }
    std::vector<std::pair<int32_t, double>> mOffsets;
    std::vector<edit*> mContexts;
};

TEST_F(HandleDragTest, TheSymmetricEdgeDragMovesTheOppositeEdgeExceptUprightSidesOffThePlan)
{
    FourSidedLine outline(pvector(Location2(0, 0), Location2(4, 0)));
    auto& edge = editWith(outline, [](edit& e) { return std::make_unique<EdgeEditBehavior>(&e, true); });
    ASSERT_EQ(edge.getHandles().size(), 4u);
    EXPECT_EQ(edge.getHandles()[0].shape, kHandleSmallSquare);
    edge.selectHandle(0);
    EXPECT_EQ(edge.getOppositeEdge(), 2);
    edge.setStartPoint(Location2(2.0, 0.0));
    ASSERT_TRUE(edge.mouseDown(nullptr));
    ASSERT_EQ(edge.getAllowedAngles().size(), 2u);
    EXPECT_NEAR(edge.getAllowedAngles()[0], 90.0, 1e-9);
    EXPECT_NEAR(edge.getAllowedAngles()[1], 270.0, 1e-9);
    // Edge 0 runs along +x: its left-hand side, where offsets go, is +y.
    EXPECT_NEAR(edge.offsetOf(Location2(7.0, 1.5)), 1.5, 1e-12);
    EXPECT_NEAR(edge.offsetOf(Location2(7.0, -1.5)), -1.5, 1e-12);
    const Vector2 v = edge.offsetVectorOf(Location2(7.0, 1.5));
    EXPECT_NEAR(v.dy * v.length, 1.5, 1e-12);
    EXPECT_NEAR(v.dx * v.length, 0.0, 1e-12);

    std::vector<lobject*> objects{&outline, &outline};
    EXPECT_FALSE(edge.applyOffset(objects, 0.0));
    EXPECT_TRUE(edge.applyOffset(objects, 1.5));
    const std::vector<std::pair<int32_t, double>> both{{0, 1.5}, {2, 1.5}};
    EXPECT_EQ(outline.mOffsets, both);
    // The edit hands itself over, so that objects can read its surface.
    EXPECT_EQ(outline.mContexts, (std::vector<edit*>{mEdit, mEdit}));

    // On a surface other than the plan the sides 1 and 3 move alone.
    outline.mOffsets.clear();
    edge.selectHandle(1);
    const std::shared_ptr<const Surface> other =
        std::make_shared<Surface>(Location3(), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0));
    edge.setEditSurface(other);
    EXPECT_TRUE(edge.applyOffset(objects, 0.5));
    const std::vector<std::pair<int32_t, double>> alone{{1, 0.5}};
    EXPECT_EQ(outline.mOffsets, alone);
}

// --- End drags ---------------------------------------------------------------------------

TEST_F(HandleDragTest, TheEndGroupsHoldTheirEndDragsAndShowTheLinesTwoEnds)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    Line line(pvector(start, end));
    struct Case {
        int32_t group;
        int32_t member;
        bool alongLine;
    };
    for (const Case& c : {Case{20, 22, true}, Case{24, 23, true}, Case{25, 21, false}}) {
        SCOPED_TRACE(c.group);
        auto& group = endEdit(line, c.group);
        auto* ends = dynamic_cast<EndEditBehaviorGroupBase*>(&group);
        ASSERT_NE(ends, nullptr);
        ASSERT_EQ(ends->getMembers().size(), 1u);
        auto* member = dynamic_cast<EndEditBehavior*>(ends->getMembers()[0].get());
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->getBehaviorId(), c.member);
        ASSERT_TRUE(member->mouseDown(nullptr));
        EXPECT_EQ(member->constrainsToLine(), c.alongLine);
        ASSERT_EQ(group.getHandles().size(), 2u);
        expectNearInHandleDrag(group.getHandles()[0].devicePoint, Location2(100.0, 100.0), 1e-6);
        expectNearInHandleDrag(group.getHandles()[1].devicePoint, Location2(200.0, 100.0), 1e-6);
        for (const editHandle& handle : group.getHandles()) {
            EXPECT_EQ(handle.promptId, kPromptResizeHandle);
            EXPECT_EQ(handle.shape, kHandleSquare);
        }
        dropEdit();
    }
    // Objects without ends to drag show no end handles.
    snaptest::TargetObject other;
    EXPECT_TRUE(endEdit(other, 25).getHandles().empty());
}

// What a selected line offers (the arc-end group): the grabbed end follows
// the pointer along the line, the other end stays, one snapshot.
TEST_F(HandleDragTest, ALinesEndDraggedByItsHandleMovesAlongTheLineAndTheOtherEndStays)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    struct Case {
        size_t handle;
        int dx;
        int dy;
    };
    for (const Case& c : {Case{1, 45, 0}, Case{1, -30, 24}, Case{0, -21, -15}, Case{0, 60, 9}}) {
        SCOPED_TRACE(testing::Message() << c.handle << ": " << c.dx << "," << c.dy);
        Line line(pvector(start, end));
        mSnapshots = 0;
        auto& group = endEdit(line, 24);
        ASSERT_EQ(group.getHandles().size(), 2u);
        const Location2 from = group.getHandles()[c.handle].devicePoint;
        const Location2 offset = planOffset(from, c.dx, c.dy);
        ASSERT_TRUE(drag(from, c.dx, c.dy));
        // The line runs along x: only the part of the drag along it counts.
        const Location2 moved = c.handle == 0 ? start : end;
        const Location2 fixed = c.handle == 0 ? end : start;
        expectNearInHandleDrag(line.getEndPoint(static_cast<int16_t>(c.handle)), Location2(moved.x + offset.x, moved.y), 1e-9);
        expectNearInHandleDrag(line.getEndPoint(static_cast<int16_t>(1 - c.handle)), fixed, 1e-12);
        EXPECT_FALSE(line.isArc());
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// A selected wall offers what a line does, through its edit line (here,
// with no plan setting, its own line): the line group's middle handle drags
// it across itself, the arc-end group's end handles stretch it along its
// line; its thickness stays and each drag is one snapshot.
TEST_F(HandleDragTest, AWallDraggedByItsHandlesMovesAcrossItselfOrStretchesAlongItsLine)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    struct Case {
        int32_t group;
        size_t handle;
        Location2 handleAt;
        int dx;
        int dy;
    };
    for (const Case& c : {Case{3, 0, {150.0, 100.0}, 20, -30}, Case{24, 1, {200.0, 100.0}, 45, 20},
                          Case{24, 0, {100.0, 100.0}, -30, -12}}) {
        SCOPED_TRACE(testing::Message() << c.group << " handle " << c.handle);
        Wall wall;
        wall.setReferenceLine(pvector(start, end));
        wall.setThickness(4.0);
        mSnapshots = 0;
        auto& group = endEdit(wall, c.group);
        ASSERT_EQ(group.getHandles().size(), 2u);
        const Location2 from = group.getHandles()[c.handle].devicePoint;
        expectNearInHandleDrag(from, c.handleAt, 1e-6);
        const Location2 offset = planOffset(from, c.dx, c.dy);
        ASSERT_TRUE(drag(from, c.dx, c.dy));
        const pvector& line = wall.getReferenceLine();
        if (c.group == 3) {
            // The wall runs along x: only the part of the drag across it counts.
            expectNearInHandleDrag(line.getStart(), Location2(start.x, start.y + offset.y), 1e-9);
            expectNearInHandleDrag(line.getEndPoint(ENDV), Location2(end.x, end.y + offset.y), 1e-9);
        } else {
            const Location2 moved = c.handle == 0 ? start : end;
            const Location2 fixed = c.handle == 0 ? end : start;
            expectNearInHandleDrag(wall.getEndPoint(static_cast<int16_t>(c.handle)), Location2(moved.x + offset.x, moved.y),
                                   1e-9);
            expectNearInHandleDrag(wall.getEndPoint(static_cast<int16_t>(1 - c.handle)), fixed, 1e-9);
        }
        EXPECT_DOUBLE_EQ(wall.getThickness(), 4.0);
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// A curved wall is edited through its arc: the arc-end group's end handle
// moves that end with the arc keeping its sweep; the arc-move handle in the
// arc's middle takes the arc in or out round its centre; the line group's
// handle moves it across its chord. The wall stays curved and keeps its
// thickness, each drag one snapshot.
TEST_F(HandleDragTest, ACurvedWallDraggedByItsHandlesKeepsItsArcAndTakesTheDraggedShape)
{
    const Location2 centre = at(200.0, 150.0);
    const double radius = pixels(80.0);
    const cirArc drawn(centre, radius, 0.0, M_PI / 2.0, false);
    const Location2 start = drawn.getEndPoint(STARTV);
    const Location2 end = drawn.getEndPoint(ENDV);
    struct Case {
        int32_t id;
        size_t handle;
        int dx;
        int dy;
    };
    for (const Case& c : {Case{3, 0, 15, -20}, Case{24, 1, 25, 12}, Case{24, 0, -10, 30}, Case{29, 0, 14, -14}}) {
        SCOPED_TRACE(testing::Message() << c.id << " handle " << c.handle);
        Wall wall;
        wall.setReferenceLine(drawn);
        wall.setThickness(4.0);
        mSnapshots = 0;
        auto& behavior = endEdit(wall, c.id);
        ASSERT_GT(behavior.getHandles().size(), c.handle);
        const Location2 from = behavior.getHandles()[c.handle].devicePoint;
        const Location2 offset = planOffset(from, c.dx, c.dy);
        // Where the pointer is let go: the press is on the handle's pixel.
        const Location2 target = mEdit->toPlanPoint(
            Location2(double(std::lround(from.x) + c.dx), double(std::lround(from.y) + c.dy)));
        ASSERT_TRUE(drag(from, c.dx, c.dy));
        ASSERT_TRUE(wall.isCurved()) << "the wall lost its arc";
        const auto& arc = dynamic_cast<const cirArc&>(wall.getRefLine());
        // The ends of the wall's line are the arc's.
        expectNearInHandleDrag(wall.getEndPoint(0), arc.getEndPoint(STARTV), 1e-9);
        expectNearInHandleDrag(wall.getEndPoint(1), arc.getEndPoint(ENDV), 1e-9);
        EXPECT_NEAR(arc.getCenter().distanceTo(arc.getEndPoint(STARTV)), arc.getRadius(), 1e-9);
        EXPECT_NEAR(arc.getCenter().distanceTo(arc.getEndPoint(ENDV)), arc.getRadius(), 1e-9);
        if (c.id == 3) {
            // Moved across its chord as a whole: only the part of the drag
            // across the chord counts.
            // The drag runs from the handle to where the pointer is let go.
            const Vector2 chord(start, end);
            const Location2 handle = behavior.getHandles()[c.handle].position;
            const double across = (target.y - handle.y) * chord.dx - (target.x - handle.x) * chord.dy;
            // Across the chord only, by the dragged distance: the wall's
            // own points (its chord's and its arc's middles) do not pull it.
            const Vector2 shift(centre, arc.getCenter());
            EXPECT_NEAR(shift.length * (shift.dx * chord.dx + shift.dy * chord.dy), 0.0, 1e-9);
            EXPECT_NEAR(shift.length, std::abs(across), 1e-9);
            EXPECT_GT(shift.length * (shift.dy * chord.dx - shift.dx * chord.dy) * across, 0.0) << "moved the other way";
            EXPECT_NEAR(arc.getRadius(), radius, 1e-9);
            EXPECT_NEAR(arc.getSweep(), drawn.getSweep(), 1e-9);
            EXPECT_GT(std::abs(across), pixels(5.0));
        } else if (c.id == 24) {
            const Location2 moved = c.handle == 0 ? start : end;
            const Location2 fixed = c.handle == 0 ? end : start;
            expectNearInHandleDrag(wall.getEndPoint(static_cast<int16_t>(c.handle)),
                                   Location2(moved.x + offset.x, moved.y + offset.y), 1e-9);
            expectNearInHandleDrag(wall.getEndPoint(static_cast<int16_t>(1 - c.handle)), fixed, 1e-9);
            EXPECT_NEAR(arc.getSweep(), drawn.getSweep(), 1e-9);
        } else {
            expectNearInHandleDrag(arc.getCenter(), centre, 1e-9);
            EXPECT_NEAR(arc.getRadius(), centre.distanceTo(target), 1e-9);
            EXPECT_GT(std::abs(arc.getRadius() - radius), pixels(10.0)) << "not taken in or out";
        }
        EXPECT_DOUBLE_EQ(wall.getThickness(), 4.0);
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// A curved wall's bend handle refits its arc through where the pointer is
// let go, its ends kept, however small the plan distance a pixel is.
TEST_F(HandleDragTest, ACurvedWallsBendHandleRefitsItsArcThroughThePointerAtThisWindowsScale)
{
    const Location2 centre = at(200.0, 150.0);
    const double radius = pixels(80.0);
    const cirArc drawn(centre, radius, 0.0, M_PI / 2.0, false);
    for (const auto& [dx, dy] : {std::pair{12, -18}, std::pair{-4, 6}, std::pair{-14, -20}, std::pair{25, 3}}) {
        SCOPED_TRACE(testing::Message() << dx << ", " << dy);
        Wall wall;
        wall.setReferenceLine(drawn);
        wall.setThickness(4.0);
        mSnapshots = 0;
        auto& behavior = endEdit(wall, 30);
        ASSERT_EQ(behavior.getHandles().size(), 1u);
        const Location2 from = behavior.getHandles().front().devicePoint;
        const Location2 target = mEdit->toPlanPoint(
            Location2(double(std::lround(from.x) + dx), double(std::lround(from.y) + dy)));
        ASSERT_TRUE(drag(from, dx, dy));
        ASSERT_TRUE(wall.isCurved()) << "the wall lost its arc";
        const auto& arc = dynamic_cast<const cirArc&>(wall.getRefLine());
        expectNearInHandleDrag(arc.getEndPoint(STARTV), drawn.getEndPoint(STARTV), 1e-9);
        expectNearInHandleDrag(arc.getEndPoint(ENDV), drawn.getEndPoint(ENDV), 1e-9);
        EXPECT_NEAR(arc.getCenter().distanceTo(target), arc.getRadius(), 1e-9) << "not bent through the pointer";
        EXPECT_GT(std::abs(arc.getRadius() - radius), pixels(2.0)) << "the arc was left as it was";
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// A wall's turn handle sits out along its line from the line's middle; a
// drag round that middle turns the wall about it by the angle the pointer
// swept, its length and thickness kept, one snapshot.
TEST_F(HandleDragTest, AWallTurnedByItsTurnHandleTurnsAboutItsMiddleByTheDraggedAngle)
{
    const Location2 start = at(100.0, 150.0);
    const Location2 end = at(200.0, 150.0);
    const Location2 middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
    const double length = start.distanceTo(end);
    for (const int dy : {-40, 55}) {
        SCOPED_TRACE(dy);
        Wall wall;
        wall.setReferenceLine(pvector(start, end));
        wall.setThickness(4.0);
        mSnapshots = 0;
        auto& behavior = endEdit(wall, 8);
        ASSERT_EQ(behavior.getHandles().size(), 1u);
        const editHandle& handle = behavior.getHandles().front();
        EXPECT_EQ(handle.promptId, kPromptRotateHandle);
        // Out beyond the wall's end along its line.
        EXPECT_GT(handle.position.x, end.x);
        EXPECT_NEAR(handle.position.y, middle.y, 1e-9);
        const Location2 grabbed = handle.position;
        const Location2 from = handle.devicePoint;
        const Location2 released = mEdit->toPlanPoint(
            Location2(double(std::lround(from.x) + 10), double(std::lround(from.y) + dy)));
        const double turned = std::atan2(released.y - middle.y, released.x - middle.x) -
                              std::atan2(grabbed.y - middle.y, grabbed.x - middle.x);
        ASSERT_TRUE(drag(from, 10, dy));
        const pvector& line = wall.getReferenceLine();
        EXPECT_NEAR(line.getLength(), length, 1e-9);
        expectNearInHandleDrag(line.getMidPoint(), middle, 1e-9);
        EXPECT_NEAR(std::atan2(line.getVector().dy, line.getVector().dx), turned, 1e-9);
        EXPECT_GT(std::abs(turned), 0.2);
        EXPECT_DOUBLE_EQ(wall.getThickness(), 4.0);
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// The walls turned by a turn handle join the walls round them again: a wall
// of a joined rectangle turned a little keeps both its corners, its
// neighbours reaching its ends; the whole rectangle turned together keeps
// its shape and all four corners, each shared by the two walls that meet
// there. The rectangle: four walls 12 pixels thick round 240 by 160 pixels
// of centre lines on a plan of their own, bottom, right, top, left.
TEST_F(HandleDragTest, TurnedWallsJoinTheWallsRoundThemAgain)
{
    struct Case {
        bool whole;
        int dy;
    };
    for (const Case& c : {Case{false, 12}, Case{true, -60}}) {
        SCOPED_TRACE(c.whole ? "the whole rectangle" : "the bottom wall");
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        plan* floor = document.getFloorPlan(1);
        mView.setBasePlanPtr(floor);
        const Location2 corners[] = {at(100, 200), at(340, 200), at(340, 40), at(100, 40)};
        std::vector<Wall*> walls;
        for (int i = 0; i < 4; ++i) {
            auto* side = new Wall();
            WallVertexPtr first = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
            WallVertexPtr last = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
            side->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), first, last, pixels(12.0), floor, 8);
            side->setDocument(document);
            walls.push_back(side);
        }
        for (Wall* side : walls) {
            side->update(Wall::kUpdateInPlan);
        }
        ASSERT_EQ(walls[0]->getEndVertex(1), walls[1]->getEndVertex(0));
        auto& behavior = endEdit(*walls[0], 8);
        if (c.whole) {
            for (Wall* side : walls) {
                mEdit->appendEntry(std::make_unique<editEntry>(side, *mEdit));
            }
        }
        ASSERT_EQ(behavior.getHandles().size(), 1u);
        const editHandle& handle = behavior.getHandles().front();
        const Location2 middle = walls[0]->getReferenceLine().getMidPoint();
        const Location2 from = handle.devicePoint;
        const Location2 released =
            mEdit->toPlanPoint(Location2(double(std::lround(from.x)), double(std::lround(from.y) + c.dy)));
        const double turned = std::atan2(released.y - middle.y, released.x - middle.x) -
                              std::atan2(handle.position.y - middle.y, handle.position.x - middle.x);
        ASSERT_TRUE(drag(from, 0, c.dy));
        dropEdit();
        ASSERT_EQ(floor->getWalls().size(), 4) << "a wall was split or merged";
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const WallVertex* end = walls[i]->getEndVertex(1);
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(end, walls[(i + 1) % 4]->getEndVertex(0)) << "the corner came loose";
        }
        const pvector& bottom = walls[0]->getReferenceLine();
        const double bottomAngle = std::atan2(bottom.getVector().dy, bottom.getVector().dx);
        if (c.whole) {
            // Turned as one: each wall keeps its length and turns by the
            // same angle.
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                const Vector2 was(corners[i], corners[(i + 1) % 4]);
                const pvector& line = walls[i]->getReferenceLine();
                EXPECT_NEAR(line.getLength(), was.length, 1e-9);
                const double by = std::atan2(line.getVector().dy, line.getVector().dx) - std::atan2(was.dy, was.dx);
                EXPECT_NEAR(std::remainder(by - bottomAngle, 2.0 * M_PI), 0.0, 1e-9);
            }
            EXPECT_GT(std::abs(bottomAngle), 0.2);
        } else {
            // Turned about its middle by about the dragged angle (the ends
            // went onto the neighbours' lines); the corners the bottom wall
            // left stay where they were.
            EXPECT_NEAR(bottomAngle, turned, 0.01);
            EXPECT_GT(std::abs(turned), 0.02);
            expectNearInHandleDrag(walls[1]->getEndPoint(1), corners[2], 1e-12);
            expectNearInHandleDrag(walls[3]->getEndPoint(0), corners[3], 1e-12);
        }
        mView.setBasePlanPtr(nullptr);
    }
}

// An open polyline's end drags its end edge alone: the vertex with its
// neighbour and the other edges stay; a closed one has no ends to drag.
TEST_F(HandleDragTest, AnOpenPolylinesEndDragsItsEndEdgeAlone)
{
    const Location2 a = at(100.0, 200.0);
    const Location2 b = at(100.0, 100.0);
    const Location2 c = at(220.0, 100.0);
    polyLine path;
    path.appendEdge(new Line(pvector(a, b)));
    path.appendEdge(new Line(pvector(b, c)));
    auto& group = endEdit(path, 24);
    ASSERT_EQ(group.getHandles().size(), 2u);
    const Location2 from = group.getHandles()[1].devicePoint;
    expectNearInHandleDrag(from, mEdit->toDevicePoint(c), 1e-6);
    const Location2 offset = planOffset(from, 40, 25);
    ASSERT_TRUE(drag(from, 40, 25));
    const std::vector<Line*> edges = path.getEdges();
    ASSERT_EQ(edges.size(), 2u);
    // The straight end keeps to its edge's line (along x here).
    expectNearInHandleDrag(edges[1]->getEndPoint(ENDV), Location2(c.x + offset.x, c.y), 1e-9);
    expectNearInHandleDrag(edges[1]->getEndPoint(STARTV), b, 1e-12);
    expectNearInHandleDrag(edges[0]->getEndPoint(STARTV), a, 1e-12);
    expectNearInHandleDrag(edges[0]->getEndPoint(ENDV), b, 1e-12);
    EXPECT_EQ(mSnapshots, 1);
    dropEdit();

    path.setClosed(true);
    EXPECT_FALSE(canMoveEndOf(path));
    EXPECT_TRUE(endEdit(path, 24).getHandles().empty());
}

// A stair section's end dragged by its handle registers the section once
// the drag is done, the dragged end noted for it: its width becomes the one
// new sections start with, and the noted end is taken.
TEST_F(HandleDragTest, AStairSectionsEndDragRegistersTheSectionWithTheDraggedEnd)
{
    stairSection::forgetEditedWidth();
    const Location2 a = at(100.0, 150.0);
    const Location2 b = at(220.0, 150.0);
    stairSection flight;
    flight.deleteAllEdges();
    Line* edge = Line::withLineBox();
    edge->setPvector(pvector(a, b));
    flight.appendEdge(edge);
    flight.setWidth(47.0);
    ASSERT_NE(stairSection::defaultWidth(), 47.0);
    auto& group = endEdit(flight, 24);
    ASSERT_EQ(group.getHandles().size(), 2u);
    const Location2 from = group.getHandles()[1].devicePoint;
    const Location2 offset = planOffset(from, 40, 0);
    ASSERT_TRUE(drag(from, 40, 0));
    expectNearInHandleDrag(flight.getEndPoint(1), Location2(b.x + offset.x, b.y), 1e-9);
    EXPECT_EQ(stairSection::defaultWidth(), 47.0) << "the dragged section was not registered";
    EXPECT_FALSE(flight.hasEditedEnd()) << "the registration did not take the dragged end";
    dropEdit();
    stairSection::forgetEditedWidth();
}

TEST_F(HandleDragTest, TheFreeEndDragTakesTheEndToThePointer)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    Line line(pvector(start, end));
    auto& group = endEdit(line, 25);
    ASSERT_EQ(group.getHandles().size(), 2u);
    const Location2 from = group.getHandles()[1].devicePoint;
    const Location2 offset = planOffset(from, 30, -40);
    ASSERT_TRUE(drag(from, 30, -40));
    expectNearInHandleDrag(line.getEndPoint(ENDV), Location2(end.x + offset.x, end.y + offset.y), 1e-9);
    expectNearInHandleDrag(line.getEndPoint(STARTV), start, 1e-12);
    EXPECT_EQ(mSnapshots, 1);
}

TEST_F(HandleDragTest, AnArcsEndFollowsThePointerAndTheArcKeepsItsSweep)
{
    // A quarter arc round a centre in the window's middle.
    const Location2 centre = at(200.0, 150.0);
    const double radius = pixels(80.0);
    cirArc arc(centre, radius, 0.0, M_PI / 2.0, false);
    const double sweep = arc.getSweep();
    const Location2 start = arc.getEndPoint(STARTV);
    const Location2 end = arc.getEndPoint(ENDV);
    auto& group = endEdit(arc, 24);
    ASSERT_EQ(group.getHandles().size(), 2u);
    const Location2 from = group.getHandles()[1].devicePoint;
    expectNearInHandleDrag(from, mEdit->toDevicePoint(end), 1e-6);
    const Location2 offset = planOffset(from, 25, 12);
    ASSERT_TRUE(drag(from, 25, 12));
    EXPECT_TRUE(arc.isArc());
    expectNearInHandleDrag(arc.getEndPoint(ENDV), Location2(end.x + offset.x, end.y + offset.y), 1e-9);
    expectNearInHandleDrag(arc.getEndPoint(STARTV), start, 1e-9);
    EXPECT_NEAR(arc.getSweep(), sweep, 1e-9);
    EXPECT_NEAR(arc.getCenter().distanceTo(arc.getEndPoint(STARTV)), arc.getRadius(), 1e-9);
    EXPECT_NEAR(arc.getCenter().distanceTo(arc.getEndPoint(ENDV)), arc.getRadius(), 1e-9);
    EXPECT_EQ(mSnapshots, 1);
}

TEST_F(HandleDragTest, AnEndDraggedBackToWhereItWasCommitsNothing)
{
    const Location2 start = at(100.0, 100.0);
    const Location2 end = at(200.0, 100.0);
    Line line(pvector(start, end));
    auto& group = endEdit(line, 25);
    ASSERT_EQ(group.getHandles().size(), 2u);
    const Location2 from = group.getHandles()[1].devicePoint;
    const int x = static_cast<int>(std::lround(from.x));
    const int y = static_cast<int>(std::lround(from.y));
    ASSERT_TRUE(press(x, y));
    move(x + 40, y + 30);
    move(x, y);
    EXPECT_FALSE(release(x, y));
    expectNearInHandleDrag(line.getEndPoint(ENDV), end, 1e-12);
    expectNearInHandleDrag(line.getEndPoint(STARTV), start, 1e-12);
}

// A line that offers its own start as an end-point snap target.
class SnappingLine : public Line {
public:
    using Line::Line;
    lobject* clone() const override { return new SnappingLine(*this); }
    void getIntersections(SnapObject&, const ::transform&, std::vector<Location2>&) override {}
    void getIntersectionsWith(lobject&, const ::transform&, std::vector<Location2>&) override {}
    bool getSnapPoint(Location2& target, int32_t kind, const Location2& surfacePoint, double maxDistance,
                      SnapExtensionList&) override
    {
        if (kind != kSnapEndPoint || getStart().distanceTo(surfacePoint) > maxDistance) {
            return false;
        }
        target = getStart();
        return true;
    }
};

// The dragged end snaps to a target near the pointer, not to the targets of
// the line it reshapes; with Ctrl held it does not snap.
TEST_F(HandleDragTest, ADraggedEndSnapsToATargetNearThePointerButNotToItsOwnLine)
{
    plan floor{&mDocument};
    mView.setBasePlanPtr(&floor);
    const Location2 start = at(100.0, 100.0);
    snaptest::TargetObject target(kSnapEndPoint, at(300.0, 160.0));
    target.mHitDistance = pixels(2.0);
    mEditWindow.mObjects.push_back(&target);
    struct Case {
        int x;
        int y;
        bool ctrl;
        bool snaps;
    };
    // Beside the target; beside it with Ctrl; beside the dragged line's own
    // fixed end, which the line offers as a target.
    for (const Case& c : {Case{302, 158, false, true}, Case{302, 158, true, false}, Case{103, 102, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.ctrl ? " ctrl" : ""));
        SnappingLine line(pvector(start, at(200.0, 100.0)));
        mEditWindow.mObjects.push_back(&line);
        auto& group = endEdit(line, 25);
        ASSERT_EQ(group.getHandles().size(), 2u);
        host::setKeyDown(host::Key::Control, c.ctrl);
        const Location2 pointer = mEdit->toPlanPoint(Location2(c.x, c.y));
        ASSERT_TRUE(press(200, 100));
        move(250, 130);
        move(c.x, c.y);
        EXPECT_TRUE(release(c.x, c.y));
        host::setKeyDown(host::Key::Control, false);
        expectNearInHandleDrag(line.getEndPoint(STARTV), start, 1e-12);
        expectNearInHandleDrag(line.getEndPoint(ENDV), c.snaps ? at(300.0, 160.0) : pointer, 1e-9);
        dropEdit();
        mEditWindow.mObjects.pop_back();
    }
    // The line does offer its start there: the drag refused it.
    SnappingLine line(pvector(start, at(200.0, 100.0)));
    SnapExtensionList none;
    Location2 found;
    EXPECT_TRUE(line.getSnapPoint(found, kSnapEndPoint, at(103.0, 102.0), pixels(6.0), none));
    mEditWindow.mObjects.clear();
    mView.setBasePlanPtr(nullptr);
}

// In a plan window with "Cad Restricted" on, the dragged end snaps onto the
// drawing angles through the fixed end: a drag a few pixels off the line's
// own direction lands on it.
TEST_F(HandleDragTest, ADraggedEndSnapsOntoTheDrawingAnglesThroughTheFixedEnd)
{
    plan floor{&mDocument};
    mView.setBasePlanPtr(&floor);
    const Location2 start = at(100.0, 100.0);
    struct Case {
        bool planWindow;
        bool restricted;
        bool snaps;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << (c.planWindow ? "plan window" : "other window")
                                        << (c.restricted ? ", restricted" : ""));
        mEditWindow.mPlanWindow = c.planWindow;
        getPrefMgr().values().setInt(kPrefCadRestricted, c.restricted ? 1 : 0);
        Line line(pvector(start, at(200.0, 100.0)));
        auto& group = endEdit(line, 25);
        ASSERT_EQ(group.getHandles().size(), 2u);
        const Location2 pointer = mEdit->toPlanPoint(Location2(300, 103));
        ASSERT_TRUE(press(200, 100));
        move(250, 102);
        move(300, 103);
        EXPECT_TRUE(release(300, 103));
        // The window forgets the gesture's snap marks when it ends.
        info().resetSnap(true);
        expectNearInHandleDrag(line.getEndPoint(STARTV), start, 1e-12);
        expectNearInHandleDrag(line.getEndPoint(ENDV), c.snaps ? Location2(pointer.x, start.y) : pointer, 1e-9);
        dropEdit();
    }
    // The straight end of the arc-end drag marks its own line, and only it.
    mEditWindow.mPlanWindow = true;
    Line line(pvector(start, at(200.0, 100.0)));
    endEdit(line, 24);
    ASSERT_TRUE(press(200, 100));
    ASSERT_NE(info().getSnapEngine(), nullptr);
    EXPECT_EQ(info().getSnapEngine()->getTracking().size(), 1u);
    release(200, 100);
    info().resetSnap(true);
    EXPECT_TRUE(info().getSnapEngine()->getTracking().empty());
    dropEdit();
    mEditWindow.mPlanWindow = false;
    mView.setBasePlanPtr(nullptr);
}

// After each step the feedback shows the line from its fixed end to the
// dragged one, and no longer the line of the step before.
TEST_F(HandleDragTest, EachEndDragStepShowsTheLineToTheDraggedEnd)
{
    useFlatTransform();
    // Feedback is drawn for edits of the view's plan.
    plan floor{&mDocument};
    mView.setBasePlanPtr(&floor);
    const Location2 start = at(100.0, 100.0);
    Line line(pvector(start, at(200.0, 100.0)));
    auto& group = endEdit(line, 25);
    ASSERT_EQ(group.getHandles().size(), 2u);
    ASSERT_TRUE(press(200, 100));
    std::optional<Location2> before;
    // The steps lie far apart: the line is drawn with its layer's weight
    // at the view's scale, some tens of pixels wide.
    for (const Location2& pointer : {Location2(300, 100), Location2(120, 280), Location2(380, 120)}) {
        move(static_cast<int>(pointer.x), static_cast<int>(pointer.y));
        draw_test::Target target(400, 300);
        windContext context(&mView, target.holder);
        info().getMoveEdit()->drawEditFeedback(context);
        const auto drawnNear = [&target](const Location2& p) {
            for (int y = static_cast<int>(p.y) - 2; y <= static_cast<int>(p.y) + 2; ++y) {
                for (int x = static_cast<int>(p.x) - 2; x <= static_cast<int>(p.x) + 2; ++x) {
                    if (x >= 0 && y >= 0 && x < 400 && y < 300 && (target.at(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu) {
                        return true;
                    }
                }
            }
            return false;
        };
        // Near the dragged end and halfway from the fixed end.
        const Location2 towardEnd(100.0 + (pointer.x - 100.0) * 0.9, 100.0 + (pointer.y - 100.0) * 0.9);
        EXPECT_TRUE(drawnNear(towardEnd)) << pointer.x << "," << pointer.y;
        EXPECT_TRUE(drawnNear(Location2((100.0 + pointer.x) / 2, (100.0 + pointer.y) / 2)));
        if (before) {
            const Location2 old(100.0 + (before->x - 100.0) * 0.9, 100.0 + (before->y - 100.0) * 0.9);
            EXPECT_FALSE(drawnNear(old)) << "the line of the step before still shows at " << old.x << "," << old.y;
        }
        before = pointer;
    }
    const Location2 last = mEdit->toPlanPoint(Location2(380.0, 120.0));
    EXPECT_TRUE(release(380, 120));
    dropEdit();
    mView.setBasePlanPtr(nullptr);
    expectNearInHandleDrag(line.getEndPoint(STARTV), start, 1e-12);
    expectNearInHandleDrag(line.getEndPoint(ENDV), last, 1e-9);
}

// --- Corner drags ------------------------------------------------------------------------

// A rectangle polyline of the four corners, closed.
void makeRectangle(polyLine& outline, const std::array<Location2, 4>& corners)
{
    for (size_t i = 0; i < 4; ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    outline.setClosed(true);
}

// The corner group's handles drag one corner of a rectangle: a polyline's
// two edges at the vertex follow it, a box keeps square about its opposite
// corner. The other corners stay; one snapshot.
TEST_F(HandleDragTest, ACornerHandleDragsThatCornerOfARectangleAndTheOthersStay)
{
    const std::array<Location2, 4> corners{at(100.0, 100.0), at(220.0, 100.0), at(220.0, 190.0), at(100.0, 190.0)};
    for (const size_t handle : {size_t{0}, size_t{2}, size_t{3}}) {
        SCOPED_TRACE(handle);
        polyLine outline;
        makeRectangle(outline, corners);
        mSnapshots = 0;
        auto& group = endEdit(outline, CornerEditBehaviorGroup::kBehaviorId);
        ASSERT_EQ(group.getHandles().size(), 4u);
        // Handle i sits at the end of edge i.
        const size_t corner = (handle + 1) % 4;
        const Location2 from = group.getHandles()[handle].devicePoint;
        expectNearInHandleDrag(from, mEdit->toDevicePoint(corners[corner]), 1e-6);
        const Location2 offset = planOffset(from, 25, -15);
        ASSERT_TRUE(drag(from, 25, -15));
        const std::vector<Line*> edges = outline.getEdges();
        ASSERT_EQ(edges.size(), 4u);
        const Location2 moved(corners[corner].x + offset.x, corners[corner].y + offset.y);
        for (size_t i = 0; i < 4; ++i) {
            const Location2 expected = i == corner ? moved : corners[i];
            expectNearInHandleDrag(edges[i]->getEndPoint(STARTV), expected, 1e-9);
            expectNearInHandleDrag(edges[(i + 3) % 4]->getEndPoint(ENDV), expected, 1e-9);
        }
        EXPECT_TRUE(outline.isClosed());
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }

    CadRect box;
    box.setAxisPoints(at(100.0, 145.0), at(220.0, 145.0));
    box.setWidth(corners[0].distanceTo(corners[3]));
    const std::array<Location2, 4> before = box.getCorners();
    mSnapshots = 0;
    auto& group = endEdit(box, CornerEditBehaviorGroup::kBehaviorId);
    ASSERT_EQ(group.getHandles().size(), 4u);
    const Location2 from = group.getHandles()[1].devicePoint;
    expectNearInHandleDrag(from, mEdit->toDevicePoint(before[2]), 1e-6);
    const Location2 offset = planOffset(from, 30, 20);
    ASSERT_TRUE(drag(from, 30, 20));
    const std::array<Location2, 4> after = box.getCorners();
    expectNearInHandleDrag(after[2], Location2(before[2].x + offset.x, before[2].y + offset.y), 1e-9);
    expectNearInHandleDrag(after[0], before[0], 1e-9);
    EXPECT_EQ(mSnapshots, 1);
}

// With "Cad Restricted" on, a held corner snaps along rays through the ends
// of the two sides that meet at it; a free corner and an unrestricted drag
// mark nothing.
TEST_F(HandleDragTest, AHeldCornerMarksTheFarEndsOfItsSidesForTheSnap)
{
    const std::array<Location2, 4> corners{at(100.0, 100.0), at(220.0, 100.0), at(220.0, 190.0), at(100.0, 190.0)};
    mEditWindow.mPlanWindow = true;
    struct Case {
        int32_t id;
        bool restricted;
        size_t marks;
    };
    for (const Case& c : {Case{CornerEditBehavior::kBehaviorId, true, 2}, Case{CornerEditBehavior::kBehaviorId, false, 0},
                          Case{CornerEditBehavior::kFreeBehaviorId, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << (c.restricted ? ", restricted" : ""));
        getPrefMgr().values().setInt(kPrefCadRestricted, c.restricted ? 1 : 0);
        polyLine outline;
        makeRectangle(outline, corners);
        auto& corner = endEdit(outline, c.id);
        ASSERT_EQ(corner.getHandles().size(), 4u);
        // Handle 0 is the corner at the end of edge 0: the ends of edge 0
        // and edge 1 away from it.
        const Location2 from = corner.getHandles()[0].devicePoint;
        ASSERT_TRUE(press(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y))));
        ASSERT_NE(info().getSnapEngine(), nullptr);
        const auto& marks = info().getSnapEngine()->getTracking();
        ASSERT_EQ(marks.size(), c.marks);
        if (c.marks == 2) {
            expectNearInHandleDrag(marks[0]->getAnchor2D(), corners[0], 1e-9);
            expectNearInHandleDrag(marks[1]->getAnchor2D(), corners[2], 1e-9);
        }
        release(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)));
        info().resetSnap(true);
        dropEdit();
    }
    mEditWindow.mPlanWindow = false;
}

TEST_F(HandleDragTest, ACornerDraggedBackToWhereItWasCommitsNothing)
{
    const std::array<Location2, 4> corners{at(100.0, 100.0), at(220.0, 100.0), at(220.0, 190.0), at(100.0, 190.0)};
    polyLine outline;
    makeRectangle(outline, corners);
    auto& group = endEdit(outline, CornerEditBehaviorGroup::kBehaviorId);
    ASSERT_EQ(group.getHandles().size(), 4u);
    const int x = static_cast<int>(std::lround(group.getHandles()[0].devicePoint.x));
    const int y = static_cast<int>(std::lround(group.getHandles()[0].devicePoint.y));
    ASSERT_TRUE(press(x, y));
    move(x + 30, y + 30);
    move(x, y);
    EXPECT_FALSE(release(x, y));
    expectNearInHandleDrag(outline.getEdges()[0]->getEndPoint(ENDV), corners[1], 1e-12);
    expectNearInHandleDrag(outline.getEdges()[1]->getEndPoint(STARTV), corners[1], 1e-12);
    // A line has no corners to drag.
    Line line(pvector(corners[0], corners[1]));
    EXPECT_FALSE(canMoveCornerOf(line));
    EXPECT_FALSE(moveCornerOf(outline, 4, corners[0]));
}

} // namespace

// A line moved by its move handle snaps its own end onto another line's end
// near where the drag carries it, through the line move (id 3) and the move
// group (id 2) alike; with end snapping off, with Ctrl held, or where only
// its own former place is near, it moves by the pointer's offset.
TEST_F(HandleDragTest, AMovedLinesEndSnapsOntoAnotherLinesEndNearWhereTheDragCarriesIt)
{
    plan floor{&mDocument};
    mView.setBasePlanPtr(&floor);
    // A from (100, 100) to (200, 100); B from (120, 200) to (170, 260),
    // its move handle at (145, 230).
    Line a(pvector(at(100.0, 100.0), at(200.0, 100.0)));
    const Location2 target = a.getEndPoint(ENDV);
    struct Case {
        int32_t id;
        int dx;
        int dy;
        bool endSnapping;
        bool ctrl;
        bool snaps;
    };
    // The drag (83, -98) takes B's start to 3 pixels right of and 2 below
    // A's end; (3, -2) leaves it as near its own former place only.
    const Case cases[] = {
        {3, 83, -98, true, false, true}, {2, 83, -98, true, false, true}, {3, 83, -98, false, false, false},
        {3, 83, -98, true, true, false}, {3, 3, -2, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " by " << c.dx << "," << c.dy
                                        << (c.endSnapping ? "" : " no end snapping") << (c.ctrl ? " ctrl" : ""));
        getPrefMgr().values().setInt(kPrefCadSnapToEndPoints, c.endSnapping ? 1 : 0);
        const Location2 bStart = at(120.0, 200.0);
        const Location2 bEnd = at(170.0, 260.0);
        Line b(pvector(bStart, bEnd));
        mEditWindow.mObjects = {&a, &b};
        EditBehavior& mover =
            c.id == 3 ? lineMoveEdit(b)
                      : editWith(b, [](edit& e) { return EditBehaviorFactory::create(MoveEditBehaviorGroup::kBehaviorId, e); });
        ASSERT_EQ(mover.getHandles().size(), 1u);
        const Location2 handle = mover.getHandles().front().devicePoint;
        expectNearInHandleDrag(handle, Location2(145.0, 230.0), 1e-6);
        const Location2 offset = planOffset(handle, c.dx, c.dy);
        host::setKeyDown(host::Key::Control, c.ctrl);
        EXPECT_TRUE(drag(handle, c.dx, c.dy));
        host::setKeyDown(host::Key::Control, false);
        const Location2 moved =
            c.snaps ? Location2(target.x - bStart.x, target.y - bStart.y) : offset;
        expectNearInHandleDrag(b.getEndPoint(STARTV), Location2(bStart.x + moved.x, bStart.y + moved.y));
        expectNearInHandleDrag(b.getEndPoint(ENDV), Location2(bEnd.x + moved.x, bEnd.y + moved.y));
        dropEdit();
    }
    EXPECT_EQ(a.getEndPoint(ENDV), target);
    mEditWindow.mObjects.clear();
    mView.setBasePlanPtr(nullptr);
}

// A box that refuses to be resized.
class FixedSizeBox : public CadRect {
public:
    using CadRect::CadRect;
    bool canResize() const override { return false; }
    lobject* clone() const override { return new FixedSizeBox(*this); }
};

class ResizeDragTest : public HandleDragTest {
protected:
    // A box from (100, 120) to (220, 180) on the screen, its centre at
    // (160, 150), with the side of the edge selected.
    void makeBox(CadRect& box, int32_t edge)
    {
        box.setAxisPoints(at(100.0, 150.0), at(220.0, 150.0));
        box.setWidth(at(100.0, 120.0).distanceTo(at(100.0, 180.0)));
        mSelectedEdge = edge;
    }
    EditBehavior& resizeEdit(CadRect& box, int32_t id)
    {
        return editWith(box, [this, id](edit& e) {
            e.setSelectedEdge(mSelectedEdge);
            return EditBehaviorFactory::create(id, e);
        });
    }
    // The box made and its edit begun with the behaviour of the id; its
    // corners and centre kept as they were.
    EditBehavior& resizeBox(CadRect& box, int32_t id, int32_t edge)
    {
        makeBox(box, edge);
        mBefore = box.getCorners();
        mCentre = box.getPosition();
        return resizeEdit(box, id);
    }
    int32_t mSelectedEdge = -1;
    std::array<Location2, 4> mBefore;
    Location2 mCentre;
};

// A side handle dragged out or in scales the box about its centre by the
// change of the pointer's distance from the centre, through the resize and
// through the corner-resize group.
TEST_F(ResizeDragTest, ASideHandleDraggedOutOrInScalesTheBoxAboutItsCentre)
{
    struct Case {
        int32_t id;
        int32_t edge;
        double factor;
    };
    for (const Case& c : {Case{15, 0, 2.0}, Case{13, 0, 0.5}, Case{15, 2, 1.5}}) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " edge " << c.edge << " factor " << c.factor);
        CadRect box;
        mSnapshots = 0;
        EditBehavior& resize = resizeBox(box, c.id, c.edge);
        const std::array<Location2, 4> before = mBefore;
        const Location2 centre = mCentre;
        ASSERT_EQ(resize.getHandles().size(), 1u);
        const Location2 handle = resize.getHandles().front().devicePoint;
        const Location2 middle = mEdit->toDevicePoint(centre);
        const int tx = static_cast<int>(std::lround(middle.x + c.factor * (handle.x - middle.x)));
        const int ty = static_cast<int>(std::lround(middle.y + c.factor * (handle.y - middle.y)));
        const Location2 from = mEdit->toPlanPoint(handle);
        const Location2 to = mEdit->toPlanPoint(Location2(tx, ty));
        const double ratio = centre.distanceTo(to) / centre.distanceTo(from);
        EXPECT_NEAR(ratio, c.factor, 0.05);
        ASSERT_TRUE(drag(handle, tx - static_cast<int>(std::lround(handle.x)), ty - static_cast<int>(std::lround(handle.y))));
        const std::array<Location2, 4> after = box.getCorners();
        for (size_t i = 0; i < 4; ++i) {
            expectNearInHandleDrag(after[i], Location2(centre.x + ratio * (before[i].x - centre.x),
                                           centre.y + ratio * (before[i].y - centre.y)));
        }
        expectNearInHandleDrag(box.getPosition(), centre);
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// A resize released at its starting distance from the centre, or on the
// centre itself, leaves the box as it was and answers false; released twice
// as far out it doubles the box. A box that cannot be resized shows no
// resize handle.
TEST_F(ResizeDragTest, AResizeBackToItsDistanceOrOntoTheCentreCommitsNothing)
{
    CadRect box;
    EditBehavior& resize = resizeBox(box, ResizeEditBehavior::kBehaviorId, 0);
    const std::array<Location2, 4> before = mBefore;
    const Location2 centre = mCentre;
    ASSERT_EQ(resize.getHandles().size(), 1u);
    const Location2 start = mEdit->toPlanPoint(resize.getHandles().front().devicePoint);
    resize.setStartPoint(start);
    std::vector<lobject*> changed{&box};
    const Location2 mirrored(2.0 * centre.x - start.x, 2.0 * centre.y - start.y);
    for (const Location2& end : {mirrored, centre, start}) {
        mEdit->setPlanPoint(end);
        EXPECT_FALSE(resize.mouseUp(changed, &box, nullptr)) << end.x << "," << end.y;
        const std::array<Location2, 4> after = box.getCorners();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(after[i], before[i]);
        }
    }
    mEdit->setPlanPoint(Location2(2.0 * start.x - centre.x, 2.0 * start.y - centre.y));
    EXPECT_TRUE(resize.mouseUp(changed, &box, nullptr));
    const std::array<Location2, 4> after = box.getCorners();
    for (size_t i = 0; i < 4; ++i) {
        expectNearInHandleDrag(after[i], Location2(2.0 * before[i].x - centre.x, 2.0 * before[i].y - centre.y));
    }
    dropEdit();

    FixedSizeBox fixed;
    makeBox(fixed, 0);
    for (const int32_t id : {15, 13}) {
        EXPECT_TRUE(resizeEdit(fixed, id).getHandles().empty()) << id;
        dropEdit();
    }
}

// With "Cad Restricted" on, the resize marks its centre for the snap, along
// the grabbed handle's direction.
TEST_F(ResizeDragTest, AResizeMarksItsCentreForTheSnapWhenRestricted)
{
    mEditWindow.mPlanWindow = true;
    for (const bool restricted : {true, false}) {
        SCOPED_TRACE(restricted);
        getPrefMgr().values().setInt(kPrefCadRestricted, restricted ? 1 : 0);
        CadRect box;
        EditBehavior& resize = resizeBox(box, ResizeEditBehavior::kBehaviorId, 0);
        ASSERT_EQ(resize.getHandles().size(), 1u);
        const Location2 from = resize.getHandles().front().devicePoint;
        ASSERT_TRUE(press(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y))));
        const auto& marks = info().getSnapEngine()->getTracking();
        ASSERT_EQ(marks.size(), restricted ? 1u : 0u);
        if (restricted) {
            expectNearInHandleDrag(marks.front()->getAnchor2D(), mCentre, 1e-9);
        }
        release(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)));
        info().resetSnap(true);
        dropEdit();
    }
    mEditWindow.mPlanWindow = false;
}

// Each of a box's four side handles sits in the middle of its own side and
// drags that side alone, straight across itself, whichever side the click
// that selected the box was nearest; the opposite side stays, or, in the
// symmetric drag, moves out or in by as much.
TEST_F(ResizeDragTest, EachSideHandleOfABoxDragsItsOwnSide)
{
    struct Case {
        int32_t id;
        int32_t handle;
        Location2 place;                 // where the handle shows
        int dx, dy;                      // the drag, in pixels
        std::array<double, 4> expected;  // left, top, right, bottom after it
    };
    // The box stands from (100, 120) to (220, 180) on the screen.
    const Case cases[] = {
        {EdgeEditBehavior::kBehaviorId, 0, {160, 120}, 0, -30, {100, 90, 220, 180}},
        {EdgeEditBehavior::kBehaviorId, 1, {220, 150}, 30, 0, {100, 120, 250, 180}},
        {EdgeEditBehavior::kBehaviorId, 2, {160, 180}, 0, 30, {100, 120, 220, 210}},
        {EdgeEditBehavior::kBehaviorId, 3, {100, 150}, -30, 0, {70, 120, 220, 180}},
        {EdgeEditBehavior::kBehaviorId, 1, {220, 150}, -45, 12, {100, 120, 175, 180}},
        {EdgeEditBehavior::kSymmetricBehaviorId, 0, {160, 120}, 0, -30, {100, 90, 220, 210}},
        {EdgeEditBehavior::kSymmetricBehaviorId, 3, {100, 150}, 20, 0, {120, 120, 200, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " handle " << c.handle << " drag " << c.dx << "," << c.dy);
        CadRect box;
        mSnapshots = 0;
        // The click picked the side after the one whose handle is dragged.
        EditBehavior& drag = resizeBox(box, c.id, (c.handle + 1) % 4);
        ASSERT_EQ(drag.getHandles().size(), 4u);
        const Location2 handle = drag.getHandles()[static_cast<size_t>(c.handle)].devicePoint;
        expectNearInHandleDrag(handle, c.place, 1e-6);
        ASSERT_TRUE(this->drag(handle, c.dx, c.dy));
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const Location2& corner : box.getCorners()) {
            const Location2 shown = mEdit->toDevicePoint(corner);
            left = std::min(left, shown.x);
            right = std::max(right, shown.x);
            top = std::min(top, shown.y);
            bottom = std::max(bottom, shown.y);
        }
        EXPECT_NEAR(left, c.expected[0], 1e-6);
        EXPECT_NEAR(top, c.expected[1], 1e-6);
        EXPECT_NEAR(right, c.expected[2], 1e-6);
        EXPECT_NEAR(bottom, c.expected[3], 1e-6);
        EXPECT_EQ(mSnapshots, 1);
        dropEdit();
    }
}

// While the resize runs, the box shown after each step is the box scaled by
// the whole change of the pointer's distance from the centre so far.
TEST_F(ResizeDragTest, EachResizeStepShowsTheBoxScaledByTheWholeDragSoFar)
{
    CadRect box;
    EditBehavior& resize = resizeBox(box, ResizeEditBehavior::kBehaviorId, 0);
    const std::array<Location2, 4> before = mBefore;
    const Location2 centre = mCentre;
    ASSERT_EQ(resize.getHandles().size(), 1u);
    const Location2 handle = resize.getHandles().front().devicePoint;
    const Location2 start = mEdit->toPlanPoint(handle);
    const int x = static_cast<int>(std::lround(handle.x));
    const int y = static_cast<int>(std::lround(handle.y));
    ASSERT_TRUE(press(x, y));
    for (const auto& [dx, dy] : {std::pair{-10, -20}, std::pair{6, -35}, std::pair{3, 12}}) {
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        move(x + dx, y + dy);
        const double ratio = centre.distanceTo(mEdit->toPlanPoint(Location2(x + dx, y + dy))) / centre.distanceTo(start);
        const auto* shown = dynamic_cast<const CadRect*>(resize.getEditObjectRecord().getFirst().get());
        ASSERT_NE(shown, nullptr);
        const std::array<Location2, 4> corners = shown->getCorners();
        for (size_t i = 0; i < 4; ++i) {
            expectNearInHandleDrag(corners[i], Location2(centre.x + ratio * (before[i].x - centre.x),
                                             centre.y + ratio * (before[i].y - centre.y)));
        }
        EXPECT_EQ(box.getCorners(), before) << "the box changed before the release";
    }
    release(x + 3, y + 12);
    dropEdit();
}
