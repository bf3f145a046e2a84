#pragma once
// Platform openings: gaps along a wall.
#include "model/PendingObject.h"

class platOpen : public PendingObject<platOpen, "platOpen", 54> {
public:
    explicit platOpen(Document*) {}
};
