// A sheet's way to the default objects of its document.
#include <iterator>

#include "document/basePlan.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "roof/dormerBox.h"

namespace {

constexpr long long kNoCabinetDefault = 314007989;

// The default kinds of the cabinet kinds 0 to 5; 0 where none exists.
constexpr int kCabinetDefaultKinds[] = {5, 6, 7, 8, 37, 9};

} // namespace

lobject* basePlan::getDefaultObject(int kind) const
{
    genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gp != NULL");
        return nullptr;
    }
    return info->getDefault(kind);
}

dormerBox* basePlan::getDefaultDormer() const
{
    return dynamic_cast<dormerBox*>(getDefaultObject(31));
}

lobject* basePlan::getDefaultCabinet(int cabinetKind) const
{
    if (cabinetKind >= 0 && cabinetKind < static_cast<int>(std::size(kCabinetDefaultKinds))) {
        return getDefaultObject(kCabinetDefaultKinds[cabinetKind]);
    }
    if (cabinetKind != 6 && cabinetKind != 10) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoCabinetDefault);
    }
    return nullptr;
}

void basePlan::markDocumentChanged() const
{
    if (Document* document = getDocument()) {
        document->noteChange();
    }
}

bool basePlan::hasOption81() const
{
    const plan* floor = getPlanPtr();
    return floor != nullptr && floor->hasDisplayOption(genPlanInfo::kOptionUnitPens);
}

void basePlan::setOption81(bool on)
{
    if (plan* floor = getPlanPtr()) {
        floor->setDisplayOption(genPlanInfo::kOptionUnitPens, on);
    }
}

rgbColor basePlan::getLegacyColor(int i) const
{
    if (i >= 0 && i < legacyPlanInfo::kNumLegacyColors && getLegacyInfo() != nullptr) {
        return getLegacyInfo()->getColor(i);
    }
    return rgbColor(255, 255, 0);
}
