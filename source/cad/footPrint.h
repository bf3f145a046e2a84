#pragma once
// Footprints of the building.
#include "model/PendingObject.h"

class footPrint : public PendingObject<footPrint, "footPrint", 42> {
};
