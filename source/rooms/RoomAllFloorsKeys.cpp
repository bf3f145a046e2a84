// Height keys of rooms and of the rooms along a wall, and the cover of a
// room's wall side by the rooms across the wall: what the tracing of super
// rooms compares and walks.
#include "rooms/RoomAllFloorsKeys.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr long long kKeyRoomWithoutPlan = 314006398;
constexpr long long kKeyWithoutPlan = 314000857;
constexpr long long kCoverFull = 314010034;
// Two stretches closer than this along a wall meet.
constexpr double kCoverTolerance = 0.01;

// Room types whose floor key carries the kind bit 0x80.
bool isOutdoorFloorType(int16_t type)
{
    return type == 2 || type == 3 || type == 4 || type == 26 || type == 27;
}

// Whether a link across counts against a link of the given room.
bool countsAcross(const room* own, const room* across)
{
    if (own == nullptr || across == nullptr) {
        return false;
    }
    if (own->isSuperRoom()) {
        return across->getRoomType() == own->getRoomType() || across->getRoomType() == RoomType::kExterior;
    }
    return !across->isSuperRoom();
}

// The kept height keys while a scope is alive, by floor and room slot: the
// passes ask for two kinds of key of a room at most (with and without the
// alternative floor height).
struct KeptHeightKey {
    int32_t flags = 0;
    RoomHeightKey key;
    int16_t extra = 0;
    int32_t flagBits = 0;
};
struct KeptSlotKeys {
    KeptHeightKey kinds[2];
    int16_t count = 0;
};
struct KeptFloorKeys {
    const plan* floor = nullptr;
    std::vector<KeptSlotKeys> slots;
};
struct KeptHeightKeys {
    std::vector<KeptFloorKeys> floors;
    // The floor asked last: the passes ask along one floor at a time.
    size_t last = 0;
};
std::unique_ptr<KeptHeightKeys> gKeptHeightKeys;

std::vector<KeptSlotKeys>& keptSlotsOf(const plan* floor)
{
    KeptHeightKeys& kept = *gKeptHeightKeys;
    if (kept.last < kept.floors.size() && kept.floors[kept.last].floor == floor) {
        return kept.floors[kept.last].slots;
    }
    for (size_t i = 0; i < kept.floors.size(); ++i) {
        if (kept.floors[i].floor == floor) {
            kept.last = i;
            return kept.floors[i].slots;
        }
    }
    kept.floors.push_back(KeptFloorKeys{floor, {}});
    kept.last = kept.floors.size() - 1;
    return kept.floors.back().slots;
}

// The index of a point on a wall, -1 when it is none of the wall's.
int32_t pointIndexOn(const std::vector<WallVertexPtr>& points, const WallVertex* vertex)
{
    if (vertex == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].get() == vertex) {
            return int32_t(i);
        }
    }
    return -1;
}

} // namespace

RoomHeightKeyScope::RoomHeightKeyScope()
{
    if (gKeptHeightKeys == nullptr) {
        gKeptHeightKeys = std::make_unique<KeptHeightKeys>();
        mOwns = true;
    }
}

RoomHeightKeyScope::~RoomHeightKeyScope()
{
    if (mOwns) {
        gKeptHeightKeys.reset();
    }
}

RoomHeightKey heightKeyOf(const room& r, int32_t flags, int16_t& extra, int32_t& flagBits)
{
    // Super rooms are made and deleted during the passes, and a room outside
    // its floor's slots has none to keep its key in.
    plan* floor = r.getFloorPlanPtr();
    const int32_t slot = r.getSequence();
    if (gKeptHeightKeys == nullptr || r.isSuperRoom() || floor == nullptr || slot < 0 ||
        slot >= floor->getRooms().size() || floor->getRooms().getAt(slot) != &r) {
        return r.getHeightKey(flags, extra, flagBits);
    }
    std::vector<KeptSlotKeys>& slots = keptSlotsOf(floor);
    if (slots.size() <= size_t(slot)) {
        slots.resize(size_t(floor->getRooms().size()));
    }
    KeptSlotKeys& kept = slots[size_t(slot)];
    KeptHeightKey* found = nullptr;
    for (int16_t k = 0; k < kept.count && found == nullptr; ++k) {
        found = kept.kinds[k].flags == flags ? &kept.kinds[k] : nullptr;
    }
    if (found == nullptr) {
        if (kept.count >= 2) {
            return r.getHeightKey(flags, extra, flagBits);
        }
        found = &kept.kinds[kept.count++];
        found->flags = flags;
        found->key = r.getHeightKey(flags, found->extra, found->flagBits);
    }
    extra = found->extra;
    flagBits |= found->flagBits;
    return found->key;
}

