// The edit's link to its window's snap pass: the result it reads, the
// algorithms and the query the edited object and the top behaviour shape,
// and a restarted behaviour snapping the pointer again.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/polyLine.h"
#include "document/plan.h"
#include "edit/SnapQuery.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapEngine.h"
#include "EditTestSupport.h"

namespace {

using edittest::EditFixture;
using edittest::RecordingBehavior;

constexpr int32_t kObjectKind = 101;
constexpr int32_t kBehaviorKind = 102;

std::vector<int32_t> kindsOf(const SnapAlgorithmList& algorithms)
{
    std::vector<int32_t> kinds;
    for (const auto& algorithm : algorithms) {
        kinds.push_back(algorithm->getKind());
    }
    return kinds;
}

// A snap object that may edit the algorithms of its own drag.
class AdjustingTarget : public snaptest::TargetObject {
public:
    bool adjustsSnapAlgorithms() const override { return mAdjusts; }
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override
    {
        algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kObjectKind));
    }
    bool mAdjusts = true;
};

// A recording behaviour that adds its own algorithm and marks the query.
class ShapingBehavior : public RecordingBehavior {
public:
    using RecordingBehavior::RecordingBehavior;
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override
    {
        algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kBehaviorKind));
    }
    void configureSnapQuery(SnapQuery& query) override { query.mCodes.push_back(77); }
};

class EditSnapLinkTest : public EditFixture {
protected:
    EditSnapLinkTest()
    {
        for (int number = kPrefCadSnapToEndPoints; number <= kPrefCadRestricted; ++number) {
            getPrefMgr().setFlag(number, false);
        }
        getPrefMgr().setFlag(kPrefCadSnapToEndPoints, true);
        getPrefMgr().setFlag(kPrefObjectSnappingEnabled, true);
        mView.setBasePlanPtr(&mPlan);
    }
    // The targets go before the window's edit state: the edit lets go of
    // them first.
    ~EditSnapLinkTest() override
    {
        if (mEdit != nullptr && info().getMoveEdit() == mEdit) {
            mEdit->setObject(nullptr);
        }
    }

    // A move edit of the window with a shaping behaviour holding one handle
    // at the device point (200, 150).
    ShapingBehavior& startShapingEdit()
    {
        mEdit = new edit(mView);
        auto behavior = std::make_unique<ShapingBehavior>(mLog);
        behavior->addHandle(200.0, 150.0);
        ShapingBehavior& shaping = *behavior;
        // Holding its handle, it is the edit's top behaviour.
        shaping.selectHandle(0);
        mEdit->pushBehavior(std::move(behavior));
        info().setMoveEdit(mEdit);
        return shaping;
    }

    // An end-point target two pixels right of the device point.
    AdjustingTarget& addTargetNear(const Location2& device)
    {
        auto target = std::make_unique<AdjustingTarget>();
        const Location2 plan = mEdit->toPlanPoint(device);
        target->mTargets[kSnapEndPoint] = Location2(plan.x + pixels(2.0), plan.y);
        mTargets.push_back(std::move(target));
        mEditWindow.mObjects.push_back(mTargets.back().get());
        return *mTargets.back();
    }

    plan mPlan{&mDocument};
    std::vector<std::unique_ptr<AdjustingTarget>> mTargets;
};

TEST_F(EditSnapLinkTest, EditedObjectAdjustsTheAlgorithmsBeforeTheTopBehaviour)
{
    startShapingEdit();
    AdjustingTarget& target = addTargetNear(Location2(10.0, 10.0));
    mEdit->setObject(&target);
    SnapEngine& engine = *info().getSnapEngine();
    EXPECT_EQ(kindsOf(engine.prepareAlgorithms()), (std::vector<int32_t>{kSnapEndPoint, kSnapExtension, kSnapGrid, kObjectKind,
                                                                         kBehaviorKind}));
    // An object that does not edit the list of its drag leaves it to the
    // behaviour.
    target.mAdjusts = false;
    EXPECT_EQ(kindsOf(engine.prepareAlgorithms()),
              (std::vector<int32_t>{kSnapEndPoint, kSnapExtension, kSnapGrid, kBehaviorKind}));
}

