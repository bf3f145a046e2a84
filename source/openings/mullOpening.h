#pragma once
// Mulled units of several openings.
#include "model/PendingObject.h"
#include "openings/opening.h"

class mullOpening : public PendingObject<mullOpening, "mullOpening", 55, 55, opening> {
public:
    explicit mullOpening(Document*) {}
};
