#pragma once
// Placed instances of CAD blocks.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class cadBlockInst : public PendingObject<cadBlockInst, "cadBlockInst", 41, 41, CADObject> {
public:
    explicit cadBlockInst(Document*) {}
};
