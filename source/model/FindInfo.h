#pragma once
// The query and result collector of a hit test in a plan: the object under the
// mouse, the object an arrow end attaches to, the wall a dimension snaps to.
//
// The caller fills in the search point, the view or plan, the tolerance and any
// restrictions; a container (a plan, a picture, a CAD block, a spatial-index
// query) sets the layer set and offers each candidate to consider; each object
// measures itself through its findHit operation. The hits within the tolerance
// are kept nearest first, without repeats and up to mMaxResults of them. The
// order never depends on where objects live in memory: hits at the same
// distance stay in the order they were offered, the later one first.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/Location2.h"

class SpacePartitionManager;
class TovelView;
class basePlan;
class layerSet;
class lobject;

// The search mode of the snap pass: objects are found by their centres too.
constexpr int32_t kFindSnapObjectsMode = 5;

// Context data that a search hands to every result. Searches that need some
// derive from it; the others share one empty default.
class FindInfoData {
public:
    virtual ~FindInfoData() = default;

    // The process-wide default, made on first use.
    static const std::shared_ptr<FindInfoData>& sharedDefault();
};

// One hit.
class FindInfoResult {
public:
    explicit FindInfoResult(lobject* object) : mObject(object) {}

    // The object hit; a hit test may replace it by a part of itself or clear
    // it (a cleared result is no hit).
    lobject* mObject;
    // Signed distance from the search point; negative inside a closed object.
    double mDistance = std::numeric_limits<double>::max();
    // The side or part hit (box hit tests use 0 to 3).
    int16_t mPart = 0;
    // The edge or sub-object hit.
    void* mSubObject = nullptr;
    // The index of the edge or point hit, -1 for none.
    int32_t mIndex = -1;
    std::shared_ptr<FindInfoData> mData = FindInfoData::sharedDefault();
};

class FindInfo {
public:
    using Filter = std::function<bool(lobject*)>;
    using ResultList = std::vector<FindInfoResult>;

    // A search without a view, with the given tolerance.
    explicit FindInfo(double tolerance);
    // A search in a view: its plan and its pick tolerance.
    explicit FindInfo(TovelView& view);
    ~FindInfo();
    // Copies share the result list.
    FindInfo(const FindInfo&) = default;
    FindInfo& operator=(const FindInfo&) = default;

    // Offers one candidate (see the file comment). Throws VixException when
    // the search has lost its result list.
    void consider(lobject& object);
    // Moves the nearest hit into result and off the list. result gets the
    // largest distance and part 3 first; with no hit its object is null.
    void takeBest(FindInfoResult& result);

    // The tolerance moved n representable doubles toward zero, so that a
    // strict comparison against it refuses a hit exactly at the tolerance.
    double getToleranceBelow(int32_t n) const;
    // The view's plan when the view shows one, else mPlan.
    basePlan* getBasePlanPtr() const;

    const ResultList& getResults() const { return *mResults; }

    // The search point, read by the objects' hit tests.
    Location2 mPoint;
    // A second point; mode 2 searches put their search point here.
    Location2 mPoint2;
    std::shared_ptr<FindInfoData> mData = FindInfoData::sharedDefault();
    TovelView* mView = nullptr;
    // Set by the container that searches; without it nothing is considered.
    layerSet* mLayerSet = nullptr;
    basePlan* mPlan = nullptr;
    // A search mode of the caller's choosing.
    int32_t mMode = 0;
    // Objects never reported.
    const std::vector<lobject*>* mExclude = nullptr;
    // The object being dragged when the search is made for a drag (the end
    // edge of a line whose end moves, say): hit tests of objects it may be
    // joined to measure themselves against it. Not owned.
    lobject* mDragged = nullptr;
    // Report objects that may not be edited too, and skip the container's
    // ranking.
    bool mKeepAll = false;
    // Objects it answers false for are not reported.
    Filter mFilter;
    // The best distance so far, for the hit tests.
    double mBestDistance = std::numeric_limits<double>::max();
    uint32_t mMaxResults = std::numeric_limits<uint32_t>::max();
    // The largest distance of a reported hit.
    double mTolerance;
    // With the bounds pre-test on, an object whose bounds, grown by the
    // bounds tolerance, do not hold the search point is no hit (its result
    // keeps the largest distance) without being measured.
    bool mBoundsPreTest = false;
    double mBoundsTolerance = 0.0;
    // Nearest first.
    std::shared_ptr<ResultList> mResults = std::make_shared<ResultList>();
};

// Runs the search over the objects a spatial index holds near the search
// point, within the tolerance.
void considerNear(SpacePartitionManager& partition, FindInfo& info);
