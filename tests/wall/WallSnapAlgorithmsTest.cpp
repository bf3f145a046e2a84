// The snaps walls add while walls are drawn or dragged: a dragged wall's
// point lands on the matching line of a parallel wall, and the guide lines
// of the snap pass meet a wall's line or the lines across its ends.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/SnapQuery.h"
#include "edit/snappingExtension.h"
#include "foundation/pvector.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapObject.h"
#include "model/SnapProjectionAlgorithm.h"
#include "model/SnapTestSupport.h"
#include "shell/PrefMgr.h"
#include "shape/Surface.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallSnapAlgorithms.h"

namespace {

using snaptest::kinds;

SnapObject& asSnapObject(Wall& wall)
{
    return wall;
}

class WallSnapTest : public snaptest::PlanViewFixture {
protected:
    WallSnapTest()
    {
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(1);
    }

    // A wall of the floor (in no list), of the thickness.
    Wall& wall(const Location2& start, const Location2& end, double thickness)
    {
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(pvector(start, end));
        made->setThickness(thickness);
        made->createEndVertices(false);
        made->attachToPlan(mFloor);
        mWalls.push_back(std::move(made));
        return *mWalls.back();
    }
    // A query with one candidate at the point, from the wall, on the line of
    // the reference kind.
    SnapQuery& queryAt(const Location2& point, Wall* from, int32_t kind, SnapAlgorithmList algorithms)
    {
        mQuery = std::make_unique<SnapQuery>(mView);
        mQuery->mTolerance = 0.1;
        SnapCandidate candidate(Location3(point, 0.0), std::move(algorithms), false);
        candidate.mObject = from != nullptr ? &asSnapObject(*from) : nullptr;
        candidate.mCode = kind;
        mQuery->mCandidates.push_back(candidate);
        mQuery->mAcquired = &mExtensions;
        return *mQuery;
    }
    // A guide line from the anchor in the direction (degrees).
    void guide(const Location2& anchor, double angle)
    {
        auto made = std::make_shared<snappingExtensionLine>();
        made->setAnchor(Surface::sharedDefault(), Location3(anchor, 0.0));
        made->addDirection(angle, kSnapExtension);
        mExtensions.push_back(made);
    }
    // Where the line of a reference kind of the wall's main part crosses x.
    static double lineYAt(const Wall& wall, int kind)
    {
        const std::unique_ptr<Line> line(wall.getMainPart().makeReferenceLine(kind));
        return line->getPvector().getStart().y;
    }

