#pragma once
// Fill patterns.
#include "model/PendingObject.h"

class pattern : public PendingObject<pattern, "pattern", 221> {
public:
    lobject* clone() const override { return new pattern(*this); }
};
