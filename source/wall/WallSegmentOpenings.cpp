// The openings named by layer line segments, and the gaps at corner openings.
#include "wall/WallSegmentOpenings.h"

#include <cstdint>

#include "model/managedObject.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

// Marks a place in the wall's opening list. Identities are counted from 1
// and never reach this bit; the new-identity flag lies above it.
constexpr uint32_t kOpeningListPlace = 0x40000000u;

// The corners an opening can reach (its chain value).
constexpr int16_t kReachesWallStart = 0;
constexpr int16_t kReachesWallEnd = 1;

} // namespace

simpleID segmentOpeningId(const Wall& wall, const lobject* object)
{
    if (object == nullptr) {
        return simpleID::none();
    }
    if (const auto* managed = dynamic_cast<const ManagedObject*>(object); managed != nullptr) {
        const simpleID id = managed->getID();
        if (!id.isNone()) {
            return id;
        }
    }
    const std::vector<lobject*>& openings = wall.getOpeningList();
    for (size_t i = 0; i < openings.size(); ++i) {
        if (openings[i] == object) {
            return simpleID(kOpeningListPlace | static_cast<uint32_t>(i));
        }
    }
    return simpleID::none();
}

opening* findSegmentOpening(const Wall& wall, simpleID id)
{
    if (id.isNone()) {
        return nullptr;
    }
    const std::vector<lobject*>& openings = wall.getOpeningList();
    if (!id.isNew() && (id.raw() & kOpeningListPlace) != 0) {
        const size_t place = id.raw() & ~kOpeningListPlace;
        return place < openings.size() ? dynamic_cast<opening*>(openings[place]) : nullptr;
    }
    for (lobject* object : openings) {
        const auto* managed = dynamic_cast<const ManagedObject*>(object);
        if (managed != nullptr && managed->getID() == id) {
            return dynamic_cast<opening*>(object);
        }
    }
    return nullptr;
}

bool isOpeningGap(const Wall& wall, const WallLineRecord& record, int partCode)
{
    const int16_t side = wall.getBoundarySide(record.lineIndex, partCode);
    if (side == 4) {
        return false;
    }
    // A: the opening at the record's start (side 0) or end (side 1); B: the
    // one at its other end.
    const opening* a = findSegmentOpening(wall, record.objects[side == 0 ? 2 : 3]);
    const opening* b = findSegmentOpening(wall, record.objects[side == 0 ? 3 : 2]);
    if (a == nullptr && b != nullptr) {
        return b->getChainValue() == kReachesWallEnd;
    }
    if (a != nullptr && b == nullptr) {
        return a->getChainValue() == kReachesWallStart;
    }
    return false;
}
