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
