// The document's floor commands: inserting and deleting a storey, with the
// roof planes and pony walls above it, and building the foundation.
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "shell/ModalState.h"
#include "shell/UserQuestions.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/TovelView.h"
#include "wall/FoundationBuilder.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

namespace {

constexpr int kFloorMissing = 272028905;
// Room flags that tie the first floor's rooms to a foundation, and those
// that say a room's floor is a slab.
constexpr uint32_t kFoundationRoomFlags = 0x321;
constexpr uint32_t kSlabRoomFlags = 0x300;
// The default object that holds the foundation settings.
constexpr int kDefaultFoundationKind = 26;
// The built-in layers of foundation walls and of footings, shown once a
// foundation is built.
constexpr int32_t kFoundationWallsLayer = -28;
constexpr int32_t kFoundationFootingsLayer = -33;

// The height a storey adds, in integer units: its room defaults' height.
int32_t storeyUnits(const plan& floor)
{
    return floor.getRoomParam() != nullptr ? floor.getRoomParam()->getCeilingHeight() : 0;
}

// Every roof plane of the floors from the first one up moves by dz.
void raiseRoofPlanes(Document& document, int32_t firstFloor, double dz)
{
    for (int32_t n = std::max(firstFloor, 0); n < document.getFloorCount(); ++n) {
        plan* floor = document.getFloorPlan(n);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* roof = dynamic_cast<Roof*>(objects.getAt(i))) {
                roof->setElevation(roof->getElevation() + dz);
            }
        }
    }
}

} // namespace

plan* Document::buildFloorFrom(int32_t from, int32_t to)
{
    // The new floor takes the outer walls of the floor it is built from.
    plan* source = getFloorPlan(from);
    return source != nullptr ? buildFoundationFloor(*source, nullptr, nullptr, to) : createFloor(to);
}

void Document::insertFloor(TovelView* view, int32_t mode, bool showNew, int32_t index)
{
    const int32_t count = getFloorCount();
    int32_t slot = index;
    if (index == kChooseFloorSlot) {
        slot = count;
        for (int32_t i = 1; count >= 2 && i < count; ++i) {
            const plan* floor = getFloorPlan(i);
            if (floor == nullptr || floor->isAtticFloor()) {
                slot = i;
                break;
            }
        }
    }
    if (slot < 0) {
        return;
    }
    const plan* below = slot > 0 ? getFloorPlan(slot - 1) : nullptr;
    int32_t answer = below != nullptr && mode != 2 ? kNewFloorFromBelow : kNewFloorBlank;
    bool takeRoof = false;
    if (below != nullptr && mode == 0) {
        // A floor put under the attic is a new top floor, not one inserted
        // between storeys.
        const plan* above = slot < count ? getFloorPlan(slot) : nullptr;
        answer = askHowNewFloorIsMade(view, slot, slot - 1, takeRoof, above != nullptr && !above->isAtticFloor());
        if (answer == 0) {
            return;
        }
    }
    const int32_t shown = view != nullptr ? view->getFloorNumber() : -1;

    for (int32_t i = count - 1; i >= slot; --i) {
        moveFloor(i, i + 1);
    }
    plan* made = answer == kNewFloorFromBelow ? buildFloorFrom(slot - 1, slot) : createFloor(slot);
    if (made == nullptr) {
        return;
    }
    const double dz = storeyUnits(*made) * made->getFineIncrement();
    const bool fromBelow = answer == kNewFloorFromBelow;
    raiseRoofPlanes(*this, fromBelow ? slot - 1 : slot, dz);
    if (fromBelow && takeRoof) {
        // The roof goes up with the new storey: the floor below's CAD
        // objects move to the new floor. Each floor keeps its own sheet
        // frame.
        picture& from = getFloorPlan(slot - 1)->getPicture();
        SparsePtrArray<lobject*>& objects = from.getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            const lobject* object = objects.getAt(i);
            if (object != nullptr && !picture::isSheetFrame(*object)) {
                made->getPicture().addObject(from.takeObjectAt(i));
            }
        }
    }
    shiftPonyWallHeights(slot + 1, dz);
    invalidateFascia();
    if (showNew && view != nullptr) {
        showFloorInView(slot, index != kChooseFloorSlot ? shown + 1 : shown, view, false);
    }
    refreshFloors(view, true);
    if (index == 1) {
        if (plan* second = getFloorPlan(2)) {
            made->takeDetailsOfKind2(*second);
        }
    }
}

