#include <algorithm>
#include <iterator>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/WallOutlineEdges.h"
#include "document/SaveUndoTestSupport.h"
#include "document/UndoRedo.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "edit/AllowedBehaviorVisitor.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/EditSurfaceData.h"
#include "edit/MakeEditProxyObjectVisitor.h"
#include "model/FindInfo.h"
#include "platform/frameBox.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/CurvedTurns.h"
#include "wall/WallPolyLine.h"
#include "wall/wPolyEdge.h"

namespace {

using edittest::EditFixture;

// An object that counts its deletions, to watch the controller's proxy slot.
class CountedProxy : public lobject {
public:
    explicit CountedProxy(int& deleted) : mDeleted(deleted) {}
    ~CountedProxy() override { ++mDeleted; }

    int& mDeleted;
};

class EditProxyTest : public EditFixture {
protected:
    EditProxyTest()
    {
        mView.setBasePlanPtr(&mPlan);
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
    }
    ~EditProxyTest() override
    {
        if (mEdit != nullptr) {
            edit::destroy(mEdit);
        }
    }

    // An edit of the object picked with the surface parameters.
    edit& editPicked(lobject& object, const std::shared_ptr<FindInfoData>& params)
    {
        FindInfoResult picked(&object);
        picked.mData = params;
        mEdit = new edit(mView, picked);
        info().setEdit(mEdit);
        return *mEdit;
    }

    plan mPlan{&mDocument};
    Wall mWall;
};

TEST_F(EditProxyTest, WallOnTheDefaultSurfaceIsEditedAsItself)
{
    edit& controller = editPicked(mWall, FindInfoData::sharedDefault());
    EXPECT_EQ(controller.getObject(), &mWall);
    EXPECT_EQ(controller.getEditProxy(), nullptr);
}

TEST_F(EditProxyTest, WallOnAFaceGetsItsOutlineAsProxy)
{
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        edit& controller = editPicked(mWall, getBoxEditSurfaceData(face));
        auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->getReferredObject(), &mWall);
        EXPECT_FALSE(proxy->usesPlanSurface());
        ASSERT_EQ(proxy->numEdges(), 1);
        EXPECT_EQ(proxy->getLine(0).getBox().getStart(), Location2(0.0, 0.0));
        EXPECT_EQ(proxy->getLine(0).getBox().getEndPoint(ENDV), Location2(120.0, 0.0));
        edit::destroy(mEdit);
    }
}

TEST_F(EditProxyTest, ThickWallsHaveTheirPlanPolygonAsProxy)
{
    mWall.setThickness(6.0);
    edit& controller = editPicked(mWall, getBoxEditSurfaceData(3));
    auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->isClosed());
    ASSERT_EQ(proxy->numEdges(), 4);
    // Anticlockwise from the start's right-hand corner.
    EXPECT_EQ(proxy->getLine(0).getBox().getStart(), Location2(0.0, -3.0));
    EXPECT_EQ(proxy->getLine(1).getBox().getStart(), Location2(120.0, -3.0));
    EXPECT_EQ(proxy->getLine(2).getBox().getStart(), Location2(120.0, 3.0));
    EXPECT_EQ(proxy->getLine(3).getBox().getStart(), Location2(0.0, 3.0));
}

TEST_F(EditProxyTest, NewProxyDeletesTheOneBefore)
{
    int deleted = 0;
    edit& controller = editPicked(mWall, getBoxEditSurfaceData(2));
    controller.setEditProxy(std::make_unique<CountedProxy>(deleted));
    EXPECT_EQ(deleted, 0);
    // Taking the wall again builds a new proxy, which replaces the old one.
    controller.setObject(&mWall);
    EXPECT_EQ(deleted, 1);
    EXPECT_NE(dynamic_cast<WallPolyLine*>(controller.getEditProxy()), nullptr);
    // The controller's own proxy goes with it.
    controller.setEditProxy(std::make_unique<CountedProxy>(deleted));
    EXPECT_EQ(deleted, 1);
    edit::destroy(mEdit);
    EXPECT_EQ(deleted, 2);
}

