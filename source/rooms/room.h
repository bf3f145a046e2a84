#pragma once
// Rooms.
#include "model/PendingObject.h"

class room : public PendingObject<room, "room", 23> {
public:
    // A room follows its walls: it is never copied, deleted, moved or
    // turned on its own.
    bool canCopy() const override { return false; }
    bool canDelete() const override { return false; }
    bool canMove() const override { return false; }
    bool canRotate() const override { return false; }
    bool isSolid() const override { return true; }
};