    plan* mFloor = nullptr;
    std::vector<std::unique_ptr<Wall>> mWalls;
    SnapExtensionList mExtensions;
    std::unique_ptr<SnapQuery> mQuery;
};

SnapAlgorithmList offsetKinds()
{
    return {std::make_shared<WallOffsetSnapAlgorithm>()};
}

SnapAlgorithmList angleKinds()
{
    SnapAlgorithmList list{std::make_shared<WallSnapOnAngleIntersectionAlgorithm>()};
    // The guides' own rays are of the extension kind.
    list.push_back(std::make_shared<GenericSnapAlgorithm>(kSnapExtension));
    return list;
}

TEST_F(WallSnapTest, ADraggedWallsSurfaceLandsOnTheMatchingSurfaceOfAParallelWallSwappedWhenTheyRunOpposite)
{
    Wall& target = wall(Location2(0, 0), Location2(100, 0), 4.0);
    const double first = lineYAt(target, 1);
    const double second = lineYAt(target, 4);
    ASSERT_NE(first, second);
    const WallOffsetSnapAlgorithm offset;
    EXPECT_EQ(offset.getKind(), 6);

    struct Case {
        Location2 from;
        Location2 to;
        double expectedY;
    };
    // The same way round: the first surface onto the first surface; the
    // other way round: onto the second.
    const Case cases[] = {{Location2(0, 30), Location2(100, 30), first},
                          {Location2(100, 30), Location2(0, 30), second}};
    for (const Case& each : cases) {
        Wall& dragged = wall(each.from, each.to, 4.0);
        SnapQuery& query = queryAt(Location2(50, first + 0.5 * (second - first) * 0.5), &dragged, 1, offsetKinds());
        SnapSettings result;
        ASSERT_TRUE(offset.snap(query, result, target));
        EXPECT_EQ(result.mKind, kSnapWallOffset);
        EXPECT_NEAR(result.mPoint.x, 50.0, 1e-9);
        EXPECT_NEAR(result.mPoint.y, each.expectedY, 1e-9);
        EXPECT_EQ(result.mObject, &asSnapObject(target));
        // Asked through the pass's interface, the same.
        SnapSettings passed;
        ASSERT_TRUE(offset.apply(query, passed, asSnapObject(target)));
        EXPECT_NEAR(passed.mPoint.y, each.expectedY, 1e-9);
    }
}

TEST_F(WallSnapTest, NoOffsetSnapFromAWallThatIsNotParallelNorForACandidateOfNoWallNorOntoAWallOutsideAPlan)
{
    Wall& target = wall(Location2(0, 0), Location2(100, 0), 4.0);
    const WallOffsetSnapAlgorithm offset;
    Wall& across = wall(Location2(50, 10), Location2(60, 40), 4.0);
    SnapSettings result;
    EXPECT_FALSE(offset.snap(queryAt(Location2(50, -1.5), &across, 1, offsetKinds()), result, target));
    EXPECT_FALSE(offset.snap(queryAt(Location2(50, -1.5), nullptr, 1, offsetKinds()), result, target));
    // The wall itself is no candidate of its own.
    EXPECT_FALSE(offset.snap(queryAt(Location2(50, -1.5), &target, 1, offsetKinds()), result, target));
    // A candidate that does not allow the offset kind.
    Wall& parallel = wall(Location2(0, 30), Location2(100, 30), 4.0);
    EXPECT_FALSE(offset.snap(queryAt(Location2(50, -1.5), &parallel, 1, kinds({kSnapNearest})), result, target));
    ASSERT_TRUE(offset.snap(queryAt(Location2(50, -1.5), &parallel, 1, offsetKinds()), result, target));
    // Not a wall, or a wall in no plan: nothing.
    snaptest::TargetObject other(kSnapWallOffset, Location2(50, -1.5));
    EXPECT_FALSE(offset.apply(queryAt(Location2(50, -1.5), &parallel, 1, offsetKinds()), result, other));
    target.attachToPlan(nullptr);
    EXPECT_FALSE(offset.snap(queryAt(Location2(50, -1.5), &parallel, 1, offsetKinds()), result, target));
}

TEST_F(WallSnapTest, AGuideCrossingTheWallLineSnapsThereAndAnEndLineTakesOnlyAGuideAlongTheWall)
{
    // A thin wall: the raised snap distance stays small.
    Wall& target = wall(Location2(0, 0), Location2(100, 0), 0.5);
    Wall& drawn = wall(Location2(50, 40), Location2(50, 20), 0.5);
    const WallSnapOnAngleIntersectionAlgorithm angles;
    EXPECT_EQ(angles.getKind(), 5);

    // A guide straight down through x = 40 meets the wall line at (40, 0).
    guide(Location2(40, 30), 270.0);
    SnapSettings result;
    ASSERT_TRUE(angles.snap(queryAt(Location2(40, 0.3), &drawn, 0, angleKinds()), result, target));
    EXPECT_EQ(result.mKind, kSnapWallAngleIntersection);
    EXPECT_NEAR(result.mPoint.x, 40.0, 1e-9);
    EXPECT_NEAR(result.mPoint.y, 0.0, 1e-9);
    EXPECT_EQ(result.mObject, &asSnapObject(target));
    mExtensions.clear();

    // A guide at 45 degrees meets the line across the start at (0, 0.6)
    // (and the wall line too far away): no snap.
    guide(Location2(-5, 5.6), 315.0);
    EXPECT_FALSE(angles.snap(queryAt(Location2(0, 0.6), &drawn, 0, angleKinds()), result, target));
    mExtensions.clear();
    // A guide running along the wall meets the same end line: a snap there.
    guide(Location2(-5, 0.6), 0.0);
    ASSERT_TRUE(angles.snap(queryAt(Location2(0.05, 0.6), &drawn, 0, angleKinds()), result, target));
    EXPECT_EQ(result.mKind, kSnapWallAngleIntersection);
    EXPECT_NEAR(result.mPoint.x, 0.0, 1e-9);
    EXPECT_NEAR(result.mPoint.y, 0.6, 1e-9);

    // The candidate's snap distance is raised to the thicker wall only while
    // it is tried.
    SnapQuery& query = queryAt(Location2(0.05, 0.6), &drawn, 0, angleKinds());
    ASSERT_TRUE(angles.snap(query, result, target));
    EXPECT_EQ(query.mTolerance, 0.1);
    // Without a wall candidate, or onto something else than a wall: nothing.
    EXPECT_FALSE(angles.snap(queryAt(Location2(0.05, 0.6), nullptr, 0, angleKinds()), result, target));
    snaptest::TargetObject other(kSnapWallAngleIntersection, Location2(0, 0.6));
    EXPECT_FALSE(angles.apply(queryAt(Location2(0.05, 0.6), &drawn, 0, angleKinds()), result, other));
}

TEST_F(WallSnapTest, AWallOffersItsEndsMiddlesAndSurfacesToThePassAndCrossesOtherObjectsAlongItsLines)
{
    Wall& target = wall(Location2(0, 0), Location2(100, 0), 4.0);
    const double first = lineYAt(target, 1);
    const double second = lineYAt(target, 4);
    ASSERT_NE(first, second);
    // The pass gathers only snap objects.
    EXPECT_TRUE(SnapProjectOnSurface::isSnapObject(target));

    struct Case {
        int32_t kind;
        Location2 cursor;
        Location2 expected;
    };
    const Case cases[] = {{kSnapEndPoint, Location2(100.05, first + 0.03), Location2(100, first)},
                          {kSnapMidPoint, Location2(50.04, second - 0.05), Location2(50, second)},
                          {kSnapNearest, Location2(30.02, first - 0.06), Location2(30.02, first)}};
    for (const Case& each : cases) {
        const SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(each.kind)};
        SnapQuery& query = queryAt(each.cursor, nullptr, 0, algorithms);
        query.mAlgorithms = algorithms;
        query.setProjection(SnapQuery::kProjectXY);
        SnapSettings result;
        ASSERT_TRUE(asSnapObject(target).trySnap(query, result)) << each.kind;
        EXPECT_EQ(result.mKind, each.kind);
        EXPECT_NEAR(result.mPoint.x, each.expected.x, 1e-9) << each.kind;
        EXPECT_NEAR(result.mPoint.y, each.expected.y, 1e-9) << each.kind;
    }

