#pragma once
// Roof planes.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class Roof : public PendingObject<Roof, "Roof", 50, 50, polyLineS> {
};
