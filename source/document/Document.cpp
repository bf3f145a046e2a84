#include "document/Document.h"

#include <memory>
#include <vector>

#include "app/StringTable.h"
#include "model/RelativeReference.h"
#include "model/layerGroup.h"
#include "model/lobject.h"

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

int Document::updateRelativeReferences(lobject& changed)
{
    const ManagedObject* identity = dynamic_cast<const ManagedObject*>(&changed);
    if (identity == nullptr || !identity->hasManager() || &identity->getManager() != this) {
        return 0;
    }
    std::vector<int> owners;
    mRelativeReferences.getOwners(identity->getID(), owners);
    int changedOwners = 0;
    for (const int id : owners) {
        const std::shared_ptr<RelativeReferenceOwner> owner =
            getIDManager().findObject<RelativeReferenceOwner>(simpleID(uint32_t(id)));
        if (owner && owner->targetChanged(changed)) {
            ++changedOwners;
        }
    }
    return changedOwners;
}
