// The window's snap pass: which algorithms it uses, how results rank, when
// intersections are offered, the grid fall-back and the cursor display.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/CursorPositionDisplay.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/plan.h"
#include "edit/EditBehavior.h"
#include "edit/EditInfo.h"
#include "edit/SnapQuery.h"
#include "edit/edit.h"
#include "edit/snappingExtension.h"
#include "error/VixException.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "model/editGrid.h"
#include "SnapTestSupport.h"

namespace {

using snaptest::PlanViewFixture;
using snaptest::TargetObject;
using snaptest::kinds;

// Keeps the order and any duplicates of the list, because the tests check the order of the
// algorithms as well as which ones are there.
std::vector<int32_t> kindsOf(const SnapAlgorithmList& algorithms)
{
    std::vector<int32_t> kinds;
    for (const auto& algorithm : algorithms) {
        kinds.push_back(algorithm->getKind());
    }
    return kinds;
}

class SnapEngineTest : public PlanViewFixture {
protected:
    // The body runs after the members are constructed, so the plan exists when its address is
    // given to the view.
    SnapEngineTest() { mView.setBasePlanPtr(&mPlan); }

    // Turns off the snap preferences in the numbered range and then object snapping, which is
    // cleared by a line of its own, before turning on the given ones. Preferences outside these
    // keep their state.
    void setOnly(std::initializer_list<int> numbers)
    {
        for (int number = kPrefCadSnapToEndPoints; number <= kPrefCadRestricted; ++number) {
            getPrefMgr().setFlag(number, false);
        }
        getPrefMgr().setFlag(kPrefObjectSnappingEnabled, false);
        for (const int number : numbers) {
            getPrefMgr().setFlag(number, true);
        }
    }

    // The fixture owns the object and the window gets a plain pointer to it. The returned
    // reference stays valid when the vector grows, because only the unique_ptr moves. A test that
    // empties one list has to empty the other too.
    TargetObject& addObject(std::unique_ptr<TargetObject> object)
    {
        mObjects.push_back(std::move(object));
        mWindow.mObjects.push_back(mObjects.back().get());
        return *mObjects.back();
    }

    // Tests give plan coordinates, while the engine takes device positions, so the point is
    // converted on the way in.
    void snapAt(const Location2& plan) { mEngine.snapPoint(deviceAt(plan)); }

