#pragma once
// Cameras.
#include "model/PendingObject.h"

class camera : public PendingObject<camera, "camera", 43> {
public:
    explicit camera(Document*) {}
};
