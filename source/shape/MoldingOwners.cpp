#include "shape/MoldingOwners.h"

#include "cabinets/cabinet.h"
#include "document/SparsePtrArray.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/ExtrusionObject.h"
#include "shape/moldingObject.h"

namespace {

// A cabinet's members that are moldings, cloned, in their slots.
std::unique_ptr<SparsePtrArray<moldingObject*>> moldingsAmong(const SparsePtrArray<lobject*>& members)
{
    auto copy = std::make_unique<SparsePtrArray<moldingObject*>>();
    for (int32_t i = 0; i < members.size(); ++i) {
        if (const auto* molding = dynamic_cast<const moldingObject*>(members.getAt(i))) {
            copy->setAt(i, static_cast<moldingObject*>(molding->clone()));
        }
    }
    return copy;
}

void setCabinetMoldings(cabinet& owner, const SparsePtrArray<moldingObject*>* list)
{
    if (list == nullptr || list->size() == 0) {
        owner.setMoldings(nullptr);
        return;
    }
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    for (int32_t i = 0; i < list->size(); ++i) {
        if (const moldingObject* molding = list->getAt(i)) {
            members->setAt(i, molding->clone());
        }
    }
    owner.setSubObjects(std::move(members));
}

void setRoomMoldings(room& owner, const SparsePtrArray<moldingObject*>* list)
{
    if (owner.getRoomPar() == nullptr) {
        // Unset values of new parameters fall back to the floor's defaults.
        owner.setRoomPar(std::make_unique<roomParam>(false));
    }
    roomParam& par = *owner.getRoomPar();
    if (list == nullptr) {
        par.resetMoldings();
    } else {
        par.setMoldingList(*list);
    }
}

} // namespace

bool isMoldingOwner(const lobject& object)
{
    return dynamic_cast<const room*>(&object) != nullptr || dynamic_cast<const cabinet*>(&object) != nullptr ||
           dynamic_cast<const ExtrusionObject*>(&object) != nullptr;
}

std::unique_ptr<SparsePtrArray<moldingObject*>> copyMoldingsOf(const lobject& object)
{
    if (const auto* owner = dynamic_cast<const room*>(&object)) {
        const roomParam* par = owner->getRoomPar();
        return par != nullptr ? par->getMoldings().clone() : nullptr;
    }
    if (const auto* owner = dynamic_cast<const cabinet*>(&object)) {
        const SparsePtrArray<lobject*>* members = owner->getMemberArray();
        return members != nullptr ? moldingsAmong(*members) : nullptr;
    }
    if (const auto* owner = dynamic_cast<const ExtrusionObject*>(&object)) {
        // The object's own accessor marks its bounds stale; a copy changes
        // nothing of it.
        return const_cast<ExtrusionObject*>(owner)->getMoldings().clone();
    }
    return nullptr;
}

bool setMoldingsOf(lobject& object, const SparsePtrArray<moldingObject*>* list)
{
    if (auto* owner = dynamic_cast<room*>(&object)) {
        setRoomMoldings(*owner, list);
        return true;
    }
    if (auto* owner = dynamic_cast<cabinet*>(&object)) {
        setCabinetMoldings(*owner, list);
        return true;
    }
    if (auto* owner = dynamic_cast<ExtrusionObject*>(&object)) {
        if (list != nullptr) {
            owner->setMoldings(*list);
        } else {
            owner->setMoldings(SparsePtrArray<moldingObject*>());
        }
        return true;
    }
    return false;
}
