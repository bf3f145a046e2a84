#pragma once
// Cameras.
#include "model/PendingObject.h"

class camera : public PendingObject<camera, "camera", 43> {
public:
    explicit camera(Document*) {}

    bool canCopy() const override { return false; }
    bool canRotate() const override { return !isFixedView(); }
    // A camera whose view may not be turned or opened.
    virtual bool isFixedView() const { return false; }
    // Whether its end (the target) can be dragged.
    virtual bool canDragEnd() const { return false; }
};
