#pragma once
// The platforms of a plan in list order with their boxes in a grid.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/BoundingBox.h"

class BoxGrid;
class plan;
class platForm;

// The platforms of a plan in list order with their boxes, which finds the
// platforms near an edge or an outline without a pass over all; the attic
// step and the ceiling split build it for each floor. It stands for the
// plan only while no platform is added or taken.
class FloorPlatformBoxes {
public:
    explicit FloorPlatformBoxes(plan& floor);
    ~FloorPlatformBoxes();
    FloorPlatformBoxes(const FloorPlatformBoxes&) = delete;
    FloorPlatformBoxes& operator=(const FloorPlatformBoxes&) = delete;

    bool standsFor(const plan& floor) const;
    // The platforms whose boxes overlap the box, in list order, those still
    // in their slots.
    void collect(const BoundingBox& box, std::vector<platForm*>& found) const;

private:
    plan& mFloor;
    int32_t mListSize = 0;
    std::vector<platForm*> mPlatforms;
    std::vector<int32_t> mSlots;
    std::vector<BoundingBox> mBoxes;
    std::unique_ptr<BoxGrid> mGrid;
    mutable std::vector<size_t> mNear;
};

// While a scope lives, findPlatformAt takes its candidates on the floor's
// list from boxes made once, for a pass that looks up many points and adds
// or takes no platform of that list meanwhile. Scopes nest; one thread.
class PlatformLookupScope {
public:
    explicit PlatformLookupScope(plan& floor);
    ~PlatformLookupScope();
    PlatformLookupScope(const PlatformLookupScope&) = delete;
    PlatformLookupScope& operator=(const PlatformLookupScope&) = delete;

    // The boxes of the innermost scope that stands for the list; null for
    // none.
    static const FloorPlatformBoxes* boxesFor(const plan& list);

private:
    FloorPlatformBoxes mBoxes;
    PlatformLookupScope* mOuter;
};
