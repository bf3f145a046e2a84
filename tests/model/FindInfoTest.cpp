// Hit testing: which candidates a search keeps, in which order, and how the
// nearest one is taken; the line's own distance measure; a search run over a
// spatial index.
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PickSettings.h"
#include "foundation/devTrans.h"

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "model/layerSet.h"
#include "model/lobject.h"
#include "model/managedDocument.h"
#include "model/managedObject.h"

namespace {

// Drives a search by offering it objects one at a time and looking at the hits it keeps.
// consider() turns away excluded and filtered objects, asks the others for their distance through
// findHit(), and files those within the tolerance in a list ordered by the size of the distance;
// takeBest() then takes hits off the front. Probe objects with scripted distances test these rules
// alone, and real lines and a spatial index then feed the same path. This constant is the distance
// that stands for "no hit".
constexpr double kLargest = std::numeric_limits<double>::max();

// An object whose hit test answers the distances it is given, one per call
// (the last one again once they run out).
class ProbeObject : public lobject {
public:
    // Needs at least one distance: findHit() reads the front of the queue without checking, and
    // the last value is never popped.
    explicit ProbeObject(std::vector<double> distances) : mDistances(distances.begin(), distances.end()) {}

    void findHit(FindInfo&, FindInfoResult& result) override
    {
        ++mCalls;
        result.mDistance = mDistances.front();
        if (mDistances.size() > 1) {
            mDistances.pop_front();
        }
        if (mClears) {
            result.mObject = nullptr;
        }
        // Comes after the clearing, so a replacement wins if both are set. With neither set, the
        // result keeps the object that the search put there before the call.
        if (mReplacement != nullptr) {
            result.mObject = mReplacement;
        }
        result.mPart = mPart;
    }

    std::deque<double> mDistances;
    bool mClears = false;
    lobject* mReplacement = nullptr;
    int16_t mPart = 0;
    int mCalls = 0;
};

class FindInfoTest : public ::testing::Test {
protected:
    layerSet layers;

    FindInfo makeSearch(double tolerance)
    {
        FindInfo info(tolerance);
        // The search keeps only a pointer, so the layer set must outlive it. Without one,
        // consider() takes no objects at all.
        info.mLayerSet = &layers;
        return info;
    }

    // One probe per distance, each offered once in that order.
    std::vector<std::unique_ptr<ProbeObject>> offer(FindInfo& info, const std::vector<double>& distances)
    {
        // The result list refers to the probes by raw pointer. They are returned to the caller,
        // who must hold them for as long as the results are looked at.
        std::vector<std::unique_ptr<ProbeObject>> probes;
        for (double distance : distances) {
            probes.push_back(std::make_unique<ProbeObject>(std::vector<double>{distance}));
            info.consider(*probes.back());
        }
        return probes;
    }

