#pragma once
// Lights.
#include "model/PendingObject.h"

class plight : public PendingObject<plight, "plight", 70> {
public:
    explicit plight(int32_t) {}
};
