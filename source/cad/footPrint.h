#pragma once
// Footprints of the building.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class footPrint : public PendingObject<footPrint, "footPrint", 42, 42, polyLine> {
};
