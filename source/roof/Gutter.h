#pragma once
// Gutters.
#include "cad/ExtrusionPolyLine.h"
#include "model/PendingObject.h"

class Gutter : public PendingObject<Gutter, "Gutter", 269, 269, ExtrusionPolyLine> {
};
