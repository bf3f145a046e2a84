// The slots of a floor's rooms: the room array of the floor, in which a room
// keeps its slot (its sequence) while others come and go.
#include "document/plan.h"
#include "rooms/room.h"

int32_t plan::addRoom(room* r)
{
    if (r == nullptr) {
        return -1;
    }
    const int32_t slot = mRooms.getFirstFree();
    mRooms.setAt(slot, r);
    r->setSequence(slot);
    return slot;
}

void plan::setRoomAt(int32_t slot, room* r)
{
    if (slot < 0) {
        return;
    }
    mRooms.setAt(slot, r);
    if (r != nullptr) {
        r->setSequence(slot);
    }
}

int32_t plan::removeRoom(room* r)
{
    if (r == nullptr) {
        return -1;
    }
    // A room keeps the number of its slot: found there at once, so that a
    // rebuild taking many rooms away does not search the list for each.
    if (const int32_t slot = r->getSequence(); slot >= 0 && slot < mRooms.size() && mRooms.getAt(slot) == r) {
        mRooms.setAt(slot, nullptr);
        return slot;
    }
    for (int32_t i = 0; i < mRooms.size(); ++i) {
        if (mRooms.getAt(i) == r) {
            mRooms.setAt(i, nullptr);
            return i;
        }
    }
    return -1;
}
