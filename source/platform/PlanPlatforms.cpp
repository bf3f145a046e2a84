// The slots of a floor's platforms: only outlines stand in the list; their
// holes follow them through their chains.
#include "document/Document.h"
#include "document/PlanObjects.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/platForm.h"

namespace {

constexpr const char* kPlanPlatformsSource = "PlanPlatforms";

// A platform joining a floor takes an identity in the floor's document, as
// every managed object attached to a plan does: the framing members made from
// it carry that number to tell its members from those of the floor's other
// platforms. One that has an identity (read from a file, or copied from a
// platform of the document) keeps it.
void joinFloorDocumentOfPlatform(platForm& platform, const plan& floor)
{
    if (Document* document = floor.getDocument(); document != nullptr && !platform.hasManager()) {
        platform.setDocument(*document);
    }
}

} // namespace

int32_t plan::addPlatform(platForm* platform, int32_t index)
{
    if (platform == nullptr || !platform->isNotContained()) {
        getMessagingSystem().assertionFailed(kPlanPlatformsSource, __LINE__, -1,
                                             "plat != NULL && plat->isNotContained()");
        return -1;
    }
    int32_t slot = -1;
    if (index >= 0) {
        mPlatforms.setAt(index, platform);
        platform->setPictureIndex(index);
        slot = index;
    } else if (platform->getListIndex() == -1) {
        slot = mPlatforms.getFirstFree();
        mPlatforms.setAt(slot, platform);
        platform->setPictureIndex(slot);
    }
    if (slot >= 0) {
        platform->attachToPlan(this);
        joinFloorDocumentOfPlatform(*platform, *this);
    }
    return slot;
}

lobject* plan::addObject(lobject* object)
{
    auto* platform = dynamic_cast<platForm*>(object);
    if (platform == nullptr || !platform->isNotContained()) {
        return basePlan::addObject(object);
    }
    const int32_t index = platform->getListIndex();
    if (index >= 0 && index < mPlatforms.size() && mPlatforms.getAt(index) == platform) {
        return object;
    }
    // A slot number carried from another list names nothing here.
    platform->setPictureIndex(-1);
    notePlanContentsChanged(*this);
    if (addPlatform(platform, -1) < 0) {
        return basePlan::addObject(object);
    }
    return object;
}

int32_t plan::removePlatform(platForm* platform)
{
    if (platform == nullptr) {
        return -1;
    }
    if (!platform->isNotContained()) {
        getMessagingSystem().assertionFailed(kPlanPlatformsSource, __LINE__, -1, "plat->isNotContained()");
    }
    const int32_t index = platform->getListIndex();
    if (index < 0 || index >= mPlatforms.size() || mPlatforms.getAt(index) != platform) {
        return -1;
    }
    mPlatforms.setAt(index, nullptr);
    platform->setPictureIndex(-1);
    if (platform->getPlatformPlan() != this) {
        getMessagingSystem().assertionFailed(kPlanPlatformsSource, __LINE__, -1, "plat->getPlatformPlan() == this");
    }
    platform->joinPlan(nullptr);
    return index;
}

void plan::adoptReadPlatforms()
{
    for (int32_t i = 0; i < mPlatforms.size(); ++i) {
        if (platForm* platform = mPlatforms.getAt(i)) {
            platform->setPictureIndex(i);
            platform->attachToPlan(this);
            joinFloorDocumentOfPlatform(*platform, *this);
        }
    }
}
