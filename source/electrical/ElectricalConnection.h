#pragma once
// Wires between electrical objects.
#include "model/PendingObject.h"

class ElectricalConnection : public PendingObject<ElectricalConnection, "ElectricalConnection", 290> {
};
