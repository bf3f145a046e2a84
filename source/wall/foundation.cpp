#include "wall/foundation.h"

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"

namespace {

// The slot of the foundation settings among the document's default objects.
constexpr int kDefaultFoundationSlot = 26;
constexpr int16_t kNominalWallHeight = 24;
constexpr int16_t kNominalSlabThickness = 4;

} // namespace

foundation::foundation()
    : wallHeight(static_cast<int16_t>(kNominalWallHeight * gStepsPerInch)),
      slabThickness(static_cast<int16_t>(kNominalSlabThickness * gStepsPerInch))
{
}

foundation* findDefaultFoundation(const basePlan* plan)
{
    genPlanInfo* info = plan != nullptr ? plan->getGenInfo() : nullptr;
    return info != nullptr ? dynamic_cast<foundation*>(info->getDefaultObject(kDefaultFoundationSlot)) : nullptr;
}

foundation* getDefaultFoundation(const basePlan* plan)
{
    foundation* found = findDefaultFoundation(plan);
    if (found == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "found != NULL");
    }
    return found;
}
