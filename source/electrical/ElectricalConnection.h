#pragma once
// Wires between electrical objects.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class ElectricalConnection : public PendingObject<ElectricalConnection, "ElectricalConnection", 290, 290, polyLineS2> {
};
