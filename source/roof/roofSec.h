#pragma once
// Roof sections.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class roofSec : public PendingObject<roofSec, "roofSec", 53, 53, polyLineS> {
};
