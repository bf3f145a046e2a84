#pragma once
// The edge record of a wall polygon.
#include "model/PendingObject.h"

class wPolyEdge : public PendingObject<wPolyEdge, "wPolyEdge", 0, 220> {
};
