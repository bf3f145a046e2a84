#pragma once
// The per-plan defaults.
#include "model/PendingObject.h"

class genPlanInfo : public PendingObject<genPlanInfo, "genPlanInfo", 210> {
public:
    explicit genPlanInfo(Document*) {}
};