    // The positions (in the order offered) of the objects of the result list.
    static std::vector<int> order(const FindInfo& info, const std::vector<std::unique_ptr<ProbeObject>>& probes)
    {
        std::vector<int> positions;
        for (const FindInfoResult& result : info.getResults()) {
            for (size_t i = 0; i < probes.size(); ++i) {
                if (result.mObject == probes[i].get()) {
                    positions.push_back(static_cast<int>(i));
                }
            }
        }
        return positions;
    }
};

TEST_F(FindInfoTest, DefaultsOfASearchAndAResult)
{
    FindInfo info(2.5);
    EXPECT_EQ(info.mTolerance, 2.5);
    EXPECT_EQ(info.mView, nullptr);
    EXPECT_EQ(info.mLayerSet, nullptr);
    EXPECT_EQ(info.mMode, 0);
    EXPECT_EQ(info.mBestDistance, kLargest);
    // The largest 32-bit unsigned value, so in practice a new search has no limit on its hits.
    EXPECT_EQ(info.mMaxResults, 4294967295u);
    EXPECT_TRUE(info.getResults().empty());
    EXPECT_EQ(info.mData, FindInfoData::sharedDefault());

    ProbeObject object({0.0});
    FindInfoResult result(&object);
    EXPECT_EQ(result.mObject, &object);
    EXPECT_EQ(result.mDistance, kLargest);
    EXPECT_EQ(result.mPart, 0);
    EXPECT_EQ(result.mSubObject, nullptr);
    EXPECT_EQ(result.mIndex, -1);
    EXPECT_EQ(result.mData, FindInfoData::sharedDefault());
}

TEST_F(FindInfoTest, ViewGivesItsPlanAndPickTolerance)
{
    TovelView view;
    view.setPickTolerance(0.75);
    auto* plan = reinterpret_cast<basePlan*>(&layers); // only compared, never used
    view.setBasePlanPtr(plan);
    FindInfo info(view);
    EXPECT_EQ(info.mView, &view);
    EXPECT_EQ(info.mTolerance, 0.75);
    // The plan is asked of the view at each call and not copied when the search is built: once the
    // view's plan is cleared below, this same search answers with its own. The view must therefore
    // outlive the search.
    EXPECT_EQ(info.getBasePlanPtr(), plan);

    // Without a fixed tolerance the view picks as far as the application's
    // pick distance in pixels at the scale of its 2D transform.
    view.setPickTolerance(0.0);
    const PickSettings savedPick = getPickSettings();
    // The pick settings are shared by the whole program. The destructor puts them back even when
    // the ASSERT below leaves the test early.
    struct PickGuard {
        PickSettings saved;
        ~PickGuard() { getPickSettings() = saved; }
    } pickGuard{savedPick};
    getPickSettings().mPickDistance = 12;
    devTrans transform = view.getTransform();
    const double scale = transform.getScaleX();
    // The scale is the divisor of the expected tolerance. As an example, 12 pixels at a scale of 4
    // pixels per unit reach 3 units.
    ASSERT_GT(scale, 0.0);
    EXPECT_DOUBLE_EQ(FindInfo(view).mTolerance, 12.0 / scale);
    // The setting is read whenever a search is built from the view, so a new FindInfo sees the
    // change at once.
    getPickSettings().mPickDistance = 6;
    EXPECT_DOUBLE_EQ(FindInfo(view).mTolerance, 6.0 / scale);
    view.setPickTolerance(0.75);

    // Without a view plan, the search's own plan answers.
    view.setBasePlanPtr(nullptr);
    auto* own = reinterpret_cast<basePlan*>(&view);
    info.mPlan = own;
    EXPECT_EQ(info.getBasePlanPtr(), own);
}

TEST_F(FindInfoTest, NothingIsConsideredWithoutALayerSet)
{
    FindInfo info(10.0);
    auto probes = offer(info, {0.0, 1.0, -2.0});
    EXPECT_TRUE(info.getResults().empty());
    // The probe was not even asked, although its distance of 0.0 lies well within the tolerance of
    // 10.
    EXPECT_EQ(probes[0]->mCalls, 0);
}

struct ToleranceCase {
    double distance;
    double tolerance;
    int32_t stepsBelow; // the tolerance used is getToleranceBelow(stepsBelow)
    bool kept;
};

class FindInfoToleranceTest : public FindInfoTest, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(FindInfoToleranceTest, HitIsKeptOnlyWithinTheTolerance)
{
    const ToleranceCase& c = GetParam();
    FindInfo info = makeSearch(c.tolerance);
    // Lowering the tolerance by single doubles tests the limit itself: with 0.5 and one step, the
    // tolerance is the next double below 0.5, and a hit at exactly 0.5 must drop out.
    info.mTolerance = info.getToleranceBelow(c.stepsBelow);
    auto probes = offer(info, {c.distance});
    EXPECT_EQ(info.getResults().size(), c.kept ? 1u : 0u);
}

// The size of the distance is compared, not its signed value; otherwise -0.5 would pass any
// positive tolerance. The limit itself is included, so a distance of 0.0 is kept even with no
// tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, FindInfoToleranceTest,
                         ::testing::Values(ToleranceCase{0.5, 0.5, 0, true},   // exactly at the tolerance
                                           ToleranceCase{0.5, 0.5, 1, false},  // one double below it
                                           ToleranceCase{-0.5, 0.5, 0, true},  // inside, at the tolerance
                                           ToleranceCase{-0.5, 0.5, 1, false},
                                           ToleranceCase{0.3, 0.3, 0, true},
                                           ToleranceCase{0.3, 0.3, 1, false},
                                           ToleranceCase{std::nextafter(0.5, 1.0), 0.5, 0, false},
                                           ToleranceCase{0.0, 0.0, 0, true},   // touching, no tolerance
                                           ToleranceCase{0.1, 0.0, 0, false},
                                           ToleranceCase{kLargest, 1e300, 0, false})); // the "no hit" distance