    plan mPlan{&mDocument};
    EditInfo mEditInfo;
    // Declared after the edit state it works on, so it is built later and destroyed earlier.
    SnapEngine mEngine{mView, mEditInfo};
    std::vector<std::unique_ptr<TargetObject>> mObjects;
};

// One row of the table: the preference numbers that are on, and the algorithm kinds expected in
// exactly this order.
struct PreferenceCase {
    const char* name;
    std::vector<int> on;
    std::vector<int32_t> kinds;
};

class SnapPreferenceTest : public SnapEngineTest, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(SnapPreferenceTest, AlgorithmListFollowsThePreferences)
{
    const PreferenceCase& c = GetParam();
    // Everything is cleared first, so a row depends on its own numbers and not on defaults.
    setOnly({});
    for (const int number : c.on) {
        getPrefMgr().setFlag(number, true);
    }
    EXPECT_EQ(kindsOf(mEngine.prepareAlgorithms()), c.kinds);
}

// Kinds 18 and 19 appear in each row, even without 169. The object kinds need 169 as well as their
// own preference: 33 gives 0, 40 gives 4, 41 gives 7, and 37 gives 17, which goes between 18 and
// 19. The order does not follow the preferences: turning on 41 before 33 still lists 0 before 7.
// Numbers 38, 39, 42 and 43 add no kind here.
INSTANTIATE_TEST_SUITE_P(
    Preferences, SnapPreferenceTest,
    ::testing::Values(
        PreferenceCase{"All", {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 169}, {4, 0, 1, 2, 3, 7, 18, 17, 19}},
        PreferenceCase{"OnlyObjectSnapping", {169}, {18, 19}},
        PreferenceCase{"ObjectSnappingOff", {33, 34, 35, 36, 37, 40, 41}, {18, 19}},
        PreferenceCase{"NearestNeedsObjectSnapping", {37}, {18, 19}},
        PreferenceCase{"NearestWithObjectSnapping", {37, 169}, {18, 17, 19}},
        PreferenceCase{"EndPointsAndIntersections", {41, 33, 169}, {0, 7, 18, 19}},
        PreferenceCase{"PointsWithoutObjectKinds", {38, 39, 42, 43, 169}, {18, 19}},
        PreferenceCase{"MidPointsCentresQuadrants", {34, 35, 36, 169}, {1, 2, 3, 18, 19}},
        PreferenceCase{"PointObjectsLeadTheList", {40, 33, 169}, {4, 0, 18, 19}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapEngineTest, DefaultPreferencesSnapToEveryObjectKind)
{
    for (const int number : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 169}) {
        getPrefMgr().applyDefault(number);
    }
    EXPECT_TRUE(isObjectSnappingActive());
    // The same list as the row with all preferences on, so none of the defaults may hold back an
    // object kind.
    EXPECT_EQ(kindsOf(mEngine.prepareAlgorithms()), (std::vector<int32_t>{4, 0, 1, 2, 3, 7, 18, 17, 19}));
}

// Plan lines offer their own points to the pass: ends, middles, crossings
// and the nearest point, each exactly where it lies on the line.
TEST_F(SnapEngineTest, PlanLinesOfferTheirPointsByKind)
{
    for (const int number : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 169}) {
        getPrefMgr().applyDefault(number);
    }
    // A from (0, 0) 100 pixels to the right; B upright through A 20 pixels
    // from its start, its middle well away from the crossing.
    Line a(pvector(Location2(0.0, 0.0), Location2(pixels(100.0), 0.0)));
    // Runs from (20, -30) to (20, 90), so its middle is at (20, 30), 30 pixels from the crossing
    // at (20, 0) and out of reach of the cursor used there.
    Line b(pvector(Location2(pixels(20.0), pixels(-30.0)), Location2(pixels(20.0), pixels(90.0))));
    // An arc well below A, found by its centre too.
    cirArc arc(Location2(pixels(60.0), pixels(-80.0)), pixels(30.0), 0.0, 1.0, false);
    // The window gets pointers to locals of this test, which is why its list is cleared again
    // before they go out of scope.
    mWindow.mObjects = {&a, &b, &arc};

    struct Case {
        const char* name;
        Location2 cursor; // pixels
        int32_t kind;
        const Line* object;
        Location2 point; // pixels
    };
    // The cursor positions make ranks compete. For the middle, the cursor is 3 pixels from the
    // line but about 3.6 from its middle point, and the middle still wins over the nearest point.
    // For the nearest point, the cursor is 25 pixels from both the middle and the end, so neither
    // takes part. The arc has radius 30 and starts at angle 0, which puts its end at (60 + 30,
    // -80).
    const Case cases[] = {
        {"end", {103.0, 2.0}, kSnapEndPoint, &a, {100.0, 0.0}},
        {"the other line's end", {22.0, 87.0}, kSnapEndPoint, &b, {20.0, 90.0}},
        {"middle", {52.0, -3.0}, kSnapMidPoint, &a, {50.0, 0.0}},
        // A crossing names the first of the two in hit order: B, the nearer.
        {"crossing", {21.0, 2.0}, kSnapIntersection, &b, {20.0, 0.0}},
        {"nearest", {75.0, 3.0}, kSnapNearest, &a, {75.0, 0.0}},
        {"arc centre", {62.0, -79.0}, kSnapCenter, &arc, {60.0, -80.0}},
        {"arc end", {90.0, -81.0}, kSnapEndPoint, &arc, {90.0, -80.0}},
    };
    for (const Case& c : cases) {
        snapAt(Location2(pixels(c.cursor.x), pixels(c.cursor.y)));
        ASSERT_TRUE(mEngine.isFound()) << c.name;
        const SnapSettings& snap = mEngine.getCurrentSnap();
        EXPECT_EQ(snap.mKind, c.kind) << c.name;
        EXPECT_EQ(snap.mObject, static_cast<const SnapObject*>(c.object)) << c.name;
        EXPECT_NEAR(snap.mPoint.x, pixels(c.point.x), 1e-9) << c.name;
        EXPECT_NEAR(snap.mPoint.y, pixels(c.point.y), 1e-9) << c.name;
    }
    // An end is met exactly, not within rounding.
    snapAt(Location2(pixels(97.0), pixels(-4.0)));
    ASSERT_TRUE(mEngine.isFound());
    EXPECT_EQ(Location2(mEngine.getCurrentSnap().mPoint.x, mEngine.getCurrentSnap().mPoint.y), a.getEndPoint(ENDV));

    // Far from both lines nothing snaps to them.
    snapAt(Location2(pixels(70.0), pixels(40.0)));
    // A result without an object is accepted too, since a snap such as the grid's names none. What
    // must not happen is a snap to one of the lines.
    EXPECT_TRUE(!mEngine.isFound() || mEngine.getCurrentSnap().mObject == nullptr);
    mWindow.mObjects.clear();
}

TEST_F(SnapEngineTest, EditStateDecidesWhetherThereIsAList)
{
    // No edit: only the selecting and similar modes refuse.
    mEditInfo.setMode(360);
    EXPECT_FALSE(mEngine.prepareAlgorithms().empty());
    // With no edit set, each of these modes has to give an empty list, although 360, right next to
    // 359, gives one.
    for (const int32_t mode : {359, 422, 820, 821, 822, 20185}) {
        mEditInfo.setMode(mode);
        EXPECT_TRUE(mEngine.prepareAlgorithms().empty()) << mode;
    }

    // An edit without object snapping snaps only while it drags.
    edit& controller = *new edit(mView); // owned by the edit state once set
    mEditInfo.setEdit(&controller);
    EXPECT_TRUE(mEngine.prepareAlgorithms().empty());
    // The same edit as both the current and the moving one stands for a running drag, which is
    // enough for a list without object snapping.
    mEditInfo.setMoveEdit(&controller);
    EXPECT_FALSE(mEngine.prepareAlgorithms().empty());
    // Ends the drag, so that the next list can come from the object snapping flag alone.
    mEditInfo.setMoveEdit(nullptr);
    controller.setObjectSnapping(true);
    EXPECT_FALSE(mEngine.prepareAlgorithms().empty());
    // Object snapping is still on here, so this shows that the no-snapping flag overrides it.
    controller.setNoSnapping(true);
    EXPECT_TRUE(mEngine.prepareAlgorithms().empty());
}

// A behaviour that only takes part in snapping: it has no handles and no
// gesture of its own.
class SnapOnlyBehavior : public EditBehavior {
public:
    void buildHandles() override {}
    bool mouseDown(lobject*) override { return false; }
    bool mouseDrag(lobject*) override { return false; }
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override { return false; }
    bool actsOnClick() const override { return false; }
};

// A behaviour that adds its own algorithm, or places points itself.
class AddingBehavior : public SnapOnlyBehavior {
public:
    bool snapsItself() const override { return mSnapsItself; }
    // Inserts at the front, so the added kind comes before the standard ones and the test can see
    // that the engine keeps the behaviour's order.
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override
    {
        algorithms.insert(algorithms.begin(), std::make_shared<GenericSnapAlgorithm>(kSnapWallOffset));
    }
    // Public so that the test can switch it after the edit has taken ownership of the behaviour.
    bool mSnapsItself = false;
};

TEST_F(SnapEngineTest, ActiveBehaviourAddsAlgorithmsOrSnapsItself)
{
    // With object snapping alone the list is 18 and 19, so the 6 expected in front can come from
    // the behaviour alone.
    setOnly({169});
    edit& controller = *new edit(mView); // owned by the edit state once set
    controller.setObjectSnapping(true);
    auto behavior = std::make_unique<AddingBehavior>();
    behavior->selectHandle(0);
    // Taken before the move, which leaves the unique_ptr empty.
    AddingBehavior* added = behavior.get();
    controller.pushBehavior(std::move(behavior));
    mEditInfo.setEdit(&controller);
    EXPECT_EQ(kindsOf(mEngine.prepareAlgorithms()), (std::vector<int32_t>{6, 18, 19}));
    added->mSnapsItself = true;
    // A behaviour that places points itself leaves the engine with no list at all, not even the
    // kind it would have added.
    EXPECT_TRUE(mEngine.prepareAlgorithms().empty());
}

TEST_F(SnapEngineTest, EndPointBeatsMiddlePointWhateverTheDistances)
{
    // The middle point lies 1 pixel from the cursor, the end point 10.
    const Location2 cursor(0.0, 0.0);
    // Both orders of adding are tried, so the end point has to win by its rank and not by being
    // seen first or last.
    for (const bool endFirst : {true, false}) {
        mObjects.clear();
        mWindow.mObjects.clear();
        auto mid = std::make_unique<TargetObject>(kSnapMidPoint, Location2(pixels(1.0), 0.0));
        // At 10 pixels the end point is still inside the pick distance of 12, yet ten times as far
        // as the middle point.
        auto end = std::make_unique<TargetObject>(kSnapEndPoint, Location2(0.0, pixels(10.0)));
        TargetObject* endObject = end.get();
        if (endFirst) {
            addObject(std::move(end));
            addObject(std::move(mid));
        } else {
            addObject(std::move(mid));
            addObject(std::move(end));
        }
        snapAt(cursor);
        ASSERT_TRUE(mEngine.isFound()) << endFirst;
        EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapEndPoint) << endFirst;
        EXPECT_EQ(mEngine.getCurrentSnap().mObject, endObject) << endFirst;
        EXPECT_NEAR(mEngine.getCurrentSnap().mPoint.y, pixels(10.0), 1e-12);
    }
}

