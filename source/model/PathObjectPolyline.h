#pragma once
// Paths along which objects are distributed.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class PathObjectPolyline : public PendingObject<PathObjectPolyline, "PathObjectPolyline", 197, 197, polyLineS2> {
};
