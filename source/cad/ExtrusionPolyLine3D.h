#pragma once
// Extruded 3D polylines.
#include "model/CADObject.h"
#include "model/PendingObject.h"

class ExtrusionPolyLine3D : public PendingObject<ExtrusionPolyLine3D, "ExtrusionPolyLine3D", 274, 274, CADObject> {
};