    // A line across the wall meets each of its three lines, asked from
    // either side.
    const auto allOnX = [](const std::vector<Location2>& points, double x) {
        for (const Location2& point : points) {
            if (std::fabs(point.x - x) > 1e-9) {
                return false;
            }
        }
        return true;
    };
    Line across(pvector(Location2(40, -10), Location2(40, 10)));
    std::vector<Location2> fromWall;
    asSnapObject(target).getIntersections(across, ::transform(), fromWall);
    ASSERT_EQ(fromWall.size(), 3u);
    EXPECT_TRUE(allOnX(fromWall, 40.0));
    std::vector<Location2> fromLine;
    static_cast<SnapObject&>(across).getIntersections(target, ::transform(), fromLine);
    ASSERT_EQ(fromLine.size(), 3u);
    EXPECT_TRUE(allOnX(fromLine, 40.0));
    for (const double y : {first, second}) {
        EXPECT_TRUE(std::any_of(fromLine.begin(), fromLine.end(),
                                [y](const Location2& p) { return std::fabs(p.y - y) < 1e-9; }));
    }
    // A wall across it: every line of one meets every line of the other.
    Wall& crossing = wall(Location2(70, -10), Location2(70, 10), 2.0);
    std::vector<Location2> walls;
    asSnapObject(target).getIntersections(crossing, ::transform(), walls);
    EXPECT_EQ(walls.size(), 9u);
    std::vector<Location2> withWall;
    target.getIntersectionsWith(crossing, ::transform(), withWall);
    EXPECT_EQ(withWall.size(), 9u);
    // A line beside the wall meets none.
    Line beside(pvector(Location2(120, -10), Location2(120, 10)));
    std::vector<Location2> none;
    asSnapObject(target).getIntersections(beside, ::transform(), none);
    EXPECT_TRUE(none.empty());

    // The plain snap points: both ends and the middle of each line.
    std::vector<Location2> points;
    target.addSnapPoints(points);
    ASSERT_EQ(points.size(), 9u);
    for (const Location2& expected : {Location2(0, first), Location2(50, second), Location2(100, first)}) {
        EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                [&expected](const Location2& p) { return p.distanceTo(expected) < 1e-9; }));
    }
}

} // namespace

namespace {

std::vector<int32_t> kindsOf(const SnapAlgorithmList& algorithms)
{
    std::vector<int32_t> found;
    for (const auto& algorithm : algorithms) {
        found.push_back(algorithm->getKind());
    }
    return found;
}

TEST_F(WallSnapTest, AWallIsMeasuredByThePlansReferenceKindAndItsDragOffersItsEditLinesEndsNamingIt)
{
    Wall& dragged = wall(Location2(0, 0), Location2(100, 0), 6.0);
    // No plan defaults: the wall line.
    EXPECT_EQ(dragged.getReferenceKind(), 0);
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    genPlanInfo& defaults = *mDocument.getGenInfo();
    EXPECT_EQ(dragged.getReferenceKind(), 1) << "a new plan measures walls by their outer surfaces";
    const struct {
        int32_t stored;
        int kind;
    } kinds[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}, {1000, 0}};
    for (const auto& each : kinds) {
        defaults.setWallResizeAbout(each.stored);
        EXPECT_EQ(dragged.getReferenceKind(), each.kind) << each.stored;
    }