struct BelowCase {
    double tolerance;
    int32_t n;
    double expected;
};

class FindInfoBelowTest : public ::testing::TestWithParam<BelowCase> {};

TEST_P(FindInfoBelowTest, MovesTowardZeroByRepresentableDoubles)
{
    const BelowCase& c = GetParam();
    FindInfo info(c.tolerance);
    EXPECT_EQ(info.getToleranceBelow(c.n), c.expected);
}

// Doubles just below 1.0 lie 2^-53 apart and those just below 2.0 lie 2^-52 apart, hence the
// different steps. The walk stops at zero instead of crossing it (the smallest double, five steps,
// gives 0.0), a negative tolerance rises toward zero, and a negative count changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindInfoBelowTest,
    ::testing::Values(BelowCase{1.0, 0, 1.0}, BelowCase{1.0, 1, 1.0 - 0x1p-53},
                      BelowCase{1.0, 2, 1.0 - 0x1p-52}, BelowCase{2.0, 1, 2.0 - 0x1p-52},
                      BelowCase{0.0, 3, 0.0}, BelowCase{std::numeric_limits<double>::denorm_min(), 5, 0.0},
                      BelowCase{-1.0, 1, -(1.0 - 0x1p-53)}, BelowCase{1.0, -1, 1.0}));

