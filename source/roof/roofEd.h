#pragma once
// The edge record of a roof plane.
#include "model/PendingObject.h"
#include "model/utility.h"

class roofEd : public PendingObject<roofEd, "roofEd", 0, 262, utility> {
};
