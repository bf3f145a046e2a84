#pragma once
// Roof surfaces: one edge of a roof section.
#include "cad/Line.h"
#include "model/PendingObject.h"

class roofSurf : public PendingObject<roofSurf, "roofSurf", 31, 251, Line> {
};
