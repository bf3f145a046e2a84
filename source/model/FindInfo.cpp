#include "model/FindInfo.h"

#include <algorithm>
#include <cmath>

#include "shell/TovelView.h"
#include "error/VixException.h"
#include "foundation/GeometryMath.h"
#include "model/SpacePartitionManager.h"
#include "model/lobject.h"

const std::shared_ptr<FindInfoData>& FindInfoData::sharedDefault()
{
    static const std::shared_ptr<FindInfoData> data = std::make_shared<FindInfoData>();
    return data;
}

FindInfo::FindInfo(double tolerance) : mTolerance(tolerance) {}

FindInfo::FindInfo(TovelView& view)
    : mView(&view), mPlan(view.getBasePlanPtr()), mTolerance(view.getPickTolerance())
{
}

FindInfo::~FindInfo() = default;

void FindInfo::consider(lobject& object)
{
    if (!mResults) {
        VIX_THROW(kVixRequiredConditionFailed, "this");
    }
    if (mLayerSet == nullptr) {
        return;
    }
    if (mFilter && !mFilter(&object)) {
        return;
    }
    if (mExclude != nullptr && std::find(mExclude->begin(), mExclude->end(), &object) != mExclude->end()) {
        return;
    }

    FindInfoResult result(&object);
    result.mData = mData;
    object.findHit(*this, result);

    if (result.mObject == nullptr) {
        return;
    }
    if (mFilter && !mFilter(result.mObject)) {
        return;
    }
    const double distance = std::fabs(result.mDistance);
    if (!(distance <= mTolerance)) {
        return;
    }

    // From the nearest hit: a repeat of this object at the same distance is
    // dropped; the first entry not nearer than the new hit is its place, so
    // that of hits at one distance the one offered last comes first.
    ResultList& results = *mResults;
    auto place = results.begin();
    for (; place != results.end(); ++place) {
        if (place->mObject == result.mObject && nearlyEqual(place->mDistance, result.mDistance, 10000.0)) {
            return;
        }
        if (!(std::fabs(place->mDistance) < distance)) {
            break;
        }
    }
    results.insert(place, std::move(result));
    if (results.size() > mMaxResults) {
        results.resize(mMaxResults, FindInfoResult(nullptr));
    }
}

void FindInfo::takeBest(FindInfoResult& result)
{
    result.mDistance = std::numeric_limits<double>::max();
    result.mPart = 3;
    if (!mResults || mResults->empty()) {
        result.mObject = nullptr;
        return;
    }
    result = mResults->front();
    mResults->erase(mResults->begin());
}

double FindInfo::getToleranceBelow(int32_t n) const
{
    double tolerance = mTolerance;
    for (int32_t step = 0; step < n && tolerance != 0.0; ++step) {
        tolerance = std::nextafter(tolerance, 0.0);
    }
    return tolerance;
}

basePlan* FindInfo::getBasePlanPtr() const
{
    if (mView != nullptr && mView->getBasePlanPtr() != nullptr) {
        return mView->getBasePlanPtr();
    }
    return mPlan;
}

void considerNear(SpacePartitionManager& partition, FindInfo& info)
{
    partition.visitNear(info.mPoint, info.mTolerance, [&info](lobject& object) { info.consider(object); });
}
