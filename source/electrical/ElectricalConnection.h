#pragma once
// Wires between electrical objects.
#include "cad/polyLine.h"
#include "document/StepTrace.h"
#include "model/PendingObject.h"

class ElectricalConnection : public PendingObject<ElectricalConnection, "ElectricalConnection", 290, 290, polyLineS2> {
public:
    // Files 1104 to 1370: the wire's own repair (reports that it ran).
    void repairAfterRead() { noteStep("ElectricalConnection::repairAfterRead"); }
};