struct RankCase {
    // Also used as the name of the test case, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::vector<double> offered;
    std::vector<int> expected; // positions in the order offered, nearest first
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RankCase; failures then show the name instead of raw bytes.
void PrintTo(const RankCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindInfoRankTest : public FindInfoTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(FindInfoRankTest, HitsComeNearestFirst)
{
    const RankCase& c = GetParam();
    FindInfo info = makeSearch(5.0);
    auto probes = offer(info, c.offered);
    EXPECT_EQ(order(info, probes), c.expected);
}

// A new hit goes in front of those of equal size. In TieAmongOthers the second 2.0 (position 2)
// goes before position 1, and the last (position 4) before both, which gives 0, 4, 2, 1, 3.
// InsideRanksByItsSize compares 2, 1, 3 and 0, so -3.0 comes last and not first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindInfoRankTest,
    ::testing::Values(RankCase{"Ascending", {1.0, 2.0, 3.0}, {0, 1, 2}},
                      RankCase{"Descending", {3.0, 2.0, 1.0}, {2, 1, 0}},
                      RankCase{"Mixed", {2.0, 0.5, 4.0, 1.0}, {1, 3, 0, 2}},
                      RankCase{"InsideRanksByItsSize", {2.0, -1.0, -3.0, 0.0}, {3, 1, 0, 2}},
                      // Equal distances keep the order they were offered in, the later first.
                      RankCase{"TiesLaterFirst", {1.0, 1.0, 1.0}, {2, 1, 0}},
                      RankCase{"TiesInsideAndOutside", {1.0, -1.0}, {1, 0}},
                      RankCase{"TieAmongOthers", {0.5, 2.0, 2.0, 3.0, 2.0}, {0, 4, 2, 1, 3}},
                      RankCase{"BeyondToleranceLeftOut", {6.0, 1.0, -7.0, 5.0}, {1, 3}}),
    [](const ::testing::TestParamInfo<RankCase>& info) { return info.param.name; });

TEST_F(FindInfoTest, RepeatOfAnObjectAtTheSameDistanceIsDropped)
{
    FindInfo info = makeSearch(5.0);
    ProbeObject object({1.0, 1.0 + 1e-14, 2.0});
    ProbeObject other({1.0});
    info.consider(object);
    info.consider(other);
    // The repeat is recognised although another object now stands ahead of the first hit. That
    // first hit stays as it was, with its distance of exactly 1.0.
    info.consider(object); // nearly the same distance: a repeat
    ASSERT_EQ(info.getResults().size(), 2u);
    info.consider(object); // another distance: a second hit of the object
    ASSERT_EQ(info.getResults().size(), 3u);
    EXPECT_EQ(info.getResults()[0].mObject, &other);
    EXPECT_EQ(info.getResults()[1].mObject, &object);
    EXPECT_EQ(info.getResults()[1].mDistance, 1.0);
    EXPECT_EQ(info.getResults()[2].mObject, &object);
    EXPECT_EQ(info.getResults()[2].mDistance, 2.0);
}

TEST_F(FindInfoTest, MaxResultsKeepsTheNearest)
{
    for (uint32_t limit : {1u, 2u}) {
        FindInfo info = makeSearch(5.0);
        info.mMaxResults = limit;
        auto probes = offer(info, {3.0, 1.0, 4.0, 0.5, 2.0});
        // With a limit of 2 the list runs 3.0; then 1.0, 3.0; 4.0 is refused; 0.5 pushes out 3.0;
        // and 2.0 is refused. The expected order is the first `limit` entries of this one.
        const std::vector<int> nearest = {3, 1};
        EXPECT_EQ(order(info, probes), std::vector<int>(nearest.begin(), nearest.begin() + limit)) << limit;
    }
}

TEST_F(FindInfoTest, RestrictionsKeepObjectsOut)
{
    FindInfo info = makeSearch(5.0);
    ProbeObject kept({1.0});
    ProbeObject excluded({1.0});
    ProbeObject filtered({1.0});
    ProbeObject cleared({1.0});
    cleared.mClears = true;
    ProbeObject replaced({1.0});
    replaced.mReplacement = &filtered; // reports an object the filter refuses

    // The search holds a pointer to this vector, so it must live as long as the search is used.
    const std::vector<lobject*> exclude = {&excluded};
    info.mExclude = &exclude;
    info.mFilter = [&](lobject* object) { return object != &filtered; };
    for (lobject* object : std::vector<lobject*>{&kept, &excluded, &filtered, &cleared, &replaced}) {
        info.consider(*object);
    }
    // Of the two probes that are asked but not kept, one clears the object in its result and the
    // other names a refused one. The filter thus applies to the object reported as well as to the
    // one offered.
    ASSERT_EQ(info.getResults().size(), 1u);
    EXPECT_EQ(info.getResults()[0].mObject, &kept);
    // Excluded and filtered objects are not even asked.
    EXPECT_EQ(excluded.mCalls, 0);
    EXPECT_EQ(filtered.mCalls, 0);
    EXPECT_EQ(replaced.mCalls, 1);
}

TEST_F(FindInfoTest, ResultsCarryTheSearchData)
{
    FindInfo info = makeSearch(5.0);
    // A fresh object, since with the shared default the test could not tell whether the search's
    // data had been passed on.
    info.mData = std::make_shared<FindInfoData>();
    ProbeObject object({1.0});
    info.consider(object);
    ASSERT_EQ(info.getResults().size(), 1u);
    EXPECT_EQ(info.getResults()[0].mData, info.mData);
}

TEST_F(FindInfoTest, TakeBestMovesTheNearestOut)
{
    FindInfo info = makeSearch(5.0);
    ProbeObject far({2.0});
    ProbeObject nearObject({-1.0});
    nearObject.mPart = 1;
    info.consider(far);
    info.consider(nearObject);

    // The result starts with an object that is in no list, so each check below shows that
    // takeBest() has overwritten it.
    ProbeObject placeholder({0.0});
    FindInfoResult result(&placeholder);
    info.takeBest(result);
    EXPECT_EQ(result.mObject, &nearObject);
    EXPECT_EQ(result.mDistance, -1.0);
    EXPECT_EQ(result.mPart, 1);
    ASSERT_EQ(info.getResults().size(), 1u);
    EXPECT_EQ(info.getResults()[0].mObject, &far);

    info.takeBest(result);
    EXPECT_EQ(result.mObject, &far);
    EXPECT_TRUE(info.getResults().empty());

    // Taking from an empty list is allowed. It resets the result to no object and the "no hit"
    // distance, and sets the part to 3, unlike the 0 of a newly made result.
    info.takeBest(result);
    EXPECT_EQ(result.mObject, nullptr);
    EXPECT_EQ(result.mDistance, kLargest);
    EXPECT_EQ(result.mPart, 3);
}

TEST_F(FindInfoTest, CopiesShareTheirHits)
{
    FindInfo info = makeSearch(5.0);
    // Copying a search does not copy its hit list: both use one list, so a hit found through
    // either shows up in both.
    FindInfo copy = info;
    ProbeObject object({1.0});
    copy.consider(object);
    ASSERT_EQ(info.getResults().size(), 1u);
    EXPECT_EQ(info.getResults()[0].mObject, &object);
}

TEST_F(FindInfoTest, SearchWithoutResultListThrows)
{
    FindInfo info = makeSearch(5.0);
    // The layer set is still in place, so consider() cannot stop early for want of one and has to
    // face the absent list.
    info.mResults.reset();
    ProbeObject object({1.0});
    try {
        info.consider(object);
        FAIL() << "no exception";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), kVixRequiredConditionFailed);
        EXPECT_STREQ(e.getFile(), "FindInfo.cpp");
    }
    FindInfoResult result(&object);
    // Unlike consider(), this does not throw without a list; it clears the result as it does for
    // an empty one.
    info.takeBest(result);
    EXPECT_EQ(result.mObject, nullptr);
}

