#pragma once
// Floor plans.
#include "model/PendingObject.h"

class plan : public PendingObject<plan, "plan", 30> {
public:
    explicit plan(Document*) {}
};
