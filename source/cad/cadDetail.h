#pragma once
// CAD details.
#include "model/PendingObject.h"

class cadDetail : public PendingObject<cadDetail, "cadDetail", 79> {
public:
    explicit cadDetail(Document*) {}
};
