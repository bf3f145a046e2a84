#pragma once
// CAD circles.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class circle : public PendingObject<circle, "circle", 35, 35, CADObject> {
};
