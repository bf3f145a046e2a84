#pragma once
// Lights.
#include "model/PendingObject.h"

class plight : public PendingObject<plight, "plight", 70> {
public:
    explicit plight(int32_t) {}

    // 0 point, 1 directional, 2 spot light.
    virtual int32_t getLightKind() const { return 0; }
};
