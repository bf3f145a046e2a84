// Extension lines and circles: snapping onto them, meeting each other and
// objects; the ranking of results; the projections of a plan view.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "foundation/devTrans3.h"
#include "model/LayerID.h"

#include "edit/SnapQuery.h"
#include "edit/snappingExtension.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "model/SnapProjectionAlgorithm.h"
#include "model/editGrid.h"
#include "shape/Surface.h"
#include "model/SnapTestSupport.h"

namespace {

using snaptest::PlanViewFixture;
using snaptest::TargetObject;
using snaptest::kinds;

// Checks extension lines and circles, the ranking of snap results and the projections of a plan
// view against points worked out by hand. Most geometry tests build a line or circle, place one
// candidate near the expected point through the fixture's query, then call snap, intersect or
// intersectWithObject and read point, kind and reference points from a SnapSettings. The fixture
// holds a single query at a time: each new one destroys the last, so a reference to an earlier
// query must not be used after the next is made. The later tests cover merged directions,
// preferences, pixel scales and moving a surface point by a result.
class SnappingExtensionTest : public PlanViewFixture {
protected:
    // A query with one candidate at the plan point, tolerance 0.1.
    SnapQuery& queryAt(const Location2& point, std::initializer_list<int32_t> allowed = {kSnapExtension})
    {
        mQuery = std::make_unique<SnapQuery>(mView);
        mQuery->mTolerance = 0.1;
        // The true flag matters to applyTo: a test further down passes false for a corner of a
        // dragged object, which then moves by an offset instead of landing on the snap.
        mQuery->mCandidates.emplace_back(Location3(point, 0.0), kinds(allowed), true);
        return *mQuery;
    }
    // Makes a ray on the default surface with one direction, in degrees, of kind kSnapExtension.
    // Tests that need more directions call addDirection again on the result.
    std::shared_ptr<snappingExtensionLine> line(const Location2& anchor, double angle)
    {
        auto made = std::make_shared<snappingExtensionLine>();
        made->setAnchor(Surface::sharedDefault(), Location3(anchor, 0.0));
        made->addDirection(angle, kSnapExtension);
        return made;
    }