TEST_F(SnapEngineTest, NearerOfTwoEndPointsWinsAndATieKeepsTheFirst)
{
    // Two objects sharing an end point 5 pixels from the cursor.
    const Location2 shared(pixels(3.0), pixels(4.0));
    TargetObject& a = addObject(std::make_unique<TargetObject>(kSnapEndPoint, shared));
    TargetObject& b = addObject(std::make_unique<TargetObject>(kSnapEndPoint, shared));
    // The hit test hands them out nearest first.
    a.mHitDistance = 0.001;
    b.mHitDistance = 0.002;
    snapAt(Location2());
    ASSERT_TRUE(mEngine.isFound());
    EXPECT_EQ(mEngine.getCurrentSnap().mObject, &a);

    // Now b comes first in hit order, although a was added first. The tie therefore follows the
    // hit test and not the window's list.
    a.mHitDistance = 0.003;
    snapAt(Location2());
    EXPECT_EQ(mEngine.getCurrentSnap().mObject, &b);

    // A nearer target wins whichever comes first.
    a.mTargets[kSnapEndPoint] = Location2(pixels(3.0), pixels(3.0));
    snapAt(Location2());
    EXPECT_EQ(mEngine.getCurrentSnap().mObject, &a);
}

TEST_F(SnapEngineTest, IntersectionsOnlyBelowFortyObjects)
{
    // Leaves intersections as the one object kind, so the objects cannot snap by an end or a
    // middle point.
    setOnly({169, 41});
    for (const size_t count : {39u, 40u}) {
        mObjects.clear();
        mWindow.mObjects.clear();
        for (size_t i = 0; i < count; ++i) {
            TargetObject& object = addObject(std::make_unique<TargetObject>());
            // Distinct hit distances give the objects a fixed order.
            object.mHitDistance = 0.0001 * double(i);
            object.mIntersections = {Location2(pixels(2.0), pixels(2.0))};
        }
        snapAt(Location2());
        int calls = 0;
        for (const auto& object : mObjects) {
            calls += object->mIntersectionCalls;
        }
        if (count < 40) {
            // Each pair is asked once, not once from either side: 39 objects give 39 * 38 / 2 =
            // 741 calls.
            EXPECT_EQ(calls, int(count * (count - 1) / 2));
            ASSERT_TRUE(mEngine.isFound());
            EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapIntersection);
            EXPECT_NEAR(mEngine.getCurrentSnap().mPoint.x, pixels(2.0), 1e-12);
        } else {
            // At 40 objects no pair is asked at all; the step is left out as a whole and not cut
            // down to the first 39.
            EXPECT_EQ(calls, 0);
            EXPECT_FALSE(mEngine.isFound());
        }
    }
}

