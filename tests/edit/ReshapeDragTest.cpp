// Reshaping drags driven on the test window by mouse sequences: the rotate
// handle turns a line about its position, a side dragged across offsets the
// outline, a corner pulled in is filleted, an arc's handles bend it or
// change its radius; and the selection stack holds the behaviours that every
// selected object allows.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wall/Wall.h"

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ArcEditBehavior.h"
#include "edit/DoorSwingEditBehavior.h"
#include "edit/PathWidthEditBehavior.h"
#include "edit/Resize3DEditBehavior.h"
#include "edit/Rotate3EditBehavior.h"
#include "edit/SymetricAngleResizeBehavior.h"
#include "foundation/transform3.h"
#include "view3d/plight.h"
#include "edit/ConcentricEditBehavior.h"
#include "edit/ResizeEditBehavior.h"
#include "edit/editEntry.h"
#include "shape/ShapeObject.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/FilletEditBehavior.h"
#include "edit/RotateEditBehavior.h"
#include "edit/SelectionEditBehavior.h"
#include "edit/editHandle.h"
#include "foundation/BoundingBox.h"
#include "foundation/transform.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"

namespace {

using edittest::EditFixture;

constexpr double kReshapeDragPi = 3.141592653589793;

// Each test starts with a document whose floor 1 holds an empty plan shown by an open view. A test
// puts its objects on that plan, starts an edit on one of them with editWith and then drives the
// mouse in window pixels, while results are compared in plan coordinates.
class ReshapeDragTest : public EditFixture {
protected:
    // The order matters: the plan has to be in the document before getFloorPlan(1) can hand it to
    // the view.
    ReshapeDragTest()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mView.setBasePlanPtr(mDocument.getFloorPlan(1));
        mView.setOpen(true);
        mView.setViewType(1);
    }
    // The edit is ended here, before the base fixture's members go, because it works on objects
    // that the plan inside mDocument owns.
    ~ReshapeDragTest() override { dropEdit(); }

    EditBehavior& editWith(lobject& object, int32_t id) { return factoryEdit(object, id); }
    void dropEdit() { endEdit(); }
    // Puts the object on the floor plan, which owns it.
    template <class T>
    T* onFloor(T* object)
    {
        // The argument's own type is returned, so a test can create an object, hand it over and
        // keep a typed pointer in one statement. That pointer is borrowed and must not be deleted.
        mDocument.getFloorPlan(1)->addObject(object);
        return object;
    }
    // The plan point of the pixel the drag ends on.
    Location2 releasedAt(const Location2& from, int dx, int dy)
    {
        // The start is rounded before the offset is added because the mouse works in whole pixels.
        // A handle at x = 199.6 dragged by -60 ends on pixel 200 - 60 = 140, not on 139.6, and
        // expected values must be worked out from that pixel to hold within 1e-9.
        return mEdit->toPlanPoint(Location2(std::lround(from.x) + dx, std::lround(from.y) + dy));
    }
    // Presses on the handle, moves away by (dx, dy) pixels and releases on
    // the plan point itself (not on a pixel, which lies a fraction of a
    // pixel off any point that is not one); answers the commit.
    bool dragAndReleaseOn(EditBehavior& behavior, const Location2& from, int dx, int dy, const Location2& point)
    {
        const int x = static_cast<int>(std::lround(from.x));
        const int y = static_cast<int>(std::lround(from.y));
        // A press that is not taken answers false at once, before any move, so end() is not called
        // on a drag that did not begin.
        if (!press(x, y)) {
            return false;
        }
        move(x + dx, y + dy);
        // This replaces the plan point left by the move. Calling end() directly instead of
        // release() keeps the exact point, since a release would go through a whole pixel again.
        mEdit->setPlanPoint(point);
        return behavior.end();
    }
    // A manual dimension line on the floor across the window's row 150,
    // from column 120 to 280, with a mark at each end; with withPoints the
    // marks also hold their points.
    dimenLine* manualLineAcross(bool withPoints)
    {
        // The dimension is built by hand on the plan, with no parent objects given, so that its
        // base segment and marks are exactly the ones set below.
        auto* dimension = onFloor(new dimenLine(nullptr, nullptr));
        dimension->setDimensionKind(dimenLine::kDimenManual);
        dimension->setBaseSegment(pvector(at(120, 150), at(280, 150)));
        for (const double x : {120.0, 280.0}) {
            dimenMark mark = dimenLine::makeMark(nullptr, 1);
            // Without points, mark.point stays as makeMark left it and the mark is placed by
            // mPosition alone.
            if (withPoints) {
                mark.point = at(x, 150);
            }
            // A mark's position is its distance along the base segment from the start, in plan
            // units: nothing for the mark at 120 and 160 pixels' worth for the one at 280.
            mark.mPosition = at(x, 150).distanceTo(at(120, 150));
            dimension->getMarks().push_back(mark);
        }
        return dimension;
    }
    // A copy of the object written and read back.
    static std::unique_ptr<lobject> readBack(lobject& object)
    {
        // The bytes written to the first stream feed a second one, so the reader shares no state
        // with the writer. The caller owns the result and has to cast it to the type it expects.
        object_test::FileLikeStream out;
        object.writeObject(out);
        object_test::FileLikeStream in(out.bytes());
        return std::unique_ptr<lobject>(readObject(in));
    }
};

double angleOf(const Location2& from, const Location2& to)
{
    // Radians in atan2's range of -pi to pi. The difference of two such angles can therefore lie
    // almost a full turn outside that range, which is why callers pass it through wrapped.
    return std::atan2(to.y - from.y, to.x - from.x);
}

// The angle brought into (-pi, pi].
double wrapped(double radians)
{
    // The loops bring in angles any number of turns out. For example 3.5 becomes 3.5 - 6.283 =
    // -2.783, and -pi itself becomes pi, as the lower bound is left out and the upper one is kept.
    while (radians > kReshapeDragPi) {
        radians -= 2.0 * kReshapeDragPi;
    }
    while (radians <= -kReshapeDragPi) {
        radians += 2.0 * kReshapeDragPi;
    }
    return radians;
}

// --- Rotate --------------------------------------------------------------------------------

