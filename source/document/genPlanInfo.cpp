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

const FramingDefaults& genPlanInfo::getFramingDefaults(int32_t floor) const
{
    if (floor < 0 || static_cast<size_t>(floor) >= mFraming.size()) {
        return mSharedFraming;
    }
    return mFraming[static_cast<size_t>(floor)];
}

void genPlanInfo::setFramingDefaults(int32_t floor, const FramingDefaults& values)
{
    if (floor < 0) {
        mSharedFraming = values;
        return;
    }
    if (static_cast<size_t>(floor) >= mFraming.size()) {
        mFraming.resize(static_cast<size_t>(floor) + 1, mSharedFraming);
    }
    mFraming[static_cast<size_t>(floor)] = values;
}