TEST_F(EditProxyTest, MultipleSelectionGetsNoProxy)
{
    Wall other;
    edit& controller = editPicked(mWall, getBoxEditSurfaceData(0));
    controller.setEditProxy(nullptr);
    controller.selectObjects({&mWall, &other});
    ASSERT_FALSE(controller.isSingleObjectEdit());
    makeEditProxy(controller, mWall);
    EXPECT_EQ(controller.getEditProxy(), nullptr);
}

TEST_F(EditProxyTest, FramingSymbolsAndOtherObjectsGetNoProxy)
{
    frameBox framing;
    baseSymbol symbol(&mDocument);
    lobject plain;
    for (lobject* object : std::vector<lobject*>{&framing, &symbol, &plain}) {
        edit& controller = editPicked(*object, getBoxEditSurfaceData(1));
        EXPECT_EQ(controller.getObject(), object);
        EXPECT_EQ(controller.getEditProxy(), nullptr);
        edit::destroy(mEdit);
    }
}

// A wall 120 long, 6 thick, from 0 up to 96 on a floor of its document,
// picked on one of its faces as an elevation or a 3D view picks it.
class WallFaceProxyTest : public EditProxyTest {
protected:
    WallFaceProxyTest()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(1);
        mView.setBasePlanPtr(mFloor);
        mFaced = new Wall();
        mFaced->initFromLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)), {}, {}, 6.0, mFloor, 8);
        mFaced->setDocument(mDocument);
        mFaced->getHeightSegments().clear();
        for (const auto& [kind, height] : {std::pair{1, 96.0}, std::pair{2, 0.0}}) {
            WallHeightSegment segment(kind, height, height);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, 120.0);
            mFaced->getHeightSegments().push_back(segment);
        }
        WallPolyLine::resetStackedWallWarning();
    }

    static int32_t edgeWith(const polyLine& outline, uint16_t flag)
    {
        return testing_support::edgeWithFlag(outline, flag);
    }
    std::vector<WallHeightSegment> segmentsOfKind(int32_t kind) const
    {
        return testing_support::heightSegmentsOfKind(*mFaced, kind);
    }

    plan* mFloor = nullptr;
    Wall* mFaced = nullptr;
};