TEST(RotationAngleTest, AQuarterTurnHasAZeroCosineTermSoARectangleStaysAxisAligned)
{
    // The centre and the points below are sums of powers of two, so the differences from the
    // centre are exactly 8 or 0 and any rounding error in the result comes from the rotation
    // itself.
    const Location2 centre(0.5, -0.25);
    struct Case {
        Location2 from;
        Location2 to;
        double cosine;
        double sine;
    };
    // Seen from the centre, the first case goes from (8, 0) to (0, 8), which is a turn of +90
    // degrees with cosine 0 and sine 1. The second goes the opposite way and so has sine -1.
    const std::vector<Case> cases{
        {{8.5, -0.25}, {0.5, 7.75}, 0.0, 1.0},   // a quarter turn left
        {{0.5, 7.75}, {8.5, -0.25}, 0.0, -1.0},  // a quarter turn right
        {{8.5, -0.25}, {-7.5, -0.25}, -1.0, 0.0}, // a half turn
    };
    for (const Case& c : cases) {
        ::transform rotation;
        RotateEditBehavior::makeRotation(rotation, centre, c.from, c.to, false, true);
        // Exact equality is intended. std::cos of a rounded pi / 2 gives about 6e-17, which a
        // tolerance would let through but which is not the zero wanted here.
        EXPECT_EQ(rotation[0][0], c.cosine);
        EXPECT_EQ(rotation[1][1], c.cosine);
        EXPECT_EQ(rotation[1][0], c.sine);
        // A long flat rectangle near the centre: the slightest cosine or
        // sine term times its length would tilt its sides; they stay
        // exactly upright and level.
        polyLine rectangle;
        // Over the long side of 2e6 a stray cosine of 6e-17 would shift one end by about 1.2e-10,
        // far more than the rounding step of coordinates this close to zero, so the exact
        // comparison below would catch it.
        const std::vector<Location2> corners{{-1e6, 2}, {1e6, 2}, {1e6, 5}, {-1e6, 5}};
        for (size_t i = 0; i < corners.size(); ++i) {
            // The modulo joins the last corner back to the first: edge 3 runs from corner 3 to
            // corner 0.
            rectangle.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        rectangle.setClosed(true);
        rectangle.transform(rotation);
        for (const Line* edge : rectangle.getEdges()) {
            const Location2 a = edge->getStart();
            const Location2 b = edge->getEndPoint(ENDV);
            // After a quarter turn the long sides are upright and after a half turn they are level
            // again, so either coordinate may be the one that matches.
            EXPECT_TRUE(a.x == b.x || a.y == b.y) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
    }
}

// The expected turn is the angle swept by the pointer as seen from the line's position. Length and
// position must survive it, and the turned line must come through a write and read unchanged.
TEST_F(ReshapeDragTest, TheRotateHandleTurnsTheLineAboutItsPositionWithOneSnapshot)
{
    Line* line = onFloor(new Line(pvector(at(120, 150), at(280, 170))));
    // Position, angle and length are taken before the drag because the drag changes this same line
    // in place.
    const Location2 position = line->getPosition();
    const double startAngle = angleOf(line->getStart(), line->getEndPoint(ENDV));
    const double length = line->getLength();
    EditBehavior& rotate = editWith(*line, RotateEditBehavior::kBehaviorId);
    ASSERT_NE(dynamic_cast<RotateEditBehavior*>(&rotate), nullptr);
    ASSERT_EQ(rotate.getHandles().size(), 1u);
    const editHandle handle = rotate.getHandles().front();
    const Location2 grabbed = mEdit->toPlanPoint(handle.devicePoint);

    const Location2 released = releasedAt(handle.devicePoint, -60, -70);
    ASSERT_TRUE(drag(handle.devicePoint, -60, -70));
    // The handle need not stand on the line's own course, so the turn is measured from the grabbed
    // point to the released one rather than from the line's angle. Wrapping it keeps a sweep
    // across the pi boundary from coming out a full turn off.
    const double turn = wrapped(angleOf(position, released) - angleOf(position, grabbed));
    // This guards the comparison that follows: with a turn near zero, a line that had not moved at
    // all would pass it too.
    ASSERT_GT(std::fabs(turn), 0.1);
    EXPECT_NEAR(wrapped(angleOf(line->getStart(), line->getEndPoint(ENDV)) - startAngle), turn, 1e-9);
    EXPECT_NEAR(line->getPosition().distanceTo(position), 0.0, 1e-9);
    EXPECT_NEAR(line->getLength(), length, 1e-9);
    EXPECT_EQ(mSnapshots, 1);

    const std::unique_ptr<lobject> back = readBack(*line);
    auto* read = dynamic_cast<Line*>(back.get());
    ASSERT_NE(read, nullptr);
    // No tolerance here: the coordinates read back have to equal the written ones.
    EXPECT_EQ(read->getStart(), line->getStart());
    EXPECT_EQ(read->getEndPoint(ENDV), line->getEndPoint(ENDV));
}

// The pointer first moves away, so a rotation is under way, and then returns to the very point it
// grabbed. The swept angle is zero, end() answers false and the line keeps its exact ends.
TEST_F(ReshapeDragTest, ARotationReleasedWhereItBeganCommitsNothing)
{
    Line* line = onFloor(new Line(pvector(at(120, 150), at(280, 170))));
    const Location2 start = line->getStart();
    const Location2 end = line->getEndPoint(ENDV);
    EditBehavior& rotate = editWith(*line, RotateEditBehavior::kBehaviorId);
    ASSERT_EQ(rotate.getHandles().size(), 1u);
    const Location2 from = rotate.getHandles().front().devicePoint;
    EXPECT_FALSE(dragAndReleaseOn(rotate, from, -40, -50, mEdit->toPlanPoint(from)));
    EXPECT_EQ(line->getStart(), start);
    EXPECT_EQ(line->getEndPoint(ENDV), end);
}

TEST_F(ReshapeDragTest, ASelectedDimensionTurnsAboutItsMiddleByTheHandleOnItsLine)
{
    auto* dimension = onFloor(new dimenLine(nullptr, nullptr));
    dimension->setBaseSegment(pvector(at(120, 150), at(280, 150)));
    // Three marks make two segments, 120 to 200 and 200 to 280, each with a number of its own.
    for (const double x : {120.0, 200.0, 280.0}) {
        dimenMark mark = dimenLine::makeMark(nullptr, 1);
        mark.point = at(x, 150);
        mark.mPosition = at(x, 150).distanceTo(at(120, 150));
        dimension->getMarks().push_back(mark);
    }
    // Only segment 0 gets a number placed by hand. Segment 1 is left alone so that both kinds of
    // number can be checked after the turn.
    dimension->setSegmentNumberPosition(0, at(160, 140));
    const Location2 middle = dimension->getPosition();
    const double length = dimension->getLength();
    EXPECT_NEAR(middle.distanceTo(at(200, 150)), 0.0, 1e-9);

    // A single dimension offers the surface turn; its handles are those of
    // the turn.
    edit selected(mView);
    selected.setObject(dimension);
    ASSERT_EQ(collectAllowedBehaviors(selected).count(Rotate3EditBehavior::kFactoryId), 1u);
    EditBehavior& rotate = editWith(*dimension, Rotate3EditBehavior::kFactoryId);
    ASSERT_NE(dynamic_cast<Rotate3EditBehavior*>(&rotate), nullptr);
    // Only the turn handle: no handle that would pivot it elsewhere.
    ASSERT_EQ(rotate.getHandles().size(), 1u);
    const editHandle* turn = &rotate.getHandles().front();
    EXPECT_EQ(turn->shape, 2);
    // On the line's course, beyond its end, inside the window.
    EXPECT_NEAR(turn->devicePoint.y, 150.0, 1.0);
    EXPECT_GT(turn->devicePoint.x, 280.0);
    // The grabbed and released points are worked out before the drag, while the handle still
    // stands where it will be pressed.
    const Location2 grabbed = mEdit->toPlanPoint(turn->devicePoint);
    const Location2 released = releasedAt(turn->devicePoint, -40, -90);
    ASSERT_TRUE(drag(turn->devicePoint, -40, -90));
    const double swept = wrapped(angleOf(middle, released) - angleOf(middle, grabbed));
    ASSERT_GT(std::fabs(swept), 0.2);

    const pvector& line = dimension->getBaseSegment();
    // The base segment ran level from left to right, so its starting angle was 0 and its angle now
    // is the turn itself.
    EXPECT_NEAR(wrapped(angleOf(line.getStart(), line.getEndPoint(ENDV)) - 0.0), swept, 1e-9);
    EXPECT_NEAR(dimension->getPosition().distanceTo(middle), 0.0, 1e-9);
    EXPECT_NEAR(dimension->getLength(), length, 1e-9);
    // The marks and the placed number turned with the line.
    ::transform rotation;
    // The same turn is built separately from the swept angle and applied to the original points,
    // so the marks are checked against a rotation that does not come from the dimension.
    rotation.setRotationAbout(middle, std::cos(swept), std::sin(swept));
    const double xs[] = {120.0, 200.0, 280.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(dimension->getMarks()[i].point.distanceTo(rotation.mapPoint(at(xs[i], 150))), 0.0, 1e-9) << i;
    }
    EXPECT_NEAR(dimension->getSegmentNumberPosition(0).distanceTo(rotation.mapPoint(at(160, 140))), 0.0, 1e-9);
    // The unplaced number stays in the middle of its turned segment.
    EXPECT_NEAR(dimension->getSegmentNumberPosition(1).distanceTo(rotation.mapPoint(at(240, 150))), 0.0, 1e-9);
}

TEST_F(ReshapeDragTest, TwoSelectedLinesAreResizedAboutTheirBoxCentreByTheHandleOnTheSelectionBox)
{
    Line* first = onFloor(new Line(pvector(at(120, 150), at(280, 170))));
    Line* second = onFloor(new Line(pvector(at(150, 260), at(240, 220))));
    // For these lines the box's start and end serve as the line's two ends. They are copied now
    // because the resize changes both lines.
    const pvector before[] = {first->getBox(), second->getBox()};
    endEdit();
    mEdit = new edit(mView);
    // The edit is put together by hand because editWith takes a single object. The entries come
    // first, since the behaviours depend on what is selected, and the handles are refreshed last,
    // since the behaviours supply them.
    mEdit->appendEntry(std::make_unique<editEntry>(first, *mEdit));
    mEdit->appendEntry(std::make_unique<editEntry>(second, *mEdit));
    mEdit->updateEntryCount();
    addSelectionBehaviors(*mEdit);
    mEdit->refreshHandles();
    info().setMoveEdit(mEdit);
    Box3DObject* box = mEdit->getEditBoundingBox();
    ASSERT_NE(box, nullptr);
    // In pixels the two lines span x from 120 to 280 and y from 150 to 260, which puts the centre
    // at (200, 205).
    const Location2 centre = box->getPosition();
    EditBehavior* resize = nullptr;
    // The resize behaviour is looked up by type, so the test does not depend on its place in the
    // stack.
    for (const auto& behavior : mEdit->getBehaviors()) {
        if (dynamic_cast<CornerResizeEditBehaviorGroup*>(behavior.get()) != nullptr) {
            resize = behavior.get();
        }
    }
    ASSERT_NE(resize, nullptr);
    ASSERT_EQ(resize->getHandles().size(), 1u);
    const Location2 handle = resize->getHandles().front().devicePoint;
    // On the selection box's outline: halfway along one of its sides.
    const Location2 grabbed = mEdit->toPlanPoint(handle);
    // The first line alone sets the x range, as the second runs from 150 to 240 inside it. The y
    // range goes from the first line's start at 150 to the second's start at 260.
    const double xs[] = {at(120, 0).x, at(280, 0).x};
    const double ys[] = {at(0, 150).y, at(0, 260).y};
    const bool onSide = std::fabs(grabbed.x - (xs[0] + xs[1]) / 2.0) < 1.0 &&
                        (std::fabs(grabbed.y - ys[0]) < 1.0 || std::fabs(grabbed.y - ys[1]) < 1.0);
    const bool onEnd = std::fabs(grabbed.y - (ys[0] + ys[1]) / 2.0) < 1.0 &&
                       (std::fabs(grabbed.x - xs[0]) < 1.0 || std::fabs(grabbed.x - xs[1]) < 1.0);
    EXPECT_TRUE(onSide || onEnd) << grabbed.x << "," << grabbed.y;

    // Pulled out to one and a half times its distance from the centre.
    const Location2 middle = mEdit->toDevicePoint(centre);
    // With a handle at pixel (280, 205), for example, the target is 200 + 1.5 * 80 = 320 across
    // and still 205 down.
    const int tx = static_cast<int>(std::lround(middle.x + 1.5 * (handle.x - middle.x)));
    const int ty = static_cast<int>(std::lround(middle.y + 1.5 * (handle.y - middle.y)));
    // The target was rounded to a whole pixel, so the true ratio is only close to 1.5. It is
    // measured again here, and the later checks use the measured value.
    const double ratio = centre.distanceTo(mEdit->toPlanPoint(Location2(tx, ty))) / centre.distanceTo(grabbed);
    EXPECT_NEAR(ratio, 1.5, 0.05);
    // While it is dragged the selection box shown grows with the lines.
    BoundingBox boxBefore;
    box->addToBounds(&mView, boxBefore);
    const int hx = static_cast<int>(std::lround(handle.x));
    const int hy = static_cast<int>(std::lround(handle.y));
    ASSERT_TRUE(press(hx, hy));
    // Two moves, halfway and then to the target, show that the scale is taken from the original
    // box: applying the full ratio to the box already grown by the first move would overshoot the
    // width checked below.
    move((hx + tx) / 2, (hy + ty) / 2);
    move(tx, ty);
    // While the drag lasts, the edit object record holds the box that is shown. It is read before
    // the release, which ends the drag.
    const auto* shown = dynamic_cast<const Box3DObject*>(resize->getEditObjectRecord().getFirst().get());
    ASSERT_NE(shown, nullptr);
    BoundingBox boxShown;
    shown->addToBounds(&mView, boxShown);
    EXPECT_NEAR(boxShown.maxX - boxShown.minX, ratio * (boxBefore.maxX - boxBefore.minX), 1e-6);
    EXPECT_NEAR(boxShown.maxY - boxShown.minY, ratio * (boxBefore.maxY - boxBefore.minY), 1e-6);
    EXPECT_NEAR(shown->getPosition().distanceTo(centre), 0.0, 1e-9);
    ASSERT_TRUE(release(tx, ty));
    const Line* lines[] = {first, second};
    for (size_t i = 0; i < 2; ++i) {
        const Location2 start = before[i].getStart();
        const Location2 end = before[i].getEndPoint(ENDV);
        // Each end moves straight away from the centre. In pixels, the first line's start at (120,
        // 150) with a ratio of 1.5 goes to (200 - 1.5 * 80, 205 - 1.5 * 55) = (80, 122.5).
        EXPECT_NEAR(lines[i]->getStart().distanceTo(Location2(centre.x + ratio * (start.x - centre.x),
                                                               centre.y + ratio * (start.y - centre.y))),
                    0.0, 1e-6)
            << i;
        EXPECT_NEAR(lines[i]->getEndPoint(ENDV).distanceTo(
                        Location2(centre.x + ratio * (end.x - centre.x), centre.y + ratio * (end.y - centre.y))),
                    0.0, 1e-6)
            << i;
    }
    // Both lines changed, yet the drag counts as one step and takes one snapshot.
    EXPECT_EQ(mSnapshots, 1);
}

// A line that keeps its label upright: it records whether its lock was set
// while it was turned.
class LockedLine : public Line {
public:
    using Line::Line;
    // A copy made through the base class has to stay a LockedLine; otherwise it would lose the
    // lock and the record of turns.
    lobject* clone() const override { return new LockedLine(*this); }
    bool isOrientationLocked() const override { return mLocked; }
    void setOrientationLocked(bool locked) override { mLocked = locked; }
    void transform(const ::transform& matrix) override
    {
        // The lock is noted before the base class turns the line, so the record shows the state
        // the turn was made in.
        mLockedWhileTurned.push_back(mLocked);
        Line::transform(matrix);
    }
    bool mLocked = true;
    std::vector<bool> mLockedWhileTurned;
};

// The lock has to be lifted for the duration of each turn and set again afterwards. The record
// kept by transform shows the first part, the final check the second.
TEST_F(ReshapeDragTest, ALockedObjectTurnsFreelyAndKeepsItsLock)
{
    auto* line = onFloor(new LockedLine(pvector(at(120, 150), at(280, 150))));
    EditBehavior& rotate = editWith(*line, RotateEditBehavior::kBehaviorId);
    ASSERT_EQ(rotate.getHandles().size(), 1u);
    ASSERT_TRUE(drag(rotate.getHandles().front().devicePoint, -30, -60));
    // An empty record would let the loop below pass without checking anything.
    ASSERT_FALSE(line->mLockedWhileTurned.empty());
    for (const bool locked : line->mLockedWhileTurned) {
        EXPECT_FALSE(locked);
    }
    EXPECT_TRUE(line->isOrientationLocked());
}

// --- Concentric ----------------------------------------------------------------------------

TEST_F(ReshapeDragTest, ASideDraggedAcrossOffsetsTheLineToThePointerAndAlongItCommitsNothing)
{
    // A level line makes the two directions easy to tell apart: a pointer's x runs along the line
    // and its y runs across it.
    Line* line = onFloor(new Line(pvector(at(100, 200), at(300, 200))));
    const Location2 start = line->getStart();
    const Location2 end = line->getEndPoint(ENDV);
    EditBehavior& concentric = editWith(*line, ConcentricEditBehavior::kBehaviorId);
    ASSERT_EQ(concentric.getHandles().size(), 1u);
    const Location2 from = concentric.getHandles().front().devicePoint;

    // Released on the side's own line: no offset.
    const Location2 along = mEdit->toPlanPoint(from) + Vector2(end.x - start.x, 0.0) * 0.25;
    EXPECT_FALSE(dragAndReleaseOn(concentric, from, 40, -20, along));
    EXPECT_EQ(line->getStart(), start);
    EXPECT_EQ(mSnapshots, 0);

    // Across it, 30 pixels up the screen and 10 along: the line moves up by
    // 30 pixels' worth of plan and keeps its ends' x.
    editWith(*line, ConcentricEditBehavior::kBehaviorId);
    // The later check counts from here, so it covers the snapshots of this drag alone.
    const int snapshots = mSnapshots;
    const Location2 grabbed = mEdit->toPlanPoint(from);
    const Location2 released = releasedAt(from, 10, -30);
    ASSERT_TRUE(drag(from, 10, -30));
    // Only the y part of the pointer's path is an offset for a level line; the 10 pixels along it
    // must have no effect.
    const double across = released.y - grabbed.y;
    // The pixel row rounds to 30 pixels' worth, so more than 20 is a sure sign of a real offset.
    // The absolute value leaves open which way plan y runs against the screen.
    ASSERT_GT(std::fabs(across), at(0, 0).distanceTo(at(0, 20)));
    EXPECT_NEAR(line->getStart().x, start.x, 1e-9);
    EXPECT_NEAR(line->getStart().y, start.y + across, 1e-9);
    EXPECT_NEAR(line->getEndPoint(ENDV).y, end.y + across, 1e-9);
    EXPECT_EQ(mSnapshots, snapshots + 1);
    const std::unique_ptr<lobject> back = readBack(*line);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<Line&>(*back).getStart(), line->getStart());
}

// --- Fillet --------------------------------------------------------------------------------

TEST_F(ReshapeDragTest, ACornerPulledInIsFilletedAndOneReleasedWhereItBeganIsNot)
{
    // Two edges meet in one inner corner at (250, 250), so exactly one fillet handle is expected,
    // standing on that corner. The two outer ends are not corners and get none.
    auto* corner = onFloor(new polyLineS);
    corner->appendEdge(new Line(pvector(at(100, 250), at(250, 250))));
    corner->appendEdge(new Line(pvector(at(250, 250), at(250, 100))));
    // The outline is brought up to date after its edges are added and before the edit builds
    // handles from it.
    corner->recalculate();
    EditBehavior& fillet = editWith(*corner, FilletEditBehavior::kBehaviorId);
    ASSERT_EQ(fillet.getHandles().size(), 1u);
    const Location2 from = fillet.getHandles().front().devicePoint;
    EXPECT_NEAR(from.x, 250.0, 1e-6);
    EXPECT_NEAR(from.y, 250.0, 1e-6);

    // Released where it began after moving away: nothing.
    EXPECT_FALSE(dragAndReleaseOn(fillet, from, -20, -20, mEdit->toPlanPoint(from)));
    ASSERT_EQ(corner->getEdges().size(), 2u);
    EXPECT_EQ(mSnapshots, 0);

    editWith(*corner, FilletEditBehavior::kBehaviorId);
    const int snapshots = mSnapshots;
    ASSERT_TRUE(drag(from, -30, -30));
    EXPECT_EQ(mSnapshots, snapshots + 1);
    // The edges are fetched again because the fillet puts an arc between the two straight ones:
    // the list grows from 2 to 3 with the arc at index 1.
    const std::vector<Line*> edges = corner->getEdges();
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_TRUE(edges[1]->isArc());
    // The two straight edges still start and end where they did.
    EXPECT_NEAR(edges.front()->getStart().distanceTo(at(100, 250)), 0.0, 1e-9);
    EXPECT_NEAR(edges.back()->getEndPoint(ENDV).distanceTo(at(250, 100)), 0.0, 1e-9);
    const std::unique_ptr<lobject> back = readBack(*corner);
    auto* read = dynamic_cast<polyLine*>(back.get());
    ASSERT_NE(read, nullptr);
    // The arc must also survive being written and read as an edge of the outline, with its own
    // type kept.
    ASSERT_EQ(read->getEdges().size(), 3u);
    EXPECT_TRUE(read->getEdges()[1]->isArc());
}

// --- Arcs ----------------------------------------------------------------------------------

class ArcDragTest : public ReshapeDragTest {
protected:
    // The upper half circle of the radius (pixels) about the device point,
    // from its left point over the top to its right point.
    cirArc* upperHalf(double x, double y, double radius)
    {
        // The arc takes its radius in plan units, so the pixel radius is converted as the distance
        // between two mapped points. For (200, 200, 60) it runs from pixel (140, 200) over (200,
        // 140) to (260, 200), from angle pi to angle 0.
        return new cirArc(at(x, y), at(x, y).distanceTo(at(x + radius, y)), kReshapeDragPi, 0.0, true);
    }
};

// Two fixed ends and the released point settle one circle. The test therefore checks the ends, and
// that the released point lies at the radius from the new centre.
TEST_F(ArcDragTest, TheBendHandleRefitsTheArcThroughThePointerKeepingItsEnds)
{
    cirArc* arc = onFloor(upperHalf(200, 200, 60));
    const Location2 start = arc->getStart();
    const Location2 end = arc->getEndPoint(ENDV);
    EditBehavior& bend = editWith(*arc, ArcCurveEditBehavior::kBehaviorId);
    ASSERT_EQ(bend.getHandles().size(), 1u);
    const Location2 from = bend.getHandles().front().devicePoint;
    const Location2 released = releasedAt(from, 15, -25);
    ASSERT_TRUE(drag(from, 15, -25));
    EXPECT_EQ(mSnapshots, 1);
    EXPECT_NEAR(arc->getStart().distanceTo(start), 0.0, 1e-9);
    EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9);
    EXPECT_NEAR(arc->getCenter().distanceTo(released), arc->getRadius(), 1e-9);
    // Pulling the arc outward beyond a half circle must enlarge it. With the handle at the top,
    // the release at pixel (215, 115) turns a radius of 60 into about 64.
    EXPECT_GT(arc->getRadius(), at(200, 200).distanceTo(at(260, 200)) + 1e-6);
    const std::unique_ptr<lobject> back = readBack(*arc);
    auto* read = dynamic_cast<cirArc*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getRadius(), arc->getRadius());
    EXPECT_EQ(read->getCenter(), arc->getCenter());
}

