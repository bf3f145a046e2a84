// An edge of a polyline dragged by its handle moves across itself to the
// pointer, its neighbours following; so do the sides of boxes and lines.
// The moved polyline is undone from the document's snapshot and saved as
// moved.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/CadRect.h"
#include "cad/polyLine.h"
#include "document/SaveUndoTestSupport.h"
#include "document/UndoRedo.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/editHandle.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "shape/Surface.h"

namespace {

using edittest::EditFixture;

class PolyLineEdgeEditTest : public EditFixture {
protected:
    PolyLineEdgeEditTest()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mView.setBasePlanPtr(mDocument.getFloorPlan(1));
        mView.setOpen(true);
        mView.setViewType(1);
    }
    ~PolyLineEdgeEditTest() override
    {
        if (mEdit != nullptr) {
            dropEdit();
        }
    }

    // An edge drag of the object made the window's move edit.
    EdgeEditBehavior& edgeEdit(lobject& object)
    {
        mEdit = new edit(mView);
        mEdit->setObject(&object);
        auto behavior = std::make_unique<EdgeEditBehavior>(mEdit, false);
        EdgeEditBehavior& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        mEdit->refreshHandles();
        info().setMoveEdit(mEdit);
        return made;
    }
    void dropEdit()
    {
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
    // The closed or open polyline through device points, put on the floor.
    polyLine* polylineOnFloor(const std::vector<Location2>& devicePoints, bool closed)
    {
        auto* poly = new polyLineS;
        for (size_t i = 0; i + 1 < devicePoints.size(); ++i) {
            poly->appendEdge(new Line(pvector(at(devicePoints[i].x, devicePoints[i].y),
                                              at(devicePoints[i + 1].x, devicePoints[i + 1].y))));
        }
        if (closed) {
            poly->appendEdge(new Line(pvector(at(devicePoints.back().x, devicePoints.back().y),
                                              at(devicePoints.front().x, devicePoints.front().y))));
        }
        poly->setClosed(closed);
        poly->recalculate();
        mDocument.getFloorPlan(1)->addObject(poly);
        return poly;
    }
};

using Segments = std::vector<std::pair<Location2, Location2>>;

Segments segmentsOf(const polyLine& poly)
{
    Segments segments;
    for (const Line* edge : poly.getEdges()) {
        segments.emplace_back(edge->getStart(), edge->getEndPoint(ENDV));
    }
    return segments;
}

::testing::AssertionResult connected(const polyLine& poly)
{
    const Segments segments = segmentsOf(poly);
    const size_t joints = poly.isClosed() ? segments.size() : segments.size() - 1;
    for (size_t i = 0; i < joints; ++i) {
        const Location2& end = segments[i].second;
        const Location2& next = segments[(i + 1) % segments.size()].first;
        if (end.distanceTo(next) > 1e-9) {
            return ::testing::AssertionFailure() << "edge " << i << " does not meet the next one";
        }
    }
    return ::testing::AssertionSuccess();
}

// The polyline on the first floor (the only object there).
polyLine* polylineOf(Document& document)
{
    for (lobject* object : document.getFloorPlan(1)->getAnnotationList()) {
        if (auto* poly = dynamic_cast<polyLine*>(object)) {
            return poly;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(PolyLineEdgeEditTest, TheDraggedEdgeMovesToThePointerWithItsNeighboursJoined)
{
    struct Case {
        const char* what;
        bool closed;
        int32_t edge;
        int dx;
        int dy;
    };
    // Clockwise on the plan (y up) when closed: edge 0 runs up the left side,
    // edge 1 along the top, edge 2 down the right side, edge 3 along the
    // bottom. Device y grows downwards.
    const Case cases[] = {
        {"the top up, outwards", true, 1, 7, -30},
        {"the top down, inwards", true, 1, -5, 24},
        {"the right side outwards", true, 2, 45, 9},
        {"the left side inwards", true, 0, 30, 0},
        {"the bottom outwards", true, 3, 0, 36},
        {"the middle of an open chain", false, 1, 0, -30},
        {"the first edge of an open chain", false, 0, -21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polyLine* poly = polylineOnFloor({{100, 200}, {100, 100}, {250, 100}, {250, 200}}, c.closed);
        const int32_t count = poly->numEdges();
        const Segments before = segmentsOf(*poly);
        EdgeEditBehavior& behavior = edgeEdit(*poly);
        ASSERT_EQ(static_cast<int32_t>(behavior.getHandles().size()), count);
        const Location2 from = behavior.getHandles()[size_t(c.edge)].devicePoint;
        const Location2 grabbed = at(from.x, from.y);
        const Location2 to = at(std::lround(from.x) + c.dx, std::lround(from.y) + c.dy);
        mSnapshots = 0;
        ASSERT_TRUE(drag(from, c.dx, c.dy));
        EXPECT_EQ(mSnapshots, 1);

        ASSERT_EQ(poly->numEdges(), count);
        EXPECT_EQ(poly->isClosed(), c.closed);
        EXPECT_TRUE(connected(*poly));
        const Line& moved = poly->getLine(c.edge);
        // The edge keeps its direction and passes through the pointer.
        const Vector2 was(before[size_t(c.edge)].first, before[size_t(c.edge)].second);
        EXPECT_NEAR(moved.getDirection(STARTV).dx, was.dx, 1e-9);
        EXPECT_NEAR(moved.getDirection(STARTV).dy, was.dy, 1e-9);
        EXPECT_NEAR(moved.sideOf(to), 0.0, 1e-9);
        EXPECT_GT(std::fabs(Line(pvector(before[size_t(c.edge)].first, before[size_t(c.edge)].second)).sideOf(to)),
                  1.0);
        EXPECT_NE(moved.sideOf(grabbed), 0.0);
        // Edges that are not neighbours stay where they were.
        for (int32_t i = 0; i < count; ++i) {
            const bool neighbour = i == poly->prevIndex(c.edge) || i == poly->nextIndex(c.edge);
            if (i != c.edge && !(neighbour && (c.closed || (i - c.edge == 1 || c.edge - i == 1)))) {
                EXPECT_EQ(segmentsOf(*poly)[size_t(i)], before[size_t(i)]) << "edge " << i;
            }
        }
        dropEdit();
        mDocument.getFloorPlan(1)->removeObject(poly);
        delete poly;
    }
}

TEST_F(PolyLineEdgeEditTest, ABoxSideFollowsThePointerToo)
{
    // The box's axis runs along plan x; its edge is the side at the axis'
    // left, the top on the screen.
    CadRect box;
    box.setAxisPoints(at(100, 150), at(250, 150));
    box.setWidth(at(100, 150).distanceTo(at(100, 100)) * 2.0);
    for (const int dy : {-20, 15}) {
        SCOPED_TRACE(dy);
        CadRect copy(box);
        EdgeEditBehavior& behavior = edgeEdit(copy);
        ASSERT_FALSE(behavior.getHandles().empty());
        const Location2 from = behavior.getHandles()[0].devicePoint;
        const pvector before = copy.getEdgeBox(0);
        const Location2 to = at(std::lround(from.x), std::lround(from.y) + dy);
        ASSERT_GT(std::fabs(Line(before).sideOf(to)), 1.0);
        ASSERT_TRUE(drag(from, 0, dy));
        EXPECT_NEAR(Line(copy.getEdgeBox(0)).sideOf(to), 0.0, 1e-9) << "the side passes through the pointer";
        EXPECT_NEAR(copy.getEdgeBox(2).getStart().y, box.getEdgeBox(2).getStart().y, 1e-9) << "the far side stays";
        dropEdit();
    }
}

TEST_F(PolyLineEdgeEditTest, TheMovedEdgeIsUndoneFromTheSnapshotAndSavedAsMoved)
{
    testing_support::FileSettings settings("polyline-edge-undo");
    testing_support::HookGuard<UndoRedoPoster> poster{setUndoRedoPoster, [] {}};
    // The edit's snapshot request goes to the document, as in the program.
    testing_support::HookGuard<UndoSnapshotHook> snapshots{setUndoSnapshotHook, nullptr};
    testing_support::ViewSlotGuard slot(0, &mView);
    polyLine* poly = polylineOnFloor({{100, 200}, {100, 100}, {250, 100}, {250, 200}}, true);
    const Segments before = segmentsOf(*poly);
    mDocument.deferSnapshot(true);
    processPostedUndoRedo();
    ASSERT_EQ(mDocument.getUndoIndex(), 1);

    EdgeEditBehavior& behavior = edgeEdit(*poly);
    ASSERT_EQ(behavior.getHandles().size(), 4u);
    ASSERT_TRUE(drag(behavior.getHandles()[1].devicePoint, 0, -30));
    dropEdit();
    const Segments moved = segmentsOf(*poly);
    ASSERT_NE(moved, before);
    EXPECT_EQ(mDocument.getUndoIndex(), 2);

    // Saved and read back: the moved edges, closed.
    object_test::FileLikeStream out;
    poly->writeObject(out);
    object_test::FileLikeStream in(out.bytes());
    std::unique_ptr<lobject> back(readObject(in));
    auto* read = dynamic_cast<polyLine*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isClosed());
    EXPECT_EQ(segmentsOf(*read), moved);

    // Undone: the floor holds the polyline as it was before the drag.
    mDocument.postUndo(&mView);
    processPostedUndoRedo();
    polyLine* restored = polylineOf(mDocument);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isClosed());
    const Segments undone = segmentsOf(*restored);
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < undone.size(); ++i) {
        EXPECT_LT(undone[i].first.distanceTo(before[i].first), 1e-9) << i;
        EXPECT_LT(undone[i].second.distanceTo(before[i].second), 1e-9) << i;
    }
}
