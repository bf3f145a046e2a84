#pragma once
// Rooms.
#include "model/PendingObject.h"

class room : public PendingObject<room, "room", 23> {
};