TEST_F(SnapEngineTest, TooManyGatheredObjectsAreDropped)
{
    // One candidate, 12 pixels: more than 144 objects are too many.
    ASSERT_EQ(getPickSettings().mPickDistance, 12);
    for (const size_t count : {144u, 145u}) {
        mObjects.clear();
        mWindow.mObjects.clear();
        for (size_t i = 0; i < count; ++i) {
            // Each object has a target 3 pixels from the cursor, well within reach, so the number
            // of objects alone makes the difference.
            addObject(std::make_unique<TargetObject>(kSnapEndPoint, Location2(pixels(3.0), 0.0))).mHitDistance =
                0.0001 * double(i);
        }
        snapAt(Location2());
        EXPECT_EQ(mEngine.isFound(), count == 144u) << count;
    }
}

TEST_F(SnapEngineTest, SlowIntersectionsEndTheStepWithADebugNote)
{
    setOnly({169, 41});
    TargetObject& a = addObject(std::make_unique<TargetObject>());
    TargetObject& b = addObject(std::make_unique<TargetObject>());
    // The smaller distance puts a first in hit order, which makes b the one that computes the
    // crossing.
    a.mHitDistance = 0.001;
    b.mHitDistance = 0.002;
    // b does the work for a, and takes longer than the pass allows.
    b.mIntersections = {Location2()};
    // The delay is real time, so this test takes at least this long.
    b.mIntersectionDelay = std::chrono::milliseconds(150);
    // The grid still answers after the step was cut short.
    editGrid grid;
    mView.setSnapGrid(&grid);

    ::testing::internal::CaptureStderr();
    snapAt(Location2(0.01, 0.01));
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Snapping took too long\n"), std::string::npos);
    ASSERT_TRUE(mEngine.isFound());
    // b does report a crossing, at the origin close to the cursor, but the result has to be the
    // grid's.
    EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapGrid);
    mView.setSnapGrid(nullptr);
}