// On a face of the wall the proxy is the wall's elevation: the start edge
// rises at 0, the top runs to the end edge at the wall's length, the end
// edge falls and the bottom runs back, whichever side or part selector
// the face has; any other surface keeps the plan polygon.
TEST_F(WallFaceProxyTest, AWallPickedOnAFaceHasItsElevationOutlineAsProxy)
{
    struct Case {
        int32_t part;
        int16_t side;
    };
    const uint16_t kinds[] = {wPolyEdge::kStartEnd, wPolyEdge::kTopEdge, wPolyEdge::kEndEnd, wPolyEdge::kBottomEdge};
    const Location2 starts[] = {{0, 0}, {0, 96}, {120, 96}, {120, 0}};
    // A plain wall has no lower part: selectors 1 and 2 both give its whole
    // outline.
    for (const Case c : {Case{1, 0}, Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << "part " << c.part << " side " << c.side);
        edit& controller = editPicked(*mFaced, std::make_shared<WallEditSurfaceData>(c.part, c.side));
        auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->getWall(), mFaced);
        EXPECT_EQ(proxy->getPartCode(), 0);
        EXPECT_FALSE(proxy->usesPlanSurface());
        EXPECT_TRUE(proxy->isClosed());
        ASSERT_EQ(proxy->numEdges(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(edgeWith(*proxy, kinds[i]), i);
            EXPECT_EQ(proxy->getLine(i).getEndPoint(STARTV), starts[i]) << i;
        }
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
    // A box face is no face of the wall: the plan polygon, 6 across.
    edit& controller = editPicked(*mFaced, getBoxEditSurfaceData(3));
    auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(proxy->numEdges(), 4);
    EXPECT_EQ(edgeWith(*proxy, wPolyEdge::kTopEdge), -1);
    EXPECT_EQ(proxy->getLine(0).getBox().getStart(), Location2(0.0, -3.0));
}

// Dragging the outline's edges on a face reaches the wall: the top edge up
// 12 gives one top segment 12 higher over the whole wall with the bottom
// kept; the end edge out 24 moves the wall's end and keeps its start.
TEST_F(WallFaceProxyTest, DraggingTheFaceOutlinesEdgesRaisesTheWallsTopAndMovesItsEnd)
{
    edit& controller = editPicked(*mFaced, std::make_shared<WallEditSurfaceData>(1, 0));
    auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
    ASSERT_NE(proxy, nullptr);
    mFaced->offsetEdge(edgeWith(*proxy, wPolyEdge::kTopEdge), 12.0, &controller);
    const std::vector<WallHeightSegment> tops = segmentsOfKind(1);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_DOUBLE_EQ(tops[0].getPosition(0), 0.0);
    EXPECT_DOUBLE_EQ(tops[0].getPosition(1), 120.0);
    EXPECT_DOUBLE_EQ(tops[0].getHeight(0), 108.0);
    EXPECT_DOUBLE_EQ(tops[0].getHeight(1), 108.0);
    const std::vector<WallHeightSegment> bottoms = segmentsOfKind(2);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), 0.0);
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(1), 0.0);
    // The plan view of the wall did not move.
    EXPECT_EQ(mFaced->getEndPoint(0), Location2(0.0, 0.0));
    EXPECT_EQ(mFaced->getEndPoint(1), Location2(120.0, 0.0));

    mFaced->offsetEdge(edgeWith(*proxy, wPolyEdge::kEndEnd), 24.0, &controller);
    EXPECT_NEAR(mFaced->getEndPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(mFaced->getEndPoint(0).y, 0.0, 1e-9);
    EXPECT_NEAR(mFaced->getEndPoint(1).x, 144.0, 1e-9);
    EXPECT_NEAR(mFaced->getEndPoint(1).y, 0.0, 1e-9);
}

// The wall seen square on from the side of the face the drag works on, ten
// pixels a unit, as a 3D view shows it; its top edge or its end edge
// dragged on that face by its handle.
class WallFaceDragTest : public WallFaceProxyTest {
protected:
    static constexpr double kWidth = 800.0;
    static constexpr double kHeight = 600.0;

    // Looks level at the target from the eye the distance off toward the
    // (horizontal, unit) direction away, the target in the middle of the
    // window, the pixels a unit across the sight.
    void lookFrom(const Location3& target, const Location2& away, double distance, double pixelsPerUnit)
    {
        const double was = screenAspect;
        screenAspect = -1.0;
        devTrans3 view(kWidth, kHeight);
        view.placeCamera(target, distance, std::atan2(away.x, -away.y) * 180.0 / 3.141592653589793, 90.0);
        screenAspect = was;
        double depth = 0.0;
        const Location3 across(target.x - away.y, target.y + away.x, target.z);
        const double scale =
            pixelsPerUnit / view.planToDevice(across, depth).distanceTo(view.planToDevice(target, depth));
        view.scaleBy(scale, scale);
        const Location2 centre = view.planToDevice(target, depth);
        view.translate(kWidth / 2.0 - centre.x, kHeight / 2.0 - centre.y);
        mView.getDevTrans3() = view;
        mEditWindow.m3D = true;
    }

    // Looks at the wall's middle from side 0 (from +y, the wall's left) or
    // side 1 (from -y), ten pixels a unit.
    void lookAtSide(int16_t side)
    {
        lookFrom(Location3(60.0, 0.0, 48.0), Location2(0.0, side == 0 ? 1.0 : -1.0), 400.0, 10.0);
    }

