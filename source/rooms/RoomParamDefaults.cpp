// A room parameter record filled with its floor's defaults, and its moldings
// set one by one or as a whole list.
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"

namespace {

// Material numbers: unset, and "as the next layer".
constexpr int16_t kFillNoMaterial = static_cast<int16_t>(0x8000);
// The two markers look like material numbers but name no material. fillFromPlan tests the first to
// see whether a cell is still free to fill, and writes the second where a layer takes over its
// neighbour's material.
constexpr int16_t kFillSameAsNextLayer = static_cast<int16_t>(0x8001);
// The plan default material kinds the record takes.
constexpr int kFillFloorCoveringKind = 1;
constexpr int kFillCeilingCoveringKind = 2;
constexpr int kFillWallSurfaceKind = 3;
constexpr int kFillSlabKind = 7;
constexpr int kFillSecondFloorRowKind = 29;
constexpr int kFillThirdFloorRowKind = 30;

} // namespace

// Only the first floor, ceiling and wall cells keep a value set beforehand; the other cells
// written here are overwritten, the option bytes cleared and the deck dropped. Call it before
// setting those.
void roomParam::fillFromPlan(const plan* floor)
{
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return;
    }
    const genPlanInfo* info = floor->getGenInfo();
    // A floor without general info yields the unset marker for each kind, so the fill still runs
    // to its end.
    auto byDefault = [info](int kind) { return info != nullptr ? info->getDefaultMaterialNumber(kind) : kFillNoMaterial; };
    for (size_t row = 0; row < 4; ++row) {
        for (size_t entry = 1; entry <= 4; ++entry) {
            mFloorMaterials[row][entry] = kFillSameAsNextLayer;
        }
        // Row 3 gets the marker here only for the moment: its cell 5 receives the slab default
        // further down, so that assignment has to stay after this loop.
        mFloorMaterials[row][5] = row < 3 ? 0 : kFillSameAsNextLayer;
    }
    if (mCeilingMaterials[0] == kFillNoMaterial) {
        mCeilingMaterials[0] = byDefault(kFillCeilingCoveringKind);
    }
    if (mFloorMaterials[0][0] == kFillNoMaterial) {
        mFloorMaterials[0][0] = byDefault(kFillFloorCoveringKind);
    }
    if (mWallMaterials[0] == kFillNoMaterial) {
        mWallMaterials[0] = byDefault(kFillWallSurfaceKind);
    }
    mFloorMaterials[1][0] = byDefault(kFillSecondFloorRowKind);
    mFloorMaterials[2][0] = byDefault(kFillThirdFloorRowKind);
    mFloorMaterials[3][0] = kFillSameAsNextLayer;
    mFloorMaterials[3][5] = byDefault(kFillSlabKind);
    for (size_t i = 1; i < mWallMaterials.size(); ++i) {
        mWallMaterials[i] = byDefault(kFillWallSurfaceKind);
    }
    mCeilingMaterials[1] = kFillSameAsNextLayer;
    mCeilingMaterials[2] = kFillSameAsNextLayer;
    mExtraMaterialsA.fill(kFillNoMaterial);
    mOptionByte1 = 0;
    mOptionByte2 = 0;
    mDeck.reset();
}

// Puts a copy of the description in the slot; null empties the slot and a negative slot is
// ignored.
void roomParam::setMolding(int slot, const moldingObject* description)
{
    if (slot < 0) {
        return;
    }
    makePendingMoldings();
    moldingObject* made = nullptr;
    if (description != nullptr) {
        made = new moldingObject(*description);
    }
    // The copy is made before this delete, so the description may be the very molding the slot
    // holds.
    delete mMoldings.getAt(slot);
    mMoldings.setAt(slot, made);
    refreshMoldings();
}

void roomParam::setMoldingList(const SparsePtrArray<moldingObject*>& list)
{
    if (&list == &mMoldings) {
        return;
    }
    // All copies are made before the old moldings are deleted, so entries shared with the old list
    // are still readable while they are copied.
    SparsePtrArray<moldingObject*> copy;
    for (int32_t i = 0; i < list.size(); ++i) {
        const moldingObject* each = list.getAt(i);
        copy.setAt(i, each != nullptr ? new moldingObject(*each) : nullptr);
    }
    mMoldings.deleteAll();
    for (int32_t i = 0; i < copy.size(); ++i) {
        // The pointers are handed over, not copied again: from here mMoldings holds the moldings,
        // and its deletes end them.
        mMoldings.setAt(i, copy.getAt(i));
    }
    ensureDefaultMoldings();
    refreshMoldings();
}
