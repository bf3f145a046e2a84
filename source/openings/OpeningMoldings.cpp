// The mouldings of an opening's casings, lintels and sills, one a slot.
#include <memory>

#include "document/SparsePtrArray.h"
#include "openings/opening.h"
#include "shape/moldingObject.h"

const moldingObject* opening::getMolding(int slot) const
{
    const SparsePtrArray<moldingObject*>* list = mMouldings.value.get();
    if (list == nullptr || slot < 0 || slot >= kMoldingSlotCount) {
        return nullptr;
    }
    return list->getAt(slot);
}

void opening::setMolding(int slot, const moldingObject* molding)
{
    if (slot < 0 || slot >= kMoldingSlotCount) {
        return;
    }
    if (!mMouldings.value) {
        if (molding == nullptr) {
            return;
        }
        mMouldings.value.reset(new SparsePtrArray<moldingObject*>());
    }
    SparsePtrArray<moldingObject*>& list = *mMouldings.value;
    std::unique_ptr<moldingObject> earlier(list.getAt(slot));
    list.setAt(slot, molding != nullptr ? static_cast<moldingObject*>(molding->clone()) : nullptr);
}

void opening::releaseEmptyMoldings()
{
    const SparsePtrArray<moldingObject*>* list = mMouldings.value.get();
    if (list == nullptr) {
        return;
    }
    for (int32_t i = 0; i < list->size(); ++i) {
        if (list->getAt(i) != nullptr) {
            return;
        }
    }
    mMouldings.value.reset();
}
