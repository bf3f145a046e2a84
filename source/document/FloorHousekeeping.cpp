// What a floor keeps while a document is read and settles once every floor
// is there: material fixes that need the whole document, and lights of the
// defaults' list that a fixture owns.
#include <vector>

#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/materialFixRecord.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "materials/MaterialFixComponents.h"
#include "view3d/plight.h"

bool materialFixRecord::needsFix() const
{
    return mfdComponents != nullptr && mfdOwner != nullptr && mfdComponents->needsFix();
}

void materialFixRecord::apply() const
{
    MessagingSystem& messages = getMessagingSystem();
    if (mfdComponents == nullptr) {
        messages.assertionFailed(__FILE_NAME__, __LINE__, -1, "mfdComponents != NULL");
        return;
    }
    if (mfdOwner == nullptr) {
        messages.assertionFailed(__FILE_NAME__, __LINE__, -1, "mfdOwner != NULL");
        return;
    }
    mfdComponents->fixMaterials(*mfdOwner);
}

void plan::addPendingMaterialFix(const materialFixRecord& record)
{
    if (record.needsFix()) {
        mDeferredLinks.push_back(record);
    }
}

void plan::applyPendingMaterialFixes()
{
    noteStep("plan::applyPendingMaterialFixes");
    // A fix may queue another; those wait for the next pass.
    std::vector<materialFixRecord> pending;
    pending.swap(mDeferredLinks);
    for (const materialFixRecord& record : pending) {
        record.apply();
    }
}

void plan::removeMarkedLights()
{
    noteStep("plan::removeMarkedLights");
    genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        return;
    }
    std::vector<plight*> marked;
    for (const genPlanInfo::SharedObject& shared : info->getSharedObjects()) {
        auto* light = dynamic_cast<plight*>(shared.object);
        if (light != nullptr && (light->getFlags() & plight::kLightOwnedByObject) != 0) {
            marked.push_back(light);
        }
    }
    for (plight* light : marked) {
        info->takeSharedObject(light);
        light->removeFromFloor(*this);
        if (light->isLegacyFixtureLight() != 0) {
            delete light;
        } else {
            // No fixture takes its light back yet: the light waits with the
            // other objects set aside while reading, so that it is not lost
            // track of.
            discardObject(light);
        }
    }
}
