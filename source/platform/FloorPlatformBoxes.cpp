#include "platform/FloorPlatformBoxes.h"

#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "platform/BoxGrid.h"
#include "platform/platForm.h"

FloorPlatformBoxes::FloorPlatformBoxes(plan& floor) : mFloor(floor)
{
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    mListSize = platforms.size();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        if (platForm* p = platforms.getAt(i)) {
            mPlatforms.push_back(p);
            mSlots.push_back(i);
            mBoxes.emplace_back();
            p->addToBounds(nullptr, mBoxes.back());
        }
    }
    mGrid = std::make_unique<BoxGrid>(mBoxes.size(), [this](size_t k) -> const BoundingBox& { return mBoxes[k]; });
}

FloorPlatformBoxes::~FloorPlatformBoxes() = default;

bool FloorPlatformBoxes::standsFor(const plan& floor) const
{
    return &floor == &mFloor && mFloor.getPlatforms().size() == mListSize;
}

void FloorPlatformBoxes::collect(const BoundingBox& box, std::vector<platForm*>& found) const
{
    mGrid->collect(box, mNear);
    found.clear();
    // A platform taken out of its slot since is left out.
    SparsePtrArray<platForm*>& platforms = mFloor.getPlatforms();
    for (size_t k : mNear) {
        if (mBoxes[k].overlapsXY(box) && platforms.getAt(mSlots[k]) == mPlatforms[k]) {
            found.push_back(mPlatforms[k]);
        }
    }
}

namespace {

// The innermost live lookup scope.
PlatformLookupScope* gInnermostPlatformLookup = nullptr;

} // namespace

PlatformLookupScope::PlatformLookupScope(plan& floor) : mBoxes(floor), mOuter(gInnermostPlatformLookup)
{
    gInnermostPlatformLookup = this;
}

PlatformLookupScope::~PlatformLookupScope()
{
    gInnermostPlatformLookup = mOuter;
}

const FloorPlatformBoxes* PlatformLookupScope::boxesFor(const plan& list)
{
    for (const PlatformLookupScope* scope = gInnermostPlatformLookup; scope != nullptr; scope = scope->mOuter) {
        if (scope->mBoxes.standsFor(list)) {
            return &scope->mBoxes;
        }
    }
    return nullptr;
}
