#pragma once
// Hatch-only openings.
#include "model/PendingObject.h"

class whatch : public PendingObject<whatch, "whatch", 28> {
public:
    explicit whatch(Document*) {}
};
