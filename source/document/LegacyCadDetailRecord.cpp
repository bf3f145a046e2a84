// The CAD details of the oldest designs' floors.
#include "document/LegacyCadDetailRecord.h"

#include <memory>
#include <string>

#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "wall/Wall.h"

namespace {

// "The CAD detail %1% was stored with another floor and has been moved to
// the first floor."
constexpr int kDetailMovedToFirstFloor = 272032210;

// Whether the floor has the wall at the slot.
bool hasWallAt(plan& floor, int32_t slot)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    return slot >= 0 && slot < walls.size() && walls.getAt(slot) != nullptr;
}

} // namespace

cadDetail* readLegacyCadDetailRecord(pictIO& file, plan& floor)
{
    Document* document = file.getDocument() != nullptr ? file.getDocument() : floor.getDocument();
    auto detail = std::make_unique<cadDetail>(document);
    detail->setOwnerPlan(&floor);
    if (!file.readObject(*detail)) {
        return nullptr;
    }
    // A wall's detail stores the negated number of its wall where other
    // details store their kind; one whose wall did not come is let go.
    const int32_t stored = detail->getLink() != 0 ? detail->getLink() : detail->getKind();
    if (stored < 1 && !hasWallAt(floor, -stored)) {
        return nullptr;
    }
    plan* first = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (first != nullptr && first != &floor && detail->getKind() == cadDetail::kOrdinaryKind) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kDetailMovedToFirstFloor, nullptr, {},
                                    MessageValues{detail->getTypeName()});
        detail->setSourceFloor(first->getFloorNumber());
        cadDetail* moved = detail.release();
        first->addCadDetail(moved);
        return moved;
    }
    // Two details that claim one number, or a number no list can have, come
    // of damage: the detail takes the first free one, so that none is lost
    // or overwritten.
    SparsePtrArray<cadDetail*>& details = floor.getCadDetails();
    const int32_t slot = detail->getNumber();
    cadDetail* kept = detail.release();
    if (slot >= 0 && slot < SparsePtrArray<cadDetail*>::kMaxSlots && details.getAt(slot) == nullptr) {
        floor.setCadDetailAt(slot, kept);
        kept->setOwnerPlan(&floor);
    } else {
        floor.addCadDetail(kept);
    }
    return kept;
}
