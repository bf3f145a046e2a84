#pragma once
// Corner boards and quoins.
#include "model/PendingObject.h"

class wallCorner : public PendingObject<wallCorner, "wallCorner", 76> {
public:
    explicit wallCorner(Document*) {}
};