TEST_F(SnapEngineTest, GridSnapsWhenNothingElseDoes)
{
    setOnly({169});
    editGrid grid;
    mView.setSnapGrid(&grid);
    snapAt(Location2(2.4, -2.6));
    ASSERT_TRUE(mEngine.isFound());
    EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapGrid);
    EXPECT_EQ(mEngine.getCurrentSnap().mObject, nullptr);
    // The grid rounds each coordinate to its nearest line: 2.4 goes to 2 and -2.6 to -3, away from
    // zero.
    EXPECT_NEAR(mEngine.getCurrentSnap().mPoint.x, 2.0, 1e-12);
    EXPECT_NEAR(mEngine.getCurrentSnap().mPoint.y, -3.0, 1e-12);

    // A spacing of 0 has no grid lines to round to, so the pass has to end without a result and
    // not with an invalid point.
    grid.mSpacing = 0.0;
    snapAt(Location2(2.4, -2.6));
    EXPECT_FALSE(mEngine.isFound());
    // The grid is a local of this test, so the view must let go of its pointer before it ends.
    mView.setSnapGrid(nullptr);
}

TEST_F(SnapEngineTest, TrackingLineSnapsWithOnlyObjectSnappingOn)
{
    setOnly({169});
    // The last argument gives the line directions although the restricting preference is off; the
    // end of the test passes false for comparison.
    mEngine.addTrackingLine(Location3(1.0, 1.0, 0.0), 30.0, true);
    ASSERT_EQ(mEngine.getTracking().size(), 1u);
    const auto* line = dynamic_cast<const snappingExtensionLine*>(mEngine.getTracking().front().get());
    ASSERT_NE(line, nullptr);
    // The active angle directions, then the angle and its opposite.
    ASSERT_GE(line->getAngles().size(), 2u);
    // The given angle and its opposite, 30 + 180 = 210, are the last two entries. They are indexed
    // from the end because the number of angles before them can vary.
    EXPECT_EQ(line->getAngles()[line->getAngles().size() - 2], 30.0);
    EXPECT_EQ(line->getAngles().back(), 210.0);

    // A cursor 2 pixels off the 30 degree ray snaps onto it.
    const double along = 3.0;
    const double off = pixels(2.0);
    // Three units along the ray from (1, 1) at 30 degrees, about (3.598, 2.5).
    const Location2 onRay(1.0 + along * std::cos(M_PI / 6.0), 1.0 + along * std::sin(M_PI / 6.0));
    // The offset is at right angles to the ray, so the point on the ray nearest to the cursor is
    // exactly onRay, the expected result.
    const Location2 cursor(onRay.x - off * std::sin(M_PI / 6.0), onRay.y + off * std::cos(M_PI / 6.0));
    snapAt(cursor);
    ASSERT_TRUE(mEngine.isFound());
    EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapExtension);
    EXPECT_NEAR(mEngine.getCurrentSnap().mPoint.x, onRay.x, 1e-9);
    EXPECT_NEAR(mEngine.getCurrentSnap().mPoint.y, onRay.y, 1e-9);

    // Unrestricted, with "Cad Restricted" off, the line has no directions.
    mEngine.clearTracking();
    // The list was cleared just before, so its front is this new line and not the one above.
    mEngine.addTrackingLine(Location3(), 30.0, false);
    EXPECT_TRUE(dynamic_cast<const snappingExtensionLine*>(mEngine.getTracking().front().get())->getAngles().empty());
}

