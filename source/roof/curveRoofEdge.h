#pragma once
// The edges of curved roofs.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class curveRoofEdge : public PendingObject<curveRoofEdge, "curveRoofEdge", 273, 273, polyLine> {
};
