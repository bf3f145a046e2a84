#pragma once
// The shared end point record of joined walls.
#include "model/PendingObject.h"

class WallVertex : public PendingObject<WallVertex, "WallVertex", 4> {
};
