#pragma once
// Platform openings: gaps along a wall, railings' among them.
#include "model/PendingObject.h"
#include "openings/opening.h"

class platOpen : public PendingObject<platOpen, "platOpen", 54, 54, opening> {
public:
    explicit platOpen(Document* document) : PendingObject(document) {}
};
