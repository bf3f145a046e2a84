#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "common/WallOutlineEdges.h"
#include "document/SaveUndoTestSupport.h"
#include "document/UndoRedo.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "edit/AllowedBehaviorVisitor.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/DefaultEditSurface.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/EditSurfaceData.h"
#include "edit/MakeEditProxyObjectVisitor.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "model/FindInfo.h"
#include "model/SnapProjectionAlgorithm.h"
#include "shape/Surface.h"
#include "view3d/viewScene.h"
#include "platform/frameBox.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/CurvedTurns.h"
#include "wall/WallLayerOutline.h"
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

// The edge of the outline nearest the point, the first of equals.
int32_t nearestEdgeOf(const polyLine& outline, const Location2& point)
{
    int32_t best = -1;
    double bestDistance = 0.0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const Location2 a = outline.getLine(i).getEndPoint(STARTV);
        const Location2 b = outline.getLine(i).getEndPoint(ENDV);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        const double t =
            squared > 0.0 ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
        const double distance = std::hypot(a.x + t * dx - point.x, a.y + t * dy - point.y);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// A top the wall takes as it is, before any edit: the segments from start to
// end with their heights.
void setTops(Wall& wall, const std::vector<std::array<double, 4>>& tops)
{
    std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    std::erase_if(segments, [](const WallHeightSegment& s) { return s.getKind() == 1; });
    for (const auto& [x0, x1, y0, y1] : tops) {
        WallHeightSegment segment(1, y0, y1);
        segment.setPosition(0, x0);
        segment.setPosition(1, x1);
        segments.push_back(segment);
    }
}

// When a drag on a face ends, the outline the edit holds is the one the
// changed wall now gives (a nearly level top levelled; a step whose two
// tops the drag brought level gone) and the edge selected is the one of
// that outline nearest the pick: the top, however the edges were
// renumbered.
TEST_F(WallFaceDragTest, AfterADragTheOutlineIsTheChangedWallsAndTheEdgeNearestThePickIsSelected)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> tops;
        Location2 grab; // a point of the dragged top edge
        double up;      // units
        double expected;
    };
    const Case cases[] = {
        {"a top rising 1 in 120, up 6", {{0.0, 120.0, 96.0, 97.0}}, Location2(60.0, 96.5), 6.0, 102.5},
        {"a step down to the first top's height", {{0.0, 60.0, 96.0, 96.0}, {60.0, 120.0, 108.0, 108.0}},
         Location2(90.0, 108.0), -12.0, 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTops(*mFaced, c.tops);
        EdgeEditBehavior& behavior = faceEdgeEdit(0);
        auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
        ASSERT_NE(proxy, nullptr);
        const int32_t grabbed = nearestEdgeOf(*proxy, c.grab);
        ASSERT_TRUE(testing_support::edgeWithFlag(*proxy, wPolyEdge::kTopEdge) >= 0);
        ASSERT_TRUE(dragHandle(behavior, grabbed, {{0, -5.0 * c.up}, {0, -10.0 * c.up}}).has_value());
        for (const WallHeightSegment& top : segmentsOfKind(1)) {
            EXPECT_NEAR(top.getHeight(0), c.expected, 0.05);
            EXPECT_NEAR(top.getHeight(1), c.expected, 0.05);
        }
        const std::unique_ptr<WallPolyLine> fresh = mFaced->makeWallPolyLine(mEdit->getSurfaceParams(), *mEdit);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(loopOfPolyLine(*proxy), loopOfPolyLine(*fresh));
        EXPECT_EQ(proxy->getWall(), mFaced);
        EXPECT_FALSE(proxy->isTopEdited());
        const int32_t nearest = nearestEdgeOf(*fresh, mEdit->getPickPoint());
        EXPECT_EQ(mEdit->getSelectedEdge(), nearest);
        EXPECT_TRUE(nearest >= 0 && nearest < fresh->numEdges() &&
                    (loopOfPolyLine(*fresh)[size_t(nearest)].flags & wPolyEdge::kTopEdge) != 0)
            << "the pick is nearest the top";
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
}

// The wall as a drag on a face leaves it: its top segments and its ends.
struct DragResult {
    std::vector<SegmentRow> segments;
    Location2 ends[2];
};

// In a wall elevation the outline is laid on the view's own surface: each
// point shows where the wall's face point does, and the edit works on that
// surface. Dragged there, the wall ends as the same drag on the face leaves
// it: the top of a straight wall seen square on, and the end edge of curved
// walls seen from beside their end.
class MappedOutlineTest : public WallFaceDragTest {
protected:
    // The drag of the edge of the kind by the pixels, the wall seen as
    // look() shows it, in an elevation or not; the wall put back as it was
    // after.
    template <class Look>
    DragResult dragOnce(bool elevation, uint16_t kind, const Location2& pixels, Look&& look)
    {
        const std::vector<WallHeightSegment> segments = mFaced->getHeightSegments();
        const uint32_t flags = mFaced->getWallFlags();
        const std::unique_ptr<Line> shape(static_cast<Line*>(mFaced->getRefLine().clone()));
        viewScene scene(&mDocument, mFloor);
        scene.setViewType(4);
        mView.setViewScene(elevation ? &scene : nullptr);
        look();
        EdgeEditBehavior& behavior = faceEdgeEditAsSeen(0);
        DragResult result;
        auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
        if (proxy == nullptr) {
            ADD_FAILURE() << "no outline";
        } else {
            EXPECT_EQ(proxy->isMapped(), elevation);
            if (elevation) {
                checkOnTheViewsSurface(*proxy);
            }
            const int32_t edge = edgeWith(*proxy, kind);
            EXPECT_TRUE(dragHandle(behavior, edge, {{pixels.x / 2.0, pixels.y / 2.0}, pixels}).has_value());
            if (elevation) {
                // What the edit holds after is the changed wall's outline,
                // on the view's surface again.
                EXPECT_TRUE(proxy->isMapped());
                checkOnTheViewsSurface(*proxy);
            }
        }
        // The tops the edit made (the bottoms that follow the floor are the
        // document's rebuild's, made at its first rebuild only).
        for (const SegmentRow& row : segmentRows(*mFaced)) {
            if (std::get<0>(row) == 1) {
                result.segments.push_back(row);
            }
        }
        result.ends[0] = mFaced->getEndPoint(0);
        result.ends[1] = mFaced->getEndPoint(1);
        info().setMoveEdit(nullptr);
        edit::destroy(mEdit);
        mEdit = nullptr;
        mView.setViewScene(nullptr);
        mFaced->setReferenceLine(*shape);
        mFaced->rebuildOwnVertices();
        mFaced->getHeightSegments() = segments;
        mFaced->setWallFlags(flags);
        return result;
    }

    // The edit works on the view's surface, and every point of the outline
    // shows where the same point of the wall's own outline does on its face.
    void checkOnTheViewsSurface(const WallPolyLine& proxy)
    {
        const std::shared_ptr<const Surface> shown = makeDefaultSurface(mView);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(sameSurface(mEdit->getEditSurface(), shown));
        const std::shared_ptr<const Surface> face = makeEditSurface(*mFaced, mEdit->getSurfaceParams());
        ASSERT_TRUE(face);
        const std::unique_ptr<WallPolyLine> own = mFaced->makeWallPolyLine(mEdit->getSurfaceParams(), *mEdit);
        ASSERT_EQ(proxy.numEdges(), own->numEdges());
        const editProjection onView(mView.getDevTrans3(), shown);
        const editProjection onFace(mView.getDevTrans3(), face);
        for (int32_t i = 0; i < proxy.numEdges(); ++i) {
            for (const int end : {STARTV, ENDV}) {
                const Location2 seen = onView.surfaceToDevicePoint(proxy.getLine(i).getEndPoint(end));
                EXPECT_LT(seen.distanceTo(onFace.surfaceToDevicePoint(own->getLine(i).getEndPoint(end))), 1e-6)
                    << "edge " << i << " end " << end;
            }
        }
    }

    void expectSame(const DragResult& mapped, const DragResult& onFace)
    {

        ASSERT_EQ(mapped.segments.size(), onFace.segments.size());
        for (size_t i = 0; i < mapped.segments.size(); ++i) {
            const auto& [k, f, l, x0, x1, y0, y1] = mapped.segments[i];
            const auto& [k2, f2, l2, u0, u1, v0, v1] = onFace.segments[i];
            EXPECT_EQ(std::tie(k, f, l), std::tie(k2, f2, l2)) << i;
            EXPECT_NEAR(x0, u0, 1e-6) << i;
            EXPECT_NEAR(x1, u1, 1e-6) << i;
            EXPECT_NEAR(y0, v0, 1e-6) << i;
            EXPECT_NEAR(y1, v1, 1e-6) << i;
        }
        for (int end : {0, 1}) {
            EXPECT_LT(mapped.ends[end].distanceTo(onFace.ends[end]), 1e-6) << "end " << end;
        }
    }
};

TEST_F(MappedOutlineTest, InAWallElevationTheOutlineLiesOnTheViewsSurfaceAndChangesTheWallAsOnTheFace)
{
    {
        SCOPED_TRACE("a straight wall's top up 12");
        const auto look = [&] { lookAtSide(0); };
        const DragResult mapped = dragOnce(true, wPolyEdge::kTopEdge, Location2(0.0, -120.0), look);
        const DragResult onFace = dragOnce(false, wPolyEdge::kTopEdge, Location2(0.0, -120.0), look);
        ASSERT_EQ(onFace.segments.size(), 1u);
        EXPECT_NEAR(std::get<5>(onFace.segments[0]), 108.0, 0.05) << "the drag did not raise the top";
        expectSame(mapped, onFace);
    }
    constexpr double radius = 120.0;
    for (const CurvedTurn& turn : kCurvedTurns) {
        SCOPED_TRACE(testing::Message() << turn.what << ", the end edge on past the end");
        mFaced->setReferenceLine(turn.line(radius));
        mFaced->rebuildOwnVertices();
        for (WallHeightSegment& segment : mFaced->getHeightSegments()) {
            segment.setPosition(1, mFaced->getLength());
        }
        const Location2 end = mFaced->getEndPoint(1);
        const Vector2 outward = mFaced->getLeftNormalAt(end);
        const Vector2 onward = mFaced->getTangentAt(end);
        const Location2 away(0.866 * outward.dx + 0.5 * onward.dx, 0.866 * outward.dy + 0.5 * onward.dy);
        const bool inner = outward.dx * end.x + outward.dy * end.y < 0.0;
        const auto look = [&] { lookFrom(Location3(end.x, end.y, 48.0), away, inner ? 60.0 : 400.0, 4.0); };
        // On past the end: the way the face runs there on the screen.
        look();
        double depth = 0.0;
        const Location2 at = mView.getDevTrans3().planToDevice(Location3(end.x, end.y, 48.0), depth);
        const Location2 past = mView.getDevTrans3().planToDevice(
            Location3(end.x + onward.dx * 5.0, end.y + onward.dy * 5.0, 48.0), depth);
        const Location2 way((past.x - at.x) / past.distanceTo(at), (past.y - at.y) / past.distanceTo(at));
        const Location2 pixels(std::round(way.x * 40.0), std::round(way.y * 40.0));
        const double length = mFaced->getLength();
        const DragResult onFace = dragOnce(false, wPolyEdge::kEndEnd, pixels, look);
        const DragResult mapped = dragOnce(true, wPolyEdge::kEndEnd, pixels, look);
        EXPECT_GT(onFace.ends[1].distanceTo(end), 1.0) << "the drag did not move the end";
        EXPECT_NEAR(mFaced->getLength(), length, 1e-9);
        expectSame(mapped, onFace);
    }
}

// A mapped outline that cannot be carried back onto the wall's face (the
// view has turned to look along the face) is not applied at the end of the
// edit: 272013801 says so and the wall keeps its top. Until the end the
// outline's points, the view's, are no places on the wall: an update
// applies nothing.
TEST_F(MappedOutlineTest, AMappedOutlineThatCannotReachTheWallsFaceIsNotApplied)
{
    viewScene scene(&mDocument, mFloor);
    scene.setViewType(4);
    mView.setViewScene(&scene);
    lookAtSide(0);
    faceEdgeEditAsSeen(0);
    auto* proxy = dynamic_cast<WallPolyLine*>(mEdit->getEditProxy());
    ASSERT_NE(proxy, nullptr);
    ASSERT_TRUE(proxy->isMapped());
    proxy->offsetEdge(edgeWith(*proxy, wPolyEdge::kTopEdge), 12.0, mEdit);
    proxy->update(0);
    EXPECT_TRUE(proxy->isTopEdited());
    ASSERT_EQ(segmentsOfKind(1).size(), 1u);
    EXPECT_DOUBLE_EQ(segmentsOfKind(1)[0].getHeight(0), 96.0);
    lookFrom(Location3(60.0, 0.0, 48.0), Location2(1.0, 0.0), 400.0, 10.0);
    {
        testing_support::ReportWatch watch;
        proxy->registerWithDocument(mFloor, false);
        EXPECT_EQ(watch.countCode(WallPolyLine::kNotAppliedMessage), 1);
    }
    ASSERT_EQ(segmentsOfKind(1).size(), 1u);
    EXPECT_DOUBLE_EQ(segmentsOfKind(1)[0].getHeight(0), 96.0);
    EXPECT_DOUBLE_EQ(segmentsOfKind(1)[0].getHeight(1), 96.0);
    EXPECT_FALSE(proxy->isTopEdited());
    info().setMoveEdit(nullptr);
    edit::destroy(mEdit);
    mEdit = nullptr;
    mView.setViewScene(nullptr);
}

// Mapping an outline onto another surface carries each straight edge's end
// points; a curved edge cannot be carried by its ends: the check "segment"
// fails for it, it is left as it was, and the mapping answers that the
// outline was not carried whole.
TEST_F(WallFaceDragTest, MappingAnOutlineLeavesACurvedEdgeAndSaysSo)
{
    lookAtSide(0);
    const std::shared_ptr<FindInfoData> params = std::make_shared<WallEditSurfaceData>(1, 0);
    const std::shared_ptr<const Surface> face = makeEditSurface(*mFaced, params);
    const std::shared_ptr<const Surface> across =
        std::make_shared<const Surface>(Location3(-30.0, -50.0, 10.0), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0));
    ASSERT_TRUE(face);
    for (const bool withArc : {false, true}) {
        SCOPED_TRACE(withArc ? "a curved top" : "straight edges");
        std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*mFaced, 0, 0);
        ASSERT_EQ(outline->numEdges(), 4);
        const int32_t top = edgeWith(*outline, wPolyEdge::kTopEdge);
        if (withArc) {
            outline->replaceEdge(new cirArc(Location2(60.0, 0.0), std::hypot(60.0, 96.0), std::atan2(96.0, -60.0),
                                            std::atan2(96.0, 60.0), true),
                                 &outline->getLine(top));
        }
        const ElevationLoop before = loopOfPolyLine(*outline);
        testing_support::ReportWatch watch;
        EXPECT_EQ(outline->mapSegments(mView.getDevTrans3(), face, across), !withArc);
        EXPECT_EQ(watch.count("segment"), withArc ? 1 : 0);
        const editProjection from(mView.getDevTrans3(), face);
        const editProjection to(mView.getDevTrans3(), across);
        for (int32_t i = 0; i < outline->numEdges(); ++i) {
            for (const int end : {STARTV, ENDV}) {
                const Location2 was = end == STARTV ? before[size_t(i)].a : before[size_t(i)].b;
                const Location2 now = outline->getLine(i).getEndPoint(end);
                if (withArc && i == top) {
                    EXPECT_EQ(now, was) << "the curved edge moved";
                    continue;
                }
                EXPECT_GT(now.distanceTo(was), 1.0) << i;
                EXPECT_LT(to.surfaceToDevicePoint(now).distanceTo(from.surfaceToDevicePoint(was)), 1e-6) << i;
            }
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