    // By the outer surface: the drag's points are the ends of that line,
    // carried by the drag, and name the wall and the kind.
    defaults.setWallResizeAbout(1);
    const double surfaceY = lineYAt(dragged, 1);
    ASSERT_NE(surfaceY, 0.0);
    {
        const testing_support::FlagPreferenceGuard objects(kPrefObjectSnappingEnabled, true);
        const testing_support::FlagPreferenceGuard ends(kPrefCadSnapToEndPoints, true);
        SnapTargetList targets(Location3(5, 1, 0));
        dragged.addEndPointSnapTargets(targets);
        ASSERT_EQ(targets.mCandidates.size(), 2u);
        const Location2 expected[] = {{5, surfaceY + 1}, {105, surfaceY + 1}};
        for (size_t i = 0; i < 2; ++i) {
            const SnapCandidate& candidate = targets.mCandidates[i];
            EXPECT_NEAR(candidate.mPoint.x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(candidate.mPoint.y, expected[i].y, 1e-9) << i;
            EXPECT_EQ(candidate.mObject, &asSnapObject(dragged));
            EXPECT_EQ(candidate.mCode, 1);
            EXPECT_TRUE(candidate.allows(kSnapEndPoint));
            EXPECT_TRUE(candidate.allows(kSnapWallOffset));
        }
        // The wall's drag puts the offset snap first, once.
        SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint),
                                     std::make_shared<GenericSnapAlgorithm>(kSnapNearest)};
        ASSERT_TRUE(dragged.adjustsSnapAlgorithms());
        dragged.adjustSnapAlgorithms(algorithms);
        dragged.adjustSnapAlgorithms(algorithms);
        EXPECT_EQ(kindsOf(algorithms), (std::vector<int32_t>{kSnapWallOffset, kSnapEndPoint, kSnapNearest}));
    }
    {
        // End points off: only the offset snap acts on them.
        const testing_support::FlagPreferenceGuard objects(kPrefObjectSnappingEnabled, true);
        const testing_support::FlagPreferenceGuard ends(kPrefCadSnapToEndPoints, false);
        SnapTargetList targets(Location3(0, 0, 0));
        dragged.addEndPointSnapTargets(targets);
        ASSERT_EQ(targets.mCandidates.size(), 2u);
        EXPECT_FALSE(targets.mCandidates[0].allows(kSnapEndPoint));
        EXPECT_TRUE(targets.mCandidates[0].allows(kSnapWallOffset));
    }
    {
        // Object snapping off: nothing.
        const testing_support::FlagPreferenceGuard objects(kPrefObjectSnappingEnabled, false);
        SnapTargetList targets(Location3(0, 0, 0));
        dragged.addEndPointSnapTargets(targets);
        EXPECT_TRUE(targets.mCandidates.empty());
        SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint)};
        dragged.adjustSnapAlgorithms(algorithms);
        EXPECT_EQ(kindsOf(algorithms), (std::vector<int32_t>{kSnapEndPoint}));
    }

    // A moved wall's end beside a parallel wall's start lands on that wall's
    // matching line, through the candidates the drag offers.
    Wall& other = wall(Location2(-100, 40), Location2(-10, 40), 6.0);
    const double otherSurfaceY = lineYAt(other, 1);
    const testing_support::FlagPreferenceGuard objects(kPrefObjectSnappingEnabled, true);
    const testing_support::FlagPreferenceGuard ends(kPrefCadSnapToEndPoints, true);
    SnapTargetList targets(Location3(-9.5, otherSurfaceY - surfaceY + 4.5, 0));
    dragged.addEndPointSnapTargets(targets);
    SnapQuery query(mView);
    query.mTolerance = 2.0;
    query.mAlgorithms = {std::make_shared<WallOffsetSnapAlgorithm>(), std::make_shared<GenericSnapAlgorithm>(kSnapEndPoint)};
    query.mCandidates = targets.mCandidates;
    SnapSettings result;
    ASSERT_TRUE(asSnapObject(other).trySnap(query, result));
    EXPECT_EQ(result.mKind, kSnapWallOffset);
    EXPECT_NEAR(result.mPoint.y, otherSurfaceY, 1e-9);
}

} // namespace
