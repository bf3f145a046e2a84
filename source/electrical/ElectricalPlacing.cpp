/*
 * Turns one click into an electrical item, on a wall or standing free, and offers it to the view.
 * The symbol comes first, from the library element or the document's default items, since its
 * flags decide the branch: a wall in reach and a wall-mounted symbol give a wall item, anything
 * else a free one. The wall branch builds the item, then adapts its height and kind to the room it
 * faces; the free branch settles the symbol against the room's floor and ceiling before it builds
 * anything. Both then meet to set lights and layer.
 */
#include "electrical/ElectricalPlacing.h"

#include <cstdlib>
#include <vector>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "model/LayerObject.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kPlacingSource = "source/editelectrical";
// Items that need a wall, placed away from walls; items at floor or ceiling
// level that cannot go there.
constexpr int kNeedsWall = 272014118;
constexpr int kNotOnFloor = 272014120;
constexpr int kNotOnCeiling = 272014121;

// Symbol flags of placement.
constexpr uint32_t kFloorMounted = 0x4;
constexpr uint32_t kCeilingMounted = 0x8;
constexpr uint32_t kWallMounted = 0x10;
constexpr uint32_t kOutletFlag = 0x40;
constexpr uint32_t kUnderWallCabinet = 0x2000000;

// The kinds of the defaults a placement takes.
constexpr int32_t kOutdoorOutletKind = 2;
constexpr int32_t kGfciOutletKind = 3;
constexpr int32_t kOutdoorSwitchKind = 8;
constexpr int32_t kOutdoorWallLightKind = 13;
constexpr int32_t kOutdoorLightKind = 14;
// Room type groups: outdoors, and the rooms that take GFCI outlets.
constexpr int16_t kOutdoorGroup = 0;
constexpr int16_t kWetRoomGroup = 5;

// One row per command, picked by the placement index 0 to 3. Index 2 takes kind 9 on a wall and
// kind 10 away from one; index 3 takes kind 5 on a wall and has no free kind to swap in.
struct PlacementKinds {
    int32_t wall;
    int32_t free;
};

// The wall and free kinds of the four commands; 0 for none.
constexpr PlacementKinds kKinds[4] = {{1, 11}, {4, 12}, {9, 10}, {5, 0}};

void inform(int line, int code)
{
    getMessagingSystem().report(kPlacingSource, line, kInformation, code);
}

ElectricalDefaultInfo* electricalDefaultsIn(Document* document)
{
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    return info != nullptr ? ElectricalDefaultInfo::of(*info) : nullptr;
}

const baseSymbol* symbolOf(const Electrical* item)
{
    return item != nullptr ? item->getSymbol() : nullptr;
}

// The fine height between the item's height and the requested one within
// which the item keeps its own.
int32_t keepOwnHeightReach()
{
    return 12 * gStepsPerInch;
}

} // namespace

