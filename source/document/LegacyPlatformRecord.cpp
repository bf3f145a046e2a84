// The platforms of the oldest designs' floors.
#include "document/LegacyPlatformRecord.h"

#include <memory>

#include "document/SparsePtrArray.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/platForm.h"

platForm* readLegacyPlatformRecord(pictIO& file, plan& floor)
{
    auto platform = std::make_unique<platForm>();
    if (!file.readObject(*platform)) {
        return nullptr;
    }
    platform->setFloorNo(floor.getFloorNumber());
    if (!platform->isNotContained()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "currentPlat->isNotContained()");
        return nullptr;
    }
    const int32_t slot = platform->getListIndex();
    if (slot < 0) {
        return nullptr;
    }
    // The platform enters the list through the floor, which sets its slot.
    platform->setPictureIndex(-1);
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    // Two platforms that claim one slot, or a slot no list can have, come of
    // damage: the platform takes the first free one, so that none is lost or
    // overwritten.
    const bool free = slot < SparsePtrArray<platForm*>::kMaxSlots && platforms.getAt(slot) == nullptr;
    platForm* kept = platform.release();
    if (floor.addPlatform(kept, free ? slot : -1) < 0) {
        delete kept;
        return nullptr;
    }
    return kept;
}