TEST_F(SnapEngineTest, NoListClearsTheExtensions)
{
    mEngine.addTrackingLine(Location3(), 0.0, true);
    // A mode that gives no algorithm list. The pass then also drops the tracking lines, so none
    // are left for a later pass.
    mEditInfo.setMode(359);
    snapAt(Location2());
    EXPECT_FALSE(mEngine.isFound());
    EXPECT_TRUE(mEngine.getTracking().empty());
}

TEST_F(SnapEngineTest, SuppressedOrWindowlessPassesFindNothing)
{
    // The target lies exactly under the cursor, so when nothing is found the reason is the state
    // of the pass and not the distance.
    addObject(std::make_unique<TargetObject>(kSnapEndPoint, Location2()));
    mEditInfo.setSnappingSuppressed(true);
    snapAt(Location2());
    EXPECT_TRUE(mEngine.isSuppressed());
    EXPECT_FALSE(mEngine.isFound());
    // Suppression has to take effect before the hit test, so the window is not asked for objects
    // at all.
    EXPECT_EQ(mWindow.mHitTests, 0);

    mEditInfo.setSnappingSuppressed(false);
    mView.setWindow(nullptr);
    snapAt(Location2());
    EXPECT_FALSE(mEngine.isFound());
    // With the window back, the same point is found, which shows that the pass without one did no
    // lasting harm to the engine.
    mView.setWindow(&mWindow);
    snapAt(Location2());
    EXPECT_TRUE(mEngine.isFound());
}