    // An edge drag of the wall picked on the face of the side, made the
    // window's move edit.
    EdgeEditBehavior& faceEdgeEdit(int16_t side)
    {
        lookAtSide(side);
        return faceEdgeEditAsSeen(side);
    }
    // The same, the wall seen as the view already shows it.
    EdgeEditBehavior& faceEdgeEditAsSeen(int16_t side)
    {
        FindInfoResult picked(mFaced);
        picked.mData = std::make_shared<WallEditSurfaceData>(1, side);
        mEdit = new edit(mView, picked);
        auto behavior = std::make_unique<EdgeEditBehavior>(mEdit, false);
        EdgeEditBehavior& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        mEdit->refreshHandles();
        info().setMoveEdit(mEdit);
        return made;
    }
    ~WallFaceDragTest() override
    {
        if (mEdit != nullptr && info().getMoveEdit() == mEdit) {
            info().setMoveEdit(nullptr);
        }
    }

    // The wall's top heights and its end points, to see that a drag step
    // leaves the wall alone.
    std::vector<double> wallState() const
    {
        std::vector<double> state;
        for (const WallHeightSegment& top : segmentsOfKind(1)) {
            state.insert(state.end(), {top.getPosition(0), top.getPosition(1), top.getHeight(0), top.getHeight(1)});
        }
        for (int16_t end : {int16_t(0), int16_t(1)}) {
            state.insert(state.end(), {mFaced->getEndPoint(end).x, mFaced->getEndPoint(end).y});
        }
        return state;
    }

    // Presses on the handle of the edge, moves by (dx, dy) pixels in steps
    // (the wall untouched after each), releases there; answers the point
    // on the face under the release, in the outline's coordinates.
    std::optional<Location2> dragHandle(EdgeEditBehavior& behavior, int32_t edge, const std::vector<Location2>& steps)
    {
        if (edge < 0 || size_t(edge) >= behavior.getHandles().size()) {
            ADD_FAILURE() << "no handle of edge " << edge;
            return std::nullopt;
        }
        const Location2 from = behavior.getHandles()[size_t(edge)].devicePoint;
        const int x = int(std::lround(from.x));
        const int y = int(std::lround(from.y));
        const std::vector<double> before = wallState();
        if (!press(x, y)) {
            ADD_FAILURE() << "the press on the handle was not taken";
            return std::nullopt;
        }
        for (const Location2& step : steps) {
            move(x + int(step.x), y + int(step.y));
            EXPECT_EQ(wallState(), before) << "a drag step changed the wall";
        }
        const int ex = x + int(steps.back().x);
        const int ey = y + int(steps.back().y);
        const Location2 pointer = mEdit->toPlanPoint(Location2(ex, ey));
        if (!release(ex, ey)) {
            ADD_FAILURE() << "the release was not taken";
            return std::nullopt;
        }
        return pointer;
    }
};

// Dragged up on either face, the top ends where the pointer is, in one step
// at the release (the steps before changed only what the drag shows).
TEST_F(WallFaceDragTest, TheTopEdgeDraggedUpOnAFaceEndsAtThePointer)
{
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        mFaced->getHeightSegments()[0].setHeight(0, 96.0);
        mFaced->getHeightSegments()[0].setHeight(1, 96.0);
        EdgeEditBehavior& behavior = faceEdgeEdit(side);
        ASSERT_EQ(behavior.getHandles().size(), 4u);
        auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
        ASSERT_NE(proxy, nullptr);
        const int32_t top = edgeWith(*proxy, wPolyEdge::kTopEdge);
        // The top's handle is over the middle of the wall's top.
        const Location2 handle = behavior.getHandles()[size_t(top)].devicePoint;
        EXPECT_NEAR(handle.x, kWidth / 2.0, 0.5);
        EXPECT_NEAR(handle.y, kHeight / 2.0 - 480.0, 0.5);
        // Up 60 and then 120 pixels: 6 and 12 units.
        const std::optional<Location2> pointer = dragHandle(behavior, top, {{0, -60}, {0, -120}});
        ASSERT_TRUE(pointer.has_value());
        EXPECT_NEAR(pointer->y, 108.0, 0.05);
        const std::vector<WallHeightSegment> tops = segmentsOfKind(1);
        ASSERT_EQ(tops.size(), 1u);
        EXPECT_NEAR(tops[0].getHeight(0), pointer->y, 1e-9);
        EXPECT_NEAR(tops[0].getHeight(1), pointer->y, 1e-9);
        EXPECT_DOUBLE_EQ(tops[0].getPosition(0), 0.0);
        EXPECT_DOUBLE_EQ(tops[0].getPosition(1), 120.0);
        const std::vector<WallHeightSegment> bottoms = segmentsOfKind(2);
        // The bottom stays on the floor along the whole wall.
        ASSERT_FALSE(bottoms.empty());
        for (const WallHeightSegment& bottom : bottoms) {
            EXPECT_DOUBLE_EQ(bottom.getPosition(0), 0.0);
            EXPECT_DOUBLE_EQ(bottom.getPosition(1), 120.0);
            EXPECT_DOUBLE_EQ(bottom.getHeight(0), 0.0);
            EXPECT_DOUBLE_EQ(bottom.getHeight(1), 0.0);
        }
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
}

