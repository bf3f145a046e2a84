// Handles of geometric objects, the move through its handle, and the move
// groups, driven on the test window by mouse sequences.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "shell/PrefMgr.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/EdgeEditBehaviorGroup.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditHandleData.h"
#include "edit/EditRotateVisitor.h"
#include "edit/GetEditHandlesVisitor.h"
#include "edit/MoveEditBehavior.h"
#include "model/SnapAlgorithm.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/editEntry.h"
#include "host/KeyState.h"
#include "shape/Surface.h"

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
    // An edit without behaviours, made the window's move edit.
    void startEmptyEdit()
    {
        mEdit = new edit(mView);
        info().setMoveEdit(mEdit);
    }
    // The plan point under a device point.
    Location2 at(double x, double y)
    {
        const std::optional<Location3> p = projectDevicePoint(mView, Location2(x, y), *mView.getDefaultSurface());
        return p ? Location2(p->x, p->y) : Location2();
    }
    // The handle descriptions the object gives a behaviour of the id.
    EditHandleDataArray handlesFor(lobject& object, int32_t id)
    {
        GenericEditBehavior asking(mEdit, id, false);
        EditHandleDataArray records;
        GetEditHandlesVisitor visitor(asking, records);
        object.accept(visitor);
        return records;
    }
    // Presses on the device point, moves in three steps by (dx, dy) and
    // releases; answers the release.
    bool drag(const Location2& from, int dx, int dy)
    {
        const int x = static_cast<int>(std::lround(from.x));
        const int y = static_cast<int>(std::lround(from.y));
        if (!press(x, y)) {
            return false;
        }
        move(x + dx / 3, y + dy / 3);
        move(x + 2 * dx / 3, y + 2 * dy / 3);
        move(x + dx, y + dy);
        return release(x + dx, y + dy);
    }
    // The plan offset of (dx, dy) pixels from the device point.
    Location2 planOffset(const Location2& from, int dx, int dy) const
    {
        const Location2 a = mEdit->toPlanPoint(from);
        const Location2 b = mEdit->toPlanPoint(Location2(from.x + dx, from.y + dy));
        return Location2(b.x - a.x, b.y - a.y);
    }
};

void expectNear(const Location2& p, const Location2& q, double tolerance = 1e-9)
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
    expectNear(handle.position, line.getPosition());
    EXPECT_EQ(handle.promptId, kPromptMoveHandle);
    EXPECT_EQ(handle.shape, kHandleSquare);
    expectNear(handle.devicePoint, Location2(150.0, 110.0), 1e-6);

    const Location2 offset = planOffset(Location2(150.0, 110.0), 30, -12);
    ASSERT_TRUE(drag(handle.devicePoint, 30, -12));
    expectNear(line.getStart(), Location2(start.x + offset.x, start.y + offset.y));
    expectNear(line.getEndPoint(ENDV), Location2(end.x + offset.x, end.y + offset.y));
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
    expectNear(line.getStart(), start, 1e-12);
}

TEST_F(HandleDragTest, AMoveEndingAtItsStartAnswersFalse)
{
    Line line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    auto& mover = editWith(line, [](edit& e) { return std::make_unique<MoveEditBehavior>(&e); });
    mover.setStartPoint(Location2(2.0, 1.0));
    mEdit->setPlanPoint(Location2(2.0, 1.0));
    std::vector<lobject*> changed{&line};
    EXPECT_FALSE(mover.mouseUp(changed, &line, nullptr));
    expectNear(line.getStart(), Location2(1.0, 1.0));
    mEdit->setPlanPoint(Location2(2.5, 0.5));
    EXPECT_TRUE(mover.mouseUp(changed, &line, nullptr));
    expectNear(line.getStart(), Location2(1.5, 0.5));
}

TEST_F(HandleDragTest, AnObjectThatCannotMoveGetsNoHandlesAndCannotBeDragged)
{
    FixedLine line(pvector(Location2(1.0, 1.0), Location2(3.0, 1.0)));
    EditBehavior& group = lineMoveEdit(line);
    EXPECT_TRUE(group.getHandles().empty());
    const Location2 from = mEdit->toDevicePoint(line.getPosition());
    EXPECT_FALSE(press(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y))));
    expectNear(line.getStart(), Location2(1.0, 1.0));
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
        expectNear(records[0].position, c.slides ? cursor : line.getPosition(), 1e-9);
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
    expectNear(kept[0].position, outside.getPosition());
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
    expectNear(records[0].position, corners[1]);
    expectNear(records[3].position, corners[0]);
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
    expectNear(centres[0], corners[0]);
    expectNear(centres[1], corners[2]);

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
    expectNear(ends[0].position, start);
    expectNear(ends[1].position, line.getEndPoint(ENDV));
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
    expectNear(records[0].position, line.mLabel);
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
    info().setMoveEdit(nullptr);
    edit::destroy(mEdit);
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
        expectNear(handle.devicePoint, Location2(150.0, 100.0), 1e-6);
        host::setKeyDown(host::Key::Control, c.ctrl);
        Location2 offset = planOffset(handle.devicePoint, c.dx, c.dy);
        if (!c.ctrl) {
            offset.x = 0.0; // the line runs along x: only the part across it counts
        }
        ASSERT_TRUE(drag(handle.devicePoint, c.dx, c.dy));
        host::setKeyDown(host::Key::Control, false);
        expectNear(line.getStart(), Location2(start.x + offset.x, start.y + offset.y), 1e-9);
        expectNear(line.getEndPoint(ENDV), Location2(end.x + offset.x, end.y + offset.y), 1e-9);
        EXPECT_GT(std::abs(offset.y), 0.0);
        EXPECT_EQ(mSnapshots, 1);
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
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
    expectNear(line.getStart(), start);
    expectNear(line.getEndPoint(ENDV), end);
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
    expectNear(line.getStart(), Location2(start.x, start.y + offset.y), 1e-9);
    expectNear(line.getEndPoint(ENDV), Location2(end.x, end.y + offset.y), 1e-9);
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
}

// A four-sided outline that records the offsets of its edges.
class FourSided : public Line {
public:
    using Line::Line;
    lobject* clone() const override { return new FourSided(*this); }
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
    FourSided outline(pvector(Location2(0, 0), Location2(4, 0)));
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
    // Edge 0 runs along +x: its right-hand side is -y.
    EXPECT_NEAR(edge.offsetOf(Location2(7.0, -1.5)), 1.5, 1e-12);
    const Vector2 v = edge.offsetVectorOf(Location2(7.0, -1.5));
    EXPECT_NEAR(v.dy * v.length, -1.5, 1e-12);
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

} // namespace