// A curved wall's bend handle refits the wall's arc through the pointer,
// its ends kept: the wall takes the bent line back.
TEST_F(ArcDragTest, ACurvedWallsBendHandleRefitsItsArcThroughThePointerKeepingItsEnds)
{
    // The drawn arc stays outside the wall as the reference for the old radius, so it can still be
    // compared after the drag.
    const std::unique_ptr<cirArc> drawn(upperHalf(200, 200, 60));
    Wall wall;
    wall.setReferenceLine(*drawn);
    wall.setThickness(4.0);
    const Location2 start = wall.getEndPoint(0);
    const Location2 end = wall.getEndPoint(1);
    EditBehavior& bend = editWith(wall, ArcCurveEditBehavior::kBehaviorId);
    ASSERT_EQ(bend.getHandles().size(), 1u);
    const Location2 from = bend.getHandles().front().devicePoint;
    const Location2 released = releasedAt(from, 15, -25);
    ASSERT_TRUE(drag(from, 15, -25));
    EXPECT_EQ(mSnapshots, 1);
    // The curve is checked first because the reference cast on the next line throws if the
    // reference line is no longer an arc.
    ASSERT_TRUE(wall.isCurved());
    const auto& arc = dynamic_cast<const cirArc&>(wall.getRefLine());
    EXPECT_NEAR(wall.getEndPoint(0).distanceTo(start), 0.0, 1e-9);
    EXPECT_NEAR(wall.getEndPoint(1).distanceTo(end), 0.0, 1e-9);
    EXPECT_NEAR(arc.getCenter().distanceTo(released), arc.getRadius(), 1e-9);
    EXPECT_GT(arc.getRadius(), drawn->getRadius() + 1e-6);
    // The bent line replaces the wall's reference line only; the thickness set before the drag has
    // to stay.
    EXPECT_DOUBLE_EQ(wall.getThickness(), 4.0);
}