// What a wall's height segments say, each one as a row: kind, layers,
// positions and heights.
using SegmentRow = std::tuple<int32_t, int16_t, int16_t, double, double, double, double>;

std::vector<SegmentRow> segmentRows(const Wall& wall)
{
    std::vector<SegmentRow> rows;
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        rows.emplace_back(s.getKind(), s.getFirstLayer(), s.getLastLayer(), s.getPosition(0), s.getPosition(1),
                          s.getHeight(0), s.getHeight(1));
    }
    return rows;
}

// The wall as the floor holds it (the undo puts a copy there).
Wall* onlyWallOf(plan& floor)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    Wall* found = nullptr;
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            EXPECT_EQ(found, nullptr) << "more than one wall";
            found = wall;
        }
    }
    return found;
}

// Face drags, one and then another, leave the wall no segment twice: the
// bottom that follows the floor is the rebuild's, one for the layer on each
// side, made again at each rebuild and not added to; undoing the second
// drag brings back the segments the first one left.
TEST_F(WallFaceDragTest, FaceDragsLeaveTheWallEachHeightSegmentOnceAndAnUndoTheSegmentsBeforeIt)
{
    testing_support::FileSettings settings("wall-face-drag-undo");
    testing_support::HookGuard<UndoRedoPoster> poster{setUndoRedoPoster, [] {}};
    testing_support::HookGuard<UndoSnapshotHook> snapshots{setUndoSnapshotHook, nullptr};
    testing_support::ViewSlotGuard slot(0, &mView);
    mView.setOpen(true);
    mDocument.deferSnapshot(true);
    processPostedUndoRedo();
    ASSERT_EQ(mDocument.getUndoIndex(), 1);
    const int16_t last = mFaced->getLastHeightLayer();
    ASSERT_GT(last, 0);

    std::vector<SegmentRow> afterFirst;
    // Up 6 on side 0, then 6 more on side 1.
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(testing::Message() << "a drag on side " << side);
        EdgeEditBehavior& behavior = faceEdgeEdit(side);
        auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
        ASSERT_NE(proxy, nullptr);
        ASSERT_TRUE(dragHandle(behavior, edgeWith(*proxy, wPolyEdge::kTopEdge), {{0, -30}, {0, -60}}).has_value());
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
        mEdit = nullptr;
        std::vector<SegmentRow> rows = segmentRows(*mFaced);
        std::vector<SegmentRow> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a segment twice";
        // One bottom on the floor for each side's layer.
        std::vector<SegmentRow> bottoms;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(bottoms),
                     [](const SegmentRow& row) { return std::get<0>(row) == 2; });
        EXPECT_EQ(bottoms, (std::vector<SegmentRow>{{2, 0, 0, 0.0, 120.0, 0.0, 0.0}, {2, last, last, 0.0, 120.0, 0.0, 0.0}}));
        const std::vector<WallHeightSegment> tops = segmentsOfKind(1);
        ASSERT_EQ(tops.size(), 1u);
        EXPECT_NEAR(tops[0].getHeight(0), side == 0 ? 102.0 : 108.0, 0.05);
        if (side == 0) {
            afterFirst = rows;
        } else {
            EXPECT_EQ(rows.size(), afterFirst.size()) << "the second drag added segments";
        }
    }

    // The second drag undone: the segments the first one left, once each.
    mDocument.postUndo(&mView);
    processPostedUndoRedo();
    ASSERT_NE(mDocument.getFloorPlan(1), nullptr);
    Wall* restored = onlyWallOf(*mDocument.getFloorPlan(1));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(segmentRows(*restored), afterFirst);
}

