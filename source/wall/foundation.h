#pragma once
// The foundation under a wall.
#include "model/PendingObject.h"

class foundation : public PendingObject<foundation, "foundation", 29> {
};