// Each early return comes before an item is built, so none of them has anything to delete. Once an
// item exists, null comes back only when the view refuses it.
Electrical* placeElectrical(TovelView& view, int32_t index, const Location2& point, const libSymbolElement* element,
                            int32_t requestedHeight)
{
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return nullptr;
    }
    if (floor->getRoomsDirty() == 1) {
        floor->rebuildRooms(kVersionNewest);
    }
    ElectricalDefaultInfo* defaults = electricalDefaultsIn(floor->getDocument());
    const bool hasHeight = requestedHeight != kNoRequestedHeight;

    // The symbol: the library item's, or the default item's of the wall kind.
    const baseSymbol* symbol = nullptr;
    const Electrical* defaultItem = nullptr;
    bool defaultKind = false;
    int32_t freeKind = 0;
    if (index == kPlaceLibraryElectrical && element != nullptr) {
        symbol = element->getSymbol();
    } else {
        // Missing defaults stop only the commands; a library item goes on without them. Later uses
        // of defaults stay behind defaultKind, which is set only past this test.
        if (index < 0 || index > 3 || defaults == nullptr) {
            return nullptr;
        }
        defaultKind = true;
        freeKind = kKinds[index].free;
        defaultItem = defaults->getDefaultItem(kKinds[index].wall, true);
        symbol = symbolOf(defaultItem);
    }
    if (symbol == nullptr) {
        return nullptr;
    }

    Electrical* item = nullptr;
    int16_t side = 0;
    double along = 0.0;
    Wall* wall = findClosestWall(*floor, point, 12.0 * gRoundUnitsPerInch, side, along);
    if (wall != nullptr && (symbol->getSymbolFlags() & kWallMounted) != 0) {
        item = new Electrical(symbol, wall, along, side, floor, Electrical::skNONE);
        room* facing = item->getFacedRoom();
        const int32_t floorHeight = getRoomFloorHeight(facing, floor, true);
        const int32_t ceilingHeight = getRoomCeilingHeight(facing, floor, 1);
        int32_t h = requestedHeight;
        bool applyHeight = hasHeight;
        if (hasHeight) {
            h -= floorHeight;
            // Both heights count from the room's floor here. An item whose own height is 48 inches
            // keeps it for a click at 40, 8 inches off, but takes the height of a click at 70, 22
            // inches off, if the range test below allows it.
            if (std::abs(item->getHeight() - h) <= keepOwnHeightReach()) {
                applyHeight = false;
            }
        }
        if (defaultKind && facing != nullptr) {
            const uint32_t flags = symbol->getSymbolFlags();
            const int16_t group = facing->getRoomTypeGroup();
            int32_t kind = Electrical::skNONE;
            if (group == kOutdoorGroup) {
                // The first matching flag wins: a symbol flagged both as switch and as outlet gets
                // the outdoor switch kind. A symbol with none of the three keeps the kind it has.
                kind = (flags & Electrical::kSwitchSymbol) != 0   ? kOutdoorSwitchKind
                       : (flags & kOutletFlag) != 0 ? kOutdoorOutletKind
                       : (flags & Electrical::kFixtureSymbol) != 0  ? kOutdoorWallLightKind
                                                    : Electrical::skNONE;
            } else if (group == kWetRoomGroup && (flags & kOutletFlag) != 0) {
                kind = kGfciOutletKind;
            }
            if (kind != Electrical::skNONE) {
                item->setKind(kind, false);
                // The item has its new kind by now; the adapted default only replaces the source
                // of the lights set further down, and only if it has a symbol.
                if (const Electrical* adapted = defaults->getDefaultItem(kind, false); symbolOf(adapted) != nullptr) {
                    defaultItem = adapted;
                }
            }
        }
        // The margin keeps a requested height clear of the room's floor and
        // ceiling, in fine units.
        const int32_t margin = static_cast<int32_t>(3.0 * gRoundUnitsPerInch * gLengthSubdivisions);
        // In a room 96 inches high, requests above 3 and below 93 inches are set. Any other leaves
        // the item at its own height, without a message.
        if (applyHeight && h > margin && h < (ceilingHeight - floorHeight) - margin) {
            item->setHeight(h);
        }
    } else {
        bool atFloor = false;
        bool atCeiling = false;
        bool inNoRoom = true;
        SparsePtrArray<room*>& rooms = floor->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            const room* each = rooms.getAt(i);
            // The first room with a nonzero type that holds the point decides, and the search ends
            // there. With no such room both level marks stay false, so neither level message can
            // appear.
            if (each == nullptr || each->getRoomType() == 0 || !each->containsPoint(point, nullptr, 0, 0)) {
                continue;
            }
            inNoRoom = false;
            if (hasHeight) {
                const int32_t reach = 6 * gStepsPerInch;
                // In a room from 0 to 96 inches, a click at 4 is at the floor, one at 93 at the
                // ceiling and one at 50 at neither. Exactly 6 inches off is outside the reach.
                atFloor = std::abs(getRoomFloorHeight(each, floor, true) - requestedHeight) < reach;
                atCeiling = std::abs(getRoomCeilingHeight(each, floor, 1) - requestedHeight) < reach;
            }
            break;
        }
        const bool withFreeKind = defaultKind && freeKind != 0;
        uint32_t flags = symbol->getSymbolFlags();
        // With a free kind the symbol may still be swapped below, so its level tests wait until
        // the swap is done.
        if (!withFreeKind) {
            if (atFloor && (flags & kFloorMounted) == 0) {
                inform(__LINE__, kNotOnFloor);
                return nullptr;
            }
            if (atCeiling && (flags & (kCeilingMounted | kUnderWallCabinet)) == 0) {
                inform(__LINE__, kNotOnCeiling);
                return nullptr;
            }
        }
        // A symbol with none of these mounts needs a wall. A command with a free kind swaps in
        // that kind's default; a library item or a command without one stops with the message.
        if ((flags & (kFloorMounted | kCeilingMounted | kUnderWallCabinet)) == 0) {
            if (!withFreeKind) {
                inform(__LINE__, kNeedsWall);
                return nullptr;
            }
            const Electrical* freeItem = defaults->getDefaultItem(freeKind, true);
            if (freeItem != nullptr) {
                defaultItem = freeItem;
                symbol = symbolOf(freeItem);
                if (symbol == nullptr) {
                    return nullptr;
                }
            }
            flags = symbol->getSymbolFlags();
            if (atFloor && (flags & kFloorMounted) == 0) {
                inform(__LINE__, kNotOnFloor);
                return nullptr;
            }
            if (atCeiling && (flags & kCeilingMounted) == 0) {
                inform(__LINE__, kNotOnCeiling);
                return nullptr;
            }
            if (inNoRoom && (flags & Electrical::kFixtureSymbol) != 0) {
                const Electrical* outdoor = defaults->getDefaultItem(kOutdoorLightKind, true);
                if (symbolOf(outdoor) != nullptr) {
                    defaultItem = outdoor;
                    symbol = symbolOf(outdoor);
                }
            }
        }
        item = new Electrical(symbol, point, floor, Electrical::skNONE);
    }

    if (baseSymbol* own = item->getSymbol(); own != nullptr) {
        own->setLibraryElement(nullptr);
    }
    if (defaultKind) {
        item->setAutoSwitchType(true);
    }
    if ((item->getSymbolFlags() & Electrical::kFixtureSymbol) != 0) {
        // For a command, defaultItem is by now the default last chosen, so the lights match the
        // adapted, free or outdoor one. A library item has none and passes the element's lights as
        // borrowed pointers; the element keeps owning them.
        if (defaultItem != nullptr) {
            item->setLights(defaultItem->getLights());
        } else if (element != nullptr) {
            std::vector<plight*> lights;
            for (const auto& light : element->getLightSources()) {
                lights.push_back(light.get());
            }
            item->setLights(lights);
        }
    }
    item->assignLayerId(LayerID(kTypeDefaultLayer));
    // The view deletes an item it refuses: the item is out of its list
    // while it is offered, and goes back once accepted.
    Wall* on = item->getAttachedWall();
    item->removeFromContainer();
    if (!view.acceptNewObject(item)) {
        return nullptr;
    }
    item->setContainer(on, on == nullptr ? floor : nullptr);
    return item;
}