// The end edge dragged out on either face moves the wall's end, the one
// the user dragged, to the pointer; the start stays.
TEST_F(WallFaceDragTest, TheEndEdgeDraggedOutOnAFaceMovesTheWallsEndToThePointer)
{
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        mFaced->setReferenceLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
        EdgeEditBehavior& behavior = faceEdgeEdit(side);
        auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
        ASSERT_NE(proxy, nullptr);
        const int32_t end = edgeWith(*proxy, wPolyEdge::kEndEnd);
        // The wall's end is on the left seen from side 0, on the right seen
        // from side 1: out is 240 pixels (24 units) that way.
        const double out = side == 0 ? -1.0 : 1.0;
        const Location2 handle = behavior.getHandles()[size_t(end)].devicePoint;
        EXPECT_NEAR(handle.x, kWidth / 2.0 + out * 600.0, 0.5);
        const std::optional<Location2> pointer =
            dragHandle(behavior, end, {{out * 100.0, 0.0}, {out * 240.0, 0.0}});
        ASSERT_TRUE(pointer.has_value());
        EXPECT_NEAR(pointer->x, 144.0, 0.05);
        EXPECT_NEAR(mFaced->getEndPoint(1).x, pointer->x, 1e-6);
        EXPECT_NEAR(mFaced->getEndPoint(1).y, 0.0, 1e-9);
        EXPECT_NEAR(mFaced->getEndPoint(0).x, 0.0, 1e-9);
        EXPECT_NEAR(mFaced->getEndPoint(0).y, 0.0, 1e-9);
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
}

