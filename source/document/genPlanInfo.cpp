#include "document/genPlanInfo.h"

#include "materials/matDesc.h"

genPlanInfo::~genPlanInfo() = default;

matDesc* genPlanInfo::getMatDesc(int16_t n) const
{
    if (n < 0 || static_cast<size_t>(n) >= mMaterials.size()) {
        return nullptr;
    }
    return mMaterials[static_cast<size_t>(n)].get();
}

int16_t genPlanInfo::addMatDesc(std::shared_ptr<matDesc> material)
{
    mMaterials.push_back(std::move(material));
    return static_cast<int16_t>(mMaterials.size() - 1);
}
