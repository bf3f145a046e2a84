#pragma once
// Sprinkler heads and sprinkler lines.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

// A sprinkler head.
class sprinklerObject : public PendingObject<sprinklerObject, "sprinklerObject", 276> {
public:
    explicit sprinklerObject(Document*) {}
};

// A sprinkler pipe.
class SprinklerLine : public PendingObject<SprinklerLine, "SprinklerLine", 277, 277, polyLineS2> {
};
