#pragma once
// Foundation piers and pads set along a wall.
#include "model/PendingObject.h"
#include "openings/opening.h"

class pierO : public PendingObject<pierO, "pierO", 14, 14, opening> {
public:
    explicit pierO(Document*) {}
};
