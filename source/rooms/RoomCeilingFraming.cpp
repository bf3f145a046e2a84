// The ceiling framing of rooms that no ceiling platform carries: each such
// room's ceiling is framed through a temporary ceiling platform of its
// outline, which goes again once its members are made.
#include <memory>

#include "document/Document.h"
#include "document/plan.h"
#include "platform/DocumentPlatforms.h"
#include "platform/PlatformFraming.h"
#include "platform/PlatformFromRoom.h"
#include "platform/platForm.h"
#include "rooms/room.h"

namespace {

// Whether a ceiling platform of the kind in the plan's list covers the point.
bool ceilingPlatformCovers(plan* floor, int32_t kind, const Location2& point)
{
    if (floor == nullptr) {
        return false;
    }
    SparsePtrArray<platForm*>& platforms = floor->getPlatforms();
    for (int32_t k = 0; k < platforms.size(); ++k) {
        const platForm* platform = platforms.getAt(k);
        if (platform != nullptr && platform->getPlatKind() == kind && platform->isInside(point)) {
            return true;
        }
    }
    return false;
}

} // namespace

int32_t room::frameCeiling()
{
    plan* floor = getFloorPlanPtr();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr) {
        return -1;
    }
    std::unique_ptr<platForm> ceiling(makePlatformFromRoom(*this, platForm::kTopCeiling));
    if (ceiling == nullptr) {
        return -1;
    }
    // The temporary platform's edges are pulled back like a room's own.
    ceiling->setPlatFlags(ceiling->getPlatFlags() | platForm::kCeilingFraming);
    return framePlatform(*ceiling, *document, false);
}

void plan::frameRoomCeilings()
{
    Document* document = getDocument();
    if (document == nullptr) {
        return;
    }
    plan* above = document->getFloorPlan(getFloorNumber() + 1);
    for (room* r : roomsWithOutlinesOf(*this)) {
        if (r->getRoomType() == RoomType::kDeck) {
            continue;
        }
        // A ceiling that the platform rebuild made is framed with its
        // platform already.
        const Location2& inside = r->getLabelPoint();
        if (ceilingPlatformCovers(this, platForm::kTopCeiling, inside) ||
            ceilingPlatformCovers(above, platForm::kCeilingBelow, inside)) {
            continue;
        }
        r->frameCeiling();
    }
}
