// Placing an elevation point with the mouse: its dialog opens once, at the
// release; confirmed, the point stands at the release in the plan and the
// plan's terrain; cancelled, neither holds it. The preview that follows the
// pointer before the release joins neither.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/lobject.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace {

using TerrainSpace::ElevationPoint;
using TerrainSpace::Terrain;

// The code passed to enterMode by the tests below to begin placing a point.
constexpr int32_t kElevationPoint = 834;

// The terrain belongs to the fixture, while the document's plan info only points at it. A point
// can therefore be looked for in two places: the plan's annotation list and the terrain's own
// list.
class ElevationPointFixture : public edittest::ModeFixture {
protected:
    ElevationPointFixture()
    {
        // The plan info is made only when the document has none, because the setTerrain call below
        // goes through this pointer.
        if (mDocument.getGenInfo() == nullptr) {
            mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        }
        mTerrain.joinPlan(&mPlan);
        mDocument.getGenInfo()->setTerrain(&mTerrain);
    }
    ~ElevationPointFixture() override
    {
        // The edits end first, while the terrain is still registered. Then the document's pointer
        // is dropped, because mTerrain is destroyed right after this body while the document, a
        // member of the base, is still alive.
        endWindowEdits();
        mDocument.getGenInfo()->setTerrain(nullptr);
    }

    // Picks the elevation points out of the plan's annotations by dynamic_cast, in list order. The
    // result is a separate vector of pointers, so a caller may remove points from the plan while
    // walking through it.
    std::vector<ElevationPoint*> planPoints()
    {
        std::vector<ElevationPoint*> points;
        for (lobject* object : mPlan.getAnnotationList()) {
            if (auto* point = dynamic_cast<ElevationPoint*>(object)) {
                points.push_back(point);
            }
        }
        return points;
    }

    Terrain mTerrain;
};

TEST_F(ElevationPointFixture, TheDialogOpensOnceAtTheReleaseAndOnlyAConfirmedPointJoinsPlanAndTerrain)
{
    struct Case {
        int32_t answer;
        size_t points;
    };
    // Answer 1 confirms the dialog and leaves one point; answer 0 cancels it and leaves none. The
    // first pass deletes its point at the end, so the second starts from an empty plan.
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.answer);
        int dialogs = 0;
        // The lambda holds dialogs by reference, so the guard is declared after it and is
        // destroyed before it.
        testing_support::HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            ++dialogs;
            EXPECT_EQ(request.objects.size(), 1u);
            return c.answer;
        });
        enterMode(kElevationPoint);
        // The preview at the pointer asks nothing and is taken out again.
        ASSERT_NE(info().getEdit(), nullptr);
        // Exactly one behaviour is required, so front() below is surely the one that places the
        // point.
        ASSERT_EQ(info().getEdit()->getBehaviors().size(), 1u);
        info().getEdit()->getBehaviors().front()->onClickPoint(Location2(5, 5));
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(mTerrain.getElevationPoints().empty());
        EXPECT_TRUE(planPoints().empty());
        // The press and the release are far apart, so a point placed at the press would fail the
        // distance check below.
        const Location2 from = deviceAt(Location2(0, 0));
        const Location2 to = deviceAt(Location2(20, 10));
        ASSERT_TRUE(pressAt(static_cast<int>(from.x), static_cast<int>(from.y)));
        move(static_cast<int>(to.x), static_cast<int>(to.y));
        // Before the release: nothing asked, nothing placed.
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(mTerrain.getElevationPoints().empty());
        EXPECT_TRUE(planPoints().empty());
        releaseAt(static_cast<int>(to.x), static_cast<int>(to.y));

        EXPECT_EQ(dialogs, 1);
        const std::vector<ElevationPoint*> points = planPoints();
        // These are assertions that end the test, because front() is called below on both lists
        // and is undefined on an empty one.
        ASSERT_EQ(points.size(), c.points);
        ASSERT_EQ(mTerrain.getElevationPoints().size(), c.points);
        if (c.points == 1) {
            EXPECT_EQ(mTerrain.getElevationPoints().front(), points.front());
            // The casts to int cut off fractions of a device unit, so the released pixel may not
            // lie exactly at (20, 10). Turning that same pixel back into plan coordinates gives a
            // place that can be compared within 1e-9.
            const Location2 released = at(static_cast<int>(to.x), static_cast<int>(to.y));
            EXPECT_NEAR(points.front()->getCentre().distanceTo(released), 0.0, 1e-9);
            // Deleting the point takes it out of the terrain.
            mPlan.removeObject(points.front());
            delete points.front();
            EXPECT_TRUE(mTerrain.getElevationPoints().empty());
        }
        // Ending the edit inside the loop makes the next enterMode start afresh.
        endWindowEdits();
    }
}

TEST_F(ElevationPointFixture, APointPlacedWhereThePlanHasNoTerrainIsKeptAndTheUserIsTold)
{
    for (const bool withTerrain : {true, false}) {
        SCOPED_TRACE(withTerrain);
        // Only the pointer in the plan info changes; mTerrain stays joined to the plan in both
        // passes. The second pass thus shows that the point finds its terrain through the plan
        // info.
        mDocument.getGenInfo()->setTerrain(withTerrain ? &mTerrain : nullptr);
        testing_support::HookGuard<DialogRunner> runner(setDialogRunner, [](const DialogRequest&) { return 1; });
        testing_support::ReportWatch watch;
        enterMode(kElevationPoint);
        const Location2 to = deviceAt(Location2(20, 10));
        // Press and release fall on the same pixel here: a click without a drag places a point
        // too.
        ASSERT_TRUE(pressAt(static_cast<int>(to.x), static_cast<int>(to.y)));
        releaseAt(static_cast<int>(to.x), static_cast<int>(to.y));
        // The report is expected once without a terrain and not at all with one.
        EXPECT_EQ(watch.countCode(272032046), withTerrain ? 0 : 1);
        const std::vector<ElevationPoint*> points = planPoints();
        ASSERT_EQ(points.size(), 1u) << "the point stays in the plan";
        EXPECT_EQ(mTerrain.getElevationPoints().size(), withTerrain ? 1u : 0u);
        // The point is taken out and deleted so that the next pass again counts from zero.
        mPlan.removeObject(points.front());
        delete points.front();
        endWindowEdits();
    }
}

