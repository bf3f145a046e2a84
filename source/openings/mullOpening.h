#pragma once
// Mulled units of several openings.
#include "model/PendingObject.h"

class mullOpening : public PendingObject<mullOpening, "mullOpening", 55> {
public:
    explicit mullOpening(Document*) {}
};
