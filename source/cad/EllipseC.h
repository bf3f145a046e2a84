#pragma once
// CAD ellipses.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class EllipseC : public PendingObject<EllipseC, "EllipseC", 289, 289, CADObject> {
};