// Here the centre is held and the radius follows the pointer, in contrast to the bend handle,
// which holds the ends and lets the centre move.
TEST_F(ArcDragTest, AMovedArcKeepsItsCentreAndTakesThePointersDistanceUnlessReleasedOnTheCentre)
{
    cirArc* arc = onFloor(upperHalf(200, 200, 60));
    const Location2 centre = arc->getCenter();
    EditBehavior& mover = editWith(*arc, ArcMoveEdgeBehavior::kBehaviorId);
    ASSERT_EQ(mover.getHandles().size(), 1u);
    const Location2 from = mover.getHandles().front().devicePoint;
    EXPECT_NEAR(from.x, 200.0, 1e-6);
    EXPECT_NEAR(from.y, 140.0, 1e-6);

    // Released on the centre: no radius, nothing changes.
    EXPECT_FALSE(dragAndReleaseOn(mover, from, 0, 40, centre));
    EXPECT_NEAR(arc->getRadius(), at(200, 200).distanceTo(at(260, 200)), 1e-12);
    EXPECT_EQ(mSnapshots, 0);

    editWith(*arc, ArcMoveEdgeBehavior::kBehaviorId);
    const int snapshots = mSnapshots;
    const Location2 released = releasedAt(from, 12, -20);
    ASSERT_TRUE(drag(from, 12, -20));
    EXPECT_EQ(mSnapshots, snapshots + 1);
    EXPECT_EQ(arc->getCenter(), centre);
    // The release lies at pixel (212, 120), which is 12 across and 80 up from the centre, so the
    // radius grows from 60 to about 80.9 pixels' worth.
    EXPECT_NEAR(arc->getRadius(), centre.distanceTo(released), 1e-9);
    // The start point is not kept as it is for the bend handle: it slides outward to lie on the
    // new circle.
    EXPECT_NEAR(arc->getStart().distanceTo(centre), arc->getRadius(), 1e-9);
}

