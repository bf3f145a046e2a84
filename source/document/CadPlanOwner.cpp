#include "document/CadPlanOwner.h"

#include <algorithm>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"

CadPlanOwner::~CadPlanOwner() = default;

baseIOStream& CadPlanOwner::read(baseIOStream& stream)
{
    if (stream.getVersion() > kVersionCadPlanIdStored) {
        mNextCadPlanId = stream.readInt32();
    }
    return stream;
}

baseIOStream& CadPlanOwner::write(baseIOStream& stream)
{
    stream.writeInt32(mNextCadPlanId);
    return stream;
}

cadPlan* CadPlanOwner::adoptCadPlan(std::unique_ptr<cadPlan> cp, bool assignNumber)
{
    if (!cp) {
        throw VixException(__FILE_NAME__, __LINE__, kVixNullPointer, "cp.get()");
    }
    if (cp->getCadPlanOwner() != nullptr) {
        throwExpressionFailed("cp->getOwner() == NULL", __FILE_NAME__, __LINE__);
    }
    cp->setCadPlanOwner(this);
    return addCadPlan(std::move(cp), assignNumber);
}

std::optional<cadPlan*> CadPlanOwner::findIn(const CadPlanList& list, int32_t number)
{
    for (const auto& item : list) {
        if (item && item->getNumber() == number) {
            return item.get();
        }
    }
    return std::nullopt;
}

cadPlan* CadPlanOwner::addTo(CadPlanList& list, std::unique_ptr<cadPlan> addItem, bool assignNumber,
                             const char* file, int line)
{
    if (!addItem) {
        throw VixException(file, line, kVixNullPointer, "addItem.get()");
    }
    if (assignNumber) {
        addItem->setNumber(mNextCadPlanId++);
    }
    list.push_back(std::move(addItem));
    return list.back().get();
}

std::unique_ptr<cadPlan> CadPlanOwner::removeFrom(CadPlanList& list, cadPlan* item)
{
    const auto found = std::find_if(list.begin(), list.end(), [item](const auto& held) { return held.get() == item; });
    if (found == list.end() || item == nullptr) {
        return nullptr;
    }
    std::unique_ptr<cadPlan> taken = std::move(*found);
    list.erase(found);
    return taken;
}

CadPlanHolder::CadPlanHolder() = default;

CadPlanHolder::~CadPlanHolder() = default;

void CadPlanHolder::deleteCadPlans()
{
    mCadPlans.clear();
}

std::optional<cadPlan*> CadPlanHolder::findCadPlan(int32_t number) const
{
    return findIn(mCadPlans, number);
}

cadPlan* CadPlanHolder::addCadPlan(std::unique_ptr<cadPlan> addItem, bool assignNumber)
{
    return addTo(mCadPlans, std::move(addItem), assignNumber, __FILE_NAME__, __LINE__);
}

std::unique_ptr<cadPlan> CadPlanHolder::removeCadPlan(cadPlan* item)
{
    return removeFrom(mCadPlans, item);
}

int16_t cadPlan::getFloorNumber() const
{
    const auto* floorPlan = dynamic_cast<const plan*>(mOwner);
    return floorPlan != nullptr ? floorPlan->getFloorNumber() : int16_t(-1);
}

void cadPlan::detachFromOwner()
{
    std::unique_ptr<cadPlan> self;
    if (mOwner != nullptr) {
        self = mOwner->removeCadPlan(this);
    }
    if (!self) {
        self.reset(this);
    }
}
