#pragma once
// Roof truss records.
#include "model/PendingObject.h"
#include "model/utility.h"

// The truss information of a roof.
class trussInfo : public PendingObject<trussInfo, "trussInfo", 0, 230, utility> {
};

// The edge record of a truss polygon.
class trussPolyEdge : public PendingObject<trussPolyEdge, "trussPolyEdge", 0, 280, utility> {
};