// The outline has a straight edge 0 and an arc edge 1, but just one bend handle, which is
// therefore handle 0. Taking the handle's number for the edge's number would bend the straight
// edge, so that edge is checked as well.
TEST_F(ArcDragTest, APolylinesArcHandleBendsItsArcEdgeNotTheEdgeOfTheSameNumber)
{
    auto* outline = onFloor(new polyLineS);
    // The straight edge ends at pixel 140, exactly where the half circle about 200 with radius 60
    // begins, so the two edges join.
    outline->appendEdge(new Line(pvector(at(60, 200), at(140, 200))));
    outline->appendEdge(upperHalf(200, 200, 60));
    outline->recalculate();
    EditBehavior& bend = editWith(*outline, ArcCurveEditBehavior::kBehaviorId);
    ASSERT_EQ(bend.getHandles().size(), 1u);
    const Location2 straightStart = outline->getEdges()[0]->getStart();
    const Location2 straightEnd = outline->getEdges()[0]->getEndPoint(ENDV);
    const Location2 released = releasedAt(bend.getHandles().front().devicePoint, 10, -20);
    ASSERT_TRUE(drag(bend.getHandles().front().devicePoint, 10, -20));
    // The edges are read from the outline again after the drag, so the checks do not rely on
    // pointers taken before it.
    const std::vector<Line*> edges = outline->getEdges();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_FALSE(edges[0]->isArc());
    EXPECT_EQ(edges[0]->getStart(), straightStart);
    EXPECT_NEAR(edges[0]->getEndPoint(ENDV).distanceTo(straightEnd), 0.0, 1e-9);
    auto* curved = dynamic_cast<cirArc*>(edges[1]);
    ASSERT_NE(curved, nullptr);
    EXPECT_NEAR(curved->getCenter().distanceTo(released), curved->getRadius(), 1e-9);
}

