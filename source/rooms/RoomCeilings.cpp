#include "rooms/RoomCeilings.h"

#include "document/Document.h"

void fixAllRoomCeilings(Document&)
{
    // Rooms carry no ceiling surfaces yet: there is nothing to repair.
}