    std::unique_ptr<SnapQuery> mQuery;
};

// Compares x and y only; z plays no part in these checks.
void expectPointInSnappingExtension(const Location3& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

TEST_F(SnappingExtensionTest, LineSnapBehindTheAnchorGivesTheAnchor)
{
    auto ray = line(Location2(1.0, 1.0), 0.0);
    SnapSettings result;
    // The candidate lies 0.03 behind the anchor along the ray and 0.02 beside it, so the nearest
    // point of the ray is the anchor itself, about 0.036 away and within the tolerance of 0.1.
    ASSERT_TRUE(ray->snap(queryAt(Location2(0.97, 1.02)), result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 1.0);
    EXPECT_EQ(result.mKind, kSnapExtension);
    ASSERT_EQ(result.mReferencePoints.size(), 1u);
    expectPointInSnappingExtension(result.mReferencePoints[0], 1.0, 1.0);

    // Beyond the tolerance nothing, unless the line is unlimited.
    EXPECT_FALSE(ray->snap(queryAt(Location2(3.0, 1.5)), result));
    // The candidate is 0.5 off the ray, five times the tolerance, and now lands on its foot (3,
    // 1). The flag stays set for the kind check below, where the candidate lies on the ray, so
    // only the kind it lacks can refuse it.
    ray->mUnlimited = true;
    ASSERT_TRUE(ray->snap(queryAt(Location2(3.0, 1.5)), result));
    expectPointInSnappingExtension(result.mPoint, 3.0, 1.0);

    // A candidate that does not allow the ray's kind is not snapped.
    EXPECT_FALSE(ray->snap(queryAt(Location2(3.0, 1.0), {kSnapEndPoint}), result));
}

TEST_F(SnappingExtensionTest, LineSnapFollowsTheGridStepAndPreferredDistances)
{
    editGrid grid;
    grid.mSpacing = 8.0; // a step of 0.5 with 16 subdivisions
    auto ray = line(Location2(), 0.0);
    // The ray is given the address of the local grid, so the grid must outlive the snaps, and
    // switching off its mSnap further down takes effect without setting it again.
    ray->mIncrement = &grid;
    SnapSettings result;
    // 1.2 is 2.4 steps of 0.5, which rounds to 2 steps, or 1.0. That is 0.2 from the candidate,
    // more than the usual tolerance of 0.1, so it is widened here on the same query that mQuery
    // passes to snap.
    queryAt(Location2(1.2, 0.01)).mTolerance = 0.5;
    ASSERT_TRUE(ray->snap(*mQuery, result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 0.0);

    // 1.15 is 0.05 from the candidate's 1.2 and wins over the grid's 1.0, while 3.0 is far off.
    // The new query has its tolerance back at 0.1.
    ray->mPreferredDistances = {3.0, 1.15};
    ASSERT_TRUE(ray->snap(queryAt(Location2(1.2, 0.01)), result));
    expectPointInSnappingExtension(result.mPoint, 1.15, 0.0);

    // The grid not snapping leaves the distance alone.
    grid.mSnap = false;
    // The preferred distances are still set, yet 1.15 is not taken: they count only while the grid
    // snaps.
    ASSERT_TRUE(ray->snap(queryAt(Location2(1.2, 0.01)), result));
    expectPointInSnappingExtension(result.mPoint, 1.2, 0.0);
}

TEST_F(SnappingExtensionTest, PerpendicularLinesMeetOnlyAheadOfBothAnchors)
{
    auto a = line(Location2(), 0.0);
    auto b = line(Location2(2.0, -2.0), 90.0);
    SnapSettings result;
    const SnapCandidate candidate(Location3(2.03, 0.02, 0.0), kinds({kSnapExtension}), true);
    // The ray a runs along the x axis and b runs up from (2, -2), so they cross at (2, 0), two
    // units ahead of each anchor and about 0.036 from the candidate.
    ASSERT_TRUE(a->intersect(candidate, b.get(), result, 0.1));
    expectPointInSnappingExtension(result.mPoint, 2.0, 0.0);
    // The candidate lists only kSnapExtension, yet the result is kSnapIntersection: for two
    // extension lines the extension kind is enough. A crossing with an object needs
    // kSnapIntersection listed.
    EXPECT_EQ(result.mKind, kSnapIntersection);
    ASSERT_EQ(result.mReferencePoints.size(), 2u);
    // The line that did the work (the one asked) names its anchor first.
    expectPointInSnappingExtension(result.mReferencePoints[0], 2.0, -2.0);
    // The anchor of a, the line intersect was called on, comes second, after that of the line
    // passed in.
    expectPointInSnappingExtension(result.mReferencePoints[1], 0.0, 0.0);
    EXPECT_EQ(result.mObject, nullptr);

    // With kind 5 allowed, a crossing on a direction of kind 18 is kind 5.
    const SnapCandidate walls(Location3(2.03, 0.02, 0.0), kinds({kSnapExtension, kSnapWallAngleIntersection}), true);
    ASSERT_TRUE(a->intersect(walls, b.get(), result, 0.1));
    EXPECT_EQ(result.mKind, kSnapWallAngleIntersection);

    // Too far from the candidate, behind an anchor, or without another line.
    EXPECT_FALSE(a->intersect(candidate, b.get(), result, 0.01));
    // This ray starts at (2, 2) and runs upwards, so the crossing at (2, 0) would lie two units
    // behind its anchor.
    auto behind = line(Location2(2.0, 2.0), 90.0);
    EXPECT_FALSE(a->intersect(candidate, behind.get(), result, 0.1));
    EXPECT_FALSE(a->intersect(candidate, nullptr, result, 0.1));
}

TEST_F(SnappingExtensionTest, CircleSnapsToTheListedAngleNearestAroundTheCircle)
{
    snappingExtensionCircle circle;
    circle.setAnchor(Surface::sharedDefault(), Location3());
    circle.mRadius = 1.0;
    circle.mAngles = {0.0, 90.0, 180.0, 270.0};
    const auto at = [](double degrees) {
        return Location2(std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0));
    };
    SnapSettings result;
    // The listed angle is about 0.17 from the candidate, more than the tolerance of 0.1, and is
    // still taken: the tolerance limits how far the candidate is from the circle, not how far it
    // slides around it.
    ASSERT_TRUE(circle.snap(queryAt(at(10.0)), result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 0.0);
    // 350 degrees lies 10 from 0 around the circle, 80 from 270.
    ASSERT_TRUE(circle.snap(queryAt(at(350.0)), result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 0.0);
    ASSERT_TRUE(circle.snap(queryAt(at(200.0)), result));
    expectPointInSnappingExtension(result.mPoint, -1.0, 0.0);
    // Halfway between two listed angles the first listed wins.
    ASSERT_TRUE(circle.snap(queryAt(at(315.0)), result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 0.0);
    // 315 degrees is 45 from both 270 and 0, so swapping the list swaps the winner and shows that
    // the order decides, not the size of the angle.
    circle.mAngles = {270.0, 0.0};
    ASSERT_TRUE(circle.snap(queryAt(at(315.0)), result));
    expectPointInSnappingExtension(result.mPoint, 0.0, -1.0);

    // Without angles the point on the circle towards the candidate.
    circle.mAngles.clear();
    // The candidate is 0.05 outside the circle, within the tolerance; the one below, at 1.5, is
    // 0.5 outside and is refused.
    ASSERT_TRUE(circle.snap(queryAt(Location2(0.0, 1.05)), result));
    expectPointInSnappingExtension(result.mPoint, 0.0, 1.0);
    EXPECT_FALSE(circle.snap(queryAt(Location2(0.0, 1.5)), result));
}

TEST_F(SnappingExtensionTest, LineMeetsCircleAndCirclesMeetWhereTheyCross)
{
    snappingExtensionCircle circle;
    circle.setAnchor(Surface::sharedDefault(), Location3());
    circle.mRadius = 1.0;
    auto ray = line(Location2(-3.0, 0.0), 0.0);
    SnapSettings result;
    const SnapQuery& query = queryAt(Location2(0.95, 0.02));
    // The ray crosses the circle at (-1, 0) and (1, 0). The second is about 0.054 from the
    // candidate, so the crossing nearest the candidate is chosen, not the first one met along the
    // ray.
    ASSERT_TRUE(ray->intersect(query.getCursorCandidate(), &circle, result, 0.1));
    expectPointInSnappingExtension(result.mPoint, 1.0, 0.0);
    EXPECT_EQ(result.mKind, kSnapIntersection);

    snappingExtensionCircle other;
    other.setAnchor(Surface::sharedDefault(), Location3(1.0, 0.0, 0.0));
    other.mRadius = 1.0;
    // Unit circles with centres 1 apart cross at x = 0.5 and y = ±sqrt(1 - 0.25), about ±0.866.
    // The candidate sits about 0.036 from the upper crossing.
    const double h = std::sqrt(0.75);
    const SnapQuery& near = queryAt(Location2(0.52, h - 0.03));
    ASSERT_TRUE(circle.intersect(near.getCursorCandidate(), &other, result, 0.1));
    expectPointInSnappingExtension(result.mPoint, 0.5, h);
    // Circles apart do not meet.
    other.setAnchor(Surface::sharedDefault(), Location3(2.5, 0.0, 0.0));
    // The centres are 2.5 apart and the radii add up to 2. The tolerance of 10 makes sure that it
    // is the missing crossing, not the distance, that refuses.
    EXPECT_FALSE(circle.intersect(near.getCursorCandidate(), &other, result, 10.0));
}

TEST_F(SnappingExtensionTest, LineMeetsAnObject)
{
    auto ray = line(Location2(), 0.0);
    TargetObject object;
    // The far crossing is listed first, so taking the first one offered would give (5, 0) and fail
    // the test.
    object.mIntersections = {Location2(5.0, 0.0), Location2(1.0, 0.0)};
    SnapSettings result;
    const SnapQuery& query = queryAt(Location2(1.02, 0.03), {kSnapIntersection, kSnapExtension});
    ASSERT_TRUE(ray->intersectWithObject(query, query.getCursorCandidate(), object, result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 0.0);
    EXPECT_EQ(result.mKind, kSnapIntersection);
    EXPECT_EQ(result.mObject, &object);

    const SnapQuery& plain = queryAt(Location2(1.02, 0.03), {kSnapExtension});
    EXPECT_FALSE(ray->intersectWithObject(plain, plain.getCursorCandidate(), object, result));
}

TEST_F(SnappingExtensionTest, CircleMeetsAnObjectNearestTheCandidate)
{
    snappingExtensionCircle circle;
    circle.setAnchor(Surface::sharedDefault(), Location3(1.0, 1.0, 0.0));
    circle.mRadius = 2.0;
    TargetObject object;
    // Both points lie on the circle, two units from its centre (1, 1). The candidate is 0.05 from
    // the second.
    object.mIntersections = {Location2(3.0, 1.0), Location2(1.0, 3.0)};
    SnapSettings result;
    const SnapQuery& query = queryAt(Location2(1.04, 2.97), {kSnapIntersection});
    ASSERT_TRUE(circle.intersectWithObject(query, query.getCursorCandidate(), object, result));
    expectPointInSnappingExtension(result.mPoint, 1.0, 3.0);
    EXPECT_EQ(result.mKind, kSnapIntersection);
    EXPECT_EQ(result.mObject, &object);
    ASSERT_EQ(result.mReferencePoints.size(), 1u);
    expectPointInSnappingExtension(result.mReferencePoints[0], 1.0, 1.0);
    EXPECT_EQ(object.mIntersectionCalls, 1);

    // Only for candidates that allow intersections, within the tolerance.
    const SnapQuery& plain = queryAt(Location2(1.04, 2.97), {kSnapExtension});
    EXPECT_FALSE(circle.intersectWithObject(plain, plain.getCursorCandidate(), object, result));
    // (2, 2) is about 1.41 from either crossing, so only the tolerance of 0.1 refuses here.
    const SnapQuery& far = queryAt(Location2(2.0, 2.0), {kSnapIntersection});
    EXPECT_FALSE(circle.intersectWithObject(far, far.getCursorCandidate(), object, result));
}

TEST_F(SnappingExtensionTest, MergedDirectionsAddOnlyWhatIsMissing)
{
    auto a = line(Location2(), 0.0);
    a->addDirection(90.0, kSnapMidPoint);
    snappingExtensionLine b;
    b.addDirection(0.0, kSnapExtension);  // already there
    b.addDirection(90.0, kSnapExtension); // same angle, another kind
    b.addDirection(45.0, kSnapMidPoint);
    a->mergeDirections(b);
    // A direction is the pair of angle and kind: 90 appears twice because the kinds differ, while
    // the repeated 0 is dropped. New directions go to the end in b's order, and angles and
    // algorithms share their indices.
    EXPECT_EQ(a->getAngles(), (std::vector<double>{0.0, 90.0, 90.0, 45.0}));
    ASSERT_EQ(a->getAlgorithms().size(), 4u);
    EXPECT_EQ(a->getAlgorithms()[2].getKind(), kSnapExtension);
    EXPECT_EQ(a->getAlgorithms()[3].getKind(), kSnapMidPoint);
}

// A snap object offering one target and one extension line.
class TargetWithExtension : public TargetObject {
public:
    TargetWithExtension(const Location2& target, double angle) : TargetObject(kSnapEndPoint, target)
    {
        mLine = std::make_shared<snappingExtensionLine>();
        mLine->addDirection(angle, kSnapExtension);
    }
    bool getSnapPoint(Location2& target, int32_t kind, const Location2& point, double maxDistance,
                      SnapExtensionList& extensions) override
    {
        // The line is offered only together with a target; when the base finds none, this override
        // adds nothing to the list.
        if (!TargetObject::getSnapPoint(target, kind, point, maxDistance, extensions)) {
            return false;
        }
        // The list receives the shared pointer, not a copy, so directions merged into the listed
        // line show up in mLine too.
        extensions.push_back(mLine);
        return true;
    }
    std::shared_ptr<snappingExtensionLine> mLine;
};

TEST_F(SnappingExtensionTest, ClosestSnapPointOverSubObjectsMergesTheDirectionsOfEqualPoints)
{
    TargetWithExtension far(Location2(2.0, 0.0), 10.0);
    TargetWithExtension near(Location2(1.0, 0.0), 20.0);
    TargetWithExtension same(Location2(1.0, 0.0), 30.0);
    SnapExtensionList extensions;
    // From (0.9, 0) the first object's target is 1.1 away and the other two are 0.1 away. The
    // second replaces the first along with its extension line; the third ties with the second, so
    // its 30 degrees is merged into the second's line.
    const std::optional<Location2> best =
        findClosestSnapPoint({&far, &near, &same}, kSnapEndPoint, Location2(0.9, 0.0), 5.0, extensions);
    ASSERT_TRUE(best);
    EXPECT_DOUBLE_EQ(best->x, 1.0);
    ASSERT_EQ(extensions.size(), 1u);
    EXPECT_EQ(extensions.front(), near.mLine);
    EXPECT_EQ(near.mLine->getAngles(), (std::vector<double>{20.0, 30.0}));
    EXPECT_TRUE(far.mLine->getAngles().size() == 1u);

    SnapExtensionList none;
    // The object offers an end point only, so asking for a mid point finds nothing.
    EXPECT_FALSE(findClosestSnapPoint({&far}, kSnapMidPoint, Location2(), 5.0, none));
}

TEST_F(SnappingExtensionTest, ObjectSnappingIsActiveOnlyWhenEnabledAndSomeTargetIsOn)
{
    auto& values = getPrefMgr().values();
    // Clears these preferences first, since one left on could make snapping active before the test
    // turns on its own target. The enabling switch is set after the loop so that the loop cannot
    // undo it.
    for (const int number : {33, 34, 35, 36, 37, 38, 39, 40, 41, 42}) {
        values.setInt(number, 0);
    }
    values.setInt(kPrefObjectSnappingEnabled, 1);
    EXPECT_FALSE(isObjectSnappingActive());
    values.setInt(kPrefCadSnapToOrthogonal, 1);
    EXPECT_TRUE(isObjectSnappingActive());
    // The orthogonal target is still on here, so the enabling switch alone turns snapping off.
    values.setInt(kPrefObjectSnappingEnabled, 0);
    EXPECT_FALSE(isObjectSnappingActive());
}

TEST_F(SnappingExtensionTest, ViewSurfaceMappingMeasuresPixelsPerUnit)
{
    const editProjection plan(mView.getDevTrans3(), Surface::sharedDefault());
    EXPECT_NEAR(plan.devicePixelsPerUnit(Location2(3.0, -2.0)), mPixelsPerUnit, 1e-9);
    getPickSettings().mPickDistance = 12;
    // The pick distance is set in pixels and comes back in plan units, hence the comparison with
    // pixels(12.0).
    EXPECT_NEAR(plan.pickToleranceAt(Location2()), pixels(12.0), 1e-12);
    const std::optional<Location2> back = plan.devicePointToSurface(plan.surfaceToDevicePoint(Location2(1.5, 2.5)));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 1.5, 1e-9);
    EXPECT_NEAR(back->y, 2.5, 1e-9);

    // Zoomed in twice as far, a unit covers twice the pixels.
    devTrans3 zoomed = mView.getDevTrans3();
    zoomed.setScale(2.0 * zoomed.getScaleX());
    const editProjection closer(zoomed, Surface::sharedDefault());
    EXPECT_NEAR(closer.devicePixelsPerUnit(Location2(1.0, 1.0)), 2.0 * mPixelsPerUnit, 1e-9);
}

TEST_F(SnappingExtensionTest, AQueryListsItsCodesByTheMarkerLayer)
{
    mView.setLayerDisplayed(LayerID(SnapQuery::kCodeLayer), false);
    EXPECT_EQ(SnapQuery(mView).mCodes, (std::vector<int32_t>{1, 4}));
    mView.setLayerDisplayed(LayerID(SnapQuery::kCodeLayer), true);
    EXPECT_EQ(SnapQuery(mView).mCodes, (std::vector<int32_t>{2, 3}));
    // Mode 3 keeps the projection it had.
    SnapQuery query(mView);
    query.setProjection(SnapQuery::kProjectLineOfSite);
    const SnapProjectionAlgorithm* before = &query.getProjection();
    query.setProjection(3);
    EXPECT_EQ(&query.getProjection(), before);
}

TEST_F(SnappingExtensionTest, AResultMovesASurfacePointOntoTheSnapOrByItsOffset)
{
    const auto plane = Surface::sharedDefault();
    SnapSettings result;
    result.setPoint(Location3(4.0, 5.0, 0.0), Location3());
    result.copyCandidate(SnapCandidate(Location3(3.5, 5.5, 0.0), kinds({kSnapEndPoint}), true));
    Location2 point(1.0, 1.0);
    // The starting point (1, 1) drops out: with the flag true the point is put on the snap at (4,
    // 5).
    result.applyTo(mView, point, plane);
    EXPECT_NEAR(point.x, 4.0, 1e-9);
    EXPECT_NEAR(point.y, 5.0, 1e-9);

    // A corner of a dragged object moves by its own snap offset.
    result.copyCandidate(SnapCandidate(Location3(3.5, 5.5, 0.0), kinds({kSnapEndPoint}), false));
    point = Location2(1.0, 1.0);
    // The offset is the snap minus the candidate, (4 - 3.5, 5 - 5.5) = (0.5, -0.5), which takes
    // (1, 1) to (1.5, 0.5). copyCandidate leaves the snap point set earlier in place.
    result.applyTo(mView, point, plane);
    EXPECT_NEAR(point.x, 1.5, 1e-9);
    EXPECT_NEAR(point.y, 0.5, 1e-9);

    // A surface the line of sight never meets leaves the point alone.
    const auto edgeOn = std::make_shared<const Surface>(Location3(), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0));
    point = Location2(1.0, 1.0);
    result.applyTo(mView, point, edgeOn);
    EXPECT_EQ(point.x, 1.0);
    EXPECT_EQ(point.y, 1.0);
}

TEST_F(SnappingExtensionTest, RankingPrefersTheEarlierKindThenTheNearerPoint)
{
    const SnapQuery& query = queryAt(Location2());
    // The order of this list is the ranking: an end point comes before a mid point.
    const SnapCandidate candidate(Location3(), kinds({kSnapEndPoint, kSnapMidPoint}));
    SnapSettings end;
    end.mCandidate = candidate;
    end.mKind = kSnapEndPoint;
    end.mPoint = Location3(pixels(10.0), 0.0, 0.0);
    SnapSettings mid = end;
    mid.mKind = kSnapMidPoint;
    mid.mPoint = Location3(pixels(1.0), 0.0, 0.0);
    // The end point is 10 pixels from the candidate and the mid point only 1, so distance counts
    // only between results of the same kind.
    EXPECT_TRUE(end.ranksAbove(mid, query));
    EXPECT_FALSE(mid.ranksAbove(end, query));

    SnapSettings nearer = end;
    nearer.mPoint = Location3(0.0, pixels(4.0), 0.0);
    EXPECT_TRUE(nearer.ranksAbove(end, query));
    SnapSettings mirrored = end;
    mirrored.mPoint = Location3(-pixels(10.0), 0.0, 0.0);
    // At equal kind and distance neither result ranks above the other, as a strict ordering
    // requires.
    EXPECT_FALSE(mirrored.ranksAbove(end, query));
    EXPECT_FALSE(end.ranksAbove(mirrored, query));

    // A kind its candidate does not list ranks after the listed ones; a
    // fresh result's empty candidate last of all.
    SnapSettings unlisted = mid;
    unlisted.mKind = kSnapGrid;
    EXPECT_TRUE(mid.ranksAbove(unlisted, query));
    EXPECT_TRUE(unlisted.ranksAbove(SnapSettings(), query));
}

TEST_F(SnappingExtensionTest, ProjectionsOfAPlanView)
{
    const auto plane = Surface::sharedDefault();
    const Location3 above(2.0, 3.0, 5.0);
    const auto straight = SnapProjectXY(mView).project(plane, above);
    const auto sight = SnapProjectLineOfSite(mView).project(plane, above);
    ASSERT_TRUE(straight && sight);
    EXPECT_NEAR(straight->getParametricLocation().x, 2.0, 1e-9);
    // A plan view looks straight down, so the line of sight through (2, 3, 5) meets the plane at
    // the same place as the vertical.
    EXPECT_NEAR(sight->getParametricLocation().x, straight->getParametricLocation().x, 1e-9);
    EXPECT_NEAR(sight->getParametricLocation().y, straight->getParametricLocation().y, 1e-9);

    const SnapProjectOnSurface onSurface(mView, plane);
    // This projection accepts only points already on its surface: one unit above is refused, and z
    // = 0 is taken.
    EXPECT_FALSE(onSurface.project(plane, Location3(2.0, 3.0, 1.0)));
    EXPECT_TRUE(onSurface.project(plane, Location3(2.0, 3.0, 0.0)));
    // In the plan view these two points fall on the same pixel, but the second is off the surface,
    // and that alone rules it out.
    EXPECT_FALSE(onSurface.isWithinPickDistance(Location3(), Location3(0.0, 0.0, 1.0)));
    EXPECT_TRUE(onSurface.isWithinPickDistance(Location3(), Location3(pixels(12.0), 0.0, 0.0)));
    EXPECT_FALSE(onSurface.isWithinPickDistance(Location3(), Location3(pixels(12.5), 0.0, 0.0)));
    EXPECT_NEAR(SnapProjectXY(mView).deviceDistance(Location3(), Location3(0.0, 1.0, 0.0)), mPixelsPerUnit, 1e-9);

    // A vertical plane: straight down never meets it.
    const auto wall = std::make_shared<const Surface>(Location3(), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0));
    EXPECT_FALSE(SnapProjectXY(mView).project(wall, above));
}

} // namespace