struct LineCase {
    Location2 start;
    Location2 end;
    Location2 point;
    double expected;
};

class LineFindHitTest : public FindInfoTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineFindHitTest, DistanceToTheSegment)
{
    const LineCase& c = GetParam();
    Line line(pvector(c.start, c.end));
    // Wide enough to keep the hit of every row, the largest distance being 5, so that the test
    // judges the measure alone.
    FindInfo info = makeSearch(100.0);
    info.mPoint = c.point;
    info.consider(line);
    ASSERT_EQ(info.getResults().size(), 1u);
    EXPECT_NEAR(info.getResults()[0].mDistance, c.expected, 1e-12);
    EXPECT_EQ(info.getResults()[0].mObject, &line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineFindHitTest,
    // Signed: negative to the left of the direction, positive to its right;
    // beyond an end the larger of the side distance and the overshoot.
    ::testing::Values(LineCase{{0, 0}, {10, 0}, {4, 3}, -3.0},     // beside, to the left
                      LineCase{{0, 0}, {10, 0}, {4, -2}, 2.0},     // beside, to the right
                      LineCase{{0, 0}, {10, 0}, {13, 4}, -4.0},    // beyond the end
                      LineCase{{0, 0}, {10, 0}, {-3, -4}, 4.0},    // before the start
                      LineCase{{0, 0}, {10, 0}, {10, 0}, 0.0},     // on the end
                      LineCase{{1, 1}, {4, 5}, {1, 1}, 0.0},       // slanted, on the start
                      LineCase{{0, 0}, {0, 10}, {-2, 5}, -2.0},    // vertical
                      LineCase{{2, 2}, {2, 2}, {5, 6}, 5.0}));     // degenerate: a point

// A plan object at one point with an identity, for the spatial index.
class PointObject : public lobject, public ManagedObject {
public:
    PointObject(managedDocument& document, Location2 at) : ManagedObject(document), mAt(at) {}

    // The bounds are a single point with no extent, so the index has to place boxes of zero width
    // and height.
    void addToBounds(TovelView*, BoundingBox& bounds) const override { bounds.extendXY(mAt); }
    void findHit(FindInfo& info, FindInfoResult& result) override
    {
        ++mCalls;
        result.mDistance = info.mPoint.distanceTo(mAt);
    }

    Location2 mAt;
    int mCalls = 0;
};

TEST_F(FindInfoTest, SearchOverASpatialIndex)
{
    // Declared first and so destroyed last: the objects and the index below are built on this
    // document and must go before it.
    managedDocument document;
    std::vector<std::unique_ptr<PointObject>> objects;
    std::vector<lobject*> all;
    for (Location2 at : {Location2(0, 0), Location2(1, 0), Location2(50, 50), Location2(100, 100),
                         Location2(0.5, 0)}) {
        objects.push_back(std::make_unique<PointObject>(document, at));
        all.push_back(objects.back().get());
    }
    SpacePartitionManager index(document, nullptr, SpacePartitionManager::kCompleteUpdates, 10);
    ASSERT_TRUE(regeneratePartition(index, all));
    index.update();

    // From (0.4, 0) the objects at 0.5, 0 and 1 lie 0.1, 0.4 and 0.6 away, all within 0.8, which
    // gives the order 4, 0, 1. The nearest was added last, so the order of adding cannot pass for
    // the ranking.
    FindInfo info = makeSearch(0.8);
    info.mPoint = Location2(0.4, 0.0);
    considerNear(index, info);
    ASSERT_EQ(info.getResults().size(), 3u);
    EXPECT_EQ(info.getResults()[0].mObject, objects[4].get());
    EXPECT_EQ(info.getResults()[1].mObject, objects[0].get());
    EXPECT_EQ(info.getResults()[2].mObject, objects[1].get());
    // The far objects lie in other cells: the index never offers them.
    EXPECT_EQ(objects[3]->mCalls, 0);
}

} // namespace