// --- The selection's stack -----------------------------------------------------------------

TEST_F(ReshapeDragTest, TwoObjectsGetTheBehavioursBothAllowInIdOrder)
{
    // Ids 1 and 149 each appear in one set only and drop out; 8 and 118 appear in both.
    const std::set<int32_t> both = intersectAllowedSets({{1, 8, 118}, {8, 118, 149}});
    EXPECT_EQ(both, (std::set<int32_t>{8, 118}));
    mEdit = new edit(mView);
    pushBehaviors(*mEdit, both);
    // A std::set is walked in ascending order, so 8, the rotation, comes first in the stack and
    // 118, the selection behaviour, second.
    ASSERT_EQ(mEdit->getBehaviors().size(), 2u);
    EXPECT_NE(dynamic_cast<RotateEditBehavior*>(mEdit->getBehaviors()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<SelectionEditBehavior*>(mEdit->getBehaviors()[1].get()), nullptr);
}

TEST_F(ReshapeDragTest, TheFactoryMakesTheReshapingBehavioursByTheirIds)
{
    mEdit = new edit(mView);
    edit& controller = *mEdit;
    struct Row {
        int32_t id;
        // A lambda without captures converts to a plain function pointer, which lets each row
        // carry its own type check.
        bool (*is)(const EditBehavior&);
    };
    const std::vector<Row> rows{
        {8, [](const EditBehavior& b) { return dynamic_cast<const RotateEditBehavior*>(&b) != nullptr; }},
        {12, [](const EditBehavior& b) { return dynamic_cast<const ConcentricEditBehavior*>(&b) != nullptr; }},
        {19, [](const EditBehavior& b) { return dynamic_cast<const FilletEditBehavior*>(&b) != nullptr; }},
        {29, [](const EditBehavior& b) { return dynamic_cast<const ArcMoveEdgeBehavior*>(&b) != nullptr; }},
        {30, [](const EditBehavior& b) { return dynamic_cast<const ArcCurveEditBehavior*>(&b) != nullptr; }},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<EditBehavior> made = EditBehaviorFactory::create(row.id, controller);
        ASSERT_NE(made, nullptr) << row.id;
        EXPECT_TRUE(row.is(*made)) << row.id;
        // The static_cast is valid because the types listed in these rows are generic behaviours.
        // Each must report the same id it was made by.
        EXPECT_EQ(static_cast<GenericEditBehavior&>(*made).getBehaviorId(), row.id);
    }
}

TEST_F(ReshapeDragTest, TheFactoryMakesTheSurfaceAndSwingBehavioursByTheirIds)
{
    mEdit = new edit(mView);
    edit& controller = *mEdit;
    struct Row {
        int32_t id;
        bool (*is)(const EditBehavior&);
        // The id the made behaviour reports about itself, which can differ from the one it was
        // made by: 9 and 10 both report 8, the plan rotation's id. A value of -1 means the
        // question is not put.
        int32_t genericId;
    };
    const std::vector<Row> rows{
        {9,
         [](const EditBehavior& b) {
             // The second cast excludes the type made for id 10, so mixing up ids 9 and 10 would
             // be noticed.
             return dynamic_cast<const Rotate3EditBehavior*>(&b) != nullptr &&
                    dynamic_cast<const RotateElevationCadGroupBehavior*>(&b) == nullptr;
         },
         8},
        {10, [](const EditBehavior& b) { return dynamic_cast<const RotateElevationCadGroupBehavior*>(&b) != nullptr; },
         8},
        {14, [](const EditBehavior& b) { return dynamic_cast<const Resize3DEditBehavior*>(&b) != nullptr; }, -1},
        {31, [](const EditBehavior& b) { return dynamic_cast<const PathWidthEditBehavior*>(&b) != nullptr; }, 31},
        {43, [](const EditBehavior& b) { return dynamic_cast<const SymetricAngleResizeBehavior*>(&b) != nullptr; },
         43},
        {47, [](const EditBehavior& b) { return dynamic_cast<const DoorSwingEditBehavior*>(&b) != nullptr; }, 47},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<EditBehavior> made = EditBehaviorFactory::create(row.id, controller);
        ASSERT_NE(made, nullptr) << row.id;
        EXPECT_TRUE(row.is(*made)) << row.id;
        // The cast below is done only for rows with an id; the row for 14 is left with its type
        // check.
        if (row.genericId >= 0) {
            EXPECT_EQ(static_cast<GenericEditBehavior&>(*made).getBehaviorId(), row.genericId) << row.id;
        }
    }
}

// On the plan the surface rotations turn about the plan's upright axis: a
// line ends where the plan rotation puts it.
TEST_F(ReshapeDragTest, TheSurfaceRotationsTurnAPlanLineAsThePlanRotationDoes)
{
    // Two points are stored per rotation, start and then end: indexes 0 and 1 from id 8, 2 and 3
    // from id 9, 4 and 5 from id 10.
    std::vector<Location2> ends;
    for (const int32_t id : {8, 9, 10}) {
        SCOPED_TRACE(id);
        Line* line = onFloor(new Line(pvector(at(120, 150), at(280, 170))));
        EditBehavior& rotate = editWith(*line, id);
        ASSERT_EQ(rotate.getHandles().size(), 1u);
        ASSERT_TRUE(drag(rotate.getHandles().front().devicePoint, -60, -70));
        ends.push_back(line->getStart());
        ends.push_back(line->getEndPoint(ENDV));
        // The edit is dropped before the next pass puts another line on the plan, so each drag
        // concerns one line. The turned lines stay on the plan.
        dropEdit();
    }
    ASSERT_EQ(ends.size(), 6u);
    // Three lines that did not turn at all would agree with each other, so the first one must be
    // seen to have left its place.
    EXPECT_GT(ends[0].distanceTo(at(120, 150)), 1.0) << "the line did not turn";
    for (size_t i = 2; i < ends.size(); ++i) {
        // The remainder picks the matching point of the first rotation: even indexes are compared
        // with its start, odd ones with its end.
        EXPECT_NEAR(ends[i].distanceTo(ends[i % 2]), 0.0, 1e-9) << i;
    }
}

TEST(TransformObject3DTest, PlanGeometryTakesTurnsAboutTheUprightAndNoTilt)
{
    const pvector original(Location2(1.0, 0.0), Location2(3.0, 0.0));
    Line tilted(original);
    // A quarter turn about the level x axis would tip the line out of the plan. Plan geometry
    // cannot show that, so the line is expected to keep its ends exactly.
    transformObject3D(tilted, makeRotationAbout3(Location3(0.0, 0.0, 0.0), Location3(1.0, 0.0, 0.0), kReshapeDragPi / 2.0));
    EXPECT_EQ(tilted.getStart(), original.getStart());
    EXPECT_EQ(tilted.getEndPoint(ENDV), original.getEndPoint(ENDV));
    Line turned(original);
    // The axis stands upright through the plan's origin, and its height of 5 makes no difference.
    // The quarter turn carries (1, 0) to (0, 1) and (3, 0) to (0, 3).
    transformObject3D(turned, makeRotationAbout3(Location3(0.0, 0.0, 5.0), Location3(0.0, 0.0, 1.0), kReshapeDragPi / 2.0));
    EXPECT_NEAR(turned.getStart().distanceTo(Location2(0.0, 1.0)), 0.0, 1e-12);
    EXPECT_NEAR(turned.getEndPoint(ENDV).distanceTo(Location2(0.0, 3.0)), 0.0, 1e-12);
}

TEST_F(ReshapeDragTest, TheHeightResizeScalesByTheRatioOfHeightsButNothingFromTheBaseLine)
{
    struct Case {
        double startY;
        double currentY;
        bool commits;
        double length;
    };
    for (const Case& c : {Case{0.0, 4.0, false, 2.0}, Case{2.0, 4.0, true, 4.0}, Case{3.0, 3.0, false, 2.0},
                          Case{4.0, 0.0, false, 2.0}, Case{-2.0, -1.0, true, 1.0}}) {
        SCOPED_TRACE(testing::Message() << c.startY << " to " << c.currentY);
        Line line(pvector(Location2(10.0, 10.0), Location2(12.0, 10.0)));
        const Location2 position = line.getPosition();
        dropEdit();
        mEdit = new edit(mView);
        mEdit->setObject(&line);
        // The behaviour is made directly and its start point set by hand, with no press, so the
        // heights are exact plan values rather than rounded pixels.
        Resize3DEditBehavior resize(mEdit);
        resize.setStartPoint(Location2(0.0, c.startY));
        mEdit->setPlanPoint(Location2(0.0, c.currentY));
        std::vector<lobject*> changed{&line};
        EXPECT_EQ(resize.mouseUp(changed, &line, nullptr), c.commits);
        EXPECT_NEAR(line.getLength(), c.length, 1e-12);
        // The line is scaled about its own position, not about the base line the heights are
        // measured from, so it stays in place in every case.
        EXPECT_NEAR(line.getPosition().distanceTo(position), 0.0, 1e-12);
    }
}

TEST_F(ReshapeDragTest, ASpotLightsConeHandleDraggedRoundItsAxisSetsTheCutOff)
{
    auto* light = onFloor(new plight(0));
    light->setPosition(at(200, 150));
    light->setDirection(Vector2(1.0, 0.0, 1.0));
    // The cut-off begins well away from the 45 degrees aimed at, so the final check cannot pass
    // without the drag taking effect.
    light->setCutOffAngle(20.0);
    EditBehavior& cone = editWith(*light, 43);
    ASSERT_NE(dynamic_cast<SymetricAngleResizeBehavior*>(&cone), nullptr);
    ASSERT_EQ(cone.getHandles().size(), 2u);
    // The handle's pivot is the light.
    cone.selectHandle(0);
    EXPECT_NEAR(cone.getHandlePoint().distanceTo(light->getPosition()), 0.0, 1e-9);
    cone.selectHandle(-1);
    const Location2 from = cone.getHandles().front().devicePoint;
    const Location2 onPlan = mEdit->toPlanPoint(from);
    // Round to the light's axis line at 45 degrees from it.
    const double reach = onPlan.distanceTo(light->getPosition());
    // The light points along positive x, so this direction is 45 degrees off its axis, on the side
    // of negative y.
    const Location2 target = light->getPosition() + Vector2(std::cos(kReshapeDragPi / 4.0), -std::sin(kReshapeDragPi / 4.0), reach);
    const Location2 device = mEdit->toDevicePoint(target);
    EXPECT_TRUE(dragAndReleaseOn(cone, from, static_cast<int>(std::lround(device.x - from.x)),
                                 static_cast<int>(std::lround(device.y - from.y)), target));
    // The cut-off is measured in degrees from the axis to one side of the cone, not across the
    // whole opening, so a pointer 45 degrees off the axis gives 45 and not 90.
    EXPECT_NEAR(light->getCutOffAngle(), 45.0, 1e-4);
}

} // namespace