void Document::deleteFloor(TovelView* view, int32_t n)
{
    plan* doomed = getFloorPlan(n);
    if (doomed == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kFloorMissing);
        return;
    }
    if (n > 0) {
        const int32_t units = storeyUnits(*doomed);
        if (plan* next = getFloorPlan(n + 1)) {
            doomed->moveCadDetailsTo(*next, false);
        }
        const double dz = units * doomed->getFineIncrement();
        raiseRoofPlanes(*this, n + 1, -dz);
        shiftPonyWallHeights(n + 1, -dz);
    }
    invalidateFascia();
    doomed->clearRoomFlagsOfFloorAbove(n);
    removeFloorPlan(n);

    if (n == 0) {
        if (plan* first = getFloorPlan(1)) {
            SparsePtrArray<room*>& rooms = first->getRooms();
            for (int32_t i = 0; i < rooms.size(); ++i) {
                if (room* r = rooms.getAt(i)) {
                    r->setRoomFlags(r->getRoomFlags() & ~kFoundationRoomFlags);
                }
            }
        }
        if (view != nullptr) {
            showFloorInView(1, -1, view, false);
        }
    } else {
        for (int32_t i = n + 1; i < getFloorCount(); ++i) {
            moveFloor(i, i - 1);
        }
        if (getFloorCount() > n + 1 && getFloorPlan(getFloorCount() - 1) == nullptr) {
            mFloors.pop_back();
            if (mGenInfo) {
                getRoofParms().resizeFloorParms(std::max(2, getFloorCount()), false);
            }
        }
        if (view != nullptr) {
            int32_t show = std::min(n, getFloorCount() - 1);
            while (show > 1 && getFloorPlan(show) == nullptr) {
                --show;
            }
            showFloorInView(show, -1, view, false);
        }
    }
    if (getFloorPlan(1) == nullptr) {
        createFloor(1);
        if (view != nullptr && view->getBasePlanPtr() == nullptr) {
            showFloorInView(1, -1, view, false);
        }
    }
    refreshFloors(view, true);
}

void Document::buildFoundation(TovelView* view)
{
    if (gModalDialogActive) {
        return;
    }
    if (getFloorPlan(0) != nullptr) {
        showUserWarning("Foundation already exists.", "Build Foundation");
        return;
    }
    plan* first = getFloorPlan(1);
    if (first == nullptr || getGenInfo() == nullptr) {
        return;
    }
    getGenInfo()->makeDefault(kDefaultFoundationKind);
    foundation* defaults = getDefaultFoundation(first);
    if (defaults == nullptr) {
        return;
    }
    // The dialog edits a copy of the whole settings, shown without a sill
    // allowance: cancelling leaves the defaults alone.
    foundation settings(*defaults);
    settings.setSillAllowance(0);
    if (!askFoundationSettings(view, &settings, 0)) {
        return;
    }

    if (settings.getKind() == foundation::kSlab) {
        getGenInfo()->setDefaultObject(kDefaultFoundationKind, new foundation(settings));
        first->rebuildRooms(kVersionNewest);
        SparsePtrArray<room*>& rooms = first->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            room* r = rooms.getAt(i);
            // Every room but the outside of the building and decks stands
            // on the slab.
            if (r != nullptr && r->getRoomType() != RoomType::kExterior && r->getRoomType() != RoomType::kDeck) {
                r->setRoomFlags(r->getRoomFlags() | kSlabRoomFlags);
            }
        }
        createFloor(0);
    } else {
        bool takeRoof = false;
        const int32_t answer = askHowNewFloorIsMade(view, 0, 1, takeRoof, false);
        if (answer == 0) {
            return;
        }
        if (answer == kNewFloorFromBelow) {
            buildFoundationFloor(*first, view, &settings, 0);
        } else {
            getGenInfo()->setDefaultObject(kDefaultFoundationKind, new foundation(settings));
            createFloor(0);
        }
        if (const std::shared_ptr<layerSet> set = getLayerGroup().getLayerSet()) {
            for (const int32_t id : {kFoundationWallsLayer, kFoundationFootingsLayer}) {
                if (const std::shared_ptr<layerSpec> layer = set->getLayer(LayerID(id))) {
                    layer->setDisplayed(true);
                }
            }
        }
    }
    if (view != nullptr) {
        showFloorInView(0, 1, view, false);
    }
    refreshFloors(view, true);
    VIX_ASSERT(getFloorPlan(0) != nullptr);
}
