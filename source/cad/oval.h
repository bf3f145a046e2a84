#pragma once
// CAD ovals.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class oval : public PendingObject<oval, "oval", 34, 34, CADObject> {
};
