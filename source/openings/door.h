#pragma once
// Doors.
#include "model/PendingObject.h"
#include "openings/opening.h"

class door : public PendingObject<door, "door", 9, 9, opening> {
public:
    explicit door(Document*) {}
};