// The marks lie at pixels 120 and 280 and hold no points, so the handle's place has to come from
// their positions along the line.
TEST_F(ReshapeDragTest, TheHandleOnADimensionLineStandsByThePointerWhenItsMarksHoldOnlyTheirPositions)
{
    // Marks as a line read from a file holds them: their positions along
    // the line, their object points not yet worked out.
    dimenLine* dimension = manualLineAcross(false);
    EditBehavior& edge = editWith(*dimension, 28);
    struct Case {
        double pointerX;
        double leastX;
        double mostX;
    };
    // Between the marks, away from them and the number, the handle is where
    // the pointer is; before the first mark or past the last it keeps
    // inside them, clear of the mark.
    for (const Case& c : {Case{160.0, 159.0, 161.0}, Case{60.0, 121.0, 140.0}, Case{340.0, 260.0, 279.0}}) {
        mEdit->setPlanPoint(at(c.pointerX, 150));
        // The handle follows the pointer, so the handles are refreshed after the plan point is set
        // and then read anew for each case.
        mEdit->refreshHandles();
        ASSERT_EQ(edge.getHandles().size(), 1u);
        const Location2 handle = edge.getHandles().front().devicePoint;
        EXPECT_GT(handle.x, c.leastX) << "pointer at " << c.pointerX;
        EXPECT_LT(handle.x, c.mostX) << "pointer at " << c.pointerX;
        EXPECT_NEAR(handle.y, 150.0, 1.0) << "pointer at " << c.pointerX;
    }
}

// The drag goes straight across a level line, so the whole base segment shifts by the pointer's 40
// pixels' worth of plan without sliding along itself.
TEST_F(ReshapeDragTest, ASelectedDimensionMovesAcrossByTheHandleOnItsLine)
{
    dimenLine* dimension = manualLineAcross(true);
    const Location2 start = dimension->getBaseSegment().getStart();
    EditBehavior& edge = editWith(*dimension, 28);
    ASSERT_EQ(edge.getHandles().size(), 1u);
    const editHandle& handle = edge.getHandles().front();
    EXPECT_NEAR(handle.devicePoint.y, 150.0, 1.0);
    ASSERT_TRUE(drag(handle.devicePoint, 0, 40));
    const Location2 moved = dimension->getBaseSegment().getStart();
    // The expected distance is measured between two mapped pixels 40 rows apart, which keeps the
    // check independent of the view's scale.
    EXPECT_NEAR(moved.distanceTo(start), at(120, 190).distanceTo(at(120, 150)), 1e-6);
    EXPECT_NEAR(moved.x, start.x, 1e-9);
}
