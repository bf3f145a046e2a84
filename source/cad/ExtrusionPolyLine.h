#pragma once
// Extruded polylines.
#include "cad/Slab.h"
#include "model/PendingObject.h"

class ExtrusionPolyLine : public PendingObject<ExtrusionPolyLine, "ExtrusionPolyLine", 108, 108, Slab> {
};
