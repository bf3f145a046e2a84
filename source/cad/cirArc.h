#pragma once
// CAD arcs.
#include "cad/Line.h"
#include "model/PendingObject.h"

class cirArc : public PendingObject<cirArc, "cirArc", 40, 40, Line> {
};
