#pragma once
// Framing members and blocking runs.
#include "model/CADObject.h"
#include "model/PendingObject.h"

// A framing member.
class frameBox : public PendingObject<frameBox, "frameBox", 68, 68, CADObject> {
};

// A blocking run.
class frameBlocking : public PendingObject<frameBlocking, "frameBlocking", 68, 249, frameBox> {
};