int32_t roomCeilingUnits(const room& r)
{
    const roomParam* par = r.getRoomPar();
    const int32_t own = par != nullptr ? par->getCeilingHeight() : roomParam::kUnset;
    if (own != roomParam::kUnset) {
        return own;
    }
    const plan* floor = r.getFloorPlanPtr();
    const roomParam* defaults = floor != nullptr ? floor->getRoomParam() : nullptr;
    return defaults != nullptr && defaults->getCeilingHeight() != roomParam::kUnset ? defaults->getCeilingHeight() : 0;
}

int32_t roomFloorUnits(const room& r)
{
    const roomParam* par = r.getRoomPar();
    const int32_t own = par != nullptr ? par->getFloorHeight() : roomParam::kUnset;
    return own == roomParam::kUnset ? 0 : own;
}

bool RoomHeightKey::equals(const RoomHeightKey& other) const
{
    const int32_t a = (flags & 0x2) != 0 ? kComparedFlagged : value;
    const int32_t b = (other.flags & 0x2) != 0 ? kComparedFlagged : other.value;
    return a == b && structureA == other.structureA && floorStructureType == other.floorStructureType &&
           flags == other.flags;
}

RoomHeightKey room::getHeightKey(int32_t flags, int16_t& extra, int32_t& flagBits) const
{
    RoomHeightKey key;
    const plan* floor = getFloorPlanPtr();
    if (floor == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kKeyRoomWithoutPlan);
    }
    if (getRoomType() == RoomType::kExterior) {
        key.value = RoomHeightKey::kExteriorRoom;
        key.flags = 4;
        return key;
    }
    const roomParam* par = getRoomPar();
    const uint32_t parFlags = par != nullptr ? par->getFlags() : 0;
    const int32_t dirty = floor != nullptr ? floor->getRoomsDirty() : 0;
    if (dirty == -11 || dirty == -12) {
        // The roof passes group rooms by class only.
        const int32_t r = int32_t(std::rint(gRoundUnitsPerInch));
        if (getRoomTypeGroup(false) == 0 || (parFlags & roomParam::kSuppressRoof) != 0) {
            key.value = -r;
        } else if ((parFlags & roomParam::kCeilingPresent) != 0 && dirty == -11) {
            key.value = r;
        } else if (dirty == -12 && (parFlags & 0x40) != 0 && floor->getFloorNumber() == 0) {
            key.value = -r;
        }
        return key;
    }
    if ((flags & RoomKeyFlags::kCeilingMode) != 0) {
        if (floor == nullptr) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kKeyWithoutPlan);
        } else {
            key.value = roomCeilingUnits(*this);
        }
        const bool noStructure = (flags & RoomKeyFlags::kNoStructure) != 0;
        if (!noStructure && floor != nullptr && par != nullptr) {
            key.structureA = int16_t(getStructureValue(floor, 1));
        }
        if ((parFlags & roomParam::kSuppressRoof) != 0) {
            key.flags = 3;
        } else if ((parFlags & roomParam::kCeilingPresent) != 0) {
            if (!noStructure) {
                key.flags = 1;
            } else {
                extra = getRoofGroup();
                return key;
            }
        }
        if (noStructure) {
            extra = getRoofGroup();
        }
        return key;
    }
    if (floor == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kKeyWithoutPlan);
    } else {
        key.value = roomFloorUnits(*this);
        if (par != nullptr) {
            key.structureA = int16_t(getStructureValue(floor, 2));
            key.structureB = int16_t(getStructureValue(floor, 3));
        }
    }
    key.floorStructureType = getFloorStructureType();
    key.materialNumber = getMaterialNumber(7);
    if (getRoomTypeGroup(false) == 2 || (parFlags & roomParam::kFloorFromBelow) != 0) {
        key.flags = 1;
    }
    if ((flags & RoomKeyFlags::kAltFloor) != 0) {
        const int32_t alt = par != nullptr ? par->getAltFloorHeight() : roomParam::kUnset;
        key.value = alt == roomParam::kUnset ? 0 : alt;
    }
    if (isOutdoorFloorType(getRoomType())) {
        flagBits |= 0x80;
    }
    flagBits |= int32_t(parFlags & (0x100 | 0x200 | 0x20));
    return key;
}

