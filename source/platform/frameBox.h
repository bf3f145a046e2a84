#pragma once
// Framing members and blocking runs.
#include "model/CADObject.h"
#include "model/PendingObject.h"

// A framing member.
class frameBox : public PendingObject<frameBox, "frameBox", 68, 68, CADObject> {
public:
    virtual bool isRoofTruss() const { return false; }
    virtual bool isWallFraming() const { return false; }
};

// A blocking run.
class frameBlocking : public PendingObject<frameBlocking, "frameBlocking", 68, 249, frameBox> {
};
