#include "images/BillBoard.h"

#include "document/basePlan.h"

namespace {

// Fine units per plan unit: those of the billboard's plan, imperial without one.
double fineDivisions(const BillBoard& billboard)
{
    const basePlan* shown = billboard.getBasePlanPtr();
    return shown != nullptr ? shown->getUnitDivisions() : 16.0;
}

} // namespace

void BillBoard::setHeight(int32_t fineUnits)
{
    mHeight = fineUnits;
    mHalfWidth = fineUnits / fineDivisions(*this) * mWidthToHeight / 2.0;
}

void BillBoard::setWidth(int32_t fineUnits)
{
    mHalfWidth = fineUnits / fineDivisions(*this) / 2.0;
}
