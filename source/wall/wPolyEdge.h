#pragma once
// The edge record of a wall polygon.
#include "model/PendingObject.h"
#include "model/utility.h"

class wPolyEdge : public PendingObject<wPolyEdge, "wPolyEdge", 0, 220, utility> {
};