RoomWallSide* Wall::findRoomWallSideByPoint(int16_t side, int32_t pointIndex, int16_t startsHere) const
{
    const int32_t count = int32_t(getVertices().size());
    if (pointIndex < 0 || pointIndex >= count || (side != 0 && side != 1)) {
        return nullptr;
    }
    // The stretch that leaves the point along the side.
    const int32_t neighbour = side == 0 ? pointIndex + 1 : pointIndex - 1;
    if (neighbour < 0 || neighbour >= count) {
        return nullptr;
    }
    const int16_t listSide = startsHere != 0 ? side : int16_t(1 - side);
    const std::vector<WallVertexPtr>& points = getVertices();
    const int32_t low = std::min(pointIndex, neighbour);
    const int32_t high = std::max(pointIndex, neighbour);
    // The link's span is read before its room: the span lies with the wall,
    // the room elsewhere in memory.
    for (RoomWallSide* link = getRoomSides(listSide); link != nullptr; link = link->next) {
        const int32_t a = pointIndexOn(points, link->startVertex);
        const int32_t b = pointIndexOn(points, link->endVertex);
        if (a < 0 || b < 0 || std::min(a, b) > low || high > std::max(a, b)) {
            continue;
        }
        if (link->roomPtr != nullptr && !link->roomPtr->isSuperRoom()) {
            return link;
        }
    }
    return nullptr;
}

RoomHeightKey Wall::getRoomKeyAt(int16_t side, int32_t pointIndex, int16_t startsHere, int32_t flags, int16_t& extra,
                                 int32_t& flagBits) const
{
    extra = 0;
    flagBits = 0;
    const RoomWallSide* link = findRoomWallSideByPoint(side, pointIndex, startsHere);
    if (link == nullptr) {
        RoomHeightKey none;
        none.value = RoomHeightKey::kNoRoom;
        none.flags = 8;
        return none;
    }
    return heightKeyOf(*link->roomPtr, flags, extra, flagBits);
}

int16_t RoomWallSide::getOppositeCover(OppositeCoverEntry entries[], int16_t capacity) const
{
    if (wall == nullptr || startVertex == nullptr || endVertex == nullptr || capacity <= 0) {
        return 0;
    }
    // Places along the wall from its start, as every other reader of a place
    // along a wall measures them: round the arc of a curved wall, so that
    // the order of the points is their order along it (a chord projection
    // folds back on an arc of more than half a circle).
    auto along = [this](const WallVertex* vertex) { return wall->getVertexPosition(vertex, 0); };
    const double p = along(startVertex);
    const double q = along(endVertex);
    const double a = std::min(p, q);
    const double b = std::max(p, q);
    struct Stretch {
        RoomWallSide* link;
        double from;
        double to;
    };
    // Few links face one: they are kept in place, and in order along the
    // wall by insertion (equal starts keep the lists' order).
    constexpr size_t kInPlace = 16;
    Stretch inPlace[kInPlace];
    std::vector<Stretch> more;
    size_t n = 0;
    auto at = [&](size_t k) -> Stretch& { return k < kInPlace ? inPlace[k] : more[k - kInPlace]; };
    for (RoomWallSide* there = wall->getRoomSides(getOtherSide()); there != nullptr; there = there->next) {
        if (!countsAcross(roomPtr, there->roomPtr) || there->startVertex == nullptr || there->endVertex == nullptr) {
            continue;
        }
        const double u = along(there->startVertex);
        const double v = along(there->endVertex);
        const double from = std::max(a, std::min(u, v));
        const double to = std::min(b, std::max(u, v));
        if (!(to - from > kCoverTolerance)) {
            continue;
        }
        if (n >= kInPlace) {
            more.push_back({there, from, to});
        }
        size_t k = n++;
        for (; k > 0 && from < at(k - 1).from; --k) {
            at(k) = at(k - 1);
        }
        at(k) = {there, from, to};
    }
    int16_t count = 0;
    auto append = [&](RoomWallSide* link, double from, double to) {
        if (count >= capacity) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kCoverFull);
            return false;
        }
        entries[count++] = OppositeCoverEntry{link, from, to};
        return true;
    };
    double cursor = a;
    for (size_t k = 0; k < n; ++k) {
        const Stretch& stretch = at(k);
        if (stretch.from > cursor + kCoverTolerance && !append(nullptr, cursor, stretch.from)) {
            return count;
        }
        if (!append(stretch.link, std::max(cursor, stretch.from), stretch.to)) {
            return count;
        }
        cursor = std::max(cursor, stretch.to);
    }
    if (b > cursor + kCoverTolerance) {
        append(nullptr, cursor, b);
    }
    return count;
}
