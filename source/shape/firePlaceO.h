#pragma once
// Fireplaces set in a wall.
#include "model/PendingObject.h"

class firePlaceO : public PendingObject<firePlaceO, "firePlaceO", 13> {
public:
    explicit firePlaceO(Document*) {}
};
