// Extension lines and circles: snapping onto them, meeting each other and
// objects; the ranking of results; the projections of a plan view.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "edit/SnapQuery.h"
#include "edit/snappingExtension.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapProjectionAlgorithm.h"
#include "model/editGrid.h"
#include "shape/Surface.h"
#include "model/SnapTestSupport.h"

namespace {

using snaptest::PlanViewFixture;
using snaptest::TargetObject;
using snaptest::kinds;

class SnappingExtensionTest : public PlanViewFixture {
protected:
    // A query with one candidate at the plan point, tolerance 0.1.
    SnapQuery& queryAt(const Location2& point, std::initializer_list<int32_t> allowed = {kSnapExtension})
    {
        mQuery = std::make_unique<SnapQuery>(mView);
        mQuery->mTolerance = 0.1;
        mQuery->mCandidates.emplace_back(Location3(point, 0.0), kinds(allowed), true);
        return *mQuery;
    }
    std::shared_ptr<snappingExtensionLine> line(const Location2& anchor, double angle)
    {
        auto made = std::make_shared<snappingExtensionLine>();
        made->setAnchor(Surface::sharedDefault(), Location3(anchor, 0.0));
        made->addDirection(angle, kSnapExtension);
        return made;
    }

    std::unique_ptr<SnapQuery> mQuery;
};

void expectPoint(const Location3& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

TEST_F(SnappingExtensionTest, LineSnapBehindTheAnchorGivesTheAnchor)
{
    auto ray = line(Location2(1.0, 1.0), 0.0);
    SnapSettings result;
    ASSERT_TRUE(ray->snap(queryAt(Location2(0.97, 1.02)), result));
    expectPoint(result.mPoint, 1.0, 1.0);
    EXPECT_EQ(result.mKind, kSnapExtension);
    ASSERT_EQ(result.mReferencePoints.size(), 1u);
    expectPoint(result.mReferencePoints[0], 1.0, 1.0);

    // Beyond the tolerance nothing, unless the line is unlimited.
    EXPECT_FALSE(ray->snap(queryAt(Location2(3.0, 1.5)), result));
    ray->mUnlimited = true;
    ASSERT_TRUE(ray->snap(queryAt(Location2(3.0, 1.5)), result));
    expectPoint(result.mPoint, 3.0, 1.0);

    // A candidate that does not allow the ray's kind is not snapped.
    EXPECT_FALSE(ray->snap(queryAt(Location2(3.0, 1.0), {kSnapEndPoint}), result));
}

TEST_F(SnappingExtensionTest, LineSnapFollowsTheGridStepAndPreferredDistances)
{
    editGrid grid;
    grid.mSpacing = 8.0; // a step of 0.5 with 16 subdivisions
    auto ray = line(Location2(), 0.0);
    ray->mIncrement = &grid;
    SnapSettings result;
    queryAt(Location2(1.2, 0.01)).mTolerance = 0.5;
    ASSERT_TRUE(ray->snap(*mQuery, result));
    expectPoint(result.mPoint, 1.0, 0.0);

    ray->mPreferredDistances = {3.0, 1.15};
    ASSERT_TRUE(ray->snap(queryAt(Location2(1.2, 0.01)), result));
    expectPoint(result.mPoint, 1.15, 0.0);

    // The grid not snapping leaves the distance alone.
    grid.mSnap = false;
    ASSERT_TRUE(ray->snap(queryAt(Location2(1.2, 0.01)), result));
    expectPoint(result.mPoint, 1.2, 0.0);
}

TEST_F(SnappingExtensionTest, PerpendicularLinesMeetOnlyAheadOfBothAnchors)
{
    auto a = line(Location2(), 0.0);
    auto b = line(Location2(2.0, -2.0), 90.0);
    SnapSettings result;
    const SnapCandidate candidate(Location3(2.03, 0.02, 0.0), kinds({kSnapExtension}), true);
    ASSERT_TRUE(a->intersect(candidate, b.get(), result, 0.1));
    expectPoint(result.mPoint, 2.0, 0.0);
    EXPECT_EQ(result.mKind, kSnapIntersection);
    ASSERT_EQ(result.mReferencePoints.size(), 2u);
    // The line that did the work (the one asked) names its anchor first.
    expectPoint(result.mReferencePoints[0], 2.0, -2.0);
    expectPoint(result.mReferencePoints[1], 0.0, 0.0);
    EXPECT_EQ(result.mObject, nullptr);

    // With kind 5 allowed, a crossing on a direction of kind 18 is kind 5.
    const SnapCandidate walls(Location3(2.03, 0.02, 0.0), kinds({kSnapExtension, kSnapWallAngleIntersection}), true);
    ASSERT_TRUE(a->intersect(walls, b.get(), result, 0.1));
    EXPECT_EQ(result.mKind, kSnapWallAngleIntersection);

    // Too far from the candidate, behind an anchor, or without another line.
    EXPECT_FALSE(a->intersect(candidate, b.get(), result, 0.01));
    auto behind = line(Location2(2.0, 2.0), 90.0);
    EXPECT_FALSE(a->intersect(candidate, behind.get(), result, 0.1));
    EXPECT_FALSE(a->intersect(candidate, nullptr, result, 0.1));
}

TEST_F(SnappingExtensionTest, CircleSnapsAlongItsListedAnglesWithoutWrapAround)
{
    snappingExtensionCircle circle;
    circle.setAnchor(Surface::sharedDefault(), Location3());
    circle.mRadius = 1.0;
    circle.mAngles = {0.0, 90.0, 180.0, 270.0};
    const auto at = [](double degrees) {
        return Location2(std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0));
    };
    SnapSettings result;
    ASSERT_TRUE(circle.snap(queryAt(at(10.0)), result));
    expectPoint(result.mPoint, 1.0, 0.0);
    ASSERT_TRUE(circle.snap(queryAt(at(350.0)), result));
    expectPoint(result.mPoint, 0.0, -1.0);

    // Without angles the point on the circle towards the candidate.
    circle.mAngles.clear();
    ASSERT_TRUE(circle.snap(queryAt(Location2(0.0, 1.05)), result));
    expectPoint(result.mPoint, 0.0, 1.0);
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
    ASSERT_TRUE(ray->intersect(query.getCursorCandidate(), &circle, result, 0.1));
    expectPoint(result.mPoint, 1.0, 0.0);
    EXPECT_EQ(result.mKind, kSnapIntersection);

    snappingExtensionCircle other;
    other.setAnchor(Surface::sharedDefault(), Location3(1.0, 0.0, 0.0));
    other.mRadius = 1.0;
    const double h = std::sqrt(0.75);
    const SnapQuery& near = queryAt(Location2(0.52, h - 0.03));
    ASSERT_TRUE(circle.intersect(near.getCursorCandidate(), &other, result, 0.1));
    expectPoint(result.mPoint, 0.5, h);
    // Circles apart do not meet.
    other.setAnchor(Surface::sharedDefault(), Location3(2.5, 0.0, 0.0));
    EXPECT_FALSE(circle.intersect(near.getCursorCandidate(), &other, result, 10.0));
}

TEST_F(SnappingExtensionTest, LineMeetsAnObject)
{
    auto ray = line(Location2(), 0.0);
    TargetObject object;
    object.mIntersections = {Location2(5.0, 0.0), Location2(1.0, 0.0)};
    SnapSettings result;
    const SnapQuery& query = queryAt(Location2(1.02, 0.03), {kSnapIntersection, kSnapExtension});
    ASSERT_TRUE(ray->intersectWithObject(query, query.getCursorCandidate(), object, result));
    expectPoint(result.mPoint, 1.0, 0.0);
    EXPECT_EQ(result.mKind, kSnapIntersection);
    EXPECT_EQ(result.mObject, &object);

    const SnapQuery& plain = queryAt(Location2(1.02, 0.03), {kSnapExtension});
    EXPECT_FALSE(ray->intersectWithObject(plain, plain.getCursorCandidate(), object, result));
}

TEST_F(SnappingExtensionTest, RankingPrefersTheEarlierKindThenTheNearerPoint)
{
    const SnapQuery& query = queryAt(Location2());
    const SnapCandidate candidate(Location3(), kinds({kSnapEndPoint, kSnapMidPoint}));
    SnapSettings end;
    end.mCandidate = candidate;
    end.mKind = kSnapEndPoint;
    end.mPoint = Location3(pixels(10.0), 0.0, 0.0);
    SnapSettings mid = end;
    mid.mKind = kSnapMidPoint;
    mid.mPoint = Location3(pixels(1.0), 0.0, 0.0);
    EXPECT_TRUE(end.ranksAbove(mid, query));
    EXPECT_FALSE(mid.ranksAbove(end, query));

    SnapSettings nearer = end;
    nearer.mPoint = Location3(0.0, pixels(4.0), 0.0);
    EXPECT_TRUE(nearer.ranksAbove(end, query));
    SnapSettings mirrored = end;
    mirrored.mPoint = Location3(-pixels(10.0), 0.0, 0.0);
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
    EXPECT_NEAR(sight->getParametricLocation().x, straight->getParametricLocation().x, 1e-9);
    EXPECT_NEAR(sight->getParametricLocation().y, straight->getParametricLocation().y, 1e-9);

    const SnapProjectOnSurface onSurface(mView, plane);
    EXPECT_FALSE(onSurface.project(plane, Location3(2.0, 3.0, 1.0)));
    EXPECT_TRUE(onSurface.project(plane, Location3(2.0, 3.0, 0.0)));
    EXPECT_FALSE(onSurface.accepts(Location3(), Location3(0.0, 0.0, 1.0)));
    EXPECT_TRUE(onSurface.accepts(Location3(), Location3(pixels(12.0), 0.0, 0.0)));
    EXPECT_FALSE(onSurface.accepts(Location3(), Location3(pixels(12.5), 0.0, 0.0)));
    EXPECT_NEAR(SnapProjectXY(mView).screenDistance(Location3(), Location3(0.0, 1.0, 0.0)), mPixelsPerUnit, 1e-9);

    // A vertical plane: straight down never meets it.
    const auto wall = std::make_shared<const Surface>(Location3(), Location3(1.0, 0.0, 0.0), Location3(0.0, 0.0, 1.0));
    EXPECT_FALSE(SnapProjectXY(mView).project(wall, above));
}

} // namespace
