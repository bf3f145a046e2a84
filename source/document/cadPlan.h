#pragma once
// CAD plans.
#include "model/PendingObject.h"

class cadPlan : public PendingObject<cadPlan, "cadPlan", 80> {
public:
    explicit cadPlan(Document*) {}
};