// A dragged polyline with CAD flag bit 0 set tries middle points before end
// points; without the flag the window's order stands.
TEST_F(EditSnapLinkTest, AFlaggedPolylineTriesMiddlePointsFirst)
{
    getPrefMgr().setFlag(kPrefCadSnapToMidPoints, true);
    startShapingEdit();
    polyLine poly;
    poly.appendEdge(new Line(pvector(Location2(0, 0), Location2(10, 0))));
    poly.appendEdge(new Line(pvector(Location2(10, 0), Location2(10, 5))));
    mEdit->setObject(&poly);
    SnapEngine& engine = *info().getSnapEngine();
    EXPECT_EQ(kindsOf(engine.prepareAlgorithms()),
              (std::vector<int32_t>{kSnapEndPoint, kSnapMidPoint, kSnapExtension, kSnapGrid, kBehaviorKind}));
    poly.setFlags(uint8_t(poly.getFlags() | CADObject::kHasArrows));
    EXPECT_EQ(kindsOf(engine.prepareAlgorithms()),
              (std::vector<int32_t>{kSnapMidPoint, kSnapEndPoint, kSnapExtension, kSnapGrid, kBehaviorKind}));
    mEdit->setObject(nullptr);
}

TEST_F(EditSnapLinkTest, WithoutATopBehaviourTheListStaysAsItIs)
{
    mEdit = new edit(mView);
    AdjustingTarget& target = addTargetNear(Location2(10.0, 10.0));
    mEdit->setObject(&target);
    SnapAlgorithmList algorithms = snaptest::kinds({kSnapEndPoint});
    EXPECT_FALSE(mEdit->adjustSnapAlgorithms(algorithms));
    EXPECT_EQ(kindsOf(algorithms), (std::vector<int32_t>{kSnapEndPoint}));
    mEdit->setObject(nullptr);
    edit::destroy(mEdit);
}

TEST_F(EditSnapLinkTest, TheWindowsQueryIsConfiguredByTheActiveEditsTopBehaviour)
{
    // Without an edit the query stays as made.
    SnapQuery before(mView);
    const std::vector<int32_t> made = before.mCodes;
    info().configureSnapQuery(before);
    EXPECT_EQ(before.mCodes, made);

    startShapingEdit();
    SnapQuery query(mView);
    const std::vector<int32_t> codes = query.mCodes;
    info().configureSnapQuery(query);
    std::vector<int32_t> expected = codes;
    expected.push_back(77);
    EXPECT_EQ(query.mCodes, expected);
}

TEST_F(EditSnapLinkTest, SnapResultIsTheWindowsLastFoundSnap)
{
    startShapingEdit();
    SnapSettings result;
    EXPECT_FALSE(mEdit->getSnapResult(result)) << "no pass yet";

    AdjustingTarget& target = addTargetNear(Location2(200.0, 150.0));
    target.mAdjusts = false;
    info().snapAt(Location2(200.0, 150.0));
    ASSERT_TRUE(mEdit->getSnapResult(result));
    EXPECT_EQ(result.mKind, kSnapEndPoint);
    EXPECT_EQ(result.mObject, static_cast<SnapObject*>(&target));
    EXPECT_NEAR(result.mPoint.x, target.mTargets[kSnapEndPoint].x, 1e-9);

    // Away from every target the pass finds nothing and there is no result.
    mEditWindow.mObjects.clear();
    info().snapAt(Location2(20.0, 20.0));
    EXPECT_FALSE(mEdit->getSnapResult(result));
}

TEST_F(EditSnapLinkTest, RestartAbortsAndSnapsThePointerAgainWhereItStands)
{
    ShapingBehavior& behavior = startShapingEdit();
    AdjustingTarget& target = addTargetNear(Location2(200.0, 150.0));
    target.mAdjusts = false;
    ASSERT_TRUE(press(200, 150));
    ASSERT_TRUE(behavior.hasSelectedHandle());
    SnapEngine& engine = *info().getSnapEngine();
    engine.addTrackingLine(Location3(), 0.0, false);
    ASSERT_FALSE(engine.getTracking().empty());

    EXPECT_TRUE(behavior.start());
    EXPECT_FALSE(behavior.hasSelectedHandle());
    EXPECT_TRUE(engine.getTracking().empty()) << "the snap pass was reset";
    Location2 snapped;
    ASSERT_TRUE(mEdit->getSnappedPoint(snapped));
    EXPECT_NEAR(snapped.x, target.mTargets[kSnapEndPoint].x, 1e-9);
    EXPECT_NEAR(snapped.y, target.mTargets[kSnapEndPoint].y, 1e-9);

    // With nothing to snap to, the restart answers false.
    mEditWindow.mObjects.clear();
    ASSERT_TRUE(press(200, 150));
    EXPECT_FALSE(behavior.start());
    EXPECT_FALSE(mEdit->getSnappedPoint(snapped));
}

} // namespace
