#pragma once
// What the snapping tests share: a plan view seen straight down through a
// window whose hit test offers a fixed list of objects, and snap objects
// with fixed targets.
#include <chrono>
#include <initializer_list>
#include <memory>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/genTrans.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapObject.h"
#include "model/layerSet.h"
#include "model/lobject.h"

namespace snaptest {

// Generic algorithms of the kinds, in order.
inline SnapAlgorithmList kinds(std::initializer_list<int32_t> list)
{
    SnapAlgorithmList algorithms;
    for (const int32_t kind : list) {
        algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kind));
    }
    return algorithms;
}

// A plan object with fixed snap targets (plan points by kind) and fixed
// intersection points with any other object.
class TargetObject : public lobject, public SnapObject {
public:
    TargetObject() = default;
    TargetObject(int32_t kind, const Location2& target) { mTargets[kind] = target; }

    void findHit(FindInfo&, FindInfoResult& result) override { result.mDistance = mHitDistance; }

    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override
    {
        intersectThroughOther(other, toPlan, points);
    }
    void getIntersectionsWith(lobject&, const ::transform&, std::vector<Location2>& points) override
    {
        ++mIntersectionCalls;
        if (mIntersectionDelay.count() > 0) {
            std::this_thread::sleep_for(mIntersectionDelay);
        }
        points.insert(points.end(), mIntersections.begin(), mIntersections.end());
    }
    bool getSnapPoint(Location2& target, int32_t kind, const Location2& surfacePoint, double maxDistance,
                      SnapExtensionList&) override
    {
        const auto found = mTargets.find(kind);
        if (found == mTargets.end() || found->second.distanceTo(surfacePoint) > maxDistance) {
            return false;
        }
        target = found->second;
        return true;
    }

    std::map<int32_t, Location2> mTargets;
    std::vector<Location2> mIntersections;
    std::chrono::milliseconds mIntersectionDelay{0};
    double mHitDistance = 0.0;
    int mIntersectionCalls = 0;
};

// A plan window whose hit test offers its objects in list order.
class TestWindow : public basePlanWindow {
public:
    bool is3DView() const override { return false; }
    void hitTest(FindInfo& info) override
    {
        info.mLayerSet = &mLayers;
        ++mHitTests;
        for (lobject* object : mObjects) {
            info.consider(*object);
        }
    }
    void refreshWindow() override { ++mRefreshes; }

    layerSet mLayers;
    std::vector<lobject*> mObjects;
    int mHitTests = 0;
    int mRefreshes = 0;
};

// Keeps the preferences and pick settings of one test from leaking, and
// measures in inches while it lives.
class SnapSettingsGuard {
public:
    SnapSettingsGuard() : mPick(getPickSettings()) {}
    ~SnapSettingsGuard() { getPickSettings() = mPick; }
    SnapSettingsGuard(const SnapSettingsGuard&) = delete;
    SnapSettingsGuard& operator=(const SnapSettingsGuard&) = delete;

private:
    PickSettings mPick;
    testing_support::PreferencesGuard mPreferences;
    UnitSystemGuard mUnits{false};
};

// A 400 x 300 plan view looking straight down at the origin.
class PlanViewFixture : public ::testing::Test {
protected:
    PlanViewFixture()
    {
        const double was = screenAspect;
        screenAspect = -1.0;
        devTrans3 top(400.0, 300.0);
        top.placeCamera(Location3(), 100.0, 0.0, 0.0);
        screenAspect = was;
        mView.getDevTrans3() = top;
        mView.setDocument(&mDocument);
        mView.setWindow(&mWindow);
        double depth = 0.0;
        mPixelsPerUnit =
            top.planToDevice(Location3(1.0, 0.0, 0.0), depth).distanceTo(top.planToDevice(Location3(), depth));
    }

    // The device point over a plan point.
    Location2 deviceAt(const Location2& plan) const
    {
        double depth = 0.0;
        return mView.getDevTrans3().planToDevice(Location3(plan, 0.0), depth);
    }
    // A plan distance of so many pixels.
    double pixels(double count) const { return count / mPixelsPerUnit; }

    SnapSettingsGuard mGuard;
    Document mDocument;
    TestWindow mWindow;
    TovelView mView;
    double mPixelsPerUnit = 0.0;
};

} // namespace snaptest