TEST_F(SnapEngineTest, SkipSnapsGathersNoObjects)
{
    addObject(std::make_unique<TargetObject>(kSnapEndPoint, Location2()));
    // The window's hit test is skipped altogether; its objects are not collected first and then
    // ignored.
    mEngine.setSkipSnaps(true);
    snapAt(Location2());
    EXPECT_EQ(mWindow.mHitTests, 0);
    EXPECT_FALSE(mEngine.isFound());
}

TEST_F(SnapEngineTest, SecondPassAtTheSameCursorPointDoesNotUpdateTheDisplay)
{
    CursorPositionDisplay& display = getCursorPositionDisplay();
    const Location2 p(3.25, -1.5);
    snapAt(p);
    // The display comes from a global accessor and may have been updated before, so the test
    // compares against this count and not against fixed numbers.
    const uint64_t count = display.getUpdateCount();
    EXPECT_NEAR(display.getPoint().x, 3.25, 1e-9);
    snapAt(p);
    EXPECT_EQ(display.getUpdateCount(), count);
    // A moved cursor adds exactly one update, which shows that the repeated pass was held back by
    // the equal point.
    snapAt(Location2(3.5, -1.5));
    EXPECT_EQ(display.getUpdateCount(), count + 1);

    // Not while a drag runs.
    edit& controller = *new edit(mView); // owned by the edit state once set
    mEditInfo.setMoveEdit(&controller);
    snapAt(Location2(4.0, -1.5));
    // The point is new again, so the unchanged count comes from the drag.
    EXPECT_EQ(display.getUpdateCount(), count + 1);
}

TEST_F(SnapEngineTest, ResetRefreshesShownFeedbackAndEmptiesTheLists)
{
    mEngine.addTrackingLine(Location3(), 0.0, true);
    mEngine.setFeedbackShown(true);
    // With false, reset takes down the shown feedback, which costs one refresh, but leaves the
    // tracking lines in place.
    mEngine.reset(false);
    EXPECT_EQ(mWindow.mRefreshes, 1);
    EXPECT_FALSE(mEngine.isFeedbackShown());
    EXPECT_EQ(mEngine.getTracking().size(), 1u);
    mEngine.reset(true);
    // The feedback is already gone, so the second reset empties the list without another refresh.
    EXPECT_EQ(mWindow.mRefreshes, 1);
    EXPECT_TRUE(mEngine.getTracking().empty());
}

// A behaviour whose edited object offers its own targets, and which may
// offer a snap of its own.
class EditingBehavior : public SnapOnlyBehavior {
public:
    lobject* getEditObject() const override { return mObject; }
    // Without a point of its own it returns false and leaves the result untouched. Otherwise it
    // resets the result before filling it, so nothing from an earlier snap remains, and names the
    // cursor's candidate as the source.
    bool provideSnap(const SnapQuery& query, SnapSettings& result) override
    {
        if (!mOwnSnap) {
            return false;
        }
        result.init();
        result.mPoint = *mOwnSnap;
        result.mKind = kSnapPoint;
        result.mCandidate = query.getCursorCandidate();
        return true;
    }
    // Not owned; the object has to outlive the passes that use this behaviour.
    lobject* mObject = nullptr;
    // Empty means no snap of its own, which keeps a snap at the origin distinct from none.
    std::optional<Location3> mOwnSnap;
};

