#include "cad/cadDetail.h"

#include <cstdint>

#include "document/Document.h"
#include "document/plan.h"

cadDetail::~cadDetail() = default;

void cadDetail::setLink(int32_t link)
{
    if (link == mLink) {
        return;
    }
    mLink = link;
    if (mOwnerPlan != nullptr) {
        mOwnerPlan->dropDetailLinkIndex();
    }
}

int32_t cadDetail::linkKeyOf(const ManagedObject& object)
{
    const simpleID id = object.getID();
    if (id.isNone() || id.value() == 0 || id.value() > static_cast<uint32_t>(INT32_MAX)) {
        return 0;
    }
    return -static_cast<int32_t>(id.value());
}

plan* cadDetail::getPlanPtr() const
{
    if (mOwnerPlan != nullptr) {
        return mOwnerPlan;
    }
    return mDocument != nullptr ? mDocument->getFloorPlan(1) : nullptr;
}