TEST_F(ElevationPointFixture, ANewPointRepeatsTheSettingsOfTheLastConfirmedOne)
{
    // The user sets the first point's elevation in its dialog, and takes
    // the second one's as it comes.
    int dialogs = 0;
    testing_support::HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
        auto* point = request.objects.empty() ? nullptr : dynamic_cast<ElevationPoint*>(request.objects[0]);
        // The counter moves only for requests that carry an elevation point. It is 0 at the first,
        // which gets 7.5, and 1 at the second, which is left as it came.
        if (point != nullptr && dialogs++ == 0) {
            point->setElevation(7.5);
        }
        return 1;
    });
    // Each pass enters the mode anew and ends its edit, so the 7.5 has to carry over from one edit
    // to the next.
    for (const double x : {20.0, 40.0}) {
        enterMode(kElevationPoint);
        const Location2 to = deviceAt(Location2(x, 10));
        ASSERT_TRUE(pressAt(static_cast<int>(to.x), static_cast<int>(to.y)));
        releaseAt(static_cast<int>(to.x), static_cast<int>(to.y));
        endWindowEdits();
    }
    const std::vector<ElevationPoint*> points = planPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->getElevation(), 7.5);
    EXPECT_EQ(points[1]->getElevation(), 7.5) << "the second point started from the first one's settings";
    // The settings are repeated but the place is not: the points were released at x 20 and x 40.
    EXPECT_NE(points[0]->getCentre().x, points[1]->getCentre().x);
    EXPECT_EQ(mTerrain.getElevationPoints().size(), 2u);
    for (ElevationPoint* point : points) {
        mPlan.removeObject(point);
        delete point;
    }
}

TEST(ElevationPointTerrain, APointJoinsOneTerrainOnceAndAGoneTerrainIsForgotten)
{
    // Declared before both terrains, so the point outlives them and its link back can still be
    // asked after one is gone.
    ElevationPoint point(nullptr, 0);
    auto first = std::make_unique<Terrain>();
    Terrain second;
    first->addElevationPoint(point);
    // Adding the same point again must not list it twice.
    first->addElevationPoint(point);
    EXPECT_EQ(first->getElevationPoints().size(), 1u);
    // Joining another terrain also takes the point out of the one it was in; no detach is needed
    // in between.
    second.addElevationPoint(point);
    EXPECT_TRUE(first->getElevationPoints().empty());
    EXPECT_EQ(point.getTerrain(), &second);
    point.detach();
    EXPECT_TRUE(second.getElevationPoints().empty());
    first->addElevationPoint(point);
    // The terrain dies while the point still refers to it. Its end has to clear that link, or
    // getTerrain would return a dangling pointer.
    first.reset();
    EXPECT_EQ(point.getTerrain(), nullptr);
}

} // namespace

namespace {

// The layout's default layer, put back after the test.
class LayoutLayerGuard {
public:
    // The initialiser runs before the body, so mWas holds the old layer before the global is
    // overwritten.
    explicit LayoutLayerGuard(int16_t layer) : mWas(gDefaultLayoutLayer) { gDefaultLayoutLayer = layer; }
    ~LayoutLayerGuard() { gDefaultLayoutLayer = mWas; }
    // A copy would put the old layer back a second time, at the end of its own life.
    LayoutLayerGuard(const LayoutLayerGuard&) = delete;
    LayoutLayerGuard& operator=(const LayoutLayerGuard&) = delete;

private:
    int16_t mWas;
};

} // namespace

TEST_F(ElevationPointFixture, OnALayoutThePointStandsOnTheLayoutsDefaultLayerBeforeItsDialogOpens)
{
    // The callout starts on layer 1; the layout asks for 0.
    const LayoutLayerGuard layer(0);
    for (const bool layout : {true, false}) {
        SCOPED_TRACE(layout);
        mDocument.setLayout(layout);
        // Layer numbers are noted while the dialog is open, since the answer 0 below cancels and
        // the point does not stay.
        std::vector<int16_t> shown;
        testing_support::HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            for (const lobject* object : request.objects) {
                shown.push_back(object->getLayerNumber());
            }
            return 0;
        });
        enterMode(kElevationPoint);
        ASSERT_NE(info().getEdit(), nullptr);
        ASSERT_EQ(info().getEdit()->getBehaviors().size(), 1u);
        info().getEdit()->getBehaviors().front()->onClickPoint(Location2(5, 5));
        const lobject* preview = info().getEdit()->getObject();
        ASSERT_NE(preview, nullptr);
        // Two truth values are compared: on a layout the layer must be 0, off it anything but 0.
        // The same holds for the layer seen by the dialog.
        EXPECT_EQ(preview->getLayerNumber() == 0, layout) << preview->getLayerNumber();
        const Location2 to = deviceAt(Location2(20, 10));
        ASSERT_TRUE(pressAt(static_cast<int>(to.x), static_cast<int>(to.y)));
        releaseAt(static_cast<int>(to.x), static_cast<int>(to.y));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front() == 0, layout) << shown.front();
        endWindowEdits();
    }
    mDocument.setLayout(false);
}