TEST_F(SnapEngineTest, BehaviourSnapAndEditObjectTakePartWithoutGathering)
{
    // Never added to the window, so the engine can reach this object through the behaviour alone.
    TargetObject edited(kSnapMidPoint, Location2(pixels(4.0), 0.0));
    edit& controller = *new edit(mView); // owned by the edit state once set
    controller.setObjectSnapping(true);
    auto behavior = std::make_unique<EditingBehavior>();
    behavior->selectHandle(0);
    behavior->mObject = &edited;
    EditingBehavior* editing = behavior.get();
    controller.pushBehavior(std::move(behavior));
    mEditInfo.setEdit(&controller);
    // Turns off gathering, which must affect neither the edited object nor the behaviour's own
    // snap.
    mEngine.setSkipSnaps(true);

    snapAt(Location2());
    EXPECT_EQ(mWindow.mHitTests, 0);
    ASSERT_TRUE(mEngine.isFound());
    EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapMidPoint);
    EXPECT_EQ(mEngine.getCurrentSnap().mObject, &edited);

    // The behaviour's own point snap ranks first (kind 4 leads the list).
    editing->mOwnSnap = Location3(pixels(8.0), 0.0, 0.0);
    snapAt(Location2());
    EXPECT_EQ(mEngine.getCurrentSnap().mKind, kSnapPoint);
    SnapSettings copy;
    // getSnap returns whether there is a snap and fills the caller's copy.
    ASSERT_TRUE(mEngine.getSnap(copy));
    EXPECT_NEAR(copy.mPoint.x, pixels(8.0), 1e-12);
}

TEST_F(SnapEngineTest, ClosestPointNeedsTheCursorNearTheTarget)
{
    TargetObject object(kSnapNearest, Location2(1.0, 0.0));
    SnapQuery query(mView);
    query.mTolerance = 1.0;
    // The algorithm is applied directly, without the engine, so the query's tolerance and
    // candidates are set by hand.
    const SnapAlgorithmList closest = {std::make_shared<ClosestPointSnapAlgorithm>(Location3(5.0, 0.0, 0.0))};
    const ClosestPointSnapAlgorithm& algorithm = static_cast<const ClosestPointSnapAlgorithm&>(*closest.front());
    SnapSettings result;

    // The cursor is 11 pixels above the object's point at (1, 0), just inside the pick distance of
    // 12. The result is that point and not the (5, 0, 0) the algorithm was built with.
    query.mCandidates.emplace_back(Location3(1.0, pixels(11.0), 0.0), closest, true);
    ASSERT_TRUE(algorithm.apply(query, result, object));
    EXPECT_EQ(result.mKind, kSnapClosestPoint);
    EXPECT_NEAR(result.mPoint.x, 1.0, 1e-12);
    EXPECT_EQ(result.mObject, &object);

    // Beyond the pick distance, or a cursor candidate without kind 13.
    query.mCandidates.front().mPoint = Location3(1.0, pixels(13.0), 0.0);
    EXPECT_FALSE(algorithm.apply(query, result, object));
    // This cursor lies right on the target, so the refusal comes from the candidate's list of
    // algorithms and not from the distance.
    query.mCandidates.front() = SnapCandidate(Location3(1.0, 0.0, 0.0), kinds({kSnapNearest}), true);
    EXPECT_FALSE(algorithm.apply(query, result, object));
}

// A snap object that is no plan object.
class LooseSnapObject : public SnapObject {
public:
    // The overrides do nothing; the type exists to be a snap object that does not derive from
    // lobject.
    void getIntersections(SnapObject&, const ::transform&, std::vector<Location2>&) override {}
    void getIntersectionsWith(lobject&, const ::transform&, std::vector<Location2>&) override {}
    bool getSnapPoint(Location2&, int32_t, const Location2&, double, SnapExtensionList&) override { return false; }
};

TEST(SnapObjectTest, GetObjectNeedsAPlanObject)
{
    LooseSnapObject loose;
    try {
        // The call has to throw and not return null, so a caller can use the result without
        // checking it.
        loose.getObject();
        FAIL() << "no exception";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), 272000004);
    }
    TargetObject object;
    // Called through the SnapObject base, it has to lead back to the same object; both sides are
    // compared as lobject pointers, because the two bases may lie at different addresses.
    EXPECT_EQ(static_cast<SnapObject&>(object).getObject(), static_cast<lobject*>(&object));
}

} // namespace