// A curved wall's end edge on either face: its handle stands over the
// wall's end on that face, and dragged on past the end it takes the end
// round the wall's circle to where the face under the pointer is (the face
// point at the wall's new end shows at the pointer), the start and the
// circle kept. A quarter and a half turn either way, each face looked at
// from the side it looks to, near square on at the wall's end (the concave
// face from inside the circle, the convex one from beyond it).
TEST_F(WallFaceDragTest, TheEndEdgeOfACurvedWallDraggedOnAFaceFollowsThePointerRoundTheFace)
{
    constexpr double radius = 120.0;
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(testing::Message() << turn.what << ", side " << side);
            mFaced->setReferenceLine(turn.line(radius));
            mFaced->rebuildOwnVertices();
            for (WallHeightSegment& segment : mFaced->getHeightSegments()) {
                segment.setPosition(1, mFaced->getLength());
            }
            const Location2 start = mFaced->getEndPoint(0);
            const Location2 end = mFaced->getEndPoint(1);
            // Side 0 is the wall's left; a face's own radius is the wall's
            // 3 toward or away from the centre.
            const Vector2 outward =
                side == 0 ? mFaced->getLeftNormalAt(end) : mFaced->getRightNormalAt(end);
            const bool inner = outward.dx * end.x + outward.dy * end.y < 0.0;
            const double faceRadius = inner ? radius - 3.0 : radius + 3.0;
            auto facePoint = [&](const Location2& onLine, double height) {
                const double a = std::atan2(onLine.y, onLine.x);
                return Location3(faceRadius * std::cos(a), faceRadius * std::sin(a), height);
            };
            // A little round past the end, so that no other handle lies
            // under the end edge's (a half turn's start would).
            const Vector2 onward = mFaced->getTangentAt(end);
            const Location2 away(0.866 * outward.dx + 0.5 * onward.dx, 0.866 * outward.dy + 0.5 * onward.dy);
            lookFrom(Location3(end.x, end.y, 48.0), away, inner ? 60.0 : 400.0, 4.0);
            EdgeEditBehavior& behavior = faceEdgeEditAsSeen(side);
            auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
            ASSERT_NE(proxy, nullptr);
            const int32_t edge = edgeWith(*proxy, wPolyEdge::kEndEnd);
            ASSERT_GE(edge, 0);
            ASSERT_LT(size_t(edge), behavior.getHandles().size());
            double depth = 0.0;
            const devTrans3& view = mView.getDevTrans3();
            // The handle is at the middle of the end edge.
            const double middle =
                (proxy->getLine(edge).getEndPoint(STARTV).y + proxy->getLine(edge).getEndPoint(ENDV).y) / 2.0;
            const Location2 handle = behavior.getHandles()[size_t(edge)].devicePoint;
            EXPECT_LT(handle.distanceTo(view.planToDevice(facePoint(end, middle), depth)), 0.5);
            // On past the end, as the face runs there on the screen.
            const double beyond = turn.angleAt(1.0) + turn.sense() * 0.05;
            const Location2 past = view.planToDevice(
                Location3(faceRadius * std::cos(beyond), faceRadius * std::sin(beyond), 48.0), depth);
            const Location2 way((past.x - handle.x) / past.distanceTo(handle),
                                (past.y - handle.y) / past.distanceTo(handle));
            const std::optional<Location2> pointer =
                dragHandle(behavior, edge, {{std::round(way.x * 15.0), std::round(way.y * 15.0)},
                                            {std::round(way.x * 40.0), std::round(way.y * 40.0)}});
            ASSERT_TRUE(pointer.has_value());
            const Location2 released(std::lround(handle.x) + std::round(way.x * 40.0),
                                     std::lround(handle.y) + std::round(way.y * 40.0));
            EXPECT_GT(mFaced->getLength(), turn.turn * radius + 1.0);
            EXPECT_NEAR(mFaced->getLength(), pointer->x, 1e-6);
            EXPECT_LT(view.planToDevice(facePoint(mFaced->getEndPoint(1), pointer->y), depth).distanceTo(released),
                      0.5);
            EXPECT_LT(mFaced->getEndPoint(0).distanceTo(start), 1e-9);
            EXPECT_NEAR(mFaced->getEndPoint(1).distanceTo(Location2(0.0, 0.0)), radius, 1e-9);
            info().setMoveEdit(nullptr);
            edit::destroy(mEdit);
            mEdit = nullptr;
        }
    }
}

// A curved wall's face is a cylinder, seen edge-on only looking along its
// axis: from straight above it is of no use for an edit, while looking
// level across the wall's chord (square to the face's middle) it is.
TEST_F(WallFaceDragTest, ACurvedWallsFaceIsEdgeOnOnlyLookingDownItsAxis)
{
    mFaced->setReferenceLine(kCurvedTurns[0].line(120.0));
    mFaced->rebuildOwnVertices();
    const Location2 start = mFaced->getEndPoint(0);
    const Location2 end = mFaced->getEndPoint(1);
    const Location3 middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0, 48.0);
    const double chord = start.distanceTo(end);
    struct Case {
        const char* what;
        double zenith;
        bool usable;
    };
    for (const Case c : {Case{"level across the chord", 90.0, true}, Case{"from above", 0.0, false}}) {
        SCOPED_TRACE(c.what);
        const Location2 away((end.x - start.x) / chord, (end.y - start.y) / chord);
        mEditWindow.m3D = true;
        mView.getDevTrans3().placeCamera(middle, 400.0, std::atan2(away.x, -away.y) * 180.0 / 3.141592653589793,
                                         c.zenith);
        faceEdgeEditAsSeen(0);
        ASSERT_TRUE(mEdit->getEditSurface()->isCylinder());
        AllowedBehaviorVisitor visitor(*mEdit);
        EXPECT_EQ(visitor.surfaceUsable(), c.usable);
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
}

} // namespace
