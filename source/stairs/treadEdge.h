#pragma once
// The edge record of a stair tread.
#include "model/PendingObject.h"
#include "model/utility.h"

class treadEdge : public PendingObject<treadEdge, "treadEdge", 0, 279, utility> {
};
