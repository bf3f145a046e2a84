#include "cad/cadDetail.h"

#include "document/Document.h"
#include "document/plan.h"

cadDetail::~cadDetail() = default;

plan* cadDetail::getPlanPtr() const
{
    if (mOwnerPlan != nullptr) {
        return mOwnerPlan;
    }
    return mDocument != nullptr ? mDocument->getFloorPlan(1) : nullptr;
}
