#include "document/Document.h"

#include "app/StringTable.h"
#include "model/layerGroup.h"

namespace {

constexpr int kPlanViewString = 3170;

} // namespace

const MainLayerGroup& Document::getMainLayerGroupConst() const
{
    return mPlanHolder ? mPlanHolder->getMainLayerGroupConst() : staticDefaultMainGroup();
}

MainLayerGroup& Document::getMainLayerGroup()
{
    return mPlanHolder ? mPlanHolder->getMainLayerGroup() : staticDefaultMainGroup();
}

const layerGroup& Document::getLayerGroupConst() const
{
    if (mPlanHolder) {
        return mPlanHolder->getLayerGroupConst();
    }
    return staticDefaultMainGroup();
}

layerGroup& Document::getLayerGroup()
{
    if (mPlanHolder) {
        return mPlanHolder->getLayerGroup();
    }
    return staticDefaultMainGroup();
}

const std::string& Document::getOwnerName() const
{
    static const std::string name = loadResourceString(kPlanViewString);
    return name;
}
