#pragma once
// Fireplaces set in a wall.
#include "model/PendingObject.h"
#include "openings/opening.h"

class firePlaceO : public PendingObject<firePlaceO, "firePlaceO", 13, 13, opening> {
public:
    explicit firePlaceO(Document*) {}
};
