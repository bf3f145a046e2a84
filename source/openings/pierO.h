#pragma once
// Foundation piers and pads set along a wall.
#include "model/PendingObject.h"

class pierO : public PendingObject<pierO, "pierO", 14> {
public:
    explicit pierO(Document*) {}
};
