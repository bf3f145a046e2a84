#pragma once
// Placed instances of CAD blocks.
#include "model/PendingObject.h"

class cadBlockInst : public PendingObject<cadBlockInst, "cadBlockInst", 41> {
public:
    explicit cadBlockInst(Document*) {}
};
