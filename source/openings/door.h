#pragma once
// Doors.
#include "model/PendingObject.h"

class door : public PendingObject<door, "door", 9> {
public:
    explicit door(Document*) {}
};
